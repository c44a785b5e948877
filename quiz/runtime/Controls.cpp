/*
 * Wraps each Win32 child window of a screen in a control object that keeps its layout in twips,
 * converts it to pixels in Make and Move, and passes the screen's command, notify and draw calls
 * to handlers such as OnClick and OnChange. Make creates the window and registers the control with
 * its Form. Detach drops the window handle and the per-load state, so the same object can be made
 * again on the next load. The destructor tells the form to forget the control and destroys any
 * window it still holds. Label and TextBox hook their windows by subclassing, and Timer uses its
 * own address as its system timer id.
 */
#include "runtime/Controls.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "runtime/App.h"
#include "runtime/Form.h"

namespace tq {

namespace {

// Reads a whole number from the start of a text; what follows is ignored.
int LeadingInt(const std::wstring& text, int fallback) {
  // Only spaces are skipped, so a leading tab gives the fallback. For example, "  -12abc" gives
  // -12, "+" or "abc" give the fallback, and "99999999999" clamps to INT_MAX.
  size_t k = 0;
  while (k < text.size() && text[k] == L' ') ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == L'-' || text[k] == L'+')) negative = text[k++] == L'-';
  if (k >= text.size() || text[k] < L'0' || text[k] > L'9') return fallback;
  long long value = 0;
  for (; k < text.size() && text[k] >= L'0' && text[k] <= L'9'; ++k) {
    // The cap at 2^40 keeps the long long from overflowing on long runs of digits; a capped value
    // still clamps to INT_MAX or INT_MIN below.
    value = std::min<long long>(value * 10 + (text[k] - L'0'), 1ll << 40);
  }
  value = negative ? -value : value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

// The form is told to forget the control before its window goes; after Detach both pointers are
// already null.
Control::~Control() {
  if (form_) form_->Forget(this);
  if (wnd_) DestroyWindow(wnd_);
  if (brush_) DeleteObject(brush_);
}

void Control::Make(Form& form, const wchar_t* cls, const std::wstring& text, DWORD style, DWORD exStyle, int left,
                   int top, int width, int height) {
  // The function-local static runs the common-controls setup once per process; the up-down class
  // is included for UpDown's arrows.
  static bool commonControls = [] {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    return InitCommonControlsEx(&init) != 0;
  }();
  (void)commonControls;
  // Detach clears wnd_, so this throws only when Make runs again before the control was detached.
  if (wnd_) throw std::logic_error("control made twice on one load");
  form_ = &form;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // Each load starts with the default background, so SetBackColor has to be called again after
  // every load.
  customBack_ = false;
  // The control id from the form is passed as the menu handle, which is how a child window carries
  // its id into WM_COMMAND.
  wnd_ = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, PixelsFromTwipsX(left),
                         PixelsFromTwipsY(top), PixelsFromTwipsX(width), PixelsFromTwipsY(height), form.Hwnd(),
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(form.NextControlId())), App::Get().Instance(),
                         nullptr);
  if (!wnd_) throw WindowError("cannot make a control");
  SendMessageW(wnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
  form.Attach(this);
}

// The handle is dropped without DestroyWindow. Detached lets a subclass drop its own handles, as
// UpDown does with its arrows.
void Control::Detach() {
  wnd_ = nullptr;
  form_ = nullptr;
  if (brush_) DeleteObject(brush_);
  brush_ = nullptr;
  customBack_ = false;
  Detached();
}

// The twip values are kept even without a window, so Left, Top, Width and Height report them; only
// an existing window is moved.
void Control::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (wnd_) {
    MoveWindow(wnd_, PixelsFromTwipsX(left), PixelsFromTwipsY(top), PixelsFromTwipsX(width), PixelsFromTwipsY(height),
               TRUE);
  }
}

void Control::SetVisible(bool visible) {
  // SW_SHOWNA shows the control without activating it.
  if (wnd_) ShowWindow(wnd_, visible ? SW_SHOWNA : SW_HIDE);
}

