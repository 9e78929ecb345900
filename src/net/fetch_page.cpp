#include "net/fetch_page.hpp"

#include <curl/curl.h>

#include <chrono>
#include <ctime>
#include <string_view>

#include "net/permitted_target.hpp"
#include "net/reply_headers.hpp"
#include "net/request_url.hpp"
#include "net/run_settings.hpp"
#include "net/sliced_perform.hpp"

namespace plimo {
namespace {

// How often a fetch looks at the stop flag while the server is silent or slow.
constexpr std::chrono::milliseconds kLookInterval{50};

struct PageReception {
  CURL* request = nullptr;
  size_t largestBody = 0;
  const std::atomic<int32_t>* stopRequested = nullptr;
  Text body;
  ReplyHeaders headers;
  bool outgrewBound = false;
};

// The bound counts the bytes after decoding, so no compression ratio can take the page past it.
size_t TakeBody(char* bytes, size_t size, size_t count, void* user) {
  PageReception& reception = *static_cast<PageReception*>(user);
  if (size * count > reception.largestBody - reception.body.size()) {
    reception.outgrewBound = true;
    return 0;
  }
  reception.body.append(bytes, size * count);
  return size * count;
}

size_t TakeHeader(char* bytes, size_t size, size_t count, void* user) {
  PageReception& reception = *static_cast<PageReception*>(user);
  reception.headers.Take(std::string_view(bytes, size * count));
  if (const std::optional<std::string> location = reception.headers.FollowedLocation())
    if (!IsPermittedRedirect(reception.request, *location)) return 0;
  return size * count;
}

FetchFailure FailureOf(CURLcode result, long status) {
  if (result == CURLE_OK) return FetchFailure::None;
  if (status != 0) return FetchFailure::BrokenOff;
  return result == CURLE_OPERATION_TIMEDOUT ? FetchFailure::NoAnswer : FetchFailure::NoConnection;
}

int LookAtStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const PageReception& reception = *static_cast<const PageReception*>(user);
  return reception.stopRequested && reception.stopRequested->load() != 0 ? 1 : 0;
}

}  // namespace

Text FetchPage(const InternetSession& session, const Text& url, const RunSettings& settings,
               FetchReply* reply, const std::atomic<int32_t>* stopRequested) {
  if (reply) *reply = FetchReply();
  if (reply) reply->failure = FetchFailure::NoConnection;
  const std::optional<Text> requestUrl = RequestUrl(url);
  if (!requestUrl || !IsPermittedTarget(*requestUrl)) return Text();
  InternetSession::Handle request = session.NewRequest(*requestUrl, settings);
  if (!request) return Text();

  PageReception reception{request.get(), settings.largestPageBytes, stopRequested, {}, {}};
  curl_easy_setopt(request.get(), CURLOPT_WRITEFUNCTION, &TakeBody);
  curl_easy_setopt(request.get(), CURLOPT_WRITEDATA, &reception);
  curl_easy_setopt(request.get(), CURLOPT_HEADERFUNCTION, &TakeHeader);
  curl_easy_setopt(request.get(), CURLOPT_HEADERDATA, &reception);
  curl_easy_setopt(request.get(), CURLOPT_XFERINFOFUNCTION, &LookAtStop);
  curl_easy_setopt(request.get(), CURLOPT_XFERINFODATA, &reception);
  curl_easy_setopt(request.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(request.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(settings.pageDeadline.count()));
  const auto result =
      static_cast<CURLcode>(PerformInSlices(session.ConnectionsOfThisThread(), request.get(), kLookInterval));

  if (reply) {
    reply->status = reception.headers.Status();
    reply->retryAfterSeconds = reception.headers.RetryAfterSeconds(std::time(nullptr));
    reply->failure = reception.outgrewBound ? FetchFailure::TooLarge : FailureOf(result, reply->status);
  }
  // A body that broke off is no page: the caller sees a failure and may ask again.
  if (result != CURLE_OK) return Text();
  return NormaliseLineEnds(reception.body);
}

}  // namespace plimo
