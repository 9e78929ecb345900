#include "net/internet_session.hpp"

#include <windows.h>
#include <wininet.h>

#include "net/run_settings.hpp"
#include "net/wininet/url_parts.hpp"
#include "platform/codepage.hpp"

namespace plimo {

// One WinINet session for the process: its cookie store is what every request shares. The proxy is
// the system's (under Wine, http_proxy).
struct InternetSession::Shared {
  HINTERNET internet = nullptr;
};

InternetSession::InternetSession() : shared_(std::make_unique<Shared>()) {
  shared_->internet = ::InternetOpenA(Cp949("Plimo 블로그 백업 프로그램").c_str(),
                                      INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

InternetSession::~InternetSession() {
  if (shared_->internet) ::InternetCloseHandle(shared_->internet);
}

void InternetSession::HandleCloser::operator()(CURL* handle) const {
  ::InternetCloseHandle(handle);
}

// The connection to the URL's host, on which the request is then opened. The bounds are set here:
// a session's own timeouts are not passed on to its connections under every WinINet.
InternetSession::Handle InternetSession::NewRequest(const Text& url, const RunSettings& settings) const {
  const std::optional<wininet::UrlParts> parts = wininet::SplitUrl(url);
  if (!shared_->internet || !parts) return nullptr;
  Handle connection(::InternetConnectA(shared_->internet, parts->host.c_str(), parts->port, nullptr, nullptr,
                                       INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return connection;
  wininet::SetTimeout(connection.get(), INTERNET_OPTION_CONNECT_TIMEOUT, settings.connectBound);
  wininet::SetTimeout(connection.get(), INTERNET_OPTION_SEND_TIMEOUT, settings.stallBound);
  wininet::SetTimeout(connection.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, settings.stallBound);
  return connection;
}

}  // namespace plimo
