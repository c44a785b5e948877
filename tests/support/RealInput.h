// The mouse and the keyboard as the user gives them: input queued through the
// system, which hands it to whatever window lies under the cursor or holds
// the keys, as it would for a real click or keystroke.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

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

namespace detail {

// Insert, Delete, Home and End of the arrow block, not of the number pad.
inline DWORD ExtendedFlag(WORD key) {
  return key == VK_INSERT || key == VK_DELETE || key == VK_HOME || key == VK_END ? KEYEVENTF_EXTENDEDKEY : 0;
}

inline INPUT Key(WORD vk, WORD scan, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = scan;
  input.ki.dwFlags = flags;
  return input;
}

}  // namespace detail

// A key pressed while `modifier` is held (0: none).
inline void PressChord(WORD modifier, WORD key) {
  const DWORD extended = detail::ExtendedFlag(key);
  std::vector<INPUT> input;
  if (modifier) input.push_back(detail::Key(modifier, 0, 0));
  input.push_back(detail::Key(key, 0, extended));
  input.push_back(detail::Key(key, 0, extended | KEYEVENTF_KEYUP));
  if (modifier) input.push_back(detail::Key(modifier, 0, KEYEVENTF_KEYUP));
  SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
  Settle();
}

// Bytes typed as a Vietnamese keyboard program types them: each as the
// character code page 1252 makes of it, which reaches the grapher's ANSI
// windows as that byte, so TCVN3 letters arrive as themselves.
inline void TypeAnsi(const std::string& bytes) {
  for (char c : bytes) {
    wchar_t ch = 0;
    MultiByteToWideChar(1252, 0, &c, 1, &ch, 1);
    INPUT key[2] = {detail::Key(0, ch, KEYEVENTF_UNICODE), detail::Key(0, ch, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
    SendInput(2, key, sizeof(INPUT));
  }
  Settle();
}

}  // namespace realinput
