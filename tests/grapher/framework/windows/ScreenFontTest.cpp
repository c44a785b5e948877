// The generated screen font "kurvex.fon": Windows loads it, and every TCVN3
// letter drawn through ANSI calls shows the glyph of its Vietnamese letter,
// in the system's edit controls too.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/windows/Forms.h"
#include "framework/windows/Graphics.h"
#include "framework/windows/StdCtrls.h"
#include "framework/core/Tcvn3.h"
#include "RealInput.h"
#include "TestSupport.h"
#include "TextPictures.h"

using namespace kx;

namespace {

// The TCVN3 codes of the Vietnamese letters, from the framework's table (the
// framework's own tests check it against the standard).
struct Letter {
  unsigned char code;
  char32_t unicode;
};
std::vector<Letter> Tcvn3Letters() {
  std::vector<Letter> letters;
  for (int code = 0x80; code < 0x100; ++code) {
    const char32_t cp = Tcvn3ToCodePoint(static_cast<unsigned char>(code));
    if (cp != U'\uFFFD') letters.push_back({static_cast<unsigned char>(code), cp});
  }
  return letters;
}
const std::vector<Letter> kTcvn3Letters = Tcvn3Letters();

struct Cell {
  int width = 0;
  std::vector<std::string> rows;
};

std::string TestFolder() {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir(self, n);
  return dir.substr(0, dir.find_last_of("\\/") + 1);
}

// The generator's listing: "U+XXXX width" then one text row per pixel row.
std::map<char32_t, Cell> ReadListing(const std::string& path) {
  std::map<char32_t, Cell> cells;
  std::ifstream in(path);
  std::string line;
  Cell* current = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("U+", 0) == 0) {
      std::istringstream fields(line.substr(2));
      unsigned cp = 0;
      int width = 0;
      fields >> std::hex >> cp >> std::dec >> width;
      current = &cells[cp];
      current->width = width;
      current->rows.clear();
    } else if (current) {
      current->rows.push_back(line);
    }
  }
  return cells;
}

class ScreenFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fontPath_ = new std::string(testsupport::ProgramPath("kurvex.fon"));
    added_ = AddFontResourceA(fontPath_->c_str());
  }
  static void TearDownTestSuite() {
    if (added_) RemoveFontResourceA(fontPath_->c_str());
    delete fontPath_;
  }

  void SetUp() override {
    ASSERT_GT(added_, 0) << "AddFontResourceA refused " << *fontPath_;
    cells_ = ReadListing(TestFolder() + "kurvex-glyphs.txt");
    ASSERT_FALSE(cells_.empty());
    height_ = static_cast<int>(cells_.begin()->second.rows.size());
    font_.SetName("Kurvexsans");
    font_.SetHeight(height_);
    font_.SetCharset(ANSI_CHARSET);
  }

  // Draws the bytes in black on white and returns the bitmap.
  std::unique_ptr<TBitmap> Draw(const std::string& text, int width) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(width, height_);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(RECT{0, 0, width, height_});
    c->SetFont(&font_);
    c->Font()->SetColor(clBlack);
    c->TextOut(0, 0, text);
    return b;
  }

  // The glyph drawn for `code` as text rows, like the listing.
  Cell Drawn(unsigned char code) {
    Cell cell;
    auto b = Draw(std::string(1, static_cast<char>(code)), 64);
    cell.width = b->Canvas()->TextWidth(std::string(1, static_cast<char>(code)));
    for (int y = 0; y < height_; ++y) {
      const auto* row = static_cast<const uint32_t*>(b->ScanLine(y));
      std::string text;
      for (int x = 0; x < cell.width; ++x) text += (row[x] & 0xFFFFFF) == 0 ? '#' : '.';
      cell.rows.push_back(text);
    }
    return cell;
  }

  static std::string* fontPath_;
  static int added_;
  std::map<char32_t, Cell> cells_;
  int height_ = 0;
  TFont font_;
};

std::string* ScreenFont::fontPath_ = nullptr;
int ScreenFont::added_ = 0;

TEST_F(ScreenFont, IsFoundByItsFaceName) {
  auto b = Draw("x", 8);
  char face[LF_FACESIZE] = {};
  GetTextFaceA(b->Canvas()->Handle(), LF_FACESIZE, face);
  EXPECT_STREQ(face, "Kurvexsans");
  TEXTMETRICA tm{};
  GetTextMetricsA(b->Canvas()->Handle(), &tm);
  EXPECT_EQ(tm.tmHeight, height_);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
}

