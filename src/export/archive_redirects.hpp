// The archive's list pages (P1.html, P2.html, …) as pages of the static site that send a reader who
// follows an old link to a post (P3.html#128889434) on to the post's new place, and list the posts
// that page held for a reader without scripts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plimo {

struct MovedPost {
  std::string fragment;  // the post's anchor on the archive's page
  std::string folder;    // its bundle under posts/
  std::string title;
};

struct ArchiveAddress {
  std::string page;
  std::string fragment;
};

// The page and anchor of a post's address in the archive; nothing when the page is not a plain
// file name of the archive's folder that the site can answer without meeting a page of its own.
std::optional<ArchiveAddress> SplitArchiveAddress(std::string_view address);

std::string ArchivePageRedirect(const std::vector<MovedPost>& posts);

}  // namespace plimo
