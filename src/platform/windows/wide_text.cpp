#include "platform/windows/wide_text.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <climits>

namespace plimo {
namespace {

constexpr UINT kKoreanCodePage = 949;

// Windows' table of code page 949 holds more than the C library's CP949 of the Linux build: the
// byte 0x80 as U+0080, and the user-defined rows 0xC9 and 0xFE as private-use characters. Both
// builds keep one rule of what the code page holds, so those stay refused here as well.
bool OutsideTheSharedTable(wchar_t unit) {
  return unit == 0x80 || (unit >= 0xE000 && unit <= 0xF8FF);
}

std::optional<std::wstring> ToWide(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  if (bytes.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length) != length)
    return std::nullopt;
  return wide;
}

std::optional<std::string> FromWide(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return std::string();
  if (wide.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  // UTF-8 reports a lone surrogate as an error; a code page puts its default character in place of
  // what it cannot hold and says so, and only when it is not allowed a look-alike instead.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* const usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int length =
      WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultOut);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<size_t>(length), '\0');
  if (WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr,
                          usedDefaultOut) != length ||
      usedDefault)
    return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::wstring> WideFromCp949(std::string_view cp949) {
  std::optional<std::wstring> wide = ToWide(kKoreanCodePage, cp949);
  if (wide && std::any_of(wide->begin(), wide->end(), OutsideTheSharedTable)) return std::nullopt;
  return wide;
}

std::optional<std::string> Cp949FromWide(std::wstring_view wide) {
  if (std::any_of(wide.begin(), wide.end(), OutsideTheSharedTable)) return std::nullopt;
  return FromWide(kKoreanCodePage, wide);
}

std::optional<std::wstring> WideFromUtf8(std::string_view utf8) {
  return ToWide(CP_UTF8, utf8);
}

std::optional<std::string> Utf8FromWide(std::wstring_view wide) {
  return FromWide(CP_UTF8, wide);
}

}  // namespace plimo
