#include "platform/files.hpp"

namespace plimo {

Text WithCrlfLineEnds(const Text& text) {
  Text result;
  result.reserve(text.size() + text.size() / 32);
  // Copied a line at a time: a fetched page has CR LF everywhere already and goes across whole.
  size_t copied = 0;
  for (size_t lf = text.find('\n'); lf != Text::npos; lf = text.find('\n', lf + 1)) {
    if (lf > 0 && text[lf - 1] == '\r') continue;
    result.append(text, copied, lf - copied);
    result += '\r';
    copied = lf;
  }
  result.append(text, copied, Text::npos);
  return result;
}

}  // namespace plimo
