#include "net/wininet/exchange.hpp"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <thread>

#include "net/reply_headers.hpp"
#include "net/wininet/redirect_target.hpp"
#include "net/wininet/url_parts.hpp"

namespace plimo::wininet {
namespace {

// Libcurl's limit on redirects, which the Linux build keeps.
constexpr int kMostRedirects = 20;
constexpr long kRequestTimeout = 408;

template <class Number>
std::optional<Number> WholeNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> HeaderText(HINTERNET request, DWORD query) {
  std::string value(256, '\0');
  for (;;) {
    DWORD length = static_cast<DWORD>(value.size());
    if (::HttpQueryInfoA(request, query, value.data(), &length, nullptr)) {
      value.resize(length);
      return value;
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    value.resize(length + 1);
  }
}

// Retry-After as seconds from now, as a number or an HTTP date; -1 when absent or unreadable.
int RetryAfterSeconds(HINTERNET request) {
  const std::optional<std::string> value = HeaderText(request, HTTP_QUERY_RETRY_AFTER);
  if (!value) return -1;
  if (const std::optional<long long> seconds = WholeNumber<long long>(*value))
    return static_cast<int>(std::clamp<long long>(*seconds, 0, std::numeric_limits<int>::max()));
  SYSTEMTIME when{};
  FILETIME asFileTime{};
  if (!::InternetTimeToSystemTimeA(value->c_str(), &when, 0) || !::SystemTimeToFileTime(&when, &asFileTime))
    return -1;
  // FILETIME counts 100 ns from 1601; time_t seconds from 1970.
  const long long ticks = static_cast<long long>(
      (static_cast<unsigned long long>(asFileTime.dwHighDateTime) << 32) | asFileTime.dwLowDateTime);
  const long long unixSeconds = ticks / 10000000LL - 11644473600LL;
  return static_cast<int>(
      std::clamp<long long>(unixSeconds - std::time(nullptr), 0, std::numeric_limits<int>::max()));
}

bool IsRedirect(long status) {
  return status >= 300 && status < 400 && status != 304;
}

// The reply as the libcurl side reads it, from the raw header block as it arrived, and WinINet's own
// index of repeated headers: a second Location, or a status the two readings differ on, makes the
// reply ambiguous.
bool IsAmbiguous(HINTERNET request, long status) {
  const std::optional<std::string> raw = HeaderText(request, HTTP_QUERY_RAW_HEADERS_CRLF);
  if (!raw) return true;
  ReplyHeaders headers;
  std::string_view rest = *raw;
  while (!rest.empty()) {
    const std::string_view::size_type end = rest.find('\n');
    headers.Take(rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  // WinINet may leave the empty line that ends the block out.
  if (!headers.Complete()) headers.Take("\r\n");
  char location[16];
  DWORD length = sizeof location;
  DWORD second = 1;
  const bool twoLocations = ::HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location, &length, &second) ||
                            ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
  return headers.Ambiguous() || headers.Status() != status || twoLocations;
}

// WinINet under Wine reports a receive bound that ran out while sending as a broken connection;
// the time taken tells the two apart.
ExchangeEnd SendFailure(DWORD error, std::chrono::steady_clock::duration waited,
                        std::chrono::milliseconds bound) {
  if (error == ERROR_INTERNET_TIMEOUT) return ExchangeEnd::NoAnswer;
  if (error == ERROR_INTERNET_CONNECTION_ABORTED && waited >= bound * 9 / 10) return ExchangeEnd::NoAnswer;
  return ExchangeEnd::NoConnection;
}

// One hop: the request sent to url and its reply's status and headers read.
ExchangeEnd SendOnce(const InternetSession& session, const Text& url, const RunSettings& settings,
                     std::chrono::milliseconds answerBound, Exchange& exchange) {
  exchange.request = session.NewRequest(url, settings);
  if (!exchange.request) return ExchangeEnd::NoConnection;
  HINTERNET request = exchange.request.get();
  SetTimeout(request, INTERNET_OPTION_RECEIVE_TIMEOUT, answerBound);
  const auto start = std::chrono::steady_clock::now();
  if (!::HttpSendRequestA(request, nullptr, 0, nullptr, 0))
    return SendFailure(::GetLastError(), std::chrono::steady_clock::now() - start, answerBound);
  SetTimeout(request, INTERNET_OPTION_RECEIVE_TIMEOUT, settings.stallBound);
  // Under Wine a connection closed with no reply still "sends"; only the status tells.
  DWORD status = 0;
  DWORD length = sizeof status;
  if (!::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
    return ExchangeEnd::NoStatus;
  exchange.status = static_cast<long>(status);
  if (IsAmbiguous(request, exchange.status)) return ExchangeEnd::Ambiguous;
  exchange.contentLength.reset();
  if (const std::optional<std::string> contentLength = HeaderText(request, HTTP_QUERY_CONTENT_LENGTH))
    exchange.contentLength = WholeNumber<uint64_t>(*contentLength);
  exchange.retryAfterSeconds = RetryAfterSeconds(request);
  return ExchangeEnd::Answered;
}

}  // namespace

Exchange Send(const InternetSession& session, const Text& url, const RunSettings& settings,
              std::chrono::milliseconds answerBound, std::stop_token stop) {
  Exchange exchange;
  Text current = url;
  bool askedAgain = false;
  for (int hop = 0;; ++hop) {
    if (stop.stop_requested()) {
      exchange.end = ExchangeEnd::Stopped;
      return exchange;
    }
    exchange.end = SendOnce(session, current, settings, answerBound, exchange);
    if (exchange.end != ExchangeEnd::Answered) return exchange;
    if (stop.stop_requested()) {
      exchange.end = ExchangeEnd::Stopped;
      return exchange;
    }
    if (exchange.status == kRequestTimeout && !askedAgain) {
      askedAgain = true;
      --hop;
      LetGo(exchange);
      continue;
    }
    const std::optional<std::string> location =
        IsRedirect(exchange.status) ? HeaderText(exchange.request.get(), HTTP_QUERY_LOCATION) : std::nullopt;
    if (!location || location->empty()) return exchange;
    if (hop == kMostRedirects) {
      exchange.end = ExchangeEnd::TooManyRedirects;
      return exchange;
    }
    const std::optional<Text> next = RedirectTarget(current, *location);
    if (!next) {
      exchange.end = ExchangeEnd::Refused;
      return exchange;
    }
    LetGo(exchange);
    current = *next;
  }
}

void LetGo(Exchange& exchange) {
  // Without a reply there is no body to read away, and a thread of its own would only race the
  // process's end.
  if (exchange.status == 0) {
    exchange.request.reset();
    return;
  }
  HINTERNET request = exchange.request.release();
  try {
    std::thread([request] { ::InternetCloseHandle(request); }).detach();
  } catch (const std::system_error&) {
    ::InternetCloseHandle(request);
  }
}

PieceEnd ReadPiece(const Exchange& exchange, char* buffer, size_t size, std::chrono::milliseconds bound,
                   size_t& read) {
  SetTimeout(exchange.request.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, bound);
  // A read waits for the whole piece under some WinINets; what has arrived is read instead, so that
  // a trickle is judged as it comes.
  DWORD available = 0;
  if (!::InternetQueryDataAvailable(exchange.request.get(), &available, 0, 0)) return PieceEnd::Failed;
  if (available > 0) size = std::min<size_t>(size, available);
  DWORD got = 0;
  if (!::InternetReadFile(exchange.request.get(), buffer, static_cast<DWORD>(size), &got))
    return PieceEnd::Failed;
  read = got;
  return got == 0 ? PieceEnd::BodyEnd : PieceEnd::Piece;
}

}  // namespace plimo::wininet
