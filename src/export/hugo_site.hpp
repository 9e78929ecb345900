// A blog carried to a static site that the generator Hugo builds as it stands: its configuration,
// its own layout, one bundle per post with its pictures and attachments, the categories as pages.
#pragma once

#include <memory>

#include "export/exported_blog.hpp"
#include "text/text.hpp"

namespace plimo {

// Writes into siteFolder (created when missing, nothing written outside it) and copies the posts'
// media from archiveFolder; both are program paths.
std::unique_ptr<ExportWriter> MakeHugoSite(const Text& siteFolder, const Text& archiveFolder);

}  // namespace plimo
