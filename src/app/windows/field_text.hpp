// Text of the program (code page 949) in and out of the window's controls, which speak UTF-16.
#pragma once

#include <windows.h>

#include <string>

#include "text/text.hpp"

namespace plimo {

// Bytes that are not valid code page 949 show as the replacement character.
std::wstring WideOf(const Text& text);

// The window's own texts, which stand in UTF-8.
std::wstring Wide(const char* utf8);

// The control's text. A character that code page 949 cannot hold becomes '?', as a code-page edit
// field gave it, so what the user typed is never dropped whole.
Text TextOfControl(HWND control);

std::wstring WideTextOfControl(HWND control);

}  // namespace plimo
