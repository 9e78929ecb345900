#include "platform/browser.hpp"

#define WIN32_LEAN_AND_MEAN
// shellapi.h stands on the types that windows.h declares.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/windows/wide_text.hpp"

namespace plimo {
namespace {

bool StartsWithIgnoringCase(const std::string& text, std::string_view start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

bool EndsWithIgnoringCase(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && StartsWithIgnoringCase(text.substr(text.size() - end.size()), end);
}

// A file path, not a URL of another scheme (a colon only after a drive letter), and nothing in it
// that a URL reader would cut away before the extension.
bool IsSavedPage(const std::string& target) {
  return target.find_first_of("?#") == std::string::npos && target.find(':', 2) == std::string::npos &&
         (EndsWithIgnoringCase(target, ".html") || EndsWithIgnoringCase(target, ".htm"));
}

// The shell starts whatever it is given, a program as readily as a page, so only web addresses and
// saved pages go to it: a link that came from a page never runs anything.
bool IsForTheBrowser(const std::string& target) {
  return StartsWithIgnoringCase(target, "http://") || StartsWithIgnoringCase(target, "https://") ||
         IsSavedPage(target);
}

}  // namespace

bool OpenInBrowser(const std::string& utf8UrlOrPath) {
  if (!IsForTheBrowser(utf8UrlOrPath)) return false;
  const std::optional<std::wstring> target = WideFromUtf8(utf8UrlOrPath);
  if (!target) return false;
  // The handler the user chose for the kind, as a double click would start it; above 32 is success.
  const HINSTANCE started = ShellExecuteW(nullptr, L"open", target->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(started) > 32;
}

}  // namespace plimo
