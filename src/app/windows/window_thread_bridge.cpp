#include "app/windows/window_thread_bridge.hpp"

#include <future>
#include <memory>

namespace plimo {

void WindowThreadBridge::Attach(HWND window) {
  std::lock_guard lock(mutex_);
  window_ = window;
  threadId_ = GetCurrentThreadId();
}

void WindowThreadBridge::Post(std::function<void()> call) {
  if (OnWindowThread()) {
    bool closed;
    {
      std::lock_guard lock(mutex_);
      closed = closed_;
    }
    if (!closed) call();
    return;
  }
  std::lock_guard lock(mutex_);
  if (closed_ || !window_) return;
  pending_.push_back(std::move(call));
  PostMessageW(window_, kRunPendingCalls, 0, 0);
}

bool WindowThreadBridge::Call(std::function<bool()> call, bool fallback) {
  // The promise lives in the posted call only: a call that Close throws away breaks it, which
  // wakes the waiting thread, so no worker waits on a box that will never show.
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> future = answer->get_future();
  Post([answer, call = std::move(call)] { answer->set_value(call()); });
  answer.reset();
  try {
    return future.get();
  } catch (const std::future_error&) {
    return fallback;
  }
}

void WindowThreadBridge::RunPending() {
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard lock(mutex_);
      if (closed_ || pending_.empty()) return;
      call = std::move(pending_.front());
      pending_.pop_front();
    }
    call();
  }
}

void WindowThreadBridge::Close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(pending_);
  }
}

}  // namespace plimo
