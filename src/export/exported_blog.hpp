// A blog as an export carries it to another home, read back from an archive folder: UTF-8
// throughout, whatever code page the archive keeps, so that every writer of an export can use it as
// it stands.
#pragma once

#include <string>
#include <vector>

#include "text/expected.hpp"
#include "text/text.hpp"

namespace plimo {

// "YYYY-MM-DD HH:MM:SS" in Korean time (UTC+9), the zone the service wrote every date in.
using KoreanTime = std::string;

struct ExportedComment {
  int id = 0;        // 1, 2, … in the order the archive lists them, a parent always before its replies
  int parentId = 0;  // the comment this one answers, 0 for none
  bool relay = false;  // a relay from another blog (a trackback), not a comment
  std::string author;
  std::string authorUrl;  // a relay's address, empty for most comments
  KoreanTime date;
  std::string text;  // plain text, line breaks as '\n'
};

// A picture or attachment of a post, saved in the archive beside its pages.
struct ExportedMedia {
  std::string archivePath;  // relative to the archive folder, '/'-separated, e.g. "images/a.png"
  std::string originalUrl;  // where the service served it
  bool picture = true;      // a picture shown in the body, or an attachment linked from it
};

struct ExportedPost {
  int id = 0;  // the service's number of the post
  std::string title;
  KoreanTime date;
  std::string category;  // empty when the post has none
  std::string bodyHtml;  // its local links relative to the archive folder, as in `media`
  std::string archiveAddress;  // where the archive shows it, e.g. "P3.html#128889434"
  std::string serviceAddress;  // its address at the service
  std::vector<ExportedMedia> media;
  std::vector<ExportedComment> comments;
};

struct ExportedBlog {
  std::string blogId;
  std::string title;
  std::vector<std::string> categories;  // in the order the blog lists them
};

// A failure of an export, in the words its user reads (code page 949).
using ExportResult = Expected<void, Text>;

// What an export is written through: the blog first, then each post once, oldest or newest first as
// the archive holds them, then Finish; a post is not kept after AddPost returns, so an export of a
// large blog takes the memory of its largest post. The post is the writer's to change, so that a
// large body is rewritten in its own room.
class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  virtual ExportResult Begin(const ExportedBlog& blog) = 0;
  virtual ExportResult AddPost(ExportedPost post) = 0;
  virtual ExportResult Finish() = 0;
};

}  // namespace plimo
