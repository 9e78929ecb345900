#include "text/byte_search.hpp"

#include <cstring>

namespace plimo {

// glibc's substring search skips over whole stretches that cannot hold a match; MinGW's C library
// has none, and there the standard library's search stands in.
const char* SearchBytes(const char* bytes, size_t length, std::string_view pattern) {
#ifdef __GLIBC__
  return static_cast<const char*>(::memmem(bytes, length, pattern.data(), pattern.size()));
#else
  const size_t at = std::string_view(bytes, length).find(pattern);
  return at == std::string_view::npos ? nullptr : bytes + at;
#endif
}

}  // namespace plimo
