#include "cli/password.hpp"

#include <windows.h>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "cli/password_prompt.hpp"
#include "platform/windows/wide_text.hpp"

namespace plimo::cli {
namespace {

void WriteToConsole(HANDLE console, std::wstring_view text) {
  DWORD written = 0;
  ::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The console itself, not standard input or error, which may be redirected. Nothing when there is
// no console or it has closed; an empty line is an answer.
std::optional<std::string> PromptWithoutEcho() {
  const HANDLE input = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return std::nullopt;
  const HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD saved = 0;
  const bool canHideEcho = ::GetConsoleMode(input, &saved) != 0;
  if (canHideEcho)
    ::SetConsoleMode(input, (saved | ENABLE_LINE_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  WriteToConsole(output, L"비밀번호: ");
  std::wstring line;
  wchar_t character = 0;
  DWORD read = 0;
  bool answered = false;
  while (::ReadConsoleW(input, &character, 1, &read, nullptr) && read == 1) {
    answered = true;
    if (character == L'\n') break;
    line += character;
  }
  if (canHideEcho) ::SetConsoleMode(input, saved);
  WriteToConsole(output, L"\n");
  if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
  ::CloseHandle(input);
  if (!answered) return std::nullopt;
  std::string utf8 = Utf8FromWide(line).value_or(std::string());
  DropLineEnd(utf8);
  return utf8;
}

}  // namespace

std::string ReadPassword(PasswordSource source) {
  // The environment's wide form: the narrow one is in the system's code page, not UTF-8.
  if (const wchar_t* fromEnvironment = ::_wgetenv(L"PLIMO_PASSWORD"))
    return Utf8FromWide(fromEnvironment).value_or(std::string());
  if (source == PasswordSource::StandardInput) {
    std::string line;
    std::getline(std::cin, line);
    DropLineEnd(line);
    return line;
  }
  return PromptUntilAnswered(PromptWithoutEcho);
}

}  // namespace plimo::cli
