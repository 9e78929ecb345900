// Program text as the UTF-16 of the Windows API, and back. Only the Windows sides of the platform
// floor and of the terminal program use it: everywhere else text is code page 949 or UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plimo {

// Each is nothing when its input is not valid in its encoding or holds a character that the
// other side cannot hold.
std::optional<std::wstring> WideFromCp949(std::string_view cp949);
std::optional<std::string> Cp949FromWide(std::wstring_view wide);
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);
std::optional<std::string> Utf8FromWide(std::wstring_view wide);

}  // namespace plimo
