#include "runtime/App.h"

#include <objbase.h>

#include <exception>

#include "runtime/Form.h"
#include "runtime/Utf.h"

namespace tq {

namespace {

// Posted when the last screen unloads: the loop ends only if no handler has
// shown another screen by the time it arrives. It goes to a window of its
// own, so that a modal loop running meanwhile (an error box) dispatches it
// instead of dropping it as a thread message.
constexpr UINT WM_TQ_CHECKEND = WM_APP + 0x3F0;
constexpr wchar_t CheckClass[] = L"TessaroEndCheck";
constexpr UINT_PTR RecheckTimer = 1;
constexpr UINT RecheckMs = 100;

BOOL CALLBACK FindShownWindow(HWND wnd, LPARAM found) {
  if (!IsWindowVisible(wnd)) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

// A box or dialog of this thread is on the screen (no screen is loaded).
bool WindowShown() {
  bool found = false;
  EnumThreadWindows(GetCurrentThreadId(), FindShownWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

App& App::Get() {
  static App app;
  return app;
}

App::~App() {
  if (checkWindow_) DestroyWindow(checkWindow_);
  if (comEntered_) CoUninitialize();
}

void App::EnterComApartment() {
  if (comEntered_) return;
  comEntered_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

HWND App::CheckWindow() {
  if (checkWindow_) return checkWindow_;
  static const bool registered = [] {
    WNDCLASSW cls{};
    cls.lpfnWndProc = CheckProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = CheckClass;
    return RegisterClassW(&cls) != 0;
  }();
  if (registered) {
    checkWindow_ = CreateWindowExW(0, CheckClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                   nullptr);
  }
  return checkWindow_;
}

LRESULT CALLBACK App::CheckProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TQ_CHECKEND || (msg == WM_TIMER && wp == RecheckTimer)) {
    Get().CheckEnd();
    return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

void App::CheckEnd() {
  KillTimer(checkWindow_, RecheckTimer);
  if (loaded_ > 0) return;
  if (errorBoxes_ > 0 || WindowShown()) {
    SetTimer(checkWindow_, RecheckTimer, RecheckMs, nullptr);
    return;
  }
  PostQuitMessage(0);
}

HINSTANCE App::Instance() const { return GetModuleHandleW(nullptr); }

std::wstring App::CommandTail(std::wstring_view line) {
  size_t k = 0;
  if (!line.empty() && line[0] == L'"') {
    const size_t close = line.find(L'"', 1);
    k = close == std::wstring_view::npos ? line.size() : close + 1;
  } else {
    while (k < line.size() && line[k] != L' ' && line[k] != L'\t') ++k;
  }
  while (k < line.size() && (line[k] == L' ' || line[k] == L'\t')) ++k;
  return std::wstring(line.substr(k));
}

bool App::PrevInstance(const wchar_t* name) {
  if (mutex_) return false;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
  if (!mutex) return false;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return true;
  }
  mutex_ = mutex;  // held until the process ends
  return false;
}

bool App::PreTranslate(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  HWND top = GetAncestor(msg.hwnd, GA_ROOT);
  Form* form = Form::FromWindow(top);
  if (!form) return false;
  // Menu shortcuts go first, so that Ctrl+H reaches the menu, not an edit.
  if (form->TranslateShortcut(msg)) return true;
  return IsDialogMessageW(top, &msg) != 0;
}

void App::Dispatch(MSG& msg) {
  if (PreTranslate(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

int App::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return static_cast<int>(msg.wParam);
}

bool App::DoEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    Dispatch(msg);
  }
  return true;
}

void App::Quit() { PostQuitMessage(0); }

void App::HandleException() noexcept {
  std::wstring text = L"Unexpected error";
  try {
    throw;
  } catch (const std::exception& e) {
    text = Utf16FromUtf8(e.what());
  } catch (...) {
  }
  TellError([&text] { MessageBoxW(nullptr, text.c_str(), L"Tessaro", MB_OK | MB_ICONERROR); });
}

void App::TellError(const std::function<void()>& tell) {
  ++errorBoxes_;
  try {
    tell();
  } catch (...) {
    --errorBoxes_;
    throw;
  }
  --errorBoxes_;
}

void App::FormLoaded(Form*) { ++loaded_; }

void App::FormUnloaded(Form*) {
  if (--loaded_ > 0) return;
  if (HWND check = CheckWindow()) {
    PostMessageW(check, WM_TQ_CHECKEND, 0, 0);
  } else {
    PostQuitMessage(0);
  }
}

}  // namespace tq
