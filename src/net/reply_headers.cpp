#include "net/reply_headers.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace plimo {
namespace {

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t';
}

bool IsDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

template <class Number>
std::optional<Number> WholeNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "HTTP/d.d ddd", then the line's end or a space and a reason without control bytes but the tab.
std::optional<long> StrictStatus(std::string_view line) {
  constexpr std::string_view kVersion = "HTTP/";
  if (line.size() < 12 || line.substr(0, kVersion.size()) != kVersion || !IsDigit(line[5]) || line[6] != '.' ||
      !IsDigit(line[7]) || line[8] != ' ' || !IsDigit(line[9]) || !IsDigit(line[10]) || !IsDigit(line[11]))
    return std::nullopt;
  const std::string_view reason = line.substr(12);
  if (!reason.empty() && reason.front() != ' ') return std::nullopt;
  for (const char byte : reason)
    if ((static_cast<unsigned char>(byte) < 0x20 && byte != '\t') || byte == 0x7F) return std::nullopt;
  return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

}  // namespace

bool ReplyHeaders::Take(std::string_view line) {
  line = WithoutLineEnd(line);
  // libcurl's reading of a status line starts at "HTTP/" in any letter case.
  if (line.size() >= 5 && EqualIgnoringCase(line.substr(0, 5), "HTTP/")) {
    StartReply(line);
    return false;
  }
  // Trailers of a chunked body, or whatever follows the headers, change nothing.
  if (complete_) return false;
  if (!line.empty()) {
    TakeHeader(line);
    return false;
  }
  if (status_ == 0) {
    ambiguous_ = true;
    return false;
  }
  // Informational replies come before the real one, which starts with a status line of its own.
  if (status_ < 200) return false;
  if (chunked_ && (contentLength_ || lengthUnreadable_)) ambiguous_ = true;
  complete_ = true;
  return true;
}

void ReplyHeaders::StartReply(std::string_view statusLine) {
  // An ambiguous informational reply makes the whole answer ambiguous.
  const bool ambiguous = ambiguous_;
  *this = ReplyHeaders();
  ambiguous_ = ambiguous;
  const std::optional<long> status = StrictStatus(statusLine);
  if (!status) {
    ambiguous_ = true;
    return;
  }
  status_ = *status;
}

void ReplyHeaders::TakeHeader(std::string_view line) {
  if (status_ == 0 || IsBlank(line.front())) {
    // Before a readable status line, or folded onto the line before it.
    ambiguous_ = true;
    return;
  }
  const std::string_view::size_type colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = line.substr(0, colon);
  if (std::any_of(name.begin(), name.end(), IsBlank)) {
    ambiguous_ = true;
    return;
  }
  const std::string_view value = Trimmed(line.substr(colon + 1));
  if (EqualIgnoringCase(name, "Location")) {
    if (++locations_ > 1) ambiguous_ = true;
    location_ = std::string(value);
  } else if (EqualIgnoringCase(name, "Content-Length")) {
    const std::optional<uint64_t> length = WholeNumber<uint64_t>(value);
    if (!length || (contentLength_ && *contentLength_ != *length) || lengthUnreadable_) {
      ambiguous_ = true;
      lengthUnreadable_ = true;
      contentLength_.reset();
      return;
    }
    contentLength_ = length;
  } else if (EqualIgnoringCase(name, "Transfer-Encoding")) {
    chunked_ = true;
  } else if (EqualIgnoringCase(name, "Retry-After")) {
    retryAfter_ = std::string(value);
  }
}

std::optional<std::string> ReplyHeaders::RedirectLocation() const {
  if (!complete_ || ambiguous_ || status_ < 300 || status_ >= 400 || status_ == 304 || location_.empty())
    return std::nullopt;
  return location_;
}

}  // namespace plimo
