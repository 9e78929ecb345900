#include "cli/terminal_text.hpp"

namespace plimo::cli {

std::string PrintableOnTerminal(const std::string& utf8, LineBreaks lineBreaks) {
  std::string printable;
  printable.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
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
      ++i;
    } else {
      printable += static_cast<char>(byte);
    }
  }
  return printable;
}

}  // namespace plimo::cli
