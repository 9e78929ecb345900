// A served page or picture spoilt the way a hostile service spoils it while keeping its shape: markup
// in the posts' titles and bodies, a picture that is one only in its first bytes.
#pragma once

#include <string>
#include <string_view>

namespace plimo::sim {

// The list page (code page 949) with markupUtf8 at the start of its first post's title.
std::string WithMarkupInTitles(std::string page, std::string_view markupUtf8);
// The list page with markupUtf8 at the start of its first post's body.
std::string WithMarkupInBodies(std::string page, std::string_view markupUtf8);
// The picture's signature and first few bytes, then garbage to its full length.
std::string BrokenPicture(std::string picture);

}  // namespace plimo::sim
