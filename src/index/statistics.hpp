// The posting statistics that close the index page: the span from the oldest to the newest post and the
// averages.
#pragma once

#include <cstdint>
#include <optional>

#include "blog/blog_posts.hpp"
#include "text/text.hpp"

namespace plimo {

// A span of time as the page reads it; all three parts carry the sign of a span that runs backwards.
struct PostingSpan {
  int32_t days = 0;
  int32_t hours = 0;
  int32_t minutes = 0;
};

// The span from oldest to newest, two date texts as the list pages write them ("2007-03-10 15:20");
// nothing when either is not a real date and time.
std::optional<PostingSpan> SpanBetween(const Text& oldestDate, const Text& newestDate);

// The statistics block of the index page, ready to be appended, from the run's dates, post count and
// comment count. The post count comes from the blog's main page; where it could not be read there,
// the posts the run found are the better answer than none.
Text FormatStatistics(const RunVariables& vars);

}  // namespace plimo
