#include "app/windows/message_boxes.hpp"

#include <algorithm>

#include "app/resource_ids.hpp"

namespace plimo {
namespace {

// A message box places itself at the middle of the screen; the hook moves it over its owner once it
// has laid itself out and before it shows.
thread_local HHOOK boxHook = nullptr;
thread_local HWND boxOwner = nullptr;

LRESULT CALLBACK CentreBoxAfterItsLayout(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_INITDIALOG) {
    CentreOver(message->hwnd, boxOwner);
    UnhookWindowsHookEx(boxHook);
    boxHook = nullptr;
    return 0;
  }
  return CallNextHookEx(boxHook, code, wParam, lParam);
}

int CentredMessageBox(HWND owner, const std::wstring& text, UINT type) {
  if (owner && IsWindowVisible(owner) && !boxHook) {
    boxOwner = owner;
    boxHook = SetWindowsHookExW(WH_CALLWNDPROCRET, CentreBoxAfterItsLayout, nullptr, GetCurrentThreadId());
  }
  const int answer = MessageBoxW(owner, text.c_str(), ApplicationTitle().c_str(), type);
  if (boxHook) {
    UnhookWindowsHookEx(boxHook);
    boxHook = nullptr;
  }
  return answer;
}

}  // namespace

void CentreOver(HWND window, HWND owner) {
  RECT ownerPlace;
  RECT place;
  if (!owner || !IsWindowVisible(owner) || !GetWindowRect(owner, &ownerPlace) || !GetWindowRect(window, &place))
    return;
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  int x = (ownerPlace.left + ownerPlace.right - width) / 2;
  int y = (ownerPlace.top + ownerPlace.bottom - height) / 2;
  // A box wider than a window near the screen's edge stays whole on the screen.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  }
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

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
  CentredMessageBox(owner, text, MB_OK | MB_ICONEXCLAMATION);
}

bool AskQuestionBox(HWND owner, const std::wstring& question) {
  return CentredMessageBox(owner, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace plimo
