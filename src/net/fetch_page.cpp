/*
 * Fetches a page into memory. The URL is checked first, then a FollowedRequest drives libcurl and
 * feeds PageReception, which gathers the body up to the page bound and watches the stop token. The
 * request's end, libcurl's code and the bound flag together become the FetchReply's failure. A
 * page is returned only for a Done request with CURLE_OK.
 */
#include "net/fetch_page.hpp"

#include <curl/curl.h>

#include <ctime>
#include <utility>

#include "net/followed_request.hpp"
#include "net/permitted_target.hpp"
#include "net/request_url.hpp"
#include "net/run_settings.hpp"

namespace plimo {
namespace {

class PageReception final : public ReplyReceiver {
 public:
  PageReception(size_t largestBody, std::stop_token stop)
      : largestBody_(largestBody), stop_(std::move(stop)) {}

  bool Answered(const ReplyHeaders&) override { return true; }
  // The bound counts the bytes after decoding, so no compression ratio can take the page past it.
  bool Body(const char* bytes, size_t size) override {
    // Comparing against the room left cannot overflow, since body_ never grows past largestBody_.
    // For example, with a bound of 100 and 90 held, 20 more bytes give 20 > 10 and are refused.
    if (size > largestBody_ - body_.size()) {
      outgrewBound_ = true;
      return false;
    }
    body_.append(bytes, size);
    return true;
  }
  // False here makes FollowedRequest's Look callback return 1, which ends the transfer.
  bool Look() override { return !stop_.stop_requested(); }

  const Text& body() const { return body_; }
  bool outgrewBound() const { return outgrewBound_; }

 private:
  size_t largestBody_;
  std::stop_token stop_;
  Text body_;
  bool outgrewBound_ = false;
};

FetchFailure FailureOf(RequestEnd end, CURLcode result, long status) {
  // A reply came, but none that could be taken.
  if (end != RequestEnd::Done) return FetchFailure::BrokenOff;
  // A status with a failed result means the reply began but was cut off.
  if (result == CURLE_OK) return FetchFailure::None;
  if (status != 0) return FetchFailure::BrokenOff;
  return result == CURLE_OPERATION_TIMEDOUT ? FetchFailure::NoAnswer : FetchFailure::NoConnection;
}

}  // namespace

Expected<FetchedPage, FetchReply> FetchPage(const InternetSession& session, const Text& url,
                                            const RunSettings& settings, std::stop_token stop) {
  const std::optional<Text> requestUrl = RequestUrl(url);
  // When no request goes out, the failure is reported as NoConnection.
  if (!requestUrl || !IsPermittedTarget(*requestUrl))
    return Unexpected(FetchReply{.failure = FetchFailure::NoConnection});

  PageReception reception(settings.largestPageBytes, std::move(stop));
  FollowedRequest request(session, settings, reception);
  // True accepts compression; the bound counts decoded bytes.
  const RequestEnd end = request.Run(*requestUrl, settings.pageDeadline, true);
  const auto result = static_cast<CURLcode>(request.Result());
  FetchReply reply{.status = request.Headers().Status(),
                   .retryAfterSeconds = request.Headers().RetryAfterSeconds(std::time(nullptr))};
  // TooLarge is checked first because the refused body otherwise shows up as a write error, which
  // FailureOf would call BrokenOff.
  reply.failure = reception.outgrewBound() ? FetchFailure::TooLarge : FailureOf(end, result, reply.status);
  // A body that broke off is no page: the caller sees a failure and may ask again.
  if (end != RequestEnd::Done || result != CURLE_OK) return Unexpected(reply);
  return FetchedPage{NormaliseLineEnds(reception.body()), reply};
}

}  // namespace plimo
