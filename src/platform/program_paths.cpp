/*
 * Maps program paths to strings the system accepts: non-ASCII bytes escaped, and a chosen UTF-8
 * folder turned into code page 949 with backslashes.
 */
#include "platform/program_paths.hpp"

#include <cstdio>

#include "platform/codepage.hpp"
#include "platform/files.hpp"

namespace plimo {

std::string EscapeInvalidBytes(const Text& path) {
  std::string escaped;
  for (unsigned char byte : path) {
    // Every byte from 0x80 up is escaped, even one of a valid character; 0xB0 becomes "%B0".
    if (byte < 0x80) {
      escaped += static_cast<char>(byte);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      escaped += hex;
    }
  }
  return escaped;
}

std::optional<Text> ProgramPath(const std::string& utf8Folder) {
  std::optional<Text> path = Utf8ToCp949(utf8Folder);
  if (!path) return std::nullopt;
  for (char& byte : *path)
    if (byte == '/') byte = '\\';
  return path;
}

}  // namespace plimo