// Reads the control's own WS_VISIBLE bit, so a control on a hidden screen can still read true;
// with no window it reads false.
bool Control::Visible() const { return wnd_ && (GetWindowLongW(wnd_, GWL_STYLE) & WS_VISIBLE); }

void Control::SetEnabled(bool enabled) {
  if (wnd_) EnableWindow(wnd_, enabled);
}

bool Control::Enabled() const { return wnd_ && IsWindowEnabled(wnd_); }

void Control::SetFocus() {
  if (wnd_) ::SetFocus(wnd_);
}

// Each call replaces the brush and deletes the old one.
void Control::SetBackColor(COLORREF color) {
  backColor_ = color;
  customBack_ = true;
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(color);
  if (wnd_) InvalidateRect(wnd_, nullptr, TRUE);
}

HBRUSH Control::ColorFor(HDC dc) {
  // Null means no colour was set, and the caller keeps its default.
  if (!customBack_) return nullptr;
  // The DC's background is set to the brush's colour so that text cells match it.
  SetBkColor(dc, backColor_);
  return brush_;
}

std::wstring Control::WindowText() const {
  if (!wnd_) return {};
  // The buffer has room for the terminator; the resize keeps only what GetWindowTextW copied,
  // which is nothing when it fails.
  const int length = GetWindowTextLengthW(wnd_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(wnd_, text.data(), length + 1)));
  return text;
}

void Control::SetWindowTextRaw(const std::wstring& text) {
  if (wnd_) SetWindowTextW(wnd_, text.c_str());
}

// Button

void Button::Create(Form& form, const std::wstring& caption, int left, int top, int width, int height) {
  Make(form, L"BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP, 0, left, top, width, height);
}

// Code and tests can call this to press the button without a window message.
void Button::Click() {
  if (OnClick) OnClick();
}

void Button::Command(int code) {
  if (code == BN_CLICKED) Click();
}

// Label

void Label::Create(Form& form, const std::wstring& caption, int left, int top, int width, int height) {
  // SS_NOTIFY makes the static control send STN_CLICKED for OnClick.
  Make(form, L"STATIC", caption, SS_LEFT | SS_NOTIFY, 0, left, top, width, height);
  // The label's own address travels as the subclass data. FitHeight runs once here for the first
  // caption.
  SetWindowSubclass(wnd_, FitProc, 1, reinterpret_cast<DWORD_PTR>(this));
  FitHeight();
}

LRESULT CALLBACK Label::FitProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data) {
  // The subclass is removed on the window's last message.
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(wnd, FitProc, id);
    return DefSubclassProc(wnd, msg, wp, lp);
  }
  // Default processing runs first, so the new text, font or size is already in place before
  // measuring.
  const LRESULT result = DefSubclassProc(wnd, msg, wp, lp);
  // A new text, face or size may need another height.
  if (msg == WM_SETTEXT || msg == WM_SETFONT || msg == WM_SIZE) {
    auto* label = reinterpret_cast<Label*>(data);
    // A detached or recreated label no longer holds this window, so it is not refitted. The
    // WM_SIZE from FitHeight's own SetWindowPos comes back here, but the second fit finds the
    // height already right and stops.
    if (label->wnd_ == wnd) label->FitHeight();
  }
  return result;
}

