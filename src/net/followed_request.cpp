#include "net/followed_request.hpp"

#include <curl/curl.h>

#include <optional>
#include <string_view>

#include "net/permitted_target.hpp"
#include "net/run_settings.hpp"
#include "net/sliced_perform.hpp"

namespace plimo {
namespace {

// How often a request looks at its bounds and the stop while the server is silent or slow.
constexpr std::chrono::milliseconds kLookInterval{50};
// The body of a redirect, or of a 408 that is asked again, is read away so that its connection may
// serve the next request; one longer than this is no such reply's, and its connection is dropped.
constexpr size_t kLongestPassedOverBody = 64 * 1024;

bool ConnectionWasKept(CURL* request) {
  long connects = 0;
  return curl_easy_getinfo(request, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK && connects == 0;
}

// libcurl reads the status line beside us, for its own framing; a reading of its own that differs
// from ours would make the reply two replies.
bool LibcurlReadsTheSameStatus(CURL* request, const ReplyHeaders& headers) {
  long status = 0;
  return curl_easy_getinfo(request, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
         status == headers.Status();
}

}  // namespace

struct FollowedRequest::Callbacks {
  static size_t Header(char* bytes, size_t size, size_t count, void* user) {
    FollowedRequest& self = *static_cast<FollowedRequest*>(user);
    const size_t length = size * count;
    const bool complete = self.headers_.Take(std::string_view(bytes, length));
    // Ending the exchange at once also drops its connection.
    if (self.headers_.Ambiguous()) return 0;
    if (!complete) return length;
    if (const std::optional<std::string> location = self.headers_.RedirectLocation()) {
      // Judged at once: a refused redirect's connection is dropped, not read to its end.
      self.hop_ = Hop::Redirect;
      self.next_ = PermittedRedirectTarget(self.request_, *location);
      return self.next_ ? length : 0;
    }
    if (self.headers_.Status() == 408 && !self.askedAgain_ && ConnectionWasKept(self.request_)) {
      self.hop_ = Hop::AskAgain;
      return length;
    }
    return self.receiver_.Answered(self.headers_) ? length : 0;
  }

  static size_t Body(char* bytes, size_t size, size_t count, void* user) {
    FollowedRequest& self = *static_cast<FollowedRequest*>(user);
    const size_t length = size * count;
    if (!self.headers_.Complete()) return 0;
    if (self.hop_ == Hop::Answering) return self.receiver_.Body(bytes, length) ? length : 0;
    self.passedOver_ += length;
    return self.passedOver_ <= kLongestPassedOverBody ? length : 0;
  }

  static int Look(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<FollowedRequest*>(user)->receiver_.Look() ? 0 : 1;
  }
};

FollowedRequest::FollowedRequest(const InternetSession& session, const RunSettings& settings,
                                 ReplyReceiver& receiver)
    : session_(session), settings_(settings), receiver_(receiver) {}

RequestEnd FollowedRequest::Run(const Text& url, std::chrono::milliseconds deadline, bool acceptCompressed) {
  InternetSession::Handle handle = session_.NewRequest(url, settings_);
  if (!handle) {
    result_ = CURLE_FAILED_INIT;
    return RequestEnd::Done;
  }
  CURL* request = handle.get();
  request_ = request;
  curl_easy_setopt(request, CURLOPT_HEADERFUNCTION, &Callbacks::Header);
  curl_easy_setopt(request, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(request, CURLOPT_WRITEFUNCTION, &Callbacks::Body);
  curl_easy_setopt(request, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(request, CURLOPT_XFERINFOFUNCTION, &Callbacks::Look);
  curl_easy_setopt(request, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(request, CURLOPT_NOPROGRESS, 0L);
  if (!acceptCompressed) curl_easy_setopt(request, CURLOPT_ACCEPT_ENCODING, nullptr);

  const auto start = std::chrono::steady_clock::now();
  for (int redirects = 0;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - (std::chrono::steady_clock::now() - start));
    if (left.count() <= 0) {
      result_ = CURLE_OPERATION_TIMEDOUT;
      return RequestEnd::Done;
    }
    curl_easy_setopt(request, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(request, CURLOPT_FRESH_CONNECT, hop_ == Hop::AskAgain ? 1L : 0L);
    headers_ = ReplyHeaders();
    hop_ = Hop::Answering;
    next_.reset();
    passedOver_ = 0;
    // The thread's kept connections are looked at first: one that something arrived on unasked is
    // not used again (KeptConnections).
    result_ = PerformInSlices(session_.ConnectionsOfThisThread(), request, kLookInterval);
    if (headers_.Ambiguous()) return RequestEnd::Ambiguous;
    if (hop_ == Hop::Answering) {
      if (result_ == CURLE_OK && !LibcurlReadsTheSameStatus(request, headers_)) return RequestEnd::Ambiguous;
      return RequestEnd::Done;
    }
    // A reply that is passed over: its body was read away, or dropped with its connection.
    if (hop_ == Hop::Redirect && !next_) return RequestEnd::Refused;
    if (result_ != CURLE_OK && result_ != CURLE_WRITE_ERROR) return RequestEnd::Done;
    if (!LibcurlReadsTheSameStatus(request, headers_)) return RequestEnd::Ambiguous;
    if (hop_ == Hop::AskAgain) {
      askedAgain_ = true;
      continue;
    }
    if (redirects++ == kMostRedirects) return RequestEnd::TooManyRedirects;
    curl_easy_setopt(request, CURLOPT_URL, next_->c_str());
  }
}

}  // namespace plimo
