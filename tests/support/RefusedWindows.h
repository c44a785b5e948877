// The system refusing windows to the calling thread, as a desktop that takes
// no windows does: while a RefusedWindows lives, a CBT hook answers the
// creation of each chosen window with "no", so CreateWindowEx returns nullptr
// for it.
#pragma once

#include <windows.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace testsupport {

// A window about to be made: its class name ("#32770" for the dialog class
// of a message box) and caption.
struct WindowToMake {
  std::wstring className;
  std::wstring caption;
};

class RefusedWindows {
 public:
  using Choice = std::function<bool(const WindowToMake&)>;
  // The chosen windows, the first of them only, or the first chosen one and
  // every window after it (the desktop stops taking windows there).
  enum Scope { OnlyChosen, FirstChosenOnly, FromChosenOn };

  explicit RefusedWindows(Choice choice, Scope scope = OnlyChosen)
      : choice_(std::move(choice)), scope_(scope), outer_(active_) {
    active_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
  }
  ~RefusedWindows() {
    if (hook_) UnhookWindowsHookEx(hook_);
    active_ = outer_;
  }
  RefusedWindows(const RefusedWindows&) = delete;
  RefusedWindows& operator=(const RefusedWindows&) = delete;

  bool Installed() const { return hook_ != nullptr; }
  // How many windows were refused so far.
  int Refused() const { return refused_; }

  // Choices.
  static Choice Every() {
    return [](const WindowToMake&) { return true; };
  }
  static Choice OfClass(std::wstring name) {
    return [name](const WindowToMake& w) { return _wcsicmp(w.className.c_str(), name.c_str()) == 0; };
  }
  static Choice Titled(std::wstring caption) {
    return [caption](const WindowToMake& w) { return w.caption == caption; };
  }

  // The refusal a test names to a program it starts, in an environment
  // variable: "only", "first" or "from", then "every", "class NAME" or
  // "title CAPTION" ("from class ListBox"). Nothing is refused when it is
  // not set.
  static std::unique_ptr<RefusedWindows> FromEnvironment(const wchar_t* variable) {
    wchar_t value[256] = {};
    const DWORD n = GetEnvironmentVariableW(variable, value, 256);
    if (n == 0 || n >= 256) return nullptr;
    const std::wstring text(value);
    const size_t scopeEnd = text.find(L' ');
    const std::wstring scopeName = text.substr(0, scopeEnd);
    const Scope scope = scopeName == L"from" ? FromChosenOn : scopeName == L"first" ? FirstChosenOnly : OnlyChosen;
    const std::wstring what = scopeEnd == std::wstring::npos ? L"" : text.substr(scopeEnd + 1);
    const size_t kindEnd = what.find(L' ');
    const std::wstring kind = what.substr(0, kindEnd);
    const std::wstring name = kindEnd == std::wstring::npos ? L"" : what.substr(kindEnd + 1);
    Choice choice = kind == L"class" ? OfClass(name) : kind == L"title" ? Titled(name) : Every();
    return std::make_unique<RefusedWindows>(std::move(choice), scope);
  }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
    RefusedWindows* self = active_;
    if (code == HCBT_CREATEWND && self && self->Refuses(*reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs)) {
      ++self->refused_;
      return 1;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }

  bool Refuses(const CREATESTRUCTW& create) {
    if (refused_ > 0 && scope_ != OnlyChosen) return scope_ == FromChosenOn;
    WindowToMake window;
    const auto cls = reinterpret_cast<UINT_PTR>(create.lpszClass);
    window.className = IS_INTRESOURCE(create.lpszClass) ? L"#" + std::to_wstring(cls) : create.lpszClass;
    if (create.lpszName && !IS_INTRESOURCE(create.lpszName)) window.caption = create.lpszName;
    return choice_(window);
  }

  static inline thread_local RefusedWindows* active_ = nullptr;
  Choice choice_;
  Scope scope_;
  RefusedWindows* outer_;
  HHOOK hook_ = nullptr;
  int refused_ = 0;
};

// The windows of the calling thread, children included: what a refused
// window leaves behind shows in their number.
inline int ThreadWindowCount() {
  struct Counter {
    static BOOL CALLBACK Child(HWND, LPARAM count) {
      ++*reinterpret_cast<int*>(count);
      return TRUE;
    }
    // EnumChildWindows goes through the children's children too.
    static BOOL CALLBACK TopLevel(HWND wnd, LPARAM count) {
      EnumChildWindows(wnd, &Child, count);
      return Child(wnd, count);
    }
  };
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), &Counter::TopLevel, reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace testsupport
