// A post as a content file of the static site: JSON front matter (title, date, category, old
// addresses, attachments, comments and relays), then its body.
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
  std::string body;  // the body as the site holds it
  std::vector<std::string> aliases;
  std::vector<BundledAttachment> attachments;
};

// "YYYY-MM-DD HH:MM[:SS]" in Korean time as a date with its zone; nothing for anything else.
std::optional<std::string> ZonedDate(const KoreanTime& date);

std::string HugoPage(const ExportedPost& post, const HugoPageParts& parts);

}  // namespace plimo
