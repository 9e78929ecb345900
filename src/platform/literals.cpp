/*
 * Converts each distinct UTF-8 literal to code page 949 once and keeps it for the run, under a
 * lock.
 */
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/codepage.hpp"

namespace plimo {

const Text& Cp949(const char* utf8Literal) {
  static std::mutex mutex;
  static std::map<std::string, Text, std::less<>> converted;
  std::lock_guard lock(mutex);
  auto found = converted.find(std::string_view(utf8Literal));
  if (found != converted.end()) return found->second;
  std::optional<Text> text = Utf8ToCp949(utf8Literal);
  if (!text) {
    std::fprintf(stderr, "literal not representable in code page 949: %s\n", utf8Literal);
    std::abort();
  }
  // Map nodes never move, so the returned reference stays valid as more literals are added.
  return converted.emplace(utf8Literal, std::move(*text)).first->second;
}

}  // namespace plimo
