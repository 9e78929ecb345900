// Whether a file of the archive is a picture that readers can show: a JPEG, PNG or GIF whose whole
// structure holds, read through once without decoding its pixels. A name or the first bytes say
// nothing of what the service sent under them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace plimo {

// Reads up to count bytes into bytes and returns how many, 0 at the end, nothing on failure.
using PictureReader = std::function<std::optional<size_t>(unsigned char* bytes, size_t count)>;

// "image/jpeg", "image/png" or "image/gif"; nothing for anything else, cut short or spoilt.
std::optional<std::string> PictureMediaType(const PictureReader& read);

}  // namespace plimo
