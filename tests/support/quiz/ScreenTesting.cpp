/*
 * Answers the dialog boxes this thread shows while a handler waits in their modal loop, and drives
 * and captures the quiz tool's windows. Each DialogAnswerer registers itself in the file-level
 * current pointer and starts a 50 ms thread timer. On each tick the timer finds the thread's first
 * visible dialog, records its title and text, lets inspect look at it, and posts a click on the
 * chosen button. Only the most recent answerer gets the ticks, and each one answers at most once.
 */
#include "ScreenTesting.h"

#include <vector>

#include "TestSupport.h"
#include "runtime/App.h"
#include "runtime/HtmlView.h"

namespace screentest {

namespace {

DialogAnswerer* current = nullptr;

BOOL CALLBACK MatchDialog(HWND wnd, LPARAM param) {
  wchar_t cls[16];
  // The class name is read into 16 characters, enough for "#32770"; the first visible window of
  // that dialog class wins.
  if (IsWindowVisible(wnd) && GetClassNameW(wnd, cls, 16) && std::wstring(cls) == L"#32770") {
    *reinterpret_cast<HWND*>(param) = wnd;
    return FALSE;
  }
  return TRUE;
}

HWND FindThreadDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::wstring TextOf(HWND wnd) {
  wchar_t text[1024] = {};
  GetWindowTextW(wnd, text, 1024);
  return text;
}

}  // namespace

HWND MessageTextWindow(HWND box) {
  HWND first = FindWindowExW(box, nullptr, L"Static", nullptr);
  HWND second = first ? FindWindowExW(box, first, L"Static", nullptr) : nullptr;
  // When the box has two Static children the second is taken, otherwise the first.
  return second ? second : first;
}

std::wstring MessageText(HWND box) { return TextOf(MessageTextWindow(box)); }

DialogAnswerer::DialogAnswerer(int id, std::function<void(HWND)> inspect) : id_(id), inspect_(std::move(inspect)) {
  current = this;
  // A thread timer with no window fires inside any message loop the thread runs, including a
  // dialog's modal loop.
  timer_ = SetTimer(nullptr, 0, 50, OnTimer);
}

DialogAnswerer::~DialogAnswerer() {
  KillTimer(nullptr, timer_);
  // A newer answerer may have taken over current, so only this object's own registration is
  // cleared.
  if (current == this) current = nullptr;
}

void CALLBACK DialogAnswerer::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (current && !current->answered_) current->TryAnswer();
}

bool DialogAnswerer::TryAnswer() {
  HWND box = FindThreadDialog();
  if (!box) return false;
  ++answered_;
  title_ = TextOf(box);
  text_ = MessageText(box);
  if (inspect_) inspect_(box);
  // Posting rather than sending lets the timer callback return before the box handles the click in
  // its own loop.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id_)));
  return true;
}

void PressKey(HWND wnd, WORD key, bool ctrl, bool shift) {
  BYTE keys[256];
  GetKeyboardState(keys);
  // Ctrl and Shift are set in the thread's keyboard state so the window's handler sees them held;
  // the lParam of 1 is a repeat count of one.
  keys[VK_CONTROL] = ctrl ? 0x80 : 0;
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  PostMessageW(wnd, WM_KEYDOWN, key, 1);
  // The key is handled here, before the state is reset below.
  tq::App::Get().DoEvents();
  keys[VK_CONTROL] = 0;
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
}

std::vector<std::wstring> OpenedByClicks(tq::HtmlView& view) {
  std::wstring opened;
  view.OnOpenFile = [&](const std::wstring& file) { opened = file; };
  std::vector<std::wstring> result;
  for (const tq::HtmlBox& box : view.Page().Result().boxes) {
    if (box.kind != tq::HtmlBox::Embed) continue;
    view.ScrollTo(box.rect.top);
    opened.clear();
    // The click lands 10 pixels inside the box's top-left corner, with its page y turned into a
    // client y by subtracting the scroll offset.
    const LPARAM at = MAKELPARAM(box.rect.left + 10, box.rect.top + 10 - view.ScrollTop());
    SendMessageW(view.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(view.Hwnd(), WM_LBUTTONUP, 0, at);
    result.push_back(opened);
  }
  // The handler captures local variables, so it is removed before they go out of scope.
  view.OnOpenFile = nullptr;
  return result;
}

testsupport::Picture CaptureShown(HWND wnd) {
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Under Wine what was drawn reaches the screen only when the thread next
  // looks at its messages, some tens of milliseconds later.
  for (int round = 0; round < 5; ++round) {
    Sleep(20);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  return testsupport::CaptureWindow(wnd);
}

void SaveScreenshot(HWND wnd, const std::string& name) {
  // Failure because the folder already exists is ignored.
  CreateDirectoryA("screenshots", nullptr);
  testsupport::SavePng(CaptureShown(wnd), "screenshots\\" + name + ".png");
}

}  // namespace screentest
