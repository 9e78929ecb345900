// Running one request so that its progress callback gets a say at short, regular intervals, which
// lets the caller bound a wait or honour a stop without a thread of its own.
#pragma once

#include <chrono>

typedef void CURL;
typedef void CURLM;

namespace plimo {

// Runs the request on the stack of kept connections (InternetSession::ConnectionsOfThisThread),
// which reuses one of them when it can and keeps the request's own open for the next, unless the
// request was broken off. The request's own result (CURLcode); the handle is free for other use
// afterwards.
int PerformInSlices(CURLM* connections, CURL* request, std::chrono::milliseconds slice);

}  // namespace plimo
