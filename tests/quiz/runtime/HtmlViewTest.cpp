// HtmlView on a screen: a page with pictures, scrolling, an embedded file
// opened by a click, and picture folders that can go while the page shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FileSystemRecorder.h"
#include "GdiObjects.h"
#include "GifWriter.h"
#include "ScreenTesting.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "runtime/App.h"
#include "runtime/Form.h"
#include "runtime/HtmlView.h"
#include "runtime/Utf.h"

namespace {

class PageForm : public tq::Form {
 public:
  PageForm() : tq::Form(L"Trang", 9000, 6000) {}
  tq::HtmlView view;

 protected:
  void CreateControls() override { view.Create(*this, 120, 120, 8500, 4800); }
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// How a page paints at a width: its pixels as 0xRRGGBB, top-down.
testsupport::Picture Painted(tq::HtmlPage& page, int width) {
  page.Layout(width);
  const int height = page.Result().height;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  page.Paint(dc, 0, width, height);
  GdiFlush();
  const unsigned* pixels = static_cast<const unsigned*>(bits);
  testsupport::Picture picture{width, height, std::vector<unsigned>(pixels, pixels + width * height)};
  for (unsigned& pixel : picture.pixels) pixel &= 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return picture;
}

// Ink: text and marks, not the grey of frames or the white of the page.
bool Ink(unsigned pixel) { return ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) < 3 * 100; }

const tq::HtmlBox& OnlyBox(const tq::HtmlPage& page, tq::HtmlBox::Kind kind) {
  const tq::HtmlBox* found = nullptr;
  for (const tq::HtmlBox& box : page.Result().boxes) {
    if (box.kind == kind) found = &box;
  }
  if (!found) throw std::runtime_error("no such box on the page");
  return *found;
}

// How much darker than the background at its top left corner a pixel is.
int Darkness(const testsupport::Picture& picture, int x, int y) {
  auto level = [](unsigned pixel) {
    return static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3;
  };
  return level(picture.At(0, 0)) - level(picture.At(x, y));
}

// Whether `whole` draws, shifted sideways as a centred name is, every pixel
// `part` draws, at least as dark, and draws more besides: the part of a word
// is drawn whole, and a letter's mark adds ink.
bool DrawsAllOfAndMore(const testsupport::Picture& whole, const testsupport::Picture& part) {
  constexpr int Drawn = 24;  // the faintest pixel of a small mark is this much darker than the page
  constexpr int Tolerance = 8;
  if (whole.height != part.height) return false;
  for (int step = 0; step <= 2 * whole.width; ++step) {
    const int shift = step % 2 ? -(step + 1) / 2 : step / 2;
    bool all = true;
    for (int y = 0; y < part.height && all; ++y) {
      for (int x = 0; x < part.width && all; ++x) {
        if (Darkness(part, x, y) < Drawn) continue;
        const int at = x + shift;
        all = at >= 0 && at < whole.width && Darkness(whole, at, y) + Tolerance >= Darkness(part, x, y);
      }
    }
    if (!all) continue;
    for (int y = 0; y < whole.height; ++y) {
      for (int x = 0; x < whole.width; ++x) {
        const int at = x - shift;
        const bool partDraws = at >= 0 && at < part.width && Darkness(part, at, y) >= Drawn;
        if (Darkness(whole, x, y) >= Drawn && !partDraws) return true;
      }
    }
    return false;
  }
  return false;
}

TEST(HtmlView, ShowsAPageWhosePictureFolderCanGo) {
  TempFolder folder;
  const std::wstring pictures = folder / L"pics";
  ASSERT_TRUE(CreateDirectoryW(pictures.c_str(), nullptr));
  testsupport::Picture blue{120, 80, std::vector<unsigned>(120 * 80, 0x3366CC)};
  ASSERT_TRUE(testsupport::SavePng(blue, Narrow(pictures) + "\\blue.png"));
  ASSERT_TRUE(
      tq::WriteFileAtomic(pictures + L"\\ring.gif", giftest::GifBytes(2, 2, {0xFF0000, 0x00FF00, 0, 0}, {0, 1, 1, 0})));
  std::string page =
      "\xEF\xBB\xBF<html><head><meta charset='UTF-8'></head><body><font face='Times New Roman' size=3>"
      "<b>Câu hỏi : </b><br>Hình bên là đồ thị của hàm số <u>dạng</u> nào? <img src='" +
      Narrow(pictures) + "\\blue.png' align='middle'> <img src='pics/ring.gif' align='middle'> "
      "<img src='pics/thiếu.png' align='middle'>";
  for (int k = 0; k < 12; ++k) page += "<p>Đáp án số " + std::to_string(k) + " có chữ <i>nghiêng</i> và <u>gạch</u>.";
  page += "<p>Nghe: <embed src='pics/nghe.mp3' autostart='0'></body></html>";
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"tessaro.htm", page));

  PageForm form;
  form.Show();
  ASSERT_TRUE(form.view.Navigate(folder / L"tessaro.htm"));
  tq::App::Get().DoEvents();
  UpdateWindow(form.view.Hwnd());
  const tq::HtmlLayoutResult& layout = form.view.Page().Result();
  int pictures_shown = 0;
  for (const tq::HtmlBox& box : layout.boxes) {
    if (box.kind == tq::HtmlBox::Image) {
      ++pictures_shown;
      EXPECT_GT(box.rect.right - box.rect.left, 0);
    }
  }
  EXPECT_EQ(pictures_shown, 3);  // the missing one shows its name
  EXPECT_EQ(layout.paragraphTops.size(), 13u);
  screentest::SaveScreenshot(form.Hwnd(), "quiz_htmlview_top");

  // Nothing of the pictures stays open: their folder can be deleted.
  EXPECT_TRUE(tq::RemoveFolderTree(pictures));
  InvalidateRect(form.view.Hwnd(), nullptr, FALSE);
  UpdateWindow(form.view.Hwnd());

  // Taller than the view: it scrolls.
  RECT client;
  GetClientRect(form.view.Hwnd(), &client);
  ASSERT_GT(layout.height, client.bottom);
  SendMessageW(form.view.Hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(form.view.ScrollTop(), client.bottom);
  SendMessageW(form.view.Hwnd(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(form.view.ScrollTop(), layout.height - client.bottom);
  UpdateWindow(form.view.Hwnd());
  screentest::SaveScreenshot(form.Hwnd(), "quiz_htmlview_bottom");

  // A click on the embedded file opens it.
  std::wstring opened;
  form.view.OnOpenFile = [&](const std::wstring& file) { opened = file; };
  for (const tq::HtmlBox& box : layout.boxes) {
    if (box.kind != tq::HtmlBox::Embed) continue;
    const LPARAM at = MAKELPARAM(box.rect.left + 10, box.rect.top + 10 - form.view.ScrollTop());
    SendMessageW(form.view.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(form.view.Hwnd(), WM_LBUTTONUP, 0, at);
  }
  EXPECT_EQ(opened, folder.Path() + L"pics\\nghe.mp3");

  // A page that cannot be read leaves the view empty.
  EXPECT_FALSE(form.view.Navigate(folder / L"missing.htm"));
  EXPECT_TRUE(form.view.Page().Result().boxes.empty());
  form.Unload();
  tq::App::Get().DoEvents();
}

// A bank or package may ship programs, scripts and links beside its bank and
// name them bare, or name any file by path: a click opens only a sound or
// video file inside the page's own folder.
TEST(HtmlView, EmbeddedBoxesOpenOnlySoundAndVideoInsideThePagesFolder) {
  TempFolder folder;
  const std::wstring bank = folder / L"bank\\";
  ASSERT_TRUE(CreateDirectoryW(bank.c_str(), nullptr));
  for (const wchar_t* name : {L"song.mp3", L"Clip.WMV", L"run.exe", L"run.bat", L"app.hta", L"x.js", L"cmd.lnk",
                              L"song.mp3.exe"}) {
    ASSERT_TRUE(tq::WriteFileAtomic(bank + name, "x"));
  }
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"outside.mp3", "x"));
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"x.exe", "x"));
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";

  struct Case {
    std::wstring source;
    std::wstring opens;  // empty: refused
  };
  const std::vector<Case> cases = {
      {L"song.mp3", bank + L"song.mp3"},
      {L"Clip.WMV", bank + L"Clip.WMV"},
      {L"run.exe", L""},
      {L"run.bat", L""},
      {L"app.hta", L""},
      {L"x.js", L""},
      {L"cmd.lnk", L""},
      {L"song.mp3.exe", L""},
      {cmd, L""},
      {L"..\\x.exe", L""},
      {L"..\\outside.mp3", L""},
      {folder / L"outside.mp3", L""},
      {L"\\\\tessaro-host\\share\\song.mp3", L""},
      {L"\\\\?\\" + bank + L"song.mp3", L""},
      {L"song.mp3:run.exe", L""},
  };
  std::wstring html = L"<html><body>";
  for (const Case& c : cases) html += L"<p><embed src='" + c.source + L"' autostart='0'>";
  PageForm form;
  form.Show();
  form.view.SetHtml(html + L"</body></html>", bank);
  const std::vector<std::wstring> opened = screentest::OpenedByClicks(form.view);
  ASSERT_EQ(opened.size(), cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(opened[k], cases[k].opens) << Narrow(cases[k].source);
  }
  form.Unload();
  tq::App::Get().DoEvents();
}

