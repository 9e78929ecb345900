// The one rule of code page 949 that every scan over Text follows: which bytes open a two-byte
// character, and so where characters start.
#pragma once

#include <cstddef>
#include <string_view>

namespace plimo {

// A byte in this range opens a two-byte character; the byte after it belongs to that character
// whatever its value, so a search must never stop on it.
inline bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

// Where the character after the one at `at` starts. A lead byte at the very end stands alone.
inline size_t NextCharacter(std::string_view bytes, size_t at) {
  return IsLeadByte(static_cast<unsigned char>(bytes[at])) && at + 1 < bytes.size() ? at + 2 : at + 1;
}

// Whether `at` starts a character, given a position `boundary` at or before it that is known to
// start one. Only the run of lead-range bytes right before `at` decides it: an even run ends on
// a character's end. Scans that go forward pass their last known boundary, so each run is walked
// once in all.
inline bool StartsCharacter(std::string_view bytes, size_t at, size_t boundary) {
  size_t runStart = at;
  while (runStart > boundary && IsLeadByte(static_cast<unsigned char>(bytes[runStart - 1]))) --runStart;
  return (at - runStart) % 2 == 0;
}

}  // namespace plimo
