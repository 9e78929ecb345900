// One request through the WinINet session: sent with a bound on the answer, redirects followed by
// hand and only to permitted targets, and the body read in pieces, each wait bounded.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>

#include "net/internet_session.hpp"
#include "net/run_settings.hpp"
#include "text/text.hpp"

namespace plimo::wininet {

enum class ExchangeEnd {
  Answered,      // a reply that is no redirect to follow
  NoConnection,  // no connection, or the request never went out
  NoAnswer,      // no answer within the bound
  NoStatus,      // what came back was no readable reply
  Ambiguous,     // a reply that two readers could read differently
  Refused,       // a redirect to somewhere other than the service
  TooManyRedirects,
  Stopped,
};

struct Exchange {
  ExchangeEnd end = ExchangeEnd::NoConnection;
  InternetSession::Handle request;
  long status = 0;  // of the latest reply; 0 when none came
  std::optional<uint64_t> contentLength;
  int retryAfterSeconds = -1;
};

// url is a permitted target, ready for the request line. Under Wine a blocked call cannot be
// broken off from outside, so the stop is looked at between the calls, and the bound set on
// each wait is what ends a silent server. Each reply's raw header block is read by ReplyHeaders as
// well, so that a reply the libcurl side would refuse as ambiguous is refused here too. A 408 is
// asked again once: a server sends it unasked on a kept connection as the request goes out, and
// closes that connection.
Exchange Send(const InternetSession& session, const Text& url, const RunSettings& settings,
              std::chrono::milliseconds answerBound, std::stop_token stop);

// Lets go of the request when its body was not read to its end. Under Wine closing a request whose
// reply came first reads the rest of the body away, for as long as it keeps coming, so a hostile
// server could hold the run in the close: that close goes on by itself, on a thread of its own.
void LetGo(Exchange& exchange);

enum class PieceEnd { Piece, BodyEnd, Failed };

// Reads the next piece of the body, waiting no longer than the bound for bytes to arrive; returns
// with what has arrived rather than waiting for the whole piece.
PieceEnd ReadPiece(const Exchange& exchange, char* buffer, size_t size, std::chrono::milliseconds bound,
                   size_t& read);

}  // namespace plimo::wininet
