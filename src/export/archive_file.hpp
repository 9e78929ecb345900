// A file of the archive named by a path that came out of the archive's own pages, which nobody
// vouches for: it is opened only when it lies inside the archive folder, reached through folders of
// their own, and is a regular file of its own.
#pragma once

#include <memory>
#include <string_view>

#include "platform/files.hpp"
#include "text/text.hpp"

namespace plimo {

// relativePath is UTF-8 with '/' separators, as an exported blog names its media. Nothing for an
// absolute path, a climbing or empty segment, a name code page 949 cannot hold, a link anywhere on
// the way, or anything but a regular file at the end.
std::unique_ptr<RegularFileReader> OpenArchiveFile(const Text& archiveFolder, std::string_view relativePath);

}  // namespace plimo