// Pictures named by a share, a device or a raw namespace path are never read:
// the file system is not even asked about them, and they show as missing.
TEST(HtmlView, PicturesOnSharesAndDevicePathsAreNotRead) {
  TempFolder folder;
  testsupport::Picture blue{120, 80, std::vector<unsigned>(120 * 80, 0x3366CC)};
  ASSERT_TRUE(testsupport::SavePng(blue, Narrow(folder / L"blue.png")));
  struct Case {
    std::wstring source;
    bool shown;
  };
  const std::vector<Case> cases = {
      {L"blue.png", true},
      {folder / L"blue.png", true},
      {L"\\\\tessaro-host\\share\\blue.png", false},
      {L"//tessaro-host/share/blue.png", false},
      {L"\\\\?\\UNC\\tessaro-host\\share\\blue.png", false},
      {L"\\\\?\\" + folder.Path() + L"blue.png", false},
      {L"\\\\.\\" + folder.Path() + L"blue.png", false},
      {L"//?/" + folder.Path() + L"blue.png", false},
      {L"blue.png:stream", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.source));
    FileSystemRecorder recorder;
    tq::HtmlPage page;
    page.SetHtml(L"<img src='" + c.source + L"'>", folder.Path());
    page.Layout(600);
    const tq::HtmlBox* picture = nullptr;
    for (const tq::HtmlBox& box : page.Result().boxes) {
      if (box.kind == tq::HtmlBox::Image) picture = &box;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->rect.right - picture->rect.left == 120, c.shown);
    EXPECT_EQ(recorder.paths.empty(), !c.shown);
  }
}

