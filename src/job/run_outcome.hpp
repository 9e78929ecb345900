// How a run ended, and what it leaves for the front end that started it.
#pragma once

#include "blog/blog_posts.hpp"
#include "net/fetch_page.hpp"
#include "text/text.hpp"

namespace plimo {

enum class RunEnd {
  Completed,
  Unused,  // the blog exists but has no posts
  NotFound,
  NotRegistered,
  PagesUnavailable,  // a list page kept failing; the pages saved so far stay
  ListCutShort,      // the list went on past what the blog announced, repeated or held no posts;
                     // the archive was finished with the pages before
  WriteFailed,       // a file of the archive could not be written
  FilesMissing,      // the end was reached, but media files or comment lists did not arrive; the error
                     // log lists them
  Stopped,
};

// What a run learned of the blog: its posts and categories, and the figures of its statistics.
struct LearnedBlog {
  CollectedPosts posts;
  RunVariables figures;
};

struct RunOutcome {
  RunEnd end = RunEnd::Stopped;
  // For PagesUnavailable: the last reply to the list page that the run gave up on.
  FetchReply listPageFailure{};
  Text archiveFolder{};
  // Media files and comment or relay lists that did not arrive; the error log lists them.
  int filesMissing = 0;
  LearnedBlog blog{};
};

}  // namespace plimo
