// The WordPress import file (WXR 1.2) of an archive: the blog, its categories, every post with its
// comments and relays as threaded comments, and every picture and attachment as an item the importer
// fetches, in UTF-8 that is well-formed whatever the posts hold.
#pragma once

#include <memory>

#include "export/export_targets.hpp"

namespace plimo {

inline constexpr const char* kWordPressFileName = "wordpress.xml";

std::unique_ptr<ExportWriter> MakeWordPressFile(const ExportOptions& options);

// A category's nicename as WordPress makes one: lower-case letters, digits and '-', every byte of
// another character percent-encoded, so that readers that name categories by it keep the Korean name.
std::string CategoryNicename(std::string_view name);

}  // namespace plimo
