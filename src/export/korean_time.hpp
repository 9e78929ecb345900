// The dates the service wrote, all in Korean time, read from the text around them and told in UTC
// as well, which importers need to place a post or a comment in time.
#pragma once

#include <optional>
#include <string_view>

#include "export/exported_blog.hpp"

namespace plimo {

// The first date of text written "YYYY-MM-DD HH:MM" (seconds may follow) that is a real day and time,
// as a KoreanTime; nothing when text holds none.
std::optional<KoreanTime> FindKoreanTime(std::string_view text);

// The same moment in UTC, "YYYY-MM-DD HH:MM:SS"; nothing for a value that is no KoreanTime.
std::optional<std::string> UtcOf(const KoreanTime& date);

// The same moment as a feed writes it, "Wed, 10 Jan 2007 11:57:00 +0000".
std::optional<std::string> FeedDateOf(const KoreanTime& date);

}  // namespace plimo