// Pictures that would strand the test: a GIF whose frame declares 65535 x
// 65535 in a few bytes, and a dozen pictures of 20 million pixels each on one
// page. Each shows as missing once the page's bound is reached.
TEST(HtmlView, HostilePicturesShowAsMissing) {
  TempFolder folder;
  ASSERT_TRUE(tq::WriteFileAtomic(folder / L"frame.gif", giftest::SparseGif(4, 4, 65535, 65535)));
  std::wstring html = L"<img src='frame.gif'>";
  for (int k = 0; k < 12; ++k) {
    const std::wstring name = L"big" + std::to_wstring(k) + L".gif";
    ASSERT_TRUE(tq::WriteFileAtomic(folder / name, giftest::SparseGif(5000, 4000, 5000, 4000)));
    html += L"<img src='" + name + L"'>";
  }
  tq::HtmlPage page;
  page.SetHtml(html, folder.Path());
  page.Layout(600);
  std::map<std::wstring, RECT> boxes;
  for (const tq::HtmlBox& box : page.Result().boxes) {
    if (box.kind == tq::HtmlBox::Image) boxes[box.text] = box.rect;
  }
  ASSERT_EQ(boxes.size(), 13u);
  EXPECT_TRUE(page.Result().height > 0);
  EXPECT_LT(boxes[L"frame.gif"].right - boxes[L"frame.gif"].left, 65535);
  EXPECT_EQ(boxes[L"big0.gif"].right - boxes[L"big0.gif"].left, 5000);
  for (int k = 1; k < 12; ++k) {
    const RECT& box = boxes[L"big" + std::to_wstring(k) + L".gif"];
    EXPECT_LT(box.right - box.left, 5000) << k;
  }
}

