// What both systems' file layers do alike with program paths (code page 949, backslash separators).
#pragma once

#include <string>

#include "text/text.hpp"

namespace plimo {

// ASCII as it is, every other byte as %XX: no two program paths meet on one file by accident.
std::string EscapeInvalidBytes(const Text& path);

}  // namespace plimo
