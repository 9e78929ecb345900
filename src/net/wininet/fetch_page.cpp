#include "net/fetch_page.hpp"

#include <algorithm>
#include <array>
#include <chrono>

#include "net/permitted_target.hpp"
#include "net/request_url.hpp"
#include "net/run_settings.hpp"
#include "net/wininet/exchange.hpp"

namespace plimo {
namespace {

using Clock = std::chrono::steady_clock;

FetchFailure FailureOf(wininet::ExchangeEnd end, long status) {
  switch (end) {
    case wininet::ExchangeEnd::Answered:
      return FetchFailure::None;
    case wininet::ExchangeEnd::NoAnswer:
      return FetchFailure::NoAnswer;
    // A reply came, but none that could be taken.
    case wininet::ExchangeEnd::Ambiguous:
      return FetchFailure::BrokenOff;
    default:
      return status != 0 ? FetchFailure::BrokenOff : FetchFailure::NoConnection;
  }
}

// The body whole, or nothing when it breaks off, outgrows the bound (which outgrewBound then
// tells) or the deadline, or a stop comes. WinINet ends a body that was cut short as if it were
// complete, so the bytes are counted against the announced length.
std::optional<Text> ReadBody(const wininet::Exchange& exchange, const RunSettings& settings,
                             Clock::time_point start, const std::stop_token& stop, bool& outgrewBound) {
  Text body;
  std::array<char, 64 * 1024> piece;
  for (;;) {
    if (stop.stop_requested()) return std::nullopt;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(settings.pageDeadline - (Clock::now() - start));
    if (left.count() <= 0) return std::nullopt;
    size_t read = 0;
    switch (
        wininet::ReadPiece(exchange, piece.data(), piece.size(), std::min(left, settings.stallBound), read)) {
      case wininet::PieceEnd::Failed:
        return std::nullopt;
      case wininet::PieceEnd::BodyEnd:
        if (exchange.contentLength && *exchange.contentLength != body.size()) return std::nullopt;
        return body;
      case wininet::PieceEnd::Piece:
        if (read > settings.largestPageBytes - body.size()) {
          outgrewBound = true;
          return std::nullopt;
        }
        body.append(piece.data(), read);
        break;
    }
  }
}

}  // namespace

Expected<FetchedPage, FetchReply> FetchPage(const InternetSession& session, const Text& url,
                                            const RunSettings& settings, std::stop_token stop) {
  const std::optional<Text> requestUrl = RequestUrl(url);
  if (!requestUrl || !IsPermittedTarget(*requestUrl))
    return Unexpected(FetchReply{.failure = FetchFailure::NoConnection});

  const Clock::time_point start = Clock::now();
  wininet::Exchange exchange = wininet::Send(session, *requestUrl, settings,
                                             std::min(settings.stallBound, settings.pageDeadline), stop);
  std::optional<Text> body;
  bool outgrewBound = false;
  if (exchange.end == wininet::ExchangeEnd::Answered)
    body = ReadBody(exchange, settings, start, stop, outgrewBound);
  FetchReply reply{.status = exchange.status,
                   .retryAfterSeconds = exchange.retryAfterSeconds,
                   .failure = FailureOf(exchange.end, exchange.status)};
  // A body that broke off is no page: the caller sees a failure and may ask again.
  if (!body) {
    if (reply.failure == FetchFailure::None)
      reply.failure = outgrewBound ? FetchFailure::TooLarge : FetchFailure::BrokenOff;
    wininet::LetGo(exchange);
    return Unexpected(reply);
  }
  return FetchedPage{NormaliseLineEnds(*body), reply};
}

}  // namespace plimo
