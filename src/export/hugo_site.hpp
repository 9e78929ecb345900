// A blog carried to a static site that the generator Hugo builds as it stands: its configuration,
// its own layout, one bundle per post with its pictures and attachments, the categories as pages.
#pragma once

#include <memory>

#include "export/exported_blog.hpp"
#include "text/text.hpp"

namespace plimo {

// The site's folder in the export folder, beside the other exports.
inline constexpr const char* kHugoSiteFolder = "hugo";

// Writes the site into the folder kHugoSiteFolder of exportFolder (both created when missing;
// nothing is written outside) and copies the posts' media from archiveFolder; both are program paths.
std::unique_ptr<ExportWriter> MakeHugoSite(const Text& exportFolder, const Text& archiveFolder);

}  // namespace plimo
