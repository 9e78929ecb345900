// The program's modal message boxes: its title as caption, the exclamation icon when OK is the only
// answer and the question icon when the box asks yes or no.
#pragma once

#include <windows.h>

#include <string>

namespace plimo {

// "Plimo 블로그 백업 프로그램", string 57344 of the resources: the caption of every box.
std::wstring ApplicationTitle();

// A string of the program's resources; empty when there is none.
std::wstring ResourceString(int id);

void ShowWarningBox(HWND owner, const std::wstring& text);

// True for Yes.
bool AskQuestionBox(HWND owner, const std::wstring& question);

}  // namespace plimo
