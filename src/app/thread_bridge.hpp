// Carries calls from a run's threads over to the window's thread, and answers back to a caller that
// waits for them. Qt's window and the Win32 window each carry them in their toolkit's own way.
#pragma once

#include <functional>

namespace plimo {

class ThreadBridge {
 public:
  virtual ~ThreadBridge() = default;

  // Runs the call on the window's thread: at once when called there, else as soon as that thread
  // gets to it. Dropped after Close.
  virtual void Post(std::function<void()> call) = 0;

  // Runs the call on the window's thread and waits for its answer. After Close, and for a call
  // still waiting when Close comes, the answer is the fallback.
  virtual bool Call(std::function<bool()> call, bool fallback) = 0;

  // The window is going away: no call is carried any more and no caller is left waiting.
  // Called on the window's thread.
  virtual void Close() = 0;
};

}  // namespace plimo
