// UTF-8 read a code point at a time, as the contents page and its search index write it out.
#pragma once

#include <string_view>

namespace plimo {

// The length of the sequence that lead starts as the contents page reads UTF-8; 0 for a byte that
// starts none.
inline size_t SequenceLengthOf(unsigned char lead) {
  return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
}

// The code point of a whole sequence of SequenceLengthOf its first byte.
inline char32_t CodePointOf(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  char32_t point = sequence.size() == 1 ? lead : lead & (0xFF >> (sequence.size() + 1));
  for (size_t next = 1; next < sequence.size(); ++next)
    point = (point << 6) | (static_cast<unsigned char>(sequence[next]) & 0x3F);
  return point;
}

// Calls visit with each code point of valid UTF-8 and its bytes; other bytes are passed over.
template <class Visit>
void ForEachCodePoint(std::string_view utf8, Visit&& visit) {
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = SequenceLengthOf(static_cast<unsigned char>(utf8[at]));
    if (length == 0 || at + length > utf8.size()) {
      ++at;
      continue;
    }
    const std::string_view bytes = utf8.substr(at, length);
    visit(CodePointOf(bytes), bytes);
    at += length;
  }
}

}  // namespace plimo
