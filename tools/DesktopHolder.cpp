// Keeps Wine's desktop open for a whole run. The run and test scripts start
// one per display before any other program: it makes the desktop (Wine
// starts the desktop's own process for the first window of a display) and
// holds a hidden window on it to the end of the run. Without it, Wine closes
// the desktop a second after the last window on it goes, and a program that
// starts while the old desktop is closing keeps a desktop whose windows are
// gone: every window it makes fails, for as long as it runs. With one holder
// there from the start, programs never race to make the desktop either, nor
// wait for it in a busy machine.
//
// Says "ready" on its standard output once its window exists, then waits
// until it is killed; exits with 1 when no window can be made (a process
// keeps the desktop it first found, so the scripts start another instead of
// this one trying again).
#include <windows.h>

#include <cstdio>

int main() {
  const HWND window = CreateWindowExW(0, L"Static", L"desktop holder", WS_POPUP, 0, 0, 1, 1, nullptr,
                                     nullptr, nullptr, nullptr);
  if (!window) {
    std::printf("desktop-holder: no window on the desktop: error %lu\n", GetLastError());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
