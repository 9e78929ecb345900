// A post's body as another blog takes it: the service's markup reduced to plain HTML in UTF-8, without
// its scripts, frames and controls, and the pictures and attachments it shows named as files of the
// archive.
#pragma once

#include <string>
#include <vector>

#include "export/exported_blog.hpp"
#include "index/html_document.hpp"
#include "text/text.hpp"

namespace plimo {

struct PostBody {
  std::string html;                  // its pictures and attachments linked relative to the archive folder
  std::vector<ExportedMedia> media;  // each saved file once, in the order the body shows them
};

// The children of container, leaving out the nodes of `left` (what the post shows apart: title,
// category, date). A link to a file that the archive lacks leads to the file's address at the
// service where that is known. sourceBytes is the size of the markup that container was parsed from.
PostBody ReadPostBody(const xmlNode* container, const std::vector<const xmlNode*>& left,
                      const Text& archiveRoot, size_t sourceBytes);

}  // namespace plimo
