#include "net/wininet/kept_connections.hpp"

#include "net/wininet/url_parts.hpp"

namespace plimo::wininet {

HINTERNET KeptConnections::OfThisThread(const Text& host, INTERNET_PORT port, const RunSettings& settings) {
  Key key{::GetCurrentThreadId(), host, port};
  std::lock_guard lock(mutex_);
  CloseThoseOfEndedThreads();
  if (const auto kept = connections_.find(key); kept != connections_.end())
    return kept->second.connection.get();
  Kept kept{InternetSession::Handle(::InternetConnectA(internet_, host.c_str(), port, nullptr, nullptr,
                                                       INTERNET_SERVICE_HTTP, 0, 0)),
            std::unique_ptr<void, HandleCloser>(::OpenThread(SYNCHRONIZE, FALSE, ::GetCurrentThreadId()))};
  if (!kept.connection || !kept.thread) return nullptr;
  // Requests take these over when they are opened; a session's own are not passed on under every
  // WinINet, and a connection is made before its first request goes out.
  SetTimeout(kept.connection.get(), INTERNET_OPTION_CONNECT_TIMEOUT, settings.connectBound);
  SetTimeout(kept.connection.get(), INTERNET_OPTION_SEND_TIMEOUT, settings.stallBound);
  SetTimeout(kept.connection.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, settings.stallBound);
  return connections_.emplace(std::move(key), std::move(kept)).first->second.connection.get();
}

// No thread-end hook does this: at the process's end such hooks run after Windows has already
// stopped the other threads, in the middle of whatever they held.
void KeptConnections::CloseThoseOfEndedThreads() {
  std::erase_if(connections_, [](const auto& kept) {
    return ::WaitForSingleObject(kept.second.thread.get(), 0) == WAIT_OBJECT_0;
  });
}

}  // namespace plimo::wininet
