/*
 * Implements a label painted on its parent, a push button, and edit and memo controls built on
 * native BUTTON and EDIT windows. The edit passes text into and out of the native window through
 * Tcvn3ToEditWindow and EditWindowToTcvn3 in DefaultHandler. It also carries out copy, cut and
 * paste itself, including the key chords the native edit would handle alone. Selection and length
 * limit are cached in fields while there is no handle and are applied once one exists.
 * settingText_ keeps native change notices from raising OnChange while text is set from code. A
 * memo exposes its lines through a TStrings view that re-splits and rewrites the whole text on
 * every access.
 */
#include "framework/windows/StdCtrls.h"

#include <windowsx.h>

#include <algorithm>

#include "framework/core/Tcvn3.h"
#include "framework/windows/Forms.h"

namespace kx {

// ---------------------------------------------------------------------------
// TLabel

KX_PUBLISH(TLabel) {
  p.Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment);
  p.Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize);
  p.Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent);
  p.Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap);
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

// AdjustBounds does nothing while loading, so the size is fitted once here, after all properties
// have been read.
void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TLabel::WndProc(TMessage& m) {
  TGraphicControl::WndProc(m);
  if (m.Msg == CM_TEXTCHANGED || m.Msg == CM_FONTCHANGED) AdjustBounds();
}

// Measures with a screen DC and the label's font. An empty caption is measured as one space, so
// the label keeps one line of height. With WordWrap the current width is the wrap limit; otherwise
// a width of 0 lets the text set the width. A right-justified label keeps its right edge: left 10,
// width 100 and new width 60 give left 50.
void TLabel::AdjustBounds() {
  if (!autoSize_ || IsLoading()) return;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  const std::string text = Caption().empty() ? std::string(" ") : Caption();
  RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_NOPREFIX | (wordWrap_ ? DT_WORDBREAK : 0));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int left = Left();
  if (alignment_ == taRightJustify) left += Width() - r.right;
  SetBounds(left, Top(), r.right, r.bottom);
}

void TLabel::Paint() {
  TCanvas& c = *Canvas();
  RECT r = ClientRect();
  if (!transparent_) {
    c.Brush()->SetColor(Color());
    c.FillRect(r);
  }
  c.Font()->Assign(Font());
  c.Brush()->SetStyle(bsClear);
  const std::string text = Caption();
  const UINT align = alignment_ == taCenter ? DT_CENTER : alignment_ == taRightJustify ? DT_RIGHT : DT_LEFT;
  // When TakesInput is false the text is drawn gray. DT_NOPREFIX shows ampersands exactly as
  // typed.
  if (!TakesInput()) c.Font()->SetColor(clGrayText);
  c.TextRect(r, text, align | DT_NOPREFIX | (wordWrap_ ? DT_WORDBREAK : 0));
}

// ---------------------------------------------------------------------------
// TButton

KX_PUBLISH(TButton) { p.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult); }

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  // Clicks come from the native button (mouse and keyboard alike).
  controlStyle_ = controlStyle_ - TControlStyle{csClickEvents, csDoubleClicks};
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "BUTTON";
  params.Style |= BS_PUSHBUTTON;
}

// The form's ModalResult is set before the base Click runs.
void TButton::Click() {
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
  TWinControl::Click();
}

void TButton::WndProc(TMessage& m) {
  if (m.Msg == CN_COMMAND && HIWORD(m.WParam) == BN_CLICKED) {
    Click();
    return;
  }
  TWinControl::WndProc(m);
}

// ---------------------------------------------------------------------------
// TCustomEdit

namespace {

// The clipboard, open while the object lives.
class TOpenClipboard {
 public:
  // Copying is deleted, so the clipboard is closed exactly once, and only by the object that
  // opened it.
  explicit TOpenClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~TOpenClipboard() {
    if (open_) CloseClipboard();
  }
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;
  bool Open() const { return open_; }

