// A post as a content file of the static site: JSON front matter (title, date, category, old
// addresses, attachments, comments and relays), then its body as the site holds it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/exported_blog.hpp"

namespace plimo {

struct BundledAttachment {
  std::string name;  // as the post named it
  std::string file;  // its copy in the bundle, or where it is still found
};

struct HugoPageParts {
  std::vector<std::string> aliases;
  std::vector<BundledAttachment> attachments;
};

// "YYYY-MM-DD HH:MM[:SS]" in Korean time as a date with its zone; nothing for anything else.
std::optional<std::string> ZonedDate(const KoreanTime& date);

// The front matter, up to the line where the body begins.
std::string HugoFrontMatter(const ExportedPost& post, const HugoPageParts& parts);

}  // namespace plimo
