// Carries calls from the run's threads over to the window's thread through a posted window
// message, and answers back to a caller that waits for them.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace plimo {

class WindowThreadBridge {
 public:
  // Posted to the window; its handler calls RunPending.
  static constexpr UINT kRunPendingCalls = WM_APP + 1;

  // The window whose thread carries the calls; called on that thread.
  void Attach(HWND window);

  // Runs the call on the window's thread: at once when called there, else when that thread gets
  // to the posted message. Dropped after Close.
  void Post(std::function<void()> call);

  // Runs the call on the window's thread and waits for its answer. After Close, and for a call
  // still waiting when Close comes, the answer is the fallback.
  bool Call(std::function<bool()> call, bool fallback);

  // On the window's thread, for kRunPendingCalls.
  void RunPending();

  // The window is going away: no call is carried any more and no caller is left waiting.
  void Close();

 private:
  bool OnWindowThread() const { return GetCurrentThreadId() == threadId_; }

  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
  bool closed_ = false;
};

}  // namespace plimo
