#include <string_view>

#include "platform/files.hpp"

namespace plimo {
namespace {

// Hands text out in pieces with a CR put before each lone LF. A fetched page has CR LF everywhere
// already and goes across whole.
template <typename Take>
void InCrlfPieces(const Text& text, Take take) {
  const std::string_view whole = text;
  size_t copied = 0;
  for (size_t lf = whole.find('\n'); lf != std::string_view::npos; lf = whole.find('\n', lf + 1)) {
    if (lf > 0 && whole[lf - 1] == '\r') continue;
    take(whole.substr(copied, lf - copied));
    take("\r");
    copied = lf;
  }
  take(whole.substr(copied));
}

}  // namespace

Text WithCrlfLineEnds(const Text& text) {
  Text result;
  result.reserve(text.size() + text.size() / 32);
  InCrlfPieces(text, [&](std::string_view piece) { result += piece; });
  return result;
}

bool WriteWithCrlfLineEnds(PendingFile& file, const Text& text) {
  bool written = true;
  InCrlfPieces(text,
               [&](std::string_view piece) { written = written && file.Write(piece.data(), piece.size()); });
  return written;
}

}  // namespace plimo