TEST_F(ScreenFont, EveryTcvn3LetterDrawsItsGlyph) {
  ASSERT_EQ(kTcvn3Letters.size(), 74u);
  for (const Letter& l : kTcvn3Letters) {
    auto ref = cells_.find(l.unicode);
    ASSERT_NE(ref, cells_.end()) << "no glyph listed for U+" << std::hex << unsigned(l.unicode);
    const Cell drawn = Drawn(l.code);
    EXPECT_EQ(drawn.width, ref->second.width) << "code " << std::hex << int(l.code);
    EXPECT_EQ(drawn.rows, ref->second.rows) << "code " << std::hex << int(l.code);
  }
}

TEST_F(ScreenFont, LettersWithDifferentMarksLookDifferent) {
  // A font that drew a base letter for every tone would pass the width test
  // but not this one: the 74 letters give 74 distinct pictures.
  std::map<std::vector<std::string>, unsigned char> seen;
  for (const Letter& l : kTcvn3Letters) {
    const auto [it, fresh] = seen.emplace(Drawn(l.code).rows, l.code);
    EXPECT_TRUE(fresh) << std::hex << int(l.code) << " looks like " << int(it->second);
  }
  EXPECT_NE(Drawn('a').rows, Drawn(0xB9).rows);
}

// Rows of a drawn cell that hold ink, from the top.
std::vector<bool> InkRows(const Cell& cell) {
  std::vector<bool> rows;
  for (const std::string& row : cell.rows) rows.push_back(row.find('#') != std::string::npos);
  return rows;
}

TEST_F(ScreenFont, TheVowelMarkAndTheToneStandApart) {
  // At this size a tone pressed onto the circumflex or breve reads as one
  // mark ("ấ" as "á"): above the letter there are two marks, each with a
  // free row under it.
  const struct {
    char base;
    const char* letters;  // TCVN3
  } rows[] = {
      {'a', "\xca\xc7\xc8\xc9\xbe\xbb\xbc\xbd"},  // ấ ầ ẩ ẫ ắ ằ ẳ ẵ
      {'e', "\xd5\xd2\xd3\xd4"},                  // ế ề ể ễ
      {'o', "\xe8\xe5\xe6\xe7"},                  // ố ồ ổ ỗ
  };
  for (const auto& row : rows) {
    const std::vector<bool> base = InkRows(Drawn(row.base));
    const int top = static_cast<int>(std::find(base.begin(), base.end(), true) - base.begin());
    for (const char* letter = row.letters; *letter; ++letter) {
      SCOPED_TRACE(testing::Message() << "code " << std::hex << int(static_cast<unsigned char>(*letter)));
      const std::vector<bool> ink = InkRows(Drawn(static_cast<unsigned char>(*letter)));
      ASSERT_FALSE(ink[top - 1]) << "the lower mark touches the letter";
      int marks = 0;
      for (int y = 0; y < top; ++y)
        if (ink[y] && !ink[y + 1]) ++marks;
      EXPECT_EQ(marks, 2);
    }
  }
}

TEST_F(ScreenFont, AsciiKeepsItsCharacters) {
  for (unsigned char code : {'A', 'z', '0', '(', '?'}) {
    ASSERT_TRUE(cells_.count(code));
    EXPECT_EQ(Drawn(code).rows, cells_[code].rows) << code;
  }
}

TEST_F(ScreenFont, ScreenshotOfAllLetters) {
  std::string line1 =
      "Danh s\xb8"
      "ch h\xb5m s\xe8 - C\xb8"
      "ch v\xcf \xae\xe5 th\xde";
  std::string line2;
  for (const Letter& l : kTcvn3Letters) line2 += static_cast<char>(l.code);
  const int width =
      2 + std::max(Draw(line1, 1)->Canvas()->TextWidth(line1), Draw(line2, 1)->Canvas()->TextWidth(line2));
  TBitmap sheet;
  sheet.SetPixelFormat(pf32bit);
  sheet.SetSize(width, height_ * 2 + 4);
  TCanvas* c = sheet.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(RECT{0, 0, width, height_ * 2 + 4});
  c->SetFont(&font_);
  c->TextOut(1, 1, line1);
  c->TextOut(1, height_ + 3, line2);

  testsupport::Picture pic;
  pic.width = sheet.Width();
  pic.height = sheet.Height();
  for (int y = 0; y < pic.height; ++y) {
    const auto* row = static_cast<const uint32_t*>(sheet.ScanLine(y));
    for (int x = 0; x < pic.width; ++x) pic.pixels.push_back(row[x] & 0xFFFFFF);
  }
  EXPECT_TRUE(testsupport::SavePng(pic, "screenfont_letters.png"));
}

