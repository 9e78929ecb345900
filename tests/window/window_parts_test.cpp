// Parts of the window that a run leans on, in the test's own process: calls carried to the window's
// thread never leave a worker waiting on a window that has gone, and what is typed into a field
// reaches the job even where the code page cannot hold it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/windows/field_text.hpp"
#include "app/windows/window_thread_bridge.hpp"
#include "running_window.hpp"

namespace plimo::test {
namespace {

// A window of the test's thread that carries the bridge's calls.
class BridgeWindow {
 public:
  BridgeWindow() {
    window_ = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bridge));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
    bridge.Attach(window_);
  }
  ~BridgeWindow() { DestroyWindow(window_); }

  WindowThreadBridge bridge;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WindowThreadBridge::kRunPendingCalls) {
      reinterpret_cast<WindowThreadBridge*>(GetWindowLongPtrW(window, GWLP_USERDATA))->RunPending();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND window_;
};

TEST(WindowThreadBridge, AnswersAWaitingWorkerOnTheWindowsThread) {
  BridgeWindow window;
  const DWORD windowThread = GetCurrentThreadId();
  std::atomic<DWORD> ranOn{0};
  std::atomic<int> answer{-1};
  std::thread worker([&] {
    answer = window.bridge.Call(
        [&] {
          ranOn = GetCurrentThreadId();
          return true;
        },
        false);
  });
  EXPECT_TRUE(WaitFor([&] { return answer != -1; }));
  worker.join();
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(ranOn, windowThread);
}

TEST(WindowThreadBridge, ReleasesAWorkerWaitingWhenTheWindowCloses) {
  BridgeWindow window;
  std::atomic<int> answer{-1};
  bool ran = false;
  std::thread worker([&] {
    answer = window.bridge.Call(
        [&] {
          ran = true;
          return true;
        },
        false);
  });
  // The call waits in the window's queue, which nobody reads, until the window goes away.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(answer, -1);
  window.bridge.Close();
  worker.join();
  EXPECT_EQ(answer, 0) << "the worker got no fallback answer";
  std::thread late([&] { answer = window.bridge.Call([] { return true; }, false); });
  late.join();
  EXPECT_EQ(answer, 0) << "a call after the close was carried";
  WaitFor([] { return false; }, 200ms);
  EXPECT_FALSE(ran) << "a dropped call ran after all";
}

TEST(FieldText, KeepsWhatTheCodePageCannotHoldAsAQuestionMark) {
  HWND field = CreateWindowExW(0, L"Edit", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(field, nullptr);
  struct Case {
    std::wstring typed;
    Text expected;
  };
  const Case cases[] = {
      {L"blogger", "blogger"},
      {L"한글", "\xc7\xd1\xb1\xdb"},
      {L"a\U0001F600b", "a?b"},    // one character outside the code page, as two UTF-16 units
      {L"\u0100한", "?\xc7\xd1"},  // a letter the code page lacks, before one it has
      {L"", ""},
  };
  for (const Case& entry : cases) {
    SetWindowTextW(field, entry.typed.c_str());
    EXPECT_EQ(TextOfControl(field), entry.expected);
  }
  DestroyWindow(field);
}

}  // namespace
}  // namespace plimo::test
