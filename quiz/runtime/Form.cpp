/*
 * Runs each screen's window and sends its messages to the screen and its controls. Load converts
 * the twip sizes to pixels, makes the window, stores the Form pointer in the window's user data
 * and then switches the window to WindowProc. It then builds the brush, font, controls and menu
 * before calling Form_Load. WindowProc reads the Form back from the user data and passes each
 * message to Handle, which forwards control messages to the Control that owns the sending window
 * and timer ticks to the matching Timer. Destroy undoes Load, and App is told of each load and
 * each unload.
 */
#include "runtime/Form.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/App.h"
#include "runtime/Controls.h"

namespace tq {

namespace {

constexpr wchar_t FormClass[] = L"TessaroForm";

// Gets the pixels per inch along one axis, falling back to 96 when there is no screen DC or the
// answer is not positive, so the twip conversions never divide by zero.
int ScreenDpi(int index) {
  HDC dc = GetDC(nullptr);
  const int dpi = dc ? GetDeviceCaps(dc, index) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// A failed registration leaves the flag false, so the next Load tries again. The class procedure
// is DefWindowProcW, and each window gets WindowProc only after it is made.
void RegisterFormClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSW cls{};
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = DefWindowProcW;
  cls.hInstance = App::Get().Instance();
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.hIcon = LoadIconW(App::Get().Instance(), L"MAINICON");
  cls.lpszClassName = FormClass;
  registered = RegisterClassW(&cls) != 0;
}

}  // namespace

// Integer division: at 96 dpi, 1440/96 gives 15 twips per pixel; at 144 dpi it gives 10.
int TwipsPerPixelX() { return 1440 / ScreenDpi(LOGPIXELSX); }
int TwipsPerPixelY() { return 1440 / ScreenDpi(LOGPIXELSY); }
// MulDiv rounds. For example, 4800 twips at 96 dpi gives 4800*96/1440 = 320 pixels.
int PixelsFromTwipsX(int twips) { return MulDiv(twips, ScreenDpi(LOGPIXELSX), 1440); }
int PixelsFromTwipsY(int twips) { return MulDiv(twips, ScreenDpi(LOGPIXELSY), 1440); }

Form::Form(std::wstring caption, int widthTwips, int heightTwips)
    : caption_(std::move(caption)), width_(widthTwips), height_(heightTwips), backColor_(GetSysColor(COLOR_BTNFACE)) {}

Form::~Form() {
  if (wnd_) Destroy();
}

// The class name is checked first because other windows' user data may hold anything. A form
// window being destroyed yields null, because Destroy clears its user data first.
Form* Form::FromWindow(HWND wnd) {
  if (!wnd) return nullptr;
  wchar_t cls[32];
  if (!GetClassNameW(wnd, cls, 32) || std::wstring_view(cls) != FormClass) return nullptr;
  return reinterpret_cast<Form*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
}

void Form::Load() {
  RegisterFormClass();
  const int width = PixelsFromTwipsX(width_);
  const int height = PixelsFromTwipsY(height_);
  int left = PixelsFromTwipsX(left_);
  int top = PixelsFromTwipsY(top_);
  // Left and top start at -1, so a screen that was never moved is centred in the work area. The
  // max stops an oversized screen from starting off the area: with a work area 1920 wide and a
  // width of 2000, (1920-2000)/2 = -40, which is raised to work.left.
  if (left_ < 0 || top_ < 0) {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // When this call fails, the whole-screen rectangle above is used.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    left = std::max<int>(work.left, work.left + (work.right - work.left - width) / 2);
    top = std::max<int>(work.top, work.top + (work.bottom - work.top - height) / 2);
  }
  HWND wnd = CreateWindowExW(WS_EX_CONTROLPARENT, FormClass, caption_.c_str(),
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, left, top,
                             width, height, nullptr, nullptr, App::Get().Instance(), nullptr);
  if (!wnd) throw WindowError("cannot make a window");
  // wnd_ is set only once the window exists. The user data is set before WindowProc is installed,
  // so WindowProc finds the Form on its first message.
  wnd_ = wnd;
  SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
  // App hears of the screen before anything below can throw, so the Destroy in the catch, which
  // tells App of the unload, always has a matching load.
  App::Get().FormLoaded(this);
  try {
    brush_ = CreateSolidBrush(backColor_);
    font_ = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    CreateControls();
    if (!menu_.Empty()) {
      SetMenu(wnd_, menu_.TakeBar());
      // The client area keeps its size; the bar comes on top.
      SetWindowPos(wnd_, nullptr, 0, 0, width, height + GetSystemMetrics(SM_CYMENU), SWP_NOMOVE | SWP_NOZORDER);
    }
    Form_Load();
  } catch (...) {
    // A screen that could not load leaves no window behind: one never shown
    // would keep the program running with nothing on the screen.
    if (wnd_) Destroy();
    throw;
  }
}

void Form::Show() {
  if (!wnd_) Load();  // throws, with the screen unloaded again, when loading fails
  // Form_Load may itself call Unload, which clears wnd_.
  if (!wnd_) return;  // Form_Load unloaded the screen again
  ShowWindow(wnd_, SW_SHOW);
  SetForegroundWindow(wnd_);
}

// When showNext returns normally, nothing else happens. Otherwise the error goes to
// App::HandleException first, and only then is previous shown again.
void ShowInPlaceOf(const std::function<void()>& showNext, Form& previous) {
  try {
    showNext();
    return;
  } catch (...) {
    App::Get().HandleException();
  }
  try {
    previous.Show();
  } catch (...) {
    App::Get().HandleException();
  }
}

void Form::Hide() {
  if (wnd_) ShowWindow(wnd_, SW_HIDE);
}

bool Form::Unload() {
  if (!wnd_) return true;
  // An Unload called while Form_Unload is still running returns false instead of asking again. The
  // flag is also cleared when Form_Unload throws, so later unloads still work.
  if (unloading_) return false;
  unloading_ = true;
  bool cancel = false;
  try {
    Form_Unload(cancel);
  } catch (...) {
    unloading_ = false;
    throw;
  }
  unloading_ = false;
  if (cancel) return false;
  Destroy();
  return true;
}

void Form::Destroy() {
  // Walks a copy, so the loop stays valid if Detach changes timers_. Timers are detached while the
  // window still exists.
  for (Timer* timer : std::vector<Timer*>(timers_)) timer->Detach();
  HWND wnd = wnd_;
  // Cleared before DestroyWindow, so messages sent during destruction find no Form and fall to
  // DefWindowProcW, and Loaded already reports false.
  wnd_ = nullptr;
  focus_ = nullptr;
  SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
  DestroyWindow(wnd);
  for (Control* control : std::vector<Control*>(controls_)) control->Detach();
  controls_.clear();
  timers_.clear();
  menu_.Clear();
  if (brush_) DeleteObject(brush_);
  brush_ = nullptr;
  if (font_) DeleteObject(font_);
  font_ = nullptr;
  // App is told last, once every resource is released.
  App::Get().FormUnloaded(this);
}

void Form::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  if (wnd_) SetWindowTextW(wnd_, caption_.c_str());
}

