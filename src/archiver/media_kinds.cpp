/*
 * Holds one fixed row per media kind, which the URL scan and the local naming both read for the
 * prefix, delimiters, folder and slash rule.
 */
#include "archiver/media_kinds.hpp"

#include "blog/archive_layout.hpp"
#include "blog/media_origins.hpp"

namespace plimo {

// Rows are indexed by the enum's value, so their order must follow MediaKind's: Avicon, value 2,
// takes the third row, whose '/' becomes '_'.
const MediaKindRow& RowOf(MediaKind kind) {
  // clang-format off
  static const MediaKindRow rows[] = {
      // prefix          delimiters  folder             '/' becomes  domain gone  scanned in
      {BLOGFILES_PREFIX, "\"'>",     kImagesFolderName, "",          true,        ScannedText::ListPage},
      {MFILES_PREFIX,    "\"'",      kFilesFolderName,  "",          true,        ScannedText::ListPage},
      {AVICON_PREFIX,    "\"'",      kAviconFolderName, "_",         true,        ScannedText::CommentPage},
      {EMOTICON_PREFIX,  "\"'",      kAviconFolderName, "",          false,       ScannedText::CommentPage},
  };
  // clang-format on
  return rows[static_cast<int>(kind)];
}

}  // namespace plimo
