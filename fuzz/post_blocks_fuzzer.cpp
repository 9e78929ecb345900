// Cutting a saved list page into its posts and reading each post on its own, on arbitrary page text:
// the blocks follow one another in page order, each holds a title marker, and no block, however its
// markup nests, brings the parser down.
#include <cstddef>
#include <cstdint>

#include "blog/page_markers.hpp"
#include "index/post_blocks.hpp"
#include "index/post_parts.hpp"
#include "silent_view.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const plimo::Text page(reinterpret_cast<const char*>(data), size);
  size_t markup = 0;
  int anchor = 0;
  for (const plimo::PostBlock& block : plimo::CutIntoPostBlocks(page)) {
    if (block.anchor != ++anchor) plimo::fuzz::Violated("blocks come in page order", page);
    if (plimo::Find(block.markup, plimo::kTitleStart) < 0)
      plimo::fuzz::Violated("every block holds its title marker", block.markup);
    markup += block.markup.size();
    const plimo::HtmlDocument parsed = plimo::ParsePostBlock(block);
    (void)plimo::ReadPostParts(block, parsed);
  }
  if (markup > page.size()) plimo::fuzz::Violated("no part of the page is in two blocks", page);
  return 0;
}