void Form::SetBackColor(COLORREF color) {
  backColor_ = color;
  if (!wnd_) return;
  // A brush is replaced only while loaded; otherwise Load makes one from backColor_. The
  // invalidation repaints through WM_ERASEBKGND.
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(color);
  InvalidateRect(wnd_, nullptr, TRUE);
}

void Form::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (!wnd_) return;
  // Stored sizes leave out the menu bar, so its height is added back here, as in Load.
  int barHeight = GetMenu(wnd_) ? GetSystemMetrics(SM_CYMENU) : 0;
  MoveWindow(wnd_, PixelsFromTwipsX(left), PixelsFromTwipsY(top), PixelsFromTwipsX(width),
             PixelsFromTwipsY(height) + barHeight, TRUE);
}

void Form::SetMenuBar(const std::vector<MenuItem>& items) { menu_.Build(items); }

void Form::SetMenuEnabled(const std::wstring& name, bool enabled) {
  menu_.SetEnabled(name, enabled);
  if (wnd_) DrawMenuBar(wnd_);
}

void Form::SetMenuCaption(const std::wstring& name, const std::wstring& caption) {
  menu_.SetCaption(name, caption);
  if (wnd_) DrawMenuBar(wnd_);
}

void Form::ClickMenu(const std::wstring& name) {
  // An id of 0 means there is no such item. A WM_COMMAND with lParam 0 and high word 0 reaches
  // menu_.Command through Handle, which is the same path as a real click.
  if (const UINT id = menu_.CommandId(name); wnd_ && id) SendMessageW(wnd_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// False when the screen is not loaded or the menu has no shortcut table. Otherwise a matching
// keystroke becomes a WM_COMMAND whose high word is 1.
bool Form::TranslateShortcut(MSG& msg) {
  return wnd_ && menu_.Shortcuts() && TranslateAcceleratorW(wnd_, menu_.Shortcuts(), &msg);
}

void Form::Attach(Control* control) { controls_.push_back(control); }
void Form::Attach(Timer* timer) { timers_.push_back(timer); }
void Form::Forget(Control* control) { std::erase(controls_, control); }
void Form::Forget(Timer* timer) { std::erase(timers_, timer); }

HWND Form::SavedFocus() const {
  if (!focus_ || !IsWindow(focus_) || !IsChild(wnd_, focus_)) return nullptr;
  return IsWindowVisible(focus_) && IsWindowEnabled(focus_) ? focus_ : nullptr;
}

Control* Form::ControlOf(HWND wnd) const {
  for (Control* control : controls_) {
    if (control->Hwnd() == wnd) return control;
  }
  return nullptr;
}

// Once Destroy has cleared the user data, messages take the default path.
LRESULT CALLBACK Form::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  Form* form = reinterpret_cast<Form*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!form) return DefWindowProcW(wnd, msg, wp, lp);
  try {
    return form->Handle(msg, wp, lp);
  } catch (...) {
    App::Get().HandleException();
    return 0;
  }
}

