#include "net/internet_session.hpp"

#include <windows.h>
#include <wininet.h>

#include "net/run_settings.hpp"
#include "net/wininet/kept_connections.hpp"
#include "net/wininet/url_parts.hpp"
#include "platform/codepage.hpp"

namespace plimo {

// One WinINet session for the process: its cookie store is what every request shares. The proxy is
// the system's (under Wine, http_proxy).
struct InternetSession::Shared {
  HINTERNET internet = nullptr;
  std::unique_ptr<wininet::KeptConnections> connections;
};

InternetSession::InternetSession() : shared_(std::make_unique<Shared>()) {
  shared_->internet = ::InternetOpenA(Cp949("Plimo 블로그 백업 프로그램").c_str(),
                                      INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (shared_->internet) shared_->connections = std::make_unique<wininet::KeptConnections>(shared_->internet);
}

InternetSession::~InternetSession() {
  shared_->connections.reset();
  if (shared_->internet) ::InternetCloseHandle(shared_->internet);
}

void InternetSession::HandleCloser::operator()(CURL* handle) const {
  ::InternetCloseHandle(handle);
}

// A request on the calling thread's kept connection to the URL's host, never answered from the
// cache: a run must see what the service holds now. A request closed before its body's end hands
// its socket to no later request: WinINet reads the rest away first or closes the socket. The
// bounds are set on the request as well, since the connection took those of its first request.
InternetSession::Handle InternetSession::NewRequest(const Text& url, const RunSettings& settings) const {
  const std::optional<wininet::UrlParts> parts = wininet::SplitUrl(url);
  if (!shared_->connections || !parts) return nullptr;
  HINTERNET connection = shared_->connections->OfThisThread(parts->host, parts->port, settings);
  if (!connection) return nullptr;
  const DWORD flags = INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_RELOAD |
                      INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
  Handle request(
      ::HttpOpenRequestA(connection, "GET", parts->object.c_str(), nullptr, nullptr, nullptr, flags, 0));
  if (!request) return request;
  wininet::SetTimeout(request.get(), INTERNET_OPTION_CONNECT_TIMEOUT, settings.connectBound);
  wininet::SetTimeout(request.get(), INTERNET_OPTION_SEND_TIMEOUT, settings.stallBound);
  wininet::SetTimeout(request.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, settings.stallBound);
  return request;
}

}  // namespace plimo