 private:
  bool open_;
};

// Copies the text with its terminating null into movable global memory. If locking or handing over
// fails, the memory is freed here. If the clipboard cannot be opened or emptied, nothing is
// allocated.
void PutOnClipboard(HWND owner, const std::string& text) {
  TOpenClipboard clipboard(owner);
  if (!clipboard.Open() || !EmptyClipboard()) return;
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!data) return;
  if (char* copy = static_cast<char*>(GlobalLock(data))) {
    std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
    GlobalUnlock(data);
    // The clipboard owns the memory once it has taken it.
    if (SetClipboardData(CF_TEXT, data)) return;
  }
  GlobalFree(data);
}

// Returns an empty string when the clipboard cannot be opened or holds no CF_TEXT. The text is
// copied up to its first null before the memory is unlocked.
std::string TextOnClipboard(HWND owner) {
  TOpenClipboard clipboard(owner);
  if (!clipboard.Open()) return {};
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) return {};
  std::string copy = text;
  GlobalUnlock(data);
  return copy;
}

// The clipboard message of a key chord that the native edit carries out
// itself, without sending one (Ctrl+Insert, Shift+Insert, Shift+Delete); 0
// for any other key. Shift+Delete cuts only a selection of an edit that takes
// changes: else the native edit deletes a letter, or nothing.
UINT ClipboardChord(WPARAM key, bool canCut) {
  // GetKeyState is negative while the key is down. Shift+Insert pastes even with Ctrl held;
  // Ctrl+Insert without Shift copies.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (key == VK_INSERT) return shift ? WM_PASTE : control ? WM_COPY : 0;
  return key == VK_DELETE && shift && !control && canCut ? WM_CUT : 0;
}

}  // namespace

