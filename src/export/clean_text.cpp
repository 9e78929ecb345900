/*
 * Walks text one UTF-8 sequence at a time, keeping valid characters except controls and turning
 * each invalid byte into U+FFFD; the JSON quoting works on that cleaned text, so its only escapes
 * are quote, backslash, tab, line feed and angle brackets.
 */
#include "export/clean_text.hpp"

#include <cstdint>

namespace plimo {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of text, 0 when it is not one: no overlong
// forms, no surrogates, nothing past U+10FFFF.
size_t ValidSequenceLength(std::string_view text, char32_t& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of text is invalid, e.g. a lone E3 as the last byte.
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  // Examples: C0 AF decodes to 0x2F, below the two-byte minimum of 0x80; ED A0 80 is the surrogate
  // 0xD800; F4 90 80 80 is 0x110000; each gives 0.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

bool IsControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace

std::string CleanUtf8(std::string_view text, LineBreaks lineBreaks) {
  std::string clean;
  clean.reserve(text.size());
  while (!text.empty()) {
    char32_t codePoint = 0;
    const size_t length = ValidSequenceLength(text, codePoint);
    if (length == 0) {
      clean += kReplacementCharacter;
      // Only one byte is skipped, so decoding resumes at the next byte: "A\xFFB" becomes "A",
      // U+FFFD, "B".
      text.remove_prefix(1);
      continue;
    }
    if (codePoint == '\t' || codePoint == '\n')
      clean += lineBreaks == LineBreaks::Keep ? static_cast<char>(codePoint) : ' ';
    else if (!IsControl(codePoint))
      clean.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return clean;
}

std::string JsonString(std::string_view text, LineBreaks lineBreaks) {
  std::string quoted = "\"";
  // Cleaning has removed every other control character, so these cases cover all that JSON
  // requires; bytes of multibyte characters pass unchanged.
  for (char character : CleanUtf8(text, lineBreaks)) {
    switch (character) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      // Kept out so that the text cannot close an element of a page it is placed in verbatim.
      case '<':
        quoted += "\\u003c";
        break;
      case '>':
        quoted += "\\u003e";
        break;
      default:
        quoted += character;
    }
  }
  return quoted + "\"";
}

}  // namespace plimo