LRESULT Form::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  HWND wnd = wnd_;
  switch (msg) {
    case WM_CLOSE:
      // Going through Unload lets Form_Unload cancel the close. DefWindowProcW would destroy the
      // window outright.
      Unload();
      return 0;
    // As a dialog does, the screen gives the focus back to the control that
    // had it when a box or another screen came in front, so that the next
    // keystrokes reach the box the user was typing in.
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); focus && IsChild(wnd, focus)) focus_ = focus;
        break;
      }
      // A non-zero HIWORD means the window is minimized, and then the focus is not restored.
      // Returning 0 keeps DefWindowProcW from putting the focus on the window itself.
      if (HWND focus = SavedFocus(); focus && !HIWORD(wp)) {
        ::SetFocus(focus);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (HWND focus = SavedFocus()) {
        ::SetFocus(focus);
        return 0;
      }
      break;
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(wnd, &area);
      FillRect(reinterpret_cast<HDC>(wp), &area, brush_);
      return 1;
    }
    case WM_COMMAND:
      // A non-zero lp means the command came from a control, with its notification code in the
      // high word. With lp zero, a high word of 0 is a menu item and 1 a shortcut; other values
      // are dropped.
      if (lp) {
        if (Control* control = ControlOf(reinterpret_cast<HWND>(lp))) control->Command(HIWORD(wp));
      } else if (HIWORD(wp) <= 1) {
        menu_.Command(LOWORD(wp));
      }
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lp);
      if (Control* control = ControlOf(header->hwndFrom)) control->Notify(header);
      return 0;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (Control* control = ControlOf(item->hwndItem)) control->DrawItem(*item);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wp);
      if (Control* control = ControlOf(reinterpret_cast<HWND>(lp))) {
        // A control's own brush takes priority over the screen's colour.
        if (HBRUSH brush = control->ColorFor(dc)) return reinterpret_cast<LRESULT>(brush);
      }
      // Labels and boxes without a colour of their own take the screen's.
      if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
        SetBkColor(dc, backColor_);
        return reinterpret_cast<LRESULT>(brush_);
      }
      // Edit boxes and list boxes without their own brush get the system's default colours.
      break;
    }
    case WM_TIMER:
      for (Timer* timer : timers_) {
        // A timer's id is its own address. A tick whose id matches no attached Timer is dropped.
        if (reinterpret_cast<UINT_PTR>(timer) == wp) {
          timer->Tick();
          break;
        }
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

}  // namespace tq