// A page of 100,000 nested style tags lays out, its text in the style the
// first 64 give it: bold from them, neither italic nor underlined from the
// tags past them.
TEST(HtmlView, DeeplyNestedTagsLayOut) {
  std::wstring html;
  for (int k = 0; k < 100000; ++k) html += k < 64 ? L"<b>" : k % 2 ? L"<i>" : L"<u>";
  tq::HtmlPage page;
  page.SetHtml(html + L"Câu hỏi", L"");
  page.Layout(600);
  std::wstring text;
  for (const tq::HtmlBox& box : page.Result().boxes) {
    text += box.text;
    EXPECT_TRUE(box.style.bold);
    EXPECT_FALSE(box.style.italic || box.style.underline);
  }
  EXPECT_EQ(text, L"Câuhỏi");
}

// "[u]dạng[/u]": the line passes below the dot under "ạ", which stays whole
// ("dạng" and "dang" are different words).
TEST(HtmlView, TheUnderlinePassesBelowTheDotUnderALetter) {
  for (const wchar_t* font : {L"<font size=3>", L"<font size=5>", L"<font size=2><b>"}) {
    SCOPED_TRACE(Narrow(font));
    auto paint = [&](const std::wstring& letter) {
      tq::HtmlPage page;
      page.SetHtml(font + letter, L"");
      return Painted(page, 100);
    };
    const testsupport::Picture plain = paint(L"a"), dotted = paint(L"ạ"), underlined = paint(L"<u>ạ</u>");
    int dotBottom = -1, lineTop = INT_MAX;
    for (int y = 0; y < plain.height; ++y) {
      for (int x = 0; x < plain.width; ++x) {
        if (Ink(dotted.At(x, y)) && !Ink(plain.At(x, y))) dotBottom = std::max(dotBottom, y);
        if (Ink(underlined.At(x, y)) && !Ink(dotted.At(x, y))) lineTop = std::min(lineTop, y);
        if (Ink(dotted.At(x, y))) {
          EXPECT_TRUE(Ink(underlined.At(x, y))) << x << "," << y;
        }
      }
    }
    ASSERT_GE(dotBottom, 0) << "no dot";
    ASSERT_LT(lineTop, INT_MAX) << "no line";
    EXPECT_GT(lineTop, dotBottom);
  }
}

// An underline as the page draws it on a line of text, a column at a time:
// the row below the baseline where underlining adds the most ink, inked or
// not. `plain` is the same page without its underlines.
std::vector<bool> UnderlinedColumns(const testsupport::Picture& underlined, const testsupport::Picture& plain,
                                    const tq::HtmlBox& word) {
  int row = -1, most = 0;
  for (int y = word.baseline + 1; y < std::min<int>(underlined.height, word.rect.bottom + 4); ++y) {
    int added = 0;
    for (int x = 0; x < underlined.width; ++x) added += Ink(underlined.At(x, y)) && !Ink(plain.At(x, y));
    if (added > most) {
      most = added;
      row = y;
    }
  }
  std::vector<bool> columns(underlined.width);
  for (int x = 0; row >= 0 && x < underlined.width; ++x) columns[x] = Ink(underlined.At(x, row));
  return columns;
}

// Where the columns differ from the runs expected, as "x=..: drawn/missing".
std::string UnderlineMismatch(const std::vector<bool>& drawn, const std::vector<std::pair<int, int>>& runs) {
  for (int x = 0; x < static_cast<int>(drawn.size()); ++x) {
    const bool expected =
        std::any_of(runs.begin(), runs.end(), [&](auto run) { return run.first <= x && x < run.second; });
    if (drawn[x] != expected) return "x=" + std::to_string(x) + (expected ? ": missing" : ": drawn");
  }
  return {};
}

std::wstring WithoutUnderlines(std::wstring html) {
  for (const std::wstring tag : {L"<u>", L"</u>"}) {
    for (size_t at = html.find(tag); at != std::wstring::npos; at = html.find(tag)) html.erase(at, tag.size());
  }
  return html;
}

const tq::HtmlBox& WordBox(const tq::HtmlPage& page, const std::wstring& word) {
  for (const tq::HtmlBox& box : page.Result().boxes) {
    if (box.kind == tq::HtmlBox::Text && box.text == word) return box;
  }
  throw std::runtime_error("no word " + tq::Utf8FromUtf16(word));
}

