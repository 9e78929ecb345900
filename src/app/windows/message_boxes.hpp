// The program's modal message boxes: its title as caption, the exclamation icon when OK is the only
// answer and the question icon when the box asks yes or no, placed over the middle of their owner.
#pragma once

#include <windows.h>

#include <string>

namespace plimo {

// "Plimo 블로그 백업 프로그램", string 57344 of the resources: the caption of every box.
std::wstring ApplicationTitle();

// A string of the program's resources; empty when there is none.
std::wstring ResourceString(int id);

// Moves the window over the middle of owner, when owner is shown, as far as the screen allows; a
// dialog does so as it starts.
void CentreOver(HWND window, HWND owner);

void ShowWarningBox(HWND owner, const std::wstring& text);

// True for Yes.
bool AskQuestionBox(HWND owner, const std::wstring& question);

}  // namespace plimo
