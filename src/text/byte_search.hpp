// Finding a run of bytes in a buffer, as fast as the system's C library allows.
#pragma once

#include <cstddef>
#include <string_view>

namespace plimo {

// The first place where pattern stands in bytes[0, length); nullptr when it stands nowhere.
const char* SearchBytes(const char* bytes, size_t length, std::string_view pattern);

}  // namespace plimo