void Label::FitHeight() {
  RECT box;
  GetClientRect(wnd_, &box);
  const std::wstring text = WindowText();
  // The measuring box has the current width and no height; DT_CALCRECT fills in bottom with the
  // height of the wrapped text.
  RECT needed{0, 0, box.right, 0};
  if (!text.empty()) {
    HDC dc = GetDC(wnd_);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(wnd_, WM_GETFONT, 0, 0)));
    // As the label draws it: wrapped at its width.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(wnd_, dc);
  }
  // The box is never shorter than its laid-out height. For example, a layout of 16 pixels with
  // text that needs two 16-pixel lines grows to 32, while an empty caption keeps 16.
  const int height = std::max<int>(PixelsFromTwipsY(Height()), needed.bottom);
  if (height != box.bottom) {
    SetWindowPos(wnd_, nullptr, 0, 0, box.right, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Label::Command(int code) {
  if (code == STN_CLICKED && OnClick) OnClick();
}

// CheckBox

void CheckBox::Create(Form& form, const std::wstring& caption, int left, int top, int width, int height) {
  Make(form, L"BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP, 0, left, top, width, height);
}

// An indeterminate box reads as 0, and so does a missing window.
int CheckBox::Value() const { return wnd_ && SendMessageW(wnd_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0; }

void CheckBox::SetValue(int value) {
  if (wnd_) SendMessageW(wnd_, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Command(int code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

// OptionButton

void OptionButton::Create(Form& form, const std::wstring& caption, bool firstOfGroup, int left, int top, int width,
                          int height) {
  // WS_GROUP on the first button bounds the automatic radio group, so checking one button clears
  // only the buttons up to the next group start.
  Make(form, L"BUTTON", caption, BS_AUTORADIOBUTTON | WS_TABSTOP | (firstOfGroup ? WS_GROUP : 0), 0, left, top, width,
       height);
}

bool OptionButton::Value() const { return wnd_ && SendMessageW(wnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void OptionButton::SetValue(bool value) {
  if (wnd_) SendMessageW(wnd_, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void OptionButton::Command(int code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

// Frame

void Frame::Create(Form& form, const std::wstring& caption, int left, int top, int width, int height) {
  Make(form, L"BUTTON", caption, BS_GROUPBOX, 0, left, top, width, height);
}

// TextBox

void TextBox::Create(Form& form, bool multiLine, int left, int top, int width, int height) {
  const DWORD style = multiLine ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL : ES_AUTOHSCROLL;
  Make(form, L"EDIT", L"", style | WS_TABSTOP, WS_EX_CLIENTEDGE, left, top, width, height);
  // A limit of zero lifts the edit control's default text limit.
  SendMessageW(wnd_, EM_SETLIMITTEXT, 0, 0);
}

void TextBox::SetText(const std::wstring& text) {
  // setting_ stops the EN_CHANGE from the raw write from reaching OnChange, so the call below is
  // the only one.
  setting_ = true;
  SetWindowTextRaw(text);
  setting_ = false;
  if (OnChange) OnChange();
}

int TextBox::SelStart() const {
  DWORD start = 0;
  if (wnd_) SendMessageW(wnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

int TextBox::SelLength() const {
  DWORD start = 0, end = 0;
  if (wnd_) SendMessageW(wnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

std::wstring TextBox::SelText() const {
  const std::wstring text = Text();
  // The start is clamped so substr never throws; substr itself trims a length that runs past the
  // end.
  const size_t start = std::min<size_t>(static_cast<size_t>(SelStart()), text.size());
  return text.substr(start, static_cast<size_t>(SelLength()));
}

void TextBox::Select(int start, int length) {
  if (wnd_) SendMessageW(wnd_, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

void TextBox::SetReadOnly(bool readOnly) {
  if (wnd_) SendMessageW(wnd_, EM_SETREADONLY, readOnly, 0);
}

void TextBox::TakeTab() {
  // A reloaded box has a new window without this subclass.
  if (wnd_) SetWindowSubclass(wnd_, TabProc, 1, 0);
}

LRESULT CALLBACK TextBox::TabProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
  // GetKeyState is negative while a key is down, so this holds for Tab with neither Shift nor
  // Control held. It is only consulted for WM_KEYDOWN.
  const bool plainTab = wp == VK_TAB && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0;
  switch (msg) {
    case WM_GETDLGCODE:
      // The screen's key navigation leaves a plain Tab to the box.
      if (lp && reinterpret_cast<MSG*>(lp)->wParam == VK_TAB && GetKeyState(VK_SHIFT) >= 0) {
        return DefSubclassProc(wnd, msg, wp, lp) | DLGC_WANTTAB;
      }
      break;
    case WM_KEYDOWN:
      if (plainTab) {
        // TRUE makes the inserted tab undoable; it replaces any selection.
        SendMessageW(wnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == L'\t') return 0;  // typed on the key's press already
      break;
    case WM_NCDESTROY:
      // The message still passes on to default processing below.
      RemoveWindowSubclass(wnd, TabProc, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(wnd, msg, wp, lp);
}

void TextBox::Command(int code) {
  if (code == EN_CHANGE && !setting_ && OnChange) OnChange();
  if (code == EN_SETFOCUS && OnGotFocus) OnGotFocus();
}

// ListControl

LRESULT ListControl::Send(UINT msg, WPARAM wp, LPARAM lp) const { return wnd_ ? SendMessageW(wnd_, msg, wp, lp) : -1; }

void ListControl::AddItem(const std::wstring& text) { Send(messages_.add, 0, reinterpret_cast<LPARAM>(text.c_str())); }

void ListControl::RemoveItem(int index) { Send(messages_.remove, static_cast<WPARAM>(index)); }

void ListControl::Clear() { Send(messages_.reset); }

void ListControl::SetItems(const std::vector<std::wstring>& texts) {
  // A list drawn again after every item takes half a minute for 5,000 names.
  Send(WM_SETREDRAW, FALSE);
  Clear();
  for (const std::wstring& text : texts) AddItem(text);
  Send(WM_SETREDRAW, TRUE);
  // Turning redraw back on does not repaint, so the whole list is invalidated once.
  if (wnd_) InvalidateRect(wnd_, nullptr, TRUE);
}

// Without a window Send would give -1, so the count is guarded to 0.
int ListControl::ListCount() const { return wnd_ ? static_cast<int>(Send(messages_.count)) : 0; }

std::wstring ListControl::List(int index) const {
  // An index out of range gives an empty text, and so does an error length below zero.
  if (index < 0 || index >= ListCount()) return {};
  const LRESULT length = Send(messages_.textLength, static_cast<WPARAM>(index));
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  Send(messages_.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// Without a window Send gives -1, the same as no selection.
int ListControl::ListIndex() const { return static_cast<int>(Send(messages_.getSelection)); }

void ListControl::SetListIndex(int index) { Send(messages_.setSelection, static_cast<WPARAM>(index)); }

void ListControl::Command(int code) {
  // One handler serves both list kinds, because each passes its own selection-change code in
  // Messages.
  if (static_cast<UINT>(code) == messages_.selectionChanged && OnClick) OnClick();
}

ListBox::ListBox()
    : ListControl({LB_ADDSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETCURSEL,
                   LB_SETCURSEL, LBN_SELCHANGE}) {}

void ListBox::Create(Form& form, int left, int top, int width, int height) {
  // LBS_NOTIFY is needed for the selection-change code; LBS_NOINTEGRALHEIGHT keeps the exact
  // laid-out height.
  Make(form, L"LISTBOX", L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, left, top,
       width, height);
}

ComboBox::ComboBox()
    : ListControl({CB_ADDSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT,
                   CB_GETCURSEL, CB_SETCURSEL, CBN_SELCHANGE}) {}

void ComboBox::Create(Form& form, int left, int top, int width, int height) {
  // The window's height includes the dropped list.
  Make(form, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, left, top, width, height * 6);
}

// UpDown

void UpDown::Create(Form& form, int left, int top, int width, int height, int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  // The text starts at the minimum.
  Make(form, L"EDIT", std::to_wstring(minimum), ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, left, top,
       width, height);
  // The arrows have no control id and no size of their own; UDM_SETBUDDY with UDS_ALIGNRIGHT
  // places them against the edit box.
  arrows_ =
      CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                      0, 0, 0, 0, form.Hwnd(), nullptr, App::Get().Instance(), nullptr);
  SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(wnd_), 0);
  SendMessageW(arrows_, UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
  SendMessageW(arrows_, UDM_SETPOS32, 0, minimum);
}

int UpDown::Value() const {
  // Text that does not start with a number reads as the minimum, and an inverted range always
  // gives the minimum. With a range of 1 to 10, "25" reads 10, "" reads 1 and "-3" reads 1.
  return std::clamp(LeadingInt(WindowText(), minimum_), minimum_, std::max(minimum_, maximum_));
}

void UpDown::SetValue(int value) {
  value = std::clamp(value, minimum_, std::max(minimum_, maximum_));
  if (arrows_) SendMessageW(arrows_, UDM_SETPOS32, 0, value);
  // The raw write still makes the edit box send EN_CHANGE, so OnChange runs through Command.
  SetWindowTextRaw(std::to_wstring(value));
}

void UpDown::Command(int code) {
  if (code == EN_CHANGE && OnChange) OnChange();
}

// The arrows' handle goes with the edit box's, so SetValue after an unload only touches what
// exists.
void UpDown::Detached() { arrows_ = nullptr; }

// Picture

Picture::~Picture() {
  if (bitmap_) DeleteObject(bitmap_);
}

void Picture::Create(Form& form, int left, int top, int width, int height) {
  // SS_OWNERDRAW makes the screen's draw requests reach DrawItem; SS_NOTIFY gives STN_CLICKED.
  Make(form, L"STATIC", L"", SS_OWNERDRAW | SS_NOTIFY, 0, left, top, width, height);
}

void Picture::SetPicture(HBITMAP bitmap) {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = bitmap;
  if (wnd_) InvalidateRect(wnd_, nullptr, TRUE);
}

void Picture::Command(int code) {
  if (code == STN_CLICKED && OnClick) OnClick();
}

void Picture::DrawItem(const DRAWITEMSTRUCT& item) {
  const RECT& box = item.rcItem;
  // The colour is painted first, so a box without a picture shows only its background.
  HBRUSH brush = CreateSolidBrush(BackColor());
  FillRect(item.hDC, &box, brush);
  DeleteObject(brush);
  if (!bitmap_) return;
  BITMAP info{};
  GetObjectW(bitmap_, sizeof info, &info);
  HDC source = CreateCompatibleDC(item.hDC);
  HGDIOBJ old = SelectObject(source, bitmap_);
  SetStretchBltMode(item.hDC, HALFTONE);
  // The whole bitmap is stretched over the whole box, so its aspect ratio follows the box.
  StretchBlt(item.hDC, box.left, box.top, box.right - box.left, box.bottom - box.top, source, 0, 0, info.bmWidth,
             info.bmHeight, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

// Timer

Timer::~Timer() {
  if (form_) {
    // The timer's own address serves as its id, so it is unique among the timers on the form's
    // window.
    if (enabled_ && form_->Hwnd()) KillTimer(form_->Hwnd(), reinterpret_cast<UINT_PTR>(this));
    form_->Forget(this);
  }
}

void Timer::Create(Form& form, UINT intervalMs) {
  form_ = &form;
  interval_ = intervalMs;
  enabled_ = false;
  // The timer is attached but not started; SetEnabled(true) starts it.
  form.Attach(this);
}

void Timer::SetEnabled(bool enabled) {
  // Without a form or a window no system timer can exist, so the timer reads as disabled.
  if (!form_ || !form_->Hwnd()) {
    enabled_ = false;
    return;
  }
  const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
  // Only a change reaches the system: enabling twice sets the timer once.
  if (enabled && !enabled_) SetTimer(form_->Hwnd(), id, interval_, nullptr);
  if (!enabled && enabled_) KillTimer(form_->Hwnd(), id);
  enabled_ = enabled;
}

void Timer::Tick() {
  // A disabled timer ignores Tick, whether it comes from the form or from a test.
  if (enabled_ && OnTimer) OnTimer();
}

void Timer::Detach() {
  // The system timer is stopped while the form is still known, and only then is the form dropped.
  SetEnabled(false);
  form_ = nullptr;
}

}  // namespace tq
