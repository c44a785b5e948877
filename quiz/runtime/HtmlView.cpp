/*
 * HtmlPage holds a page's parsed document, its pictures and its layout, and HtmlView shows that
 * page in a scrolling child window. A page comes in through Load or SetHtml, which clear the
 * previous page and parse the new one. Each picture is read once, under its case-folded full path,
 * with all pictures drawing on one shared set of bounds. Layout sizes pictures and embedded files
 * through ObjectSize, and Paint draws the layout's boxes offset by the scroll position. HtmlView
 * lays the page out again whenever the page or the window size changes, keeps scroll_ within the
 * page, paints through an off-screen bitmap, and turns a click on an embedded file's box into
 * OnOpenFile or a shell open.
 */
#include "runtime/HtmlView.h"

#include <shellapi.h>

#include <algorithm>
#include <exception>

#include "runtime/App.h"
#include "runtime/FileIo.h"
#include "runtime/Form.h"
#include "runtime/PageSources.h"
#include "runtime/Paths.h"
#include "runtime/Utf.h"

namespace tq {

namespace {

constexpr wchar_t ViewClass[] = L"TessaroHtmlView";
// A missing picture shows its file's name in a box this much larger than
// the name and no wider than MaxMissingWidth; one without a name, an empty box.
constexpr int MissingPadding = 4;
constexpr int MaxMissingWidth = 300;
constexpr SIZE NamelessMissingSize{16, 16};
// Pixels one line of scrolling moves; a wheel notch moves three lines.
constexpr int LineStep = 40;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A drive-letter path such as C:\... or a network path starting with two separators. Anything else
// is taken relative to the page's base folder.
bool IsFullPath(const std::wstring& source) {
  return source.size() >= 2 && (source[1] == L':' || (IsSeparator(source[0]) && IsSeparator(source[1])));
}

// Pictures are shown on white: transparent parts are blended with it.
void OverWhite(Image& image) {
  // Each channel is blended over white with rounding: a value of 0 at alpha 128 becomes (0 + 255 *
  // 127 + 127) / 255 = 127. Every pixel comes out opaque.
  for (uint32_t& pixel : image.pixels) {
    const uint32_t alpha = pixel >> 24;
    auto channel = [&](int shift) {
      const uint32_t value = (pixel >> shift) & 0xFF;
      return (value * alpha + 255 * (255 - alpha) + 127) / 255;
    };
    pixel = 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
  }
}

// Whatever follows the last slash of either kind; a path ending in a separator gives an empty
// name.
std::wstring BareName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// One key for the spellings of a path that differ only in letter case.
std::wstring FoldedCase(std::wstring path) {
  // Upper-cased in place, so C:\Pics\a.png and c:\pics\A.PNG are one key.
  CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  return path;
}

// The style of the page's own labels: names of missing pictures and embedded files.
const HtmlStyle& LabelStyle() {
  // Built once, on first use.
  static const HtmlStyle label = [] {
    HtmlStyle style;
    style.face = FaceName(L"Tahoma");
    style.size = 13;
    return style;
  }();
  return label;
}

}  // namespace

// Resets every part of the page and lets the fonts go that the previous page left unused.
// pictureOfSource_ points into pictures_, so both are cleared together.
void HtmlPage::Clear() {
  document_ = {};
  pictureOfSource_.clear();
  pictures_.clear();
  layout_ = {};
  width_ = 0;
  fonts_.NewPage();
}

// A relative source is appended to base_ as it stands, so base_ is expected to end in a separator,
// as Load makes it.
std::wstring HtmlPage::Resolve(const std::wstring& source) const {
  std::wstring path = IsFullPath(source) ? source : base_ + source;
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

void HtmlPage::SetHtml(std::wstring_view html, const std::wstring& baseFolder, const PictureBounds& bounds) {
  Clear();
  base_ = baseFolder;
  document_ = ParseHtml(html);
  // Each file is read once, however many spellings name it, and the page's
  // pictures share one set of bounds, so that no page can exhaust the
  // process or keep it reading.
  PictureBounds left = bounds;
  for (const HtmlBlock& block : document_.blocks) {
    for (const HtmlItem& item : block.items) {
      // Items other than images are skipped, and so is a spelling already mapped.
      if (item.kind != HtmlItem::Image || pictureOfSource_.count(item.text)) continue;
      const std::wstring path = Resolve(item.text);
      const std::wstring full = FullPath(path);
      // Spellings that FullPath turns into the same path, in any letter case, share one Picture.
      auto [entry, fresh] = pictures_.try_emplace(FoldedCase(full));
      Picture& picture = entry->second;
      if (fresh) {
        picture.name = BareName(full);
        const SIZE name = fonts_.Extent(LabelStyle(), picture.name);
        // The name's extent plus padding on each side, capped in width: a 120 x 16 name gives a
        // 128 x 24 box, and a 400-pixel name a box 300 wide, its name shortened with an ellipsis
        // when painted.
        picture.missingSize = picture.name.empty() ? NamelessMissingSize
                                                   : SIZE{std::min<LONG>(name.cx + 2 * MissingPadding, MaxMissingWidth),
                                                          name.cy + 2 * MissingPadding};
        Read(picture, path, full, left);
      }
      // Nodes of a std::map do not move, so this pointer stays valid until Clear empties
      // pictures_.
      pictureOfSource_.emplace(item.text, &picture);
    }
  }
}

void HtmlPage::Read(Picture& picture, const std::wstring& path, const std::wstring& full, PictureBounds& left) {
  // When any bound is spent or MayReadPicture refuses the path, the image stays empty and shows as
  // missing. The file count is spent before reading, so a failed read still uses up one file.
  if (left.files == 0 || left.bytes == 0 || left.pixels <= 0 || !MayReadPicture(path, base_)) return;
  --left.files;
  try {
    // Read whole and closed at once, so the picture's folder can go while the page shows.
    std::string bytes;
    // What is left of the byte bound is passed on; if ReadFileBytes fails, the picture stays
    // missing.
    if (!ReadFileBytes(full, bytes, left.bytes)) return;
    left.bytes -= bytes.size();
    // DecodeImage is given the pixels left, and the decoded size is then taken off them for the
    // pictures after this one.
    picture.image = DecodeImage(bytes, left.pixels);
    left.pixels -= static_cast<int64_t>(picture.image.pixels.size());
    OverWhite(picture.image);
  } catch (const std::exception&) {
    picture.image = {};  // what could not be read shows as missing
  }
}

bool HtmlPage::Load(const std::wstring& path, const std::wstring& pageFolder) {
  std::string bytes;
  // Reads at most 64 MiB. On failure the page is cleared, so the view shows an empty page.
  if (!ReadFileBytes(path, bytes, 64ull << 20)) {
    Clear();
    return false;
  }
  std::string_view text = bytes;
  // A UTF-8 byte order mark is skipped before conversion.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const size_t slash = path.find_last_of(L"\\/");
  SetHtml(Utf16FromUtf8(text),
          !pageFolder.empty() ? pageFolder : slash == std::wstring::npos ? L"" : path.substr(0, slash + 1));
  return true;
}

// Looked up by the source exactly as the page spells it.
const HtmlPage::Picture* HtmlPage::PictureOf(const std::wstring& source) const {
  auto found = pictureOfSource_.find(source);
  return found == pictureOfSource_.end() ? nullptr : found->second;
}

// Embedded files get a fixed box. A source not mapped gets the nameless box, and a picture that
// could not be read gets its label-sized box. Otherwise the picture's size in pixels is used.
SIZE HtmlPage::ObjectSize(const HtmlItem& item) const {
  if (item.kind == HtmlItem::Embed) return HtmlLayout::EmbedSize;
  const Picture* picture = PictureOf(item.text);
  if (!picture) return NamelessMissingSize;
  if (picture->image.Empty()) return picture->missingSize;
  return {picture->image.width, picture->image.height};
}

void HtmlPage::Layout(int width) {
  width_ = width;
  // The old layout goes first: two of a large page need not fit at once.
  layout_ = {};
  layout_ = HtmlLayout().Layout(document_, width, fonts_, [this](const HtmlItem& item) { return ObjectSize(item); });
}

// top is the scroll position: boxes are moved up by it, and those more than 64 pixels outside the
// view are skipped.
void HtmlPage::Paint(HDC dc, int top, int width, int height) {
  RECT area{0, 0, width, height};
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  for (const HtmlBox& box : layout_.boxes) {
    RECT rect = box.rect;
    OffsetRect(&rect, 0, -top);
    if (rect.bottom < -64 || rect.top > height + 64) continue;
    if (box.kind == HtmlBox::Text) {
      HGDIOBJ old = SelectObject(dc, fonts_.Font(box.style));
      std::vector<INT> dx(box.advances.size());
      int previous = 0;
      // Advances run from the box's left, while ExtTextOutW wants each character's own width: 7,
      // 15, 22 become 7, 8, 7.
      for (size_t k = 0; k < dx.size(); ++k) {
        dx[k] = box.advances[k] - previous;
        previous = box.advances[k];
      }
      ExtTextOutW(dc, rect.left, box.baseline - top, 0, nullptr, box.text.c_str(), static_cast<UINT>(box.text.size()),
                  dx.data());
      SelectObject(dc, old);
      // The underline is a filled bar from the box's left to its right, offset below the baseline
      // so it passes under the dots beneath letters.
      if (box.style.underline) {
        const HtmlFonts::Underline line = fonts_.UnderlineOf(box.style);
        const RECT bar{rect.left, box.baseline - top + line.offset, rect.right,
                       box.baseline - top + line.offset + line.thickness};
        FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      }
    } else if (box.kind == HtmlBox::Image) {
      const Picture* picture = PictureOf(box.text);
      if (!picture || picture->image.Empty()) {
        PaintMissing(dc, rect, picture);
        continue;
      }
      const Image& image = picture->image;
      BITMAPINFO info{};
      // A negative height makes the rows run top-down; there are 32 bits per pixel and no
      // compression.
      info.bmiHeader = {sizeof(BITMAPINFOHEADER), image.width, -image.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      SetDIBitsToDevice(dc, rect.left, rect.top, static_cast<DWORD>(image.width), static_cast<DWORD>(image.height), 0,
                        0, 0, static_cast<UINT>(image.height), image.pixels.data(), &info, DIB_RGB_COLORS);
    } else {
      PaintEmbed(dc, rect, box.text);
    }
  }
}

// A light box with a grey frame, then the name centred and shortened with an ellipsis if too long.
// The text colour and alignment Paint relies on are set back afterwards.
void HtmlPage::PaintMissing(HDC dc, const RECT& rect, const Picture* picture) {
  HBRUSH fill = CreateSolidBrush(RGB(244, 244, 244));
  FillRect(dc, &rect, fill);
  DeleteObject(fill);
  FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  if (!picture || picture->name.empty()) return;
  HGDIOBJ old = SelectObject(dc, fonts_.Font(LabelStyle()));
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  SetTextColor(dc, RGB(96, 96, 96));
  RECT text = rect;
  InflateRect(&text, -MissingPadding, 0);
  DrawTextW(dc, picture->name.c_str(), static_cast<int>(picture->name.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  SelectObject(dc, old);
}

void HtmlPage::PaintEmbed(HDC dc, const RECT& rect, const std::wstring& source) {
  // A box with a play mark and the file's name, opened by a click.
  HBRUSH fill = CreateSolidBrush(RGB(240, 240, 240));
  FillRect(dc, &rect, fill);
  DeleteObject(fill);
  FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  HGDIOBJ oldFont = SelectObject(dc, fonts_.Font(LabelStyle()));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const std::wstring name = BareName(source);
  SIZE nameSize{};
  GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &nameSize);
  // The mark is drawn, not written: the label's face has no glyph for U+25B6.
  const int markHeight = std::max<int>(6, metrics.tmAscent * 4 / 5);
  const int markWidth = markHeight * 7 / 8;
  const int gap = std::max<int>(4, metrics.tmAveCharWidth);
  // The name gets what is left of the box after 16 pixels, the mark and the gap, and never less
  // than zero. The mark, gap and name are then centred as one group.
  const int nameWidth = std::max<int>(0, std::min<int>(nameSize.cx, rect.right - rect.left - 16 - markWidth - gap));
  const int left = rect.left + (rect.right - rect.left - markWidth - gap - nameWidth) / 2;
  const int middle = (rect.top + rect.bottom) / 2;
  // A triangle pointing right, centred on the box's middle.
  const POINT mark[] = {
      {left, middle - markHeight / 2}, {left, middle - markHeight / 2 + markHeight}, {left + markWidth, middle}};
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, mark, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  RECT text{left + markWidth + gap, rect.top, left + markWidth + gap + nameWidth, rect.bottom};
  DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  SelectObject(dc, oldFont);
}

// point is in page coordinates. The first Embed box that holds it decides. An empty result means
// there is nothing to open, either because no box is there or because MayOpenEmbedded refuses the
// file.
std::wstring HtmlPage::EmbedAt(POINT point) const {
  for (const HtmlBox& box : layout_.boxes) {
    if (box.kind != HtmlBox::Embed || !PtInRect(&box.rect, point)) continue;
    const std::wstring file = Resolve(box.text);
    return MayOpenEmbedded(file, base_, mediaAnywhere_) ? FullPath(file) : std::wstring();
  }
  return {};
}

// The class is registered on the first call only, and a failed registration is not retried.
// Storing this in GWLP_USERDATA lets WindowProc find the view; messages that arrive before that go
// to DefWindowProcW.
void HtmlView::Create(Form& form, int left, int top, int width, int height) {
  static bool registered = [] {
    WNDCLASSW cls{};
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = App::Get().Instance();
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = ViewClass;
    return RegisterClassW(&cls) != 0;
  }();
  (void)registered;
  page_.Clear();
  scroll_ = 0;
  Make(form, ViewClass, L"", WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, left, top, width, height);
  SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  Relayout();
}

// Lays out even when loading failed, since Load has then cleared the page.
bool HtmlView::Navigate(const std::wstring& path, const std::wstring& pageFolder) {
  const bool loaded = page_.Load(path, pageFolder);
  scroll_ = 0;
  Relayout();
  return loaded;
}

void HtmlView::SetHtml(std::wstring_view html, const std::wstring& baseFolder) {
  page_.SetHtml(html, baseFolder);
  scroll_ = 0;
  Relayout();
}

// The page is laid out first at the full width, as if no scroll bar were shown. If the page is
// taller than the view, it is laid out again narrower by the bar's width. For a 500-pixel client
// with the bar shown and a 17-pixel bar, the first width is 517 and the second 500.
void HtmlView::Relayout() {
  if (!wnd_) return;
  RECT client;
  GetClientRect(wnd_, &client);
  const int visible = static_cast<int>(client.bottom - client.top);
  // The scroll bar takes its room only when the page is taller than the view.
  const bool bar = GetWindowLongW(wnd_, GWL_STYLE) & WS_VSCROLL;
  const int full = static_cast<int>(client.right) + (bar ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  page_.Layout(full);
  if (page_.Result().height > visible) page_.Layout(full - GetSystemMetrics(SM_CXVSCROLL));
  const int height = page_.Result().height;
  // Keeps the position valid when the page got shorter.
  scroll_ = std::clamp(scroll_, 0, std::max(0, height - visible));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // With nPage equal to the visible height, the largest position is height - visible, the same
  // limit ScrollTo clamps to.
  info.nMax = std::max(0, height - 1);
  info.nPage = static_cast<UINT>(std::max(0, visible));
  info.nPos = scroll_;
  SetScrollInfo(wnd_, SB_VERT, &info, TRUE);
  // Showing or hiding the bar changes the client width, and the WM_SIZE that follows lays the page
  // out again.
  ShowScrollBar(wnd_, SB_VERT, height > visible);
  InvalidateRect(wnd_, nullptr, FALSE);
}

void HtmlView::ScrollTo(int top) {
  if (!wnd_) return;
  RECT client;
  GetClientRect(wnd_, &client);
  // Kept between 0 and the page height less the client height.
  scroll_ = std::clamp(top, 0, std::max(0, page_.Result().height - static_cast<int>(client.bottom)));
  SetScrollPos(wnd_, SB_VERT, scroll_, TRUE);
  InvalidateRect(wnd_, nullptr, FALSE);
}

void HtmlView::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(wnd_, &paint);
  RECT client;
  GetClientRect(wnd_, &client);
  // Drawn off screen and copied in one transfer, so nothing flickers.
  HDC buffer = CreateCompatibleDC(dc);
  // The bitmap is at least 1 x 1, so a collapsed window still gets a valid bitmap.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
  HGDIOBJ old = SelectObject(buffer, bitmap);
  page_.Paint(buffer, scroll_, client.right, client.bottom);
  BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
  SelectObject(buffer, old);
  DeleteObject(bitmap);
  DeleteDC(buffer);
  EndPaint(wnd_, &paint);
}

LRESULT CALLBACK HtmlView::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* view = reinterpret_cast<HtmlView*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  // The handle check makes sure the stored pointer belongs to this window.
  if (!view || view->wnd_ != wnd) return DefWindowProcW(wnd, msg, wp, lp);
  // No exception from a handler crosses back into Windows; the App deals with it.
  try {
    return view->Handle(msg, wp, lp);
  } catch (...) {
    App::Get().HandleException();
    return 0;
  }
}

LRESULT HtmlView::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would only flicker.
      return 1;
    case WM_SIZE:
      Relayout();
      return 0;
    case WM_VSCROLL: {
      RECT client;
      GetClientRect(wnd_, &client);
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      GetScrollInfo(wnd_, SB_VERT, &info);
      int top = scroll_;
      // Page steps move by the client height. Thumb moves take nTrackPos, the 32-bit position from
      // GetScrollInfo. SB_BOTTOM overshoots on purpose, and ScrollTo clamps it.
      switch (LOWORD(wp)) {
        case SB_LINEUP:
          top -= LineStep;
          break;
        case SB_LINEDOWN:
          top += LineStep;
          break;
        case SB_PAGEUP:
          top -= client.bottom;
          break;
        case SB_PAGEDOWN:
          top += client.bottom;
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          top = info.nTrackPos;
          break;
        case SB_TOP:
          top = 0;
          break;
        case SB_BOTTOM:
          top = page_.Result().height;
          break;
        default:
          break;
      }
      ScrollTo(top);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One notch (120) moves three lines, 120 pixels; a positive delta scrolls up.
      ScrollTo(scroll_ - GET_WHEEL_DELTA_WPARAM(wp) * LineStep * 3 / WHEEL_DELTA);
      return 0;
    case WM_LBUTTONDOWN:
      ::SetFocus(wnd_);
      return 0;
    case WM_LBUTTONUP: {
      // The short casts keep negative coordinates negative; adding scroll_ turns the point into
      // page coordinates.
      const POINT point{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)) + scroll_};
      const std::wstring file = page_.EmbedAt(point);
      if (file.empty()) return 0;
      // A handler set by the screen takes the place of the shell.
      if (OnOpenFile) {
        OnOpenFile(file);
        return 0;
      }
      SHELLEXECUTEINFOW open{};
      open.cbSize = sizeof open;
      // The screen says what went wrong, in its own words.
      open.fMask = SEE_MASK_FLAG_NO_UI;
      open.hwnd = wnd_;
      open.lpVerb = L"open";
      open.lpFile = file.c_str();
      open.nShow = SW_SHOWNORMAL;
      // The failure is passed on with its error code, because the shell was told to show no
      // message of its own.
      if (!ShellExecuteExW(&open) && OnOpenFailed) OnOpenFailed(file, GetLastError());
      return 0;
    }
    case WM_SETCURSOR: {
      POINT point;
      GetCursorPos(&point);
      ScreenToClient(wnd_, &point);
      point.y += scroll_;
      // The hand shows only over a box EmbedAt would open; elsewhere DefWindowProcW sets the
      // class's arrow.
      if (LOWORD(lp) == HTCLIENT && !page_.EmbedAt(point).empty()) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    }
    case WM_GETDLGCODE:
      // Inside a dialog, this lets the arrow keys reach the view instead of moving focus.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (wp == VK_DOWN) ScrollTo(scroll_ + LineStep);
      if (wp == VK_UP) ScrollTo(scroll_ - LineStep);
      // Page keys go through WM_VSCROLL, so they step as the scroll bar does.
      if (wp == VK_NEXT) SendMessageW(wnd_, WM_VSCROLL, SB_PAGEDOWN, 0);
      if (wp == VK_PRIOR) SendMessageW(wnd_, WM_VSCROLL, SB_PAGEUP, 0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(wnd_, msg, wp, lp);
}

}  // namespace tq
