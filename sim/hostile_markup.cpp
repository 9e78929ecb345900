/*
 * Turns a served page or picture into a hostile one that keeps its outline: markup goes right
 * after the first title tag or first post-body tag, converted to code page 949 where it can be,
 * and a picture keeps only its first bytes.
 */
#include "sim/hostile_markup.hpp"

#include <optional>

#include "platform/codepage.hpp"

namespace plimo::sim {
namespace {

constexpr std::string_view kTitleStart = "<span class=\"pcol1 itemSubjectBoldfont\">";
constexpr std::string_view kBodyStart = "<div class=\"post-body\"";
constexpr size_t kKeptPictureBytes = 12;

// Falls back to the UTF-8 bytes unchanged when they have no code page 949 form.
std::string Cp949Markup(std::string_view markupUtf8) {
  const std::optional<Text> markup = Utf8ToCp949(std::string(markupUtf8));
  return markup ? *markup : std::string(markupUtf8);
}

// Puts markup right after the first tag that starts with tagStart.
std::string WithMarkupAfter(std::string page, std::string_view tagStart, std::string_view markupUtf8) {
  // A page without the tag, or whose tag never closes with '>', comes back as it was.
  const size_t at = page.find(tagStart);
  const size_t tagEnd = at == std::string::npos ? std::string::npos : page.find('>', at);
  if (tagEnd != std::string::npos) page.insert(tagEnd + 1, Cp949Markup(markupUtf8));
  return page;
}

}  // namespace

std::string WithMarkupInTitles(std::string page, std::string_view markupUtf8) {
  return WithMarkupAfter(std::move(page), kTitleStart, markupUtf8);
}

std::string WithMarkupInBodies(std::string page, std::string_view markupUtf8) {
  return WithMarkupAfter(std::move(page), kBodyStart, markupUtf8);
}

// A picture of 12 bytes or fewer comes back unchanged; a longer one keeps its length.
std::string BrokenPicture(std::string picture) {
  for (size_t at = kKeptPictureBytes; at < picture.size(); ++at)
    picture[at] = static_cast<char>(0xA5 ^ (at * 7));
  return picture;
}

}  // namespace plimo::sim
