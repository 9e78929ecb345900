// Reading the header block of one reply line by line, informational replies before it included, to
// learn when it has answered, what it said about itself, and whether it can be read one way only.
// Both network sides read a reply through it: libcurl's as its header lines arrive, WinINet's from
// the raw header block.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace plimo {

class ReplyHeaders {
 public:
  // One header line, with or without its line end. True when it completed the headers of a reply
  // that is not informational (1xx).
  bool Take(std::string_view line);

  bool Complete() const { return complete_; }
  // A reply that two readers could read differently is refused whole, wherever it leads: a status
  // line other than "HTTP/d.d", one space and three digits (then its end, or a space and the reason),
  // a header line before the status line, a folded header line, blanks in a header's name, more
  // than one Location, a Content-Length that is not one number, or one beside Transfer-Encoding.
  bool Ambiguous() const { return ambiguous_; }
  // Of the latest reply; 0 before any status line or when it cannot be read.
  long Status() const { return status_; }
  std::optional<uint64_t> ContentLength() const { return contentLength_; }
  // The Location of a complete redirect (a 3xx other than 304 that has one), to be followed by hand;
  // nothing otherwise, and nothing for an ambiguous reply.
  std::optional<std::string> RedirectLocation() const;
  // Retry-After as seconds from now (a date in the past gives 0); -1 when absent or unreadable.
  // The libcurl side's: WinINet reads it through its own call.
  int RetryAfterSeconds(std::time_t now) const;

 private:
  void StartReply(std::string_view statusLine);
  void TakeHeader(std::string_view line);

  long status_ = 0;
  bool complete_ = false;
  bool ambiguous_ = false;
  int locations_ = 0;
  std::string location_;
  bool chunked_ = false;
  bool lengthUnreadable_ = false;
  std::optional<uint64_t> contentLength_;
  std::optional<std::string> retryAfter_;
};

}  // namespace plimo
