/*
 * Splits a post's archive address into page and anchor, and builds the page that stands in for an
 * old list page: a script maps each anchor to its post's folder under posts/, and a list of links
 * serves readers without scripts.
 */
#include "export/archive_redirects.hpp"

#include <cctype>

#include "export/clean_text.hpp"
#include "export/xml_text.hpp"

namespace plimo {
namespace {

// Past this a title in the list only makes the list harder to read.
constexpr size_t kLongestListedTitle = 300;

std::string ShortTitle(std::string_view title) {
  // The four bytes past the limit show whether more text follows and keep a character straddling
  // the limit whole for cleaning; anything after the cut is dropped anyway.
  std::string clean = CleanUtf8(title.substr(0, kLongestListedTitle + 4), LineBreaks::AsSpaces);
  if (clean.size() <= kLongestListedTitle) return clean;
  size_t cut = kLongestListedTitle;
  while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) --cut;
  return clean.substr(0, cut) + "…";
}

bool IsPlainPageName(std::string_view page) {
  if (page.size() < 6 || page.size() > 100 || page.substr(page.size() - 5) != ".html") return false;
  // The site answers index.html and 404.html with pages of its own, so they are refused; a leading
  // dot would make a hidden name.
  if (page == "index.html" || page == "404.html" || page.front() == '.') return false;
  for (unsigned char c : page)
    if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
  return true;
}

}  // namespace

std::optional<ArchiveAddress> SplitArchiveAddress(std::string_view address) {
  const size_t hash = address.find('#');
  const std::string_view page = address.substr(0, hash);
  if (!IsPlainPageName(page)) return std::nullopt;
  return ArchiveAddress{std::string(page), hash == std::string_view::npos
                                               ? std::string()
                                               : std::string(address.substr(hash + 1))};
}

std::string ArchivePageRedirect(const std::vector<MovedPost>& posts) {
  std::string targets = "{";
  std::string list;
  for (const MovedPost& post : posts) {
    const std::string target = "posts/" + post.folder + "/";
    // A post without an anchor is only listed; the separator goes before every entry after the
    // first, e.g. {"128": "posts/a/", "129": "posts/b/"}.
    if (!post.fragment.empty())
      targets += (targets.size() > 1 ? ", " : "") + JsonString(post.fragment, LineBreaks::AsSpaces) + ": \"" +
                 target + "\"";
    list += "<li><a href=\"" + target + "\">" + XmlText(ShortTitle(post.title)) + "</a></li>\n";
  }
  targets += "}";
  return "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>옮겨진 글</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n<script>\n"
         "const moved = " +
         targets +
         ";\n"
         "let anchor = location.hash.slice(1);\n"
         "try { anchor = decodeURIComponent(anchor); } catch (malformed) {}\n"
         "if (Object.hasOwn(moved, anchor)) location.replace(moved[anchor]);\n"
         "</script>\n</head>\n<body>\n<main>\n<h1>옮겨진 글</h1>\n"
         "<p>이 쪽에 있던 글은 새 주소로 옮겨졌습니다.</p>\n<ul class=\"posts\">\n" +
         list + "</ul>\n</main>\n</body>\n</html>\n";
}

}  // namespace plimo
