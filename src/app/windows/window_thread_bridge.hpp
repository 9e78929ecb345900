// The thread bridge of the Win32 window: calls carried to the window's thread by a posted window
// message.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

#include "app/thread_bridge.hpp"

namespace plimo {

class WindowThreadBridge : public ThreadBridge {
 public:
  // Posted to the window; its handler calls RunPending.
  static constexpr UINT kRunPendingCalls = WM_APP + 1;

  // The window whose thread carries the calls; called on that thread.
  void Attach(HWND window);

  void Post(std::function<void()> call) override;
  bool Call(std::function<bool()> call, bool fallback) override;

  // On the window's thread, for kRunPendingCalls.
  void RunPending();

  void Close() override;

 private:
  bool OnWindowThread() const { return GetCurrentThreadId() == threadId_; }

  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
  bool closed_ = false;
};

}  // namespace plimo
