/*
 * Prepares UTF-8 text for a terminal and measures it in columns. PrintableOnTerminal turns control
 * bytes into '?' and spaces. DisplayColumns, CutToColumns and EndInColumns walk characters through
 * CharacterLength, CodePoint and ColumnsOf, counting one or two columns each. CutToColumns and
 * EndInColumns are joined by ShortenInMiddle. AddressesDecoded works on code page 949 bytes,
 * before they are converted to UTF-8.
 */
#include "cli/terminal_text.hpp"

#include <algorithm>
#include <cctype>

namespace plimo::cli {
namespace {

// Three ASCII bytes, so its size is also its width in columns.
constexpr std::string_view kElision = "...";

size_t CharacterLength(std::string_view utf8, size_t at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  // The length comes from the lead byte: 0xEA gives 3. A stray continuation byte counts as 1, so
  // the walk still moves on. The minimum keeps a cut-off character inside the text.
  const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, utf8.size() - at);
}

// Example: EA B0 80 gives 0xA000 | 0x30 << 6 | 0 = 0xAC00.
char32_t CodePoint(std::string_view character) {
  const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(character[i])); };
  switch (character.size()) {
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    default:
      return byte(0);
  }
}

// East Asian Wide and Fullwidth, as terminals count them: Hangul jamo and syllables, the CJK
// blocks, compatibility forms and full-width signs.
int ColumnsOf(char32_t code) {
  // 0xAC00 lies in the Hangul syllable range, so it takes 2 columns.
  const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0x303E) ||
                    (code >= 0x3041 && code <= 0x33FF) || (code >= 0x3400 && code <= 0x4DBF) ||
                    (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xA000 && code <= 0xA4CF) ||
                    (code >= 0xA960 && code <= 0xA97F) || (code >= 0xAC00 && code <= 0xD7A3) ||
                    (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFE30 && code <= 0xFE4F) ||
                    (code >= 0xFF00 && code <= 0xFF60) || (code >= 0xFFE0 && code <= 0xFFE6) ||
                    (code >= 0x20000 && code <= 0x3FFFD);
  return wide ? 2 : 1;
}

// The text's end that fits in the columns, never a part of a character.
std::string_view EndInColumns(std::string_view utf8, int columns) {
  size_t start = utf8.size();
  int used = 0;
  while (start > 0) {
    size_t lead = start - 1;
    while (lead > 0 && (static_cast<unsigned char>(utf8[lead]) & 0xC0) == 0x80 && start - lead < 4) --lead;
    const int width = ColumnsOf(CodePoint(utf8.substr(lead, start - lead)));
    // Stops at the first character that would not fit, so only whole characters are kept.
    if (used + width > columns) break;
    used += width;
    start = lead;
  }
  return utf8.substr(start);
}

int HexValue(char digit) {
  // Called only after IsHex: 'B' gives 'b' - 'a' + 10 = 11.
  return std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0'
                                                          : std::tolower(static_cast<unsigned char>(digit)) - 'a' + 10;
}

bool IsHex(char digit) {
  return std::isxdigit(static_cast<unsigned char>(digit)) != 0;
}

}  // namespace

std::string PrintableOnTerminal(const std::string& utf8, LineBreaks lineBreaks) {
  std::string printable;
  printable.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // In a CRLF the CR is dropped and the LF is handled; a CR not followed by LF becomes '?'. With
    // AsSpaces, "a\r\nb" becomes "a b".
    const bool lineBreak = byte == '\n' || (byte == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n');
    if (lineBreak) {
      if (byte == '\n') printable += lineBreaks == LineBreaks::Keep ? '\n' : ' ';
    } else if (byte == '\t') {
      printable += ' ';
    } else if (byte < 0x20 || byte == 0x7F) {
      printable += '?';
    } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80) {
      // U+0080 to U+009F: CSI, OSC and the rest of the C1 set, which some terminals obey.
      printable += '?';
      // Skips the second byte of the pair, so it is not copied on its own.
      ++i;
    } else {
      // Everything else is copied byte for byte, including the bytes of multi-byte characters.
      printable += static_cast<char>(byte);
    }
  }
  return printable;
}

int DisplayColumns(std::string_view utf8) {
  int columns = 0;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = CharacterLength(utf8, at);
    columns += ColumnsOf(CodePoint(utf8.substr(at, length)));
    at += length;
  }
  return columns;
}

std::string CutToColumns(std::string_view utf8, int columns) {
  int used = 0;
  size_t end = 0;
  while (end < utf8.size()) {
    const size_t length = CharacterLength(utf8, end);
    const int width = ColumnsOf(CodePoint(utf8.substr(end, length)));
    if (used + width > columns) break;
    used += width;
    end += length;
  }
  return std::string(utf8.substr(0, end));
}

std::string ShortenInMiddle(std::string_view utf8, int columns) {
  if (DisplayColumns(utf8) <= columns) return std::string(utf8);
  // Example: 20 columns leave room 17. The start gets up to 8 columns and the end gets 17 minus
  // what the start used, so a wide character cut at the start's edge gives its column to the end.
  const int room = columns - static_cast<int>(kElision.size());
  // With 3 columns or fewer there is no room beside the elision, so the text is simply cut.
  if (room <= 0) return CutToColumns(utf8, columns);
  // The end keeps the larger half: it names the file.
  const std::string start = CutToColumns(utf8, room / 2);
  return start + std::string(kElision) + std::string(EndInColumns(utf8, room - DisplayColumns(start)));
}

std::string AddressesDecoded(const std::string& cp949) {
  std::string shown;
  shown.reserve(cp949.size());
  bool inAddress = false;
  for (size_t i = 0; i < cp949.size(); ++i) {
    if (cp949.compare(i, 7, "http://") == 0) inAddress = true;
    if (cp949[i] == ' ') inAddress = false;
    // A '%' without two hex digits after it, as at the end of the text, is copied as it is. "%41"
    // becomes 'A'.
    if (inAddress && cp949[i] == '%' && i + 2 < cp949.size() && IsHex(cp949[i + 1]) && IsHex(cp949[i + 2])) {
      shown += static_cast<char>(HexValue(cp949[i + 1]) * 16 + HexValue(cp949[i + 2]));
      // Skips the two digits just decoded.
      i += 2;
    } else {
      shown += cp949[i];
    }
  }
  return shown;
}

}  // namespace plimo::cli
