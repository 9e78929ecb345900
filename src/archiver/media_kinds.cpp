#include "archiver/media_kinds.hpp"

#include "net/service.hpp"

namespace plimo {

const MediaKindRow& RowOf(MediaKind kind) {
  // clang-format off
  static const MediaKindRow rows[] = {
      // prefix          delimiters  folder    '/' becomes  domain gone  scanned in
      {BLOGFILES_PREFIX, "\"'>",     "images", "",          true,        ScannedText::ListPage},
      {MFILES_PREFIX,    "\"'",      "files",  "",          true,        ScannedText::ListPage},
      {AVICON_PREFIX,    "\"'",      "avicon", "_",         true,        ScannedText::CommentPage},
      {EMOTICON_PREFIX,  "\"'",      "avicon", "",          false,       ScannedText::CommentPage},
  };
  // clang-format on
  return rows[static_cast<int>(kind)];
}

}  // namespace plimo
