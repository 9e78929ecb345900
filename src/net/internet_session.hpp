// The process's one Internet session: the cookie store and DNS cache that every request of the
// program shares, from every thread, and the connections that each thread keeps for its next request.
#pragma once

#include <memory>

#include "text/text.hpp"

typedef void CURL;
typedef void CURLM;

namespace plimo {

struct RunSettings;
class KeptConnections;

class InternetSession {
 public:
  InternetSession();
  ~InternetSession();
  InternetSession(const InternetSession&) = delete;
  InternetSession& operator=(const InternetSession&) = delete;

  // A new request handle that shares this session's cookies and DNS cache, speaks plain HTTP only, follows
  // no redirect by itself, takes its proxy from the environment, sends the application title as its user
  // agent, accepts compressed replies and gives up on a connection that never opens or a body that stalls.
  struct HandleCloser {
    void operator()(CURL* handle) const;
  };
  using Handle = std::unique_ptr<CURL, HandleCloser>;
  Handle NewRequest(const Text& url, const RunSettings& settings) const;

  // The stack that runs the calling thread's requests (PerformInSlices) over the connections its
  // earlier requests left open, none of which anything arrived on unasked; null when libcurl cannot
  // make one. Asked right before each request.
  CURLM* ConnectionsOfThisThread() const;

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
  std::shared_ptr<KeptConnections> kept_;
};

}  // namespace plimo