KX_PUBLISH(TCustomEdit) {
  p.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
  p.Property("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
  p.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
  p.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
  p.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength);
  p.Property("OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert).Default(false);
  // PasswordChar is published as a one-letter string. '\0' reads as "", a longer string sets only
  // its first letter, and the property is stored only when a character is set.
  p.Property(
       "PasswordChar", [](const TCustomEdit& e) { return e.PasswordChar() ? std::string(1, e.PasswordChar()) : ""; },
       [](TCustomEdit& e, const std::string& c) { e.SetPasswordChar(c.empty() ? '\0' : c[0]); })
      .StoredWhen([](const TCustomEdit& e) { return e.PasswordChar() != '\0'; });
  p.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
  p.Property("Text", &TCustomEdit::Text, &TCustomEdit::SetText);
  p.Field("OnChange", &TCustomEdit::OnChange);
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // The initial caption is converted in place, just as DefaultHandler converts text sent later
  // with WM_SETTEXT.
  Tcvn3ToEditWindow(params.Caption.data(), params.Caption.size());
  params.WinClassName = "EDIT";
  params.Style |= ES_AUTOHSCROLL | EditStyle();
  if (readOnly_) params.Style |= ES_READONLY;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::CreateWindowHandle(const TCreateParams& params) {
  // The native edit announces its initial text; that is no change.
  settingText_ = true;
  TWinControl::CreateWindowHandle(params);
  settingText_ = false;
  if (HandleAllocated()) {
    // A limit and selection set while there was no handle are applied to the new window here.
    SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    SendMessageA(Handle(), EM_SETSEL, selStart_, selStart_ + selLength_);
  }
}

// Negative values are stored as 0, which EM_LIMITTEXT takes as the default limit.
void TCustomEdit::SetMaxLength(int v) {
  maxLength_ = std::max(v, 0);
  if (HandleAllocated()) SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TCustomEdit::SetReadOnly(bool on) {
  readOnly_ = on;
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETREADONLY, on, 0);
}

// Without a handle the cached value is returned. With one, the native selection is read and the
// cache is not updated.
int TCustomEdit::SelStart() const {
  if (!HandleAllocated()) return selStart_;
  DWORD start = 0, end = 0;
  SendMessageA(const_cast<TCustomEdit*>(this)->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int v) {
  selStart_ = v;
  selLength_ = 0;
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETSEL, v, v);
}

int TCustomEdit::SelLength() const {
  if (!HandleAllocated()) return selLength_;
  DWORD start = 0, end = 0;
  SendMessageA(const_cast<TCustomEdit*>(this)->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

// Keeps the current start: a start of 4 with length 3 selects characters 4 to 7.
void TCustomEdit::SetSelLength(int v) {
  const int start = SelStart();
  selLength_ = v;
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETSEL, start, start + v);
}

std::string TCustomEdit::SelText() const {
  const std::string text = Text();
  // The start is clamped so substr never throws, and substr itself cuts a length that runs past
  // the end.
  const size_t start = std::min<size_t>(SelStart(), text.size());
  return text.substr(start, static_cast<size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const std::string& text) {
  // Creates the window if needed, since the replacement needs a native edit. TRUE makes the
  // replacement undoable.
  HandleNeeded();
  SendMessageA(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomEdit::SelectAll() {
  if (HandleAllocated()) SendMessageA(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::SetText(const std::string& text) {
  if (text == Text()) return;
  // The native notification is not sent for every kind of edit: raise the
  // change here, once.
  settingText_ = true;
  // The flag is cleared on both paths, so a throwing SetText does not leave later changes
  // silenced.
  try {
    TWinControl::SetText(text);
  } catch (...) {
    settingText_ = false;
    throw;
  }
  settingText_ = false;
  Change();
}

void TCustomEdit::Change() { OnChange(this); }

TColor TCustomEdit::FaceColor() const { return TakesInput() ? Color() : clBtnFace; }

void TCustomEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      // Every CN_COMMAND stops here. Only an EN_CHANGE arriving outside SetText and window
      // creation raises OnChange.
      if (HIWORD(m.WParam) == EN_CHANGE && !settingText_) Change();
      return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
      if (!TakesInput()) {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        SetTextColor(dc, ColorToRGB(clGrayText));
        SetBkColor(dc, ColorToRGB(clBtnFace));
        // GetSysColorBrush returns a system brush, so nothing has to free it.
        m.Result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return;
      }
      break;
    default:
      break;
  }
  TWinControl::WndProc(m);
}

void TCustomEdit::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_SETTEXT:
    case EM_REPLACESEL: {
      // The text is copied and converted, and the copy is what gets sent, so the caller's buffer
      // is left unchanged. A null pointer goes to the default handling.
      if (!m.LParam) break;
      std::string text = reinterpret_cast<const char*>(m.LParam);
      Tcvn3ToEditWindow(text.data(), text.size());
      TMessage native{m.Msg, m.WParam, reinterpret_cast<LPARAM>(text.c_str()), 0};
      TWinControl::DefaultHandler(native);
      m.Result = native.Result;
      return;
    }
    case WM_CHAR:
      // Only the character kTcvn3U is swapped, for kTcvn3EditU; every other character passes
      // unchanged.
      if (m.WParam == kTcvn3U) {
        TMessage native{m.Msg, kTcvn3EditU, m.LParam, 0};
        TWinControl::DefaultHandler(native);
        m.Result = native.Result;
        return;
      }
      break;
    case WM_GETTEXT:
    case EM_GETLINE:
      TWinControl::DefaultHandler(m);
      // The result is the count of characters copied, and that span is converted back in place in
      // the caller's buffer.
      if (m.LParam) EditWindowToTcvn3(reinterpret_cast<char*>(m.LParam), static_cast<size_t>(m.Result));
      return;
    case WM_KEYDOWN:
      // Routed through the messages below, so the letter is mapped there too.
      if (const UINT command = ClipboardChord(m.WParam, !readOnly_ && SelLength() > 0)) {
        SendMessageA(Handle(), command, 0, 0);
        m.Result = 0;
        return;
      }
      break;
    case WM_COPY:
    case WM_CUT:
      // A password edit gives nothing away, and its cut deletes nothing, as
      // its Ctrl+X does.
      if (passwordChar_) return;
      if (SelLength() > 0) PutOnClipboard(Handle(), SelText());
      // A read-only edit still copies on cut but keeps its text.
      if (m.Msg == WM_CUT && !readOnly_) SetSelText("");
      return;
    case WM_PASTE: {
      if (readOnly_) return;
      std::string text = TextOnClipboard(Handle());
      // A one-line edit takes the first line only, as the native paste does.
      if (!(GetWindowLongA(Handle(), GWL_STYLE) & ES_MULTILINE)) text = text.substr(0, text.find_first_of("\r\n"));
      if (!text.empty()) SetSelText(text);
      return;
    }
    default:
      break;
  }
  TWinControl::DefaultHandler(m);
}

// ---------------------------------------------------------------------------
// TMemo

namespace {

// The lines of a memo, read from and written to its text.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TMemo& memo) : memo_(memo) {}

  // Every access splits the memo's current text anew, and each change writes the whole text back
  // through SetText, which raises OnChange at most once.
  int Count() const override { return static_cast<int>(Split().size()); }
  std::string Get(int index) const override {
    const auto lines = Split();
    if (index < 0 || index >= static_cast<int>(lines.size()))
      throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return lines[static_cast<size_t>(index)];
  }
  void Put(int index, const std::string& s) override {
    auto lines = Split();
    Check(index, lines.size());
    lines[static_cast<size_t>(index)] = s;
    Join(lines);
  }
  void Insert(int index, const std::string& s) override {
    auto lines = Split();
    // Unlike Put and Delete, an index equal to the count is allowed and appends a line.
    if (index < 0 || index > static_cast<int>(lines.size()))
      throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    lines.insert(lines.begin() + index, s);
    Join(lines);
  }
  void Delete(int index) override {
    auto lines = Split();
    Check(index, lines.size());
    lines.erase(lines.begin() + index);
    Join(lines);
  }
  void Clear() override { memo_.SetText(""); }

 private:
  static void Check(int index, size_t count) {
    if (index < 0 || index >= static_cast<int>(count))
      throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  // Any of "\r\n", "\r" or "\n" ends a line, and a break at the very end adds no empty line.
  // "a\r\nb\r\n" gives "a" and "b"; "a\n\nb" gives "a", "" and "b".
  std::vector<std::string> Split() const {
    std::vector<std::string> lines;
    const std::string text = memo_.Text();
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
      start = end + 1;
    }
    return lines;
  }
  // Every break is rewritten as "\r\n", so a put, insert or delete normalises the line breaks of
  // the whole text.
  void Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i) text += "\r\n";
      text += lines[i];
    }
    memo_.SetText(text);
  }
  TMemo& memo_;
};

}  // namespace