// "[u]Hạ Long, vạn, mạnh[/u]": the line runs on under the spaces of an
// underlined run, as a browser draws the compiled page, from the run's first
// letter to its last character, an underlined space included; a space
// outside the run keeps no line.
TEST(HtmlView, AnUnderlinedRunIsUnderlinedThroughItsSpaces) {
  struct Run {
    std::wstring from, to;
    bool throughTo;  // to the end of `to`, or to its start
  };
  const struct {
    std::wstring html;
    std::vector<Run> runs;
  } cases[] = {
      {L"A <u>Hạ Long, vạn, mạnh</u> B", {{L"Hạ", L"mạnh", true}}},
      {L"C <u>Hạ Long </u>D", {{L"Hạ", L"D", false}}},
      {L"<u>x</u> <u> y</u>", {{L"x", L"x", true}, {L"y", L"y", true}}},
      {L"<u>Vịnh</u><u> Hạ</u>  <u>Long</u>", {{L"Vịnh", L"Hạ", true}, {L"Long", L"Long", true}}},
  };
  constexpr int Width = 400;
  for (const wchar_t* font : {L"<font face='Times New Roman' size=3>", L"<font size=5>"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(tq::Utf8FromUtf16(font + c.html));
      tq::HtmlPage page, plainPage;
      page.SetHtml(font + c.html, L"");
      plainPage.SetHtml(WithoutUnderlines(font + c.html), L"");
      const testsupport::Picture underlined = Painted(page, Width), plain = Painted(plainPage, Width);
      std::vector<std::pair<int, int>> runs;
      for (const Run& run : c.runs) {
        const RECT& to = WordBox(page, run.to).rect;
        runs.emplace_back(WordBox(page, run.from).rect.left, run.throughTo ? to.right : to.left);
      }
      const tq::HtmlBox& first = WordBox(page, c.runs.front().from);
      EXPECT_EQ(UnderlineMismatch(UnderlinedColumns(underlined, plain, first), runs), "");
    }
  }
}

// A run wrapped over several lines is underlined on each from its first
// letter to its last, not under the space where the line breaks.
TEST(HtmlView, AWrappedUnderlineEndsWithEachLinesLastWord) {
  const std::wstring html = L"<font face='Times New Roman' size=3><u>Hạ Long, vạn, mạnh mẽ, và cuối dòng</u> nữa";
  for (int width : {100, 140, 190}) {
    SCOPED_TRACE(width);
    tq::HtmlPage page, plainPage;
    page.SetHtml(html, L"");
    plainPage.SetHtml(WithoutUnderlines(html), L"");
    const testsupport::Picture underlined = Painted(page, width), plain = Painted(plainPage, width);
    std::map<int, std::vector<const tq::HtmlBox*>> lines;  // the underlined words, by baseline
    for (const tq::HtmlBox& box : page.Result().boxes) {
      if (box.kind == tq::HtmlBox::Text && box.style.underline && box.text != L" ") lines[box.baseline].push_back(&box);
    }
    ASSERT_GE(lines.size(), 2u);
    for (const auto& [baseline, words] : lines) {
      SCOPED_TRACE(tq::Utf8FromUtf16(words.front()->text));
      const std::vector<std::pair<int, int>> run{{words.front()->rect.left, words.back()->rect.right}};
      EXPECT_EQ(UnderlineMismatch(UnderlinedColumns(underlined, plain, *words.front()), run), "");
    }
    if (width == 140) {
      CreateDirectoryA("screenshots", nullptr);
      testsupport::SavePng(underlined, "screenshots\\quiz_htmlview_underline_wrapped.png");
    }
  }
  tq::HtmlPage page;
  page.SetHtml(
      L"<font face='Times New Roman' size=3>A <u>Hạ Long, vạn, mạnh</u> B<p>C <u>Hạ Long </u>D "
      L"<u>x</u> <u> y</u><p><font size=5><u>Vịnh Hạ Long</u></font>",
      L"");
  CreateDirectoryA("screenshots", nullptr);
  testsupport::SavePng(Painted(page, 400), "screenshots\\quiz_htmlview_underline.png");
}

