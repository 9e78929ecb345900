#include "net/fetch_page.hpp"

namespace plimo {

// The pages are read as lines: a CR counts for nothing wherever it stands, and every line, the
// last one too, leaves with CR LF, so the rest of the program sees one line-end form only.
Text NormaliseLineEnds(const Text& body) {
  Text text;
  text.reserve(body.size() + body.size() / 16 + 2);
  for (char byte : body) {
    if (byte == '\r') continue;
    if (byte == '\n') text += '\r';
    text += byte;
  }
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  return text;
}

}  // namespace plimo
