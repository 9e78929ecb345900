// Each post's comment and relay lists saved as pages of their own under comment\.
#pragma once

#include "archiver/backup_run.hpp"
#include "net/service.hpp"
#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

struct CommentLink {
  CommentListKind kind{};
  int listNumber = 0;
  Text postNumber;
};

// Reads the link's three values from the bytes that start with onclick="sublayer(.
CommentLink ReadCommentLink(const Text& bytes);

// The comment or relay list of the link on the blog host.
Text CommentListUrl(const Text& blogId, const CommentLink& link);

// Where the link's page is saved, and the link that the list page's hidden link names, relative to
// the list page: the name that the list page's script asks for, wherever that still reaches the
// saved file.
struct CommentPageFile {
  Text path;
  Text link;
};
CommentPageFile CommentPageFileOf(const Text& archiveRoot, const CommentLink& link);

// The fetched list as the archive keeps it: from its body on, styled by the archive's sheet,
// without its input fields and, for comments, without the paging below them.
void RewriteCommentPage(Text& comment, CommentListKind kind);

// What the archive keeps in place of a list that did not arrive whole: a page of the same form that
// says so, in the frame where the list would stand.
Text UnsavedCommentPage(CommentListKind kind);

// Fetches, rewrites and saves every comment and relay list the page links to, and appends a
// hidden link to each saved page to text. A list that does not arrive whole is logged and counted
// in the run's missing files. A page that could not be written fails it, the first such once all
// were tried.
WriteResult SaveCommentPages(BackupRun& run, Text& text, int page);

}  // namespace plimo
