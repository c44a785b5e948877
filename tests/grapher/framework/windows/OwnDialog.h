// Finds a dialog box of this process by its title, from a helper thread,
// while the test's own thread runs the dialog.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

namespace owndialog {

struct Search {
  const std::string* title;
  HWND found;
};

inline BOOL CALLBACK Match(HWND wnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  char cls[16] = {}, text[256] = {};
  GetClassNameA(wnd, cls, sizeof cls);
  if (pid != GetCurrentProcessId() || std::string(cls) != "#32770" || !IsWindowVisible(wnd)) return TRUE;
  GetWindowTextA(wnd, text, sizeof text);
  if (*s->title != text) return TRUE;
  s->found = wnd;
  return FALSE;
}

}  // namespace owndialog

// Waits for the dialog until the call that shows it has returned (then
// nullptr): on a loaded machine a box may take long to show, and once shown
// it waits for the helper's answer.
inline HWND WaitForOwnDialog(const std::string& title, const std::atomic<bool>& returned) {
  owndialog::Search search{&title, nullptr};
  while (!returned && !search.found) {
    EnumWindows(&owndialog::Match, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(25);
  }
  return search.found;
}