// ---------------------------------------------------------------------------
// Edits and memos: the system's edit control hides byte 0xAD ("ư") unless the
// framework hands it over as another byte.

std::string AllLetters() {
  std::string text;
  for (const Letter& l : kTcvn3Letters) text += static_cast<char>(l.code);
  return text;
}

class ScreenFontEdits : public ScreenFont {
 protected:
  void SetUp() override {
    ScreenFont::SetUp();
    form_ = TCustomForm::Create<TForm>(nullptr);
    form_->SetBounds(20, 20, 620, 200);
  }
  void TearDown() override {
    delete form_;
    Application->ProcessMessages();
  }

  // An edit (or memo) in the screen font, black on white, on the shown form.
  template <class T>
  T* Add(int top) {
    T* edit = new T(form_);
    edit->SetParent(form_);
    edit->SetBounds(10, top, 580, 60);
    edit->Font()->Assign(&font_);
    edit->Font()->SetColor(clBlack);
    edit->SetColor(clWhite);
    form_->Show();
    SetWindowPos(form_->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Application->ProcessMessages();
    return edit;
  }

  // True when the control shows `text` in the screen font (without the
  // caret, which would cut through a letter).
  bool Shows(TCustomEdit& edit, const std::string& text) {
    ::SetFocus(form_->Handle());
    RedrawWindow(edit.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    Application->ProcessMessages();
    GdiFlush();
    return testsupport::ContainsText(testsupport::CaptureWindow(edit.Handle()), testsupport::DrawnText(font_, text));
  }

  TForm* form_ = nullptr;
};

// Something done to an edit, as a person or a menu does it.
using EditAction = std::function<void(TCustomEdit&)>;

EditAction Message(UINT message) {
  return [=](TCustomEdit& edit) { SendMessageA(edit.Handle(), message, 0, 0); };
}

// A key pressed while a modifier is held, through the system's input queue
// to the edit, which holds the keys of the foreground window.
EditAction Chord(WORD modifier, WORD key) {
  return [=](TCustomEdit& edit) {
    SetForegroundWindow(GetAncestor(edit.Handle(), GA_ROOT));
    edit.SetFocus();
    Application->ProcessMessages();
    realinput::PressChord(modifier, key);
  };
}

TEST_F(ScreenFontEdits, EveryLetterShowsInAnEditAndAMemo) {
  const std::string letters = AllLetters();
  const struct {
    const char* kind;
    std::function<TCustomEdit*()> make;
  } cases[] = {
      {"edit", [&] { return Add<TEdit>(10); }},
      {"memo", [&] { return Add<TMemo>(80); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TCustomEdit* edit = c.make();
    edit->SetText(letters);
    EXPECT_TRUE(Shows(*edit, letters));
    EXPECT_EQ(edit->Text(), letters);
  }
}

TEST_F(ScreenFontEdits, TheLetterTypedOrInsertedShowsAndReadsBack) {
  const std::string uu(1, static_cast<char>(kTcvn3U));
  auto* edit = Add<TEdit>(10);
  edit->SetText("tr");
  edit->SetSelStart(2);
  SendMessageA(edit->Handle(), WM_CHAR, kTcvn3U, 1);
  edit->SetSelText(
      "\xeb"
      "c");  // ớc
  const std::string word = "tr" + uu +
                           "\xeb"
                           "c";
  EXPECT_EQ(edit->Text(), word);
  EXPECT_TRUE(Shows(*edit, word));

  auto* memo = Add<TMemo>(80);
  memo->Lines()->Add("b\xad\xacng");  // bương
  EXPECT_EQ(memo->Lines()->Get(0), "b\xad\xacng");
  EXPECT_TRUE(Shows(*memo, "b\xad\xacng"));
}

// How a person copies, pastes and cuts in an edit: the messages a menu
// sends, and the two sets of keys. The native edit carries out Ctrl+Insert,
// Shift+Insert and Shift+Delete itself, without a message.
struct ClipboardCommands {
  const char* name;
  EditAction copy, paste, cut;
};
const ClipboardCommands kClipboardCommands[] = {
    {"messages", Message(WM_COPY), Message(WM_PASTE), Message(WM_CUT)},
    {"Ctrl+C, Ctrl+V, Ctrl+X", Chord(VK_CONTROL, 'C'), Chord(VK_CONTROL, 'V'), Chord(VK_CONTROL, 'X')},
    {"Ctrl+Insert, Shift+Insert, Shift+Delete", Chord(VK_CONTROL, VK_INSERT), Chord(VK_SHIFT, VK_INSERT),
     Chord(VK_SHIFT, VK_DELETE)},
};

TEST_F(ScreenFontEdits, TheClipboardCarriesTheLetterAsTcvn3) {
  const std::string copied = "ph\xad\xacng";  // phương
  const std::string pasted = "b\xad\xacng";   // bương
  for (const ClipboardCommands& commands : kClipboardCommands)
    for (const bool memo : {false, true}) {
      SCOPED_TRACE(testing::Message() << commands.name << (memo ? " in a memo" : " in an edit"));
      TCustomEdit* edit = memo ? static_cast<TCustomEdit*>(Add<TMemo>(80)) : Add<TEdit>(10);
      edit->SetText(copied);
      edit->SelectAll();
      commands.copy(*edit);
      EXPECT_EQ(testsupport::ClipboardText(), copied);
      EXPECT_EQ(edit->Text(), copied);

      ASSERT_TRUE(testsupport::SetClipboardText(pasted));
      edit->SelectAll();
      commands.paste(*edit);
      EXPECT_EQ(edit->Text(), pasted);
      EXPECT_TRUE(Shows(*edit, pasted));

      ASSERT_TRUE(testsupport::SetClipboardText(""));
      edit->SelectAll();
      commands.cut(*edit);
      EXPECT_EQ(testsupport::ClipboardText(), pasted);
      EXPECT_EQ(edit->Text(), "");
      delete edit;
    }
}

TEST_F(ScreenFontEdits, PasswordAndReadOnlyEditsKeepWhatTheyMust) {
  // A password edit gives nothing to the clipboard and its cut deletes
  // nothing, as its Ctrl+X does; a read-only edit copies and takes nothing.
  const std::string word = "ph\xad\xacng";  // phương
  const std::string kept = "c\xa8n";        // căn
  const struct {
    const char* name;
    bool password;
    EditAction action;
    std::string clipboard, text;
  } cases[] = {
      {"password, Ctrl+Insert", true, Chord(VK_CONTROL, VK_INSERT), kept, word},
      {"password, Ctrl+C", true, Chord(VK_CONTROL, 'C'), kept, word},
      {"password, WM_COPY", true, Message(WM_COPY), kept, word},
      {"password, Shift+Delete", true, Chord(VK_SHIFT, VK_DELETE), kept, word},
      {"password, Ctrl+X", true, Chord(VK_CONTROL, 'X'), kept, word},
      {"password, WM_CUT", true, Message(WM_CUT), kept, word},
      {"password, Shift+Insert", true, Chord(VK_SHIFT, VK_INSERT), kept, kept},
      {"read-only, Ctrl+Insert", false, Chord(VK_CONTROL, VK_INSERT), word, word},
      {"read-only, Shift+Delete", false, Chord(VK_SHIFT, VK_DELETE), kept, word},
      {"read-only, Shift+Insert", false, Chord(VK_SHIFT, VK_INSERT), kept, word},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEdit* edit = Add<TEdit>(10);
    if (c.password) edit->SetPasswordChar('*');
    edit->SetReadOnly(!c.password);
    edit->SetText(word);
    edit->SelectAll();
    ASSERT_TRUE(testsupport::SetClipboardText(kept));
    c.action(*edit);
    EXPECT_EQ(testsupport::ClipboardText(), c.clipboard);
    EXPECT_EQ(edit->Text(), c.text);
    delete edit;
  }
}

}  // namespace
