// A fetched list page becomes the archive page P<n>.html: cut to its posts, wrapped with the
// comment script, the stylesheet link and the navigation tables, then finished and written.
#pragma once

#include <memory>

#include "archiver/run_view.hpp"
#include "text/text.hpp"
#include "platform/files.hpp"

namespace plimo {

Text ComposeListPage(const Text& text, int page);

// Opens the page file, asking the view whether to try again while that fails; fails when the
// view gives up.
Expected<std::unique_ptr<PendingFile>, WriteFailure> OpenPageFile(RunView& view, const Text& path);

// The last replacements, the title in front, then the text written (CR LF rule) and the file
// put in place.
WriteResult WriteListPage(Text& text, const Text& pageTitles, PendingFile& file);

}  // namespace plimo
