// The small readers of what the service and the update host send: the posts of a list page, the
// version text's link, and any of it on its way to a terminal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archiver/post_analysis.hpp"
#include "cli/terminal_text.hpp"
#include "net/update_check.hpp"
#include "silent_view.hpp"

namespace plimo {
namespace {

void CheckPagePosts(const Text& page) {
  const PagePosts posts = PostsOfPage(page);
  if (posts.count < 0) fuzz::Violated("a count of posts", page);
  if (posts.count == 0 && !posts.titlesAndDates.empty()) fuzz::Violated("no posts, no text", page);
  if (PostsOfPage(page).titlesAndDates != posts.titlesAndDates)
    fuzz::Violated("the same page, the same text", page);
}

void CheckUpdateLink(const Text& versionText) {
  const std::optional<Text> link = ReadUpdateLink(versionText);
  if (!link) return;
  if (!link->starts_with("http://") && !link->starts_with("https://"))
    fuzz::Violated("a web address", versionText);
  for (unsigned char byte : *link)
    if (byte <= ' ' || byte == 0x7F) fuzz::Violated("no blank or control byte in the link", versionText);
}

// No control byte but the kept line break, and no C1 control in its two-byte UTF-8 form.
void CheckPrintable(const std::string& text, cli::LineBreaks lineBreaks) {
  const std::string shown = cli::PrintableOnTerminal(text, lineBreaks);
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto byte = static_cast<unsigned char>(shown[i]);
    const bool keptBreak = byte == '\n' && lineBreaks == cli::LineBreaks::Keep;
    if ((byte < 0x20 && !keptBreak) || byte == 0x7F)
      fuzz::Violated("no control byte reaches the terminal", text);
    if (byte == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(shown[i + 1]) <= 0x9F)
      fuzz::Violated("no C1 control reaches the terminal", text);
  }
}

}  // namespace
}  // namespace plimo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const plimo::Text input(reinterpret_cast<const char*>(data), size);
  plimo::CheckPagePosts(input);
  plimo::CheckUpdateLink(input);
  plimo::CheckPrintable(input, plimo::cli::LineBreaks::Keep);
  plimo::CheckPrintable(input, plimo::cli::LineBreaks::AsSpaces);
  return 0;
}
