// One GET through the libcurl session, its redirects followed by hand: each reply is read once, by
// ReplyHeaders, and that reading is what is followed, through the permitted-target rule. libcurl is
// told never to follow a redirect itself.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "net/internet_session.hpp"
#include "net/reply_headers.hpp"
#include "text/text.hpp"

namespace plimo {

// What a caller makes of the reply that answers the request: neither a redirect that is followed
// nor a 408 that is asked again ever reaches it. Each call may end the request by returning false.
class ReplyReceiver {
 public:
  // The headers of the answering reply are complete.
  virtual bool Answered(const ReplyHeaders& headers) = 0;
  // A piece of its body as it arrives.
  virtual bool Body(const char* bytes, size_t size) = 0;
  // At every look while the request runs (a few each second, even while the server is silent).
  virtual bool Look() = 0;

 protected:
  ~ReplyReceiver() = default;
};

enum class RequestEnd {
  Done,              // the request ran to its end; Result() tells how
  Ambiguous,         // a reply that two readers could read differently
  Refused,           // a redirect to somewhere other than the service
  TooManyRedirects,  // more than kMostRedirects
};

// The limit on redirects, the same on both sides.
inline constexpr int kMostRedirects = 20;

class FollowedRequest {
 public:
  FollowedRequest(const InternetSession& session, const RunSettings& settings, ReplyReceiver& receiver);

  // Sends the request to url, a permitted target ready for the request line, and follows its
  // redirects; all of it within the deadline. A 408 on a kept connection, which the server sent
  // as the request went out, asks once more on a new connection.
  RequestEnd Run(const Text& url, std::chrono::milliseconds deadline, bool acceptCompressed);

  // libcurl's result of the last exchange (CURLcode).
  int Result() const { return result_; }
  // The reading of the last reply, complete or not.
  const ReplyHeaders& Headers() const { return headers_; }

 private:
  enum class Hop { Answering, Redirect, AskAgain };

  struct Callbacks;
  friend struct Callbacks;

  const InternetSession& session_;
  const RunSettings& settings_;
  ReplyReceiver& receiver_;
  CURL* request_ = nullptr;  // for the callbacks
  ReplyHeaders headers_;
  Hop hop_ = Hop::Answering;
  std::optional<Text> next_;  // where a redirect leads, when that is a permitted target
  bool askedAgain_ = false;
  size_t passedOver_ = 0;
  int result_ = 0;
};

}  // namespace plimo