KX_PUBLISH(TEdit) {}

KX_PUBLISH(TMemo) {
  p.Property("Alignment", &TMemo::Alignment, &TMemo::SetAlignment).Default(taLeftJustify);
  p.Property("Lines", &TMemo::Lines, &TMemo::SetLines);
  p.Property("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars);
  p.Property("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap);
}

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(*this)) {
  SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

void TMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  // The edit's ES_AUTOHSCROLL is removed so a wrapping memo breaks lines at its width. It is set
  // again below only when WordWrap is off.
  params.Style &= ~ES_AUTOHSCROLL;
  params.Style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
  if (alignment_ == taRightJustify) params.Style |= ES_RIGHT;
  if (alignment_ == taCenter) params.Style |= ES_CENTER;
  if (!wordWrap_) params.Style |= ES_AUTOHSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) params.Style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) params.Style |= WS_HSCROLL;
}

// Scroll bars and word wrap are creation styles, so changing either one remakes the window.
void TMemo::SetScrollBars(TScrollStyle v) {
  if (v == scrollBars_) return;
  scrollBars_ = v;
  RecreateWnd();
}

void TMemo::SetWordWrap(bool on) {
  if (on == wordWrap_) return;
  wordWrap_ = on;
  RecreateWnd();
}

}  // namespace kx
