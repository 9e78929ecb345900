// The comments and relays of a post read back from the lists the archive saved beside its pages.
#pragma once

#include <vector>

#include "export/exported_blog.hpp"
#include "text/text.hpp"

namespace plimo {

// The entries of one saved list (code page 949) appended to comments, numbered on from the last one
// there: a reply follows its comment and names it as its parent; a relay list's entries are relays.
void AppendCommentList(const Text& savedList, std::vector<ExportedComment>& comments);

}  // namespace plimo
