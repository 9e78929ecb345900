// A post's body as a content file of the static site: its links to the archive's media turned to
// the copies beside it, and nothing in it that the site generator would read as its own syntax.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plimo {

struct MovedLink {
  std::string archivePath;  // as the body names it, relative to the archive folder
  std::string target;       // what it points at now
};

// Links are turned where the body quotes them as an attribute value, as they stand or
// percent-encoded.
std::string SiteBody(std::string_view bodyHtml, const std::vector<MovedLink>& links);

// The text a reader clicks to fetch an attachment, which names it as its writer did (the archive's
// file name holds the name only as a code); empty when the body holds no such link.
std::string LinkTextOf(std::string_view bodyHtml, std::string_view archivePath);

}  // namespace plimo