// A missing picture shows its file's name, so the teacher sees which file is
// missing: names that differ paint differently, in a box wider than tall.
TEST(HtmlView, AMissingPictureShowsItsFileName) {
  TempFolder folder;
  std::vector<testsupport::Picture> insides;
  for (const std::wstring name : {L"hình/đồ thị.png", L"hình/bảng.png"}) {
    tq::HtmlPage page;
    page.SetHtml(L"<img src='" + name + L"'>", folder.Path());
    const testsupport::Picture painted = Painted(page, 400);
    RECT inside = OnlyBox(page, tq::HtmlBox::Image).rect;
    EXPECT_GT(inside.right - inside.left, inside.bottom - inside.top);
    InflateRect(&inside, -1, -1);
    insides.push_back(testsupport::Crop(painted, inside));
    EXPECT_TRUE(std::any_of(insides.back().pixels.begin(), insides.back().pixels.end(), Ink)) << Narrow(name);
  }
  EXPECT_NE(insides[0].pixels, insides[1].pixels);
}

// The box of a sound or video file shows a play mark before the file's name:
// a triangle, widest in its middle rows and narrow at its top and bottom.
TEST(HtmlView, TheMediaBoxShowsAPlayMark) {
  tq::HtmlPage page;
  page.SetHtml(L"<embed src='nghe.mp3' autostart='0'>", L"");
  const testsupport::Picture painted = Painted(page, 400);
  CreateDirectoryA("screenshots", nullptr);
  testsupport::SavePng(painted, "screenshots\\quiz_htmlview_media.png");
  RECT inside = OnlyBox(page, tq::HtmlBox::Embed).rect;
  InflateRect(&inside, -2, -2);
  const testsupport::Picture box = testsupport::Crop(painted, inside);
  auto columnHasInk = [&](int x) {
    for (int y = 0; y < box.height; ++y) {
      if (Ink(box.At(x, y))) return true;
    }
    return false;
  };
  int left = 0;
  while (left < box.width && !columnHasInk(left)) ++left;
  int right = left;
  while (right < box.width && columnHasInk(right)) ++right;
  ASSERT_LT(left, box.width) << "nothing drawn in the box";
  // The mark: the first run of inked columns, before the gap to the name.
  std::vector<int> widths;
  for (int y = 0; y < box.height; ++y) {
    int width = 0;
    for (int x = left; x < right; ++x) width += Ink(box.At(x, y));
    if (width > 0) widths.push_back(width);
  }
  ASSERT_GE(widths.size(), 6u);
  const auto widest = std::max_element(widths.begin(), widths.end());
  EXPECT_LT(widths.front() * 2, *widest);
  EXPECT_LT(widths.back() * 2, *widest);
  const long middle = widest - widths.begin();
  EXPECT_GT(middle, static_cast<long>(widths.size()) / 4);
  EXPECT_LT(middle, static_cast<long>(widths.size()) * 3 / 4);
}

// Vietnamese letters keep their marks wherever the page writes text: in its
// paragraphs and in the names its embedded-file and missing-picture boxes
// show. Each case pairs a text with a part of it, the text without its last
// letter or a letter without its mark: the text draws all the part draws
// (no following letter takes a mark away), and more (the mark is drawn).
TEST(HtmlView, EveryPlaceDrawsTheMarksOfVietnameseLetters) {
  struct Place {
    const char* name;
    std::wstring before, after;
    tq::HtmlBox::Kind box;
  };
  const Place places[] = {
      {"paragraph", L"", L"", tq::HtmlBox::Text},
      {"small bold paragraph", L"<font size=2><b>", L"</b></font>", tq::HtmlBox::Text},
      {"embedded file", L"<embed src='", L"' autostart='0'>", tq::HtmlBox::Embed},
      {"missing picture", L"<img src='", L"'>", tq::HtmlBox::Image},
  };
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"chạy", L"chạ"}, {L"lạy", L"lạ"}, {L"ạy", L"ạ"}, {L"ạg", L"ạ"}, {L"ạp", L"ạ"}, {L"ạj", L"ạ"},
      {L"ậy", L"ậ"},     {L"ạ", L"a"},    {L"ậ", L"â"},  {L"ỵ", L"y"},  {L"Ậy", L"Ậ"}, {L"Ậ", L"Â"},
  };
  TempFolder folder;
  std::wstring sample;
  for (const Place& place : places) {
    auto paint = [&](const std::wstring& text) {
      tq::HtmlPage page;
      page.SetHtml(place.before + text + place.after, folder.Path());
      const testsupport::Picture painted = Painted(page, 400);
      if (place.box == tq::HtmlBox::Text) return painted;
      RECT inside = OnlyBox(page, place.box).rect;
      InflateRect(&inside, -1, -1);
      return testsupport::Crop(painted, inside);
    };
    for (const auto& [text, part] : cases) {
      EXPECT_TRUE(DrawsAllOfAndMore(paint(text), paint(part)))
          << place.name << ": " << tq::Utf8FromUtf16(text) << " against " << tq::Utf8FromUtf16(part);
    }
    sample += place.before + L"chạy lạy ạg ạp ạj ậy ỵ Ậy" + place.after + L"<br>";
  }
  tq::HtmlPage page;
  page.SetHtml(sample, folder.Path());
  CreateDirectoryA("screenshots", nullptr);
  testsupport::SavePng(Painted(page, 700), "screenshots\\quiz_htmlview_marks.png");
}

