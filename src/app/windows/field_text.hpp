// Text of the program (code page 949) in and out of the window's controls, which speak UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "text/text.hpp"

namespace plimo {

// The window's own texts, which stand in UTF-8.
std::wstring Wide(std::string_view utf8);

// The control's text. A character that code page 949 cannot hold becomes '?', as a code-page edit
// field gave it, so what the user typed is never dropped whole.
Text TextOfControl(HWND control);

std::wstring WideTextOfControl(HWND control);

}  // namespace plimo
