#include "platform/codepage.hpp"

#include "platform/windows/wide_text.hpp"
#include "text/characters.hpp"

namespace plimo {

std::optional<Text> Utf8ToCp949(const std::string& utf8) {
  const std::optional<std::wstring> wide = WideFromUtf8(utf8);
  if (!wide) return std::nullopt;
  return Cp949FromWide(*wide);
}

std::optional<std::string> Cp949ToUtf8(const Text& cp949) {
  const std::optional<std::wstring> wide = WideFromCp949(cp949);
  if (!wide) return std::nullopt;
  return Utf8FromWide(*wide);
}

std::string Cp949ToUtf8Lossy(const Text& cp949) {
  if (std::optional<std::string> whole = Cp949ToUtf8(cp949)) return *whole;
  // A character at a time, as the Linux build's converter goes: one that does not convert gives
  // U+FFFD for its first byte, and the byte after that is read afresh.
  std::string utf8;
  for (size_t at = 0; at < cp949.size();) {
    const size_t next = NextCharacter(cp949, at);
    if (std::optional<std::string> character = Cp949ToUtf8(cp949.substr(at, next - at))) {
      utf8 += *character;
      at = next;
    } else {
      utf8 += "\xEF\xBF\xBD";
      ++at;
    }
  }
  return utf8;
}

}  // namespace plimo
