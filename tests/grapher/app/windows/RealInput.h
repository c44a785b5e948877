// The mouse and the keyboard as the user gives them: input queued through the
// system, which hands it to whatever window lies under the cursor or holds
// the keys, as it would for a real click or keystroke.
#pragma once

#include <windows.h>

#include <string>

#include "TestSupport.h"
#include "framework/windows/Controls.h"

namespace realinput {

// Handles what the input put in the queue (SendInput queues it before it
// returns), and what that input posted in turn.
inline void Settle() {
  int quiet = 0;
  testsupport::PumpUntil([&] { return (GetQueueStatus(QS_ALLINPUT) == 0 ? ++quiet : quiet = 0) >= 3; }, 10000);
}

// A left click at a point of the screen.
inline void ClickAt(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  INPUT press[2] = {};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, press, sizeof(INPUT));
  Settle();
}

// A left click in the middle of a control.
inline void ClickOn(kx::TWinControl& control) {
  RECT r{};
  GetWindowRect(control.Handle(), &r);
  ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

inline void TypeKeys(const std::string& keys) {
  for (char c : keys) {
    INPUT key[2] = {};
    key[0].type = key[1].type = INPUT_KEYBOARD;
    key[0].ki.wVk = key[1].ki.wVk = LOBYTE(VkKeyScanA(c));
    key[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, key, sizeof(INPUT));
  }
  Settle();
}

}  // namespace realinput