// A question naming 16 faces no other page names, each at three sizes.
std::wstring OwnFaces(int page) {
  std::wstring html;
  for (int face = 0; face < 16; ++face) {
    const std::wstring font = L"<font face='Trang " + std::to_wstring(page) + L" mặt " + std::to_wstring(face) + L"'";
    html += L"<p>" + font + L" size=2>Câu hỏi</font> " + font + L" size=4><b>số " + std::to_wstring(page) +
            L"</b></font> " + font + L" size=6><i>chữ</i></font>";
  }
  return html;
}

// A page naming every font it can: 16 faces, bold and italic, at the seven
// sizes, each with superscripts nested 40 deep.
std::wstring EveryFont() {
  std::wstring html;
  for (int face = 0; face < 16; ++face) {
    for (const wchar_t* style : {L"", L"<b>", L"<i>", L"<b><i>"}) {
      for (int size = 1; size <= 7; ++size) {
        html += L"<p><font face='Mặt " + std::to_wstring(face) + L"' size=" + std::to_wstring(size) + L">" + style;
        for (int k = 0; k < 40; ++k) html += L"x<sup>";
        for (int k = 0; k < 40; ++k) html += L"</sup>";
        html += L"</i></b></font>";
      }
    }
  }
  return html;
}

// The test screen shows one page per question through one view, and a bank
// may name other faces and sizes in each. A process may hold 10,000 GDI
// objects: the view's fonts do not grow with the pages it showed, a page
// naming every font it can costs few, and the last page draws as a fresh
// view draws it.
TEST(HtmlView, FontsOfPagesShownDoNotPileUp) {
  const std::wstring question =
      L"<font face='Times New Roman' size=3><b>Câu hỏi :</b> Tính <i>x</i><sup>2</sup> + y<sub>1</sub> "
      L"theo <u>dạng</u> đã học</font><p><font face='Tahoma' size=2>A) Một <b>hai</b></font>"
      L"<p><font size=5>B) <i>Ba</i></font>";
  auto show = [](PageForm& form, const std::wstring& html) {
    form.view.SetHtml(html, L"");
    UpdateWindow(form.view.Hwnd());
  };
  testsupport::Picture fresh;
  {
    PageForm form;
    form.Show();
    show(form, question);
    fresh = screentest::CaptureShown(form.view.Hwnd());
    form.Unload();
    tq::App::Get().DoEvents();
  }

  PageForm form;
  form.Show();
  show(form, L"");
  const long empty = testsupport::GdiObjectsHeld();
  show(form, question);
  long held = 0;
  for (int page = 0; page < 300; ++page) {
    show(form, OwnFaces(page));
    if (page == 29) held = testsupport::GdiObjectsHeld();
  }
  // Each of these pages needs about 100 fonts of its own: 270 more pages
  // add fewer than one page's.
  EXPECT_LT(testsupport::GdiObjectsHeld() - held, 50) << "after 300 pages against 30";
  // A tenth of what a process may hold, for each view of the tool.
  show(form, EveryFont());
  EXPECT_LT(testsupport::GdiObjectsHeld() - empty, 1000) << "the view showing the page of every font";

  show(form, question);
  const testsupport::Picture last = screentest::CaptureShown(form.view.Hwnd());
  screentest::SaveScreenshot(form.Hwnd(), "quiz_htmlview_after_many_pages");
  ASSERT_EQ(last.width, fresh.width);
  ASSERT_EQ(last.height, fresh.height);
  EXPECT_TRUE(last.pixels == fresh.pixels);
  EXPECT_TRUE(std::any_of(last.pixels.begin(), last.pixels.end(), Ink));
  form.Unload();
  tq::App::Get().DoEvents();
}

}  // namespace
