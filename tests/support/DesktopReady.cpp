// Linked into the test programs that open windows. The test scripts hold
// each display's desktop open for the whole run (DesktopHolder.cpp), so a
// window can be made at once; when none can, every test of the program would
// fail one by one, each after its own waits. Before the first test, try for
// ten seconds, then fail the program at once with the reason; the window
// made is kept to the end.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

class DesktopReady : public testing::Environment {
 public:
  void SetUp() override {
    DWORD error = 0;
    for (int attempt = 0; attempt < 10 && !window_; ++attempt) {
      window_ = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
      if (!window_) {
        error = GetLastError();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
      }
    }
    // A fatal failure here skips every test of the program.
    if (!window_) GTEST_FAIL() << "no window on the desktop at the start: error " << error << "; no test runs";
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  HWND window_ = nullptr;
};

const testing::Environment* const desktopReady = testing::AddGlobalTestEnvironment(new DesktopReady);

}  // namespace
