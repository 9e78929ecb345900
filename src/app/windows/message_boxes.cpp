#include "app/windows/message_boxes.hpp"

#include "app/resource_ids.hpp"

namespace plimo {

std::wstring ResourceString(int id) {
  // With no room given, LoadStringW hands out the string where the resources hold it.
  const wchar_t* stored = nullptr;
  const int length =
      LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&stored), 0);
  return length > 0 && stored ? std::wstring(stored, static_cast<size_t>(length)) : std::wstring();
}

std::wstring ApplicationTitle() {
  return ResourceString(resource::kApplicationTitle);
}

void ShowWarningBox(HWND owner, const std::wstring& text) {
  MessageBoxW(owner, text.c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

bool AskQuestionBox(HWND owner, const std::wstring& question) {
  return MessageBoxW(owner, question.c_str(), ApplicationTitle().c_str(), MB_YESNO | MB_ICONQUESTION) ==
         IDYES;
}

}  // namespace plimo
