// Names the static site takes from what the service sent, made so that no name can reach outside
// its place in the site, be read by the site generator as something else, or meet another.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace plimo {

// A post's bundle folder under content/posts/: its number, made unique among those taken.
std::string BundleFolderName(int postId, std::set<std::string>& taken);

// The file name a post's picture or attachment takes in its bundle, from the last part of its path
// in the archive: readable (Korean kept), no character a system or an address stumbles on, never a
// content file of the generator, unique in the bundle whatever the letter case.
std::string BundleFileName(std::string_view archivePath, std::set<std::string>& takenLowercase);

// The path of an old address (e.g. http://blog.plimo.kr/demo/128889434) that the site answers with
// a redirect to the post: its path only, each segment percent-encoded where it is not plain; nothing
// when the address has no path or a segment would climb ("." or "..").
std::optional<std::string> AliasPath(std::string_view address);

// A category as the site's taxonomy term: the generator makes a folder of it, so a slash does not
// divide it and dots alone do not climb.
std::string CategoryTerm(std::string_view category);

}  // namespace plimo
