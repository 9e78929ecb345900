/*
 * Turns the kept Retry-After value into seconds to wait, read as a whole number of seconds or else
 * as a date through curl_getdate.
 */
#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "net/reply_headers.hpp"

namespace plimo {

int ReplyHeaders::RetryAfterSeconds(std::time_t now) const {
  if (!retryAfter_) return -1;
  long long seconds = 0;
  const char* end = retryAfter_->data() + retryAfter_->size();
  const auto [stop, error] = std::from_chars(retryAfter_->data(), end, seconds);
  // "120" gives 120, and "-5" clamps to 0; "120s" is not whole and goes on to the date reading.
  if (!retryAfter_->empty() && error == std::errc() && stop == end)
    return static_cast<int>(std::clamp<long long>(seconds, 0, std::numeric_limits<int>::max()));
  const std::time_t when = curl_getdate(retryAfter_->c_str(), nullptr);
  if (when == -1) return -1;
  return static_cast<int>(std::clamp<long long>(when - now, 0, std::numeric_limits<int>::max()));
}

}  // namespace plimo
