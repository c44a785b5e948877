// The texts of the grapher's ten windows as the screen shows them: every
// TCVN3 text, menus included, is drawn in the program's screen font, and
// every caption, label, button text, tab title, line of the formula help and
// number of the data dialog stands whole inside its control, in the states
// whose captions the code changes. A picture of each window is saved to be
// looked at.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/model/MainU_Funcs.h"
#include "app/model/Tcvn3Text.h"
#include "app/windows/MainU.h"
#include "app/windows/ThNghiemU.h"
#include "framework/core/Tcvn3.h"
#include "framework/windows/ControlClasses.h"
#include "framework/windows/Forms.h"
#include "framework/windows/Grids.h"
#include "framework/windows/StdCtrls.h"
#include "skin/controls/KVButton.h"
#include "skin/controls/KVGroupBox.h"
#include "skin/controls/KVMemo.h"
#include "skin/controls/KVPageControl.h"
#include "skin/controls/KVPopupMenu.h"
#include "skin/frame/KVForm.h"
#include "TenWindowsFixture.h"
#include "TestSupport.h"
#include "TextPictures.h"

using namespace kx;
using screenlooks::TenWindows;

namespace {

// Pixels kept free between a text and the edge of a button's skin.
constexpr int kButtonMargin = 3;

// True when any byte of the text is 0x80 or above. Plain ASCII text, including an empty string,
// gives false, so the checks below treat only texts with such bytes as TCVN3.
bool HasTcvn3Letters(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Measures the text on a throwaway 1×1 bitmap whose canvas takes a copy of the control's font.
// Only the canvas's measuring is needed, not the drawing, so one pixel is enough.
int TextWidthIn(TFont* font, const std::string& text) {
  TBitmap b;
  b.SetSize(1, 1);
  b.Canvas()->Font()->Assign(font);
  return b.Canvas()->TextWidth(text);
}

// Turns a TCVN3 text into UTF-8, so that fault messages and traces print readable Vietnamese.
std::string Utf8(const std::string& tcvn3) { return Tcvn3ToUtf8(tcvn3); }

// Collects what does not fit, one line per text.
class FitCheck {
 public:
  // Keeps a reference to the form, so the form must outlive the check. Faults() can be called
  // again after a state change.
  explicit FitCheck(TForm& form) : form_(form) {}

  // Clears the faults of an earlier call first, so each call reports only the form's present
  // state. Only components that are controls are measured; menus and other non-visual components
  // are skipped.
  std::vector<std::string> Faults() {
    faults_.clear();
    for (int i = 0; i < form_.ComponentCount(); ++i)
      if (auto* control = dynamic_cast<TControl*>(form_.Components(i))) Check(*control);
    return faults_;
  }

 private:
  // One fault line looks like "TForm.Name "text": W pixels in R", where W is the measured width
  // (or height) and R is the room it had.
  void Fault(TControl& c, const std::string& text, int width, int room) {
    faults_.push_back(form_.ClassName() + "." + c.Name() + " \"" + Utf8(text) + "\": " + std::to_string(width) +
                      " pixels in " + std::to_string(room));
  }
  // Reports the text only when its width in the control's own font is strictly greater than the
  // room. A text exactly as wide as its room passes.
  void Need(TControl& c, const std::string& text, int room) {
    const int width = TextWidthIn(c.Font(), text);
    if (width > room) Fault(c, text, width, room);
  }

  // The branches are tried in order, and the first cast that succeeds decides the rule, so each
  // control is measured one way only. A control of none of these kinds, or a memo that can be
  // edited, is not checked.
  void Check(TControl& c) {
    if (auto* box = dynamic_cast<TkvCustomButtonEx*>(&c)) {
      if (box->Caption().empty()) return;
      // CheckLayout works out where the picture and caption of a check or radio box go, from its
      // size, picture size and font height. Only the caption's rectangle is used, and its width is
      // the room.
      const RECT r = CheckLayout(box->Width(), box->ClientHeight(), box->PictureWidth(), box->PictureHeight(),
                                 box->Font()->Height())
                         .Caption;
      Need(c, box->Caption(), r.right - r.left);
    } else if (auto* button = dynamic_cast<TkvButton*>(&c)) {
      CheckButton(*button);
    } else if (auto* group = dynamic_cast<TkvCustomGroupBox*>(&c)) {
      // The caption stands at x = 5 in the frame's top line.
      if (!group->Caption().empty()) Need(c, group->Caption(), group->Width() - 5 - 2);
    } else if (auto* label = dynamic_cast<TLabel*>(&c)) {
      CheckLabel(*label);
    } else if (auto* pages = dynamic_cast<TkvPageControl*>(&c)) {
      CheckTabs(*pages);
    } else if (auto* grid = dynamic_cast<TStringGrid*>(&c)) {
      // Cell texts start 2 pixels in; 2 more stay free before the next column.
      for (int col = 0; col < grid->ColCount(); ++col)
        for (int row = 0; row < grid->RowCount(); ++row) Need(c, grid->Cells(col, row), grid->ColWidths(col) - 4);
    } else if (auto* memo = dynamic_cast<TkvMemo*>(&c); memo && memo->ReadOnly()) {
      // A text written as lines (the formula help) keeps its lines whole and
      // unbroken.
      RECT r{};
      // EM_GETRECT gives the edit control's formatting rectangle, the area its text is actually
      // drawn in. Its width is the room each line gets.
      SendMessageA(memo->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
      // If the control wraps a line that is too long, it shows more lines than Lines() holds. This
      // count catches that even where the widths below look fine.
      const int shown = static_cast<int>(SendMessageA(memo->Handle(), EM_GETLINECOUNT, 0, 0));
      if (shown != memo->Lines()->Count())
        faults_.push_back(form_.ClassName() + "." + c.Name() + ": " + std::to_string(memo->Lines()->Count()) +
                          " lines shown as " + std::to_string(shown));
      for (int i = 0; i < memo->Lines()->Count(); ++i) {
        std::string line = memo->Lines()->Get(i);
        // Trailing spaces are dropped before measuring, since they take no visible room. A line of
        // spaces only becomes empty, because npos + 1 wraps to 0.
        line.erase(line.find_last_not_of(' ') + 1);
        Need(c, line, r.right - r.left);
      }
    }
  }

  // With no glyph, the caption gets the button's width less 3 pixels on each side: a 129-pixel
  // button leaves 123. With a glyph, GlyphLayout places both picture and caption. The span from
  // the leftmost to the rightmost of the two must stay inside the same margins.
  void CheckButton(TkvButton& button) {
    const std::string& text = button.Caption();
    if (text.empty()) return;
    const int width = TextWidthIn(button.Font(), text);
    const int height = std::abs(button.Font()->Height());
    if (button.Glyph()->Empty()) {
      if (width > button.Width() - 2 * kButtonMargin) Fault(button, text, width, button.Width() - 2 * kButtonMargin);
      return;
    }
    const TGlyphPlace place =
        GlyphLayout(button.Layout(), button.Width(), button.Height(), SIZE{width, height},
                    SIZE{button.Glyph()->Width(), button.Glyph()->Height()}, button.Spacing(), false);
    // The span covers the glyph's cell and the caption, in whichever order the layout puts them.
    const int left = std::min(place.Glyph.x, place.Caption.x);
    const int right = std::max(place.Glyph.x + place.Cell.cx, place.Caption.x + width);
    if (left < kButtonMargin || right > button.Width() - kButtonMargin)
      Fault(button, text, right - left, button.Width() - 2 * kButtonMargin);
  }

  // A wrapping label is measured by height. DT_CALCRECT wraps the text at the label's width and
  // returns the height it needs, which must not exceed the label's height. A fixed-size label is
  // measured against its own width. An auto-sized one is handled below.
  void CheckLabel(TLabel& label) {
    const std::string& text = label.Caption();
    if (text.empty()) return;
    if (label.WordWrap()) {
      TBitmap b;
      b.SetSize(1, 1);
      b.Canvas()->Font()->Assign(label.Font());
      // A bottom of 0 is fine here, because DT_CALCRECT grows the rectangle downward to fit the
      // wrapped text.
      RECT r{0, 0, label.Width(), 0};
      b.Canvas()->TextRect(r, text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      if (r.bottom > label.Height()) Fault(label, text, r.bottom, label.Height());
      return;
    }
    const int width = TextWidthIn(label.Font(), text);
    if (!label.AutoSize()) {
      if (width > label.Width()) Fault(label, text, width, label.Width());
      return;
    }
    // A label that sizes itself must not run under a control to its right,
    // nor out of its parent.
    TWinControl* parent = label.Parent();
    // The room starts as the space to the parent's right edge. Any control starting further right
    // that overlaps the label's rows narrows it. For example, a label at x = 200 with a control at
    // x = 300 on the same line gets 100 pixels.
    int room = parent->ClientWidth() - label.Left();
    const int top = label.Top(), bottom = label.Top() + label.Height();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* other = parent->Controls(i);
      // Controls at or left of the label's left edge cannot be run into and are skipped.
      if (other == &label || other->Left() <= label.Left()) continue;
      if (other->Top() < bottom && other->Top() + other->Height() > top)
        room = std::min(room, other->Left() - label.Left());
    }
    if (width > room) Fault(label, text, width, room);
  }

  // Each sheet of this page control takes its title's width plus 20 pixels. The sum for all tabs
  // must fit the control's width. The fault lists all the titles together, since no single tab is
  // at fault.
  void CheckTabs(TkvPageControl& pages) {
    int tabs = 0;
    std::string titles;
    for (int i = 0; i < form_.ComponentCount(); ++i)
      if (auto* sheet = dynamic_cast<TkvTabSheet*>(form_.Components(i)); sheet && sheet->PageControl() == &pages) {
        // Sheets are found among the form's components by the page control they belong to, so tabs
        // of another page control on the same form are not counted.
        tabs += TextWidthIn(pages.TabFont(), sheet->SheetCaption()) + 20;
        titles += sheet->SheetCaption() + " ";
      }
    if (tabs > pages.Width()) Fault(pages, titles, tabs, pages.Width());
  }

  TForm& form_;
  std::vector<std::string> faults_;
};

// The controls whose text is TCVN3, or typed by the user, drawn in another face.
std::vector<std::string> OtherFaces(TForm& form) {
  // A control already in the screen font passes whatever it shows. Otherwise it is flagged if it
  // is an edit or list box, which hold typed text, or if its caption has TCVN3 bytes. A
  // plain-ASCII caption in another face is allowed.
  std::vector<std::string> faults;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(form.Components(i));
    if (!c || c->Font()->Name() == "Kurvexsans") continue;
    std::string text;
    // The casts are not exclusive. If more than one matches, the last assignment gives the caption
    // that is tested.
    if (auto* b = dynamic_cast<TkvCustomButton*>(c)) text = b->Caption();
    if (auto* g = dynamic_cast<TkvCustomGroupBox*>(c)) text = g->Caption();
    if (auto* l = dynamic_cast<TLabel*>(c)) text = l->Caption();
    const bool typed = dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TCustomListBox*>(c);
    if (typed || HasTcvn3Letters(text)) faults.push_back(c->Name() + " in " + c->Font()->Name());
  }
  return faults;
}

// A fixture name of its own for these tests. The ten windows come from TenWindows.
class ScreenTexts : public TenWindows {};

// Each fault is put on its own indented line after a newline, so the failure message lists them
// one under another.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

TEST_F(ScreenTexts, EveryTcvn3TextIsInTheScreenFont) {
  for (TForm* form : Windows()) {
    SCOPED_TRACE(form->ClassName());
    EXPECT_EQ(OtherFaces(*form), std::vector<std::string>{});
  }
  // The hint font is shared by the whole application, so it is checked once, outside the loop over
  // forms.
  EXPECT_EQ(Screen->HintFont()->Name(), "Kurvexsans");
}

TEST_F(ScreenTexts, MenusDrawTheirItemsInTheScreenFont) {
  for (const char* name : {"mnChonHam", "mnChonHam2"}) {
    SCOPED_TRACE(name);
    auto* menu = As<TkvPopupMenu>(MainForm->FindComponent(name));
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < menu->Items()->Count(); ++i) {
      TMenuItem& item = *menu->Items()->Items(i);
      SCOPED_TRACE(Utf8(item.Caption()));
      // Each item must carry TCVN3 letters; otherwise finding it drawn would not show the screen
      // font handles them.
      ASSERT_TRUE(HasTcvn3Letters(item.Caption()));
      TBitmap drawn;
      // 32 bits per pixel lets each scan line be read as uint32_t values. The mask drops the top
      // byte, so only the colour is compared.
      drawn.SetPixelFormat(pf32bit);
      drawn.SetSize(120, menu->MenuItemHeight());
      // The item is drawn straight onto the bitmap, not selected, at the menu's own item height
      // and 120 pixels wide.
      menu->DrawItem(item, *drawn.Canvas(), RECT{0, 0, 120, menu->MenuItemHeight()}, false);
      testsupport::Picture picture;
      picture.width = drawn.Width();
      picture.height = drawn.Height();
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
          picture.pixels.push_back(static_cast<const uint32_t*>(drawn.ScanLine(y))[x] & 0xFFFFFF);
      // A reference rendering of the caption is made in the screen font at the menu's font size.
      // It is then looked for in the menu's picture, in the menu's font colour as the screen shows
      // it.
      TFont screenFont;
      screenFont.SetName("Kurvexsans");
      screenFont.SetSize(menu->FontSize());
      EXPECT_TRUE(testsupport::ContainsText(picture, testsupport::DrawnText(screenFont, item.Caption()),
                                            testsupport::OnScreen(menu->FontColor())));
      // No empty side bar: the caption starts at the item's left.
      int firstInk = picture.width;
      // Finds the leftmost column holding a pixel of the font colour. It stays at the picture's
      // width if no such pixel exists, which then fails the check.
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
          if (picture.At(x, y) == testsupport::OnScreen(menu->FontColor())) firstInk = std::min(firstInk, x);
      EXPECT_LE(firstInk, 6);
    }
  }
}

// A data record drawn as its interpolation polynomial (2) or its regression
// (3), with numbers of eight significant digits, the longest a grid or table
// cell holds, shown in the data dialog.
void ShowDataRecord(int32_t drawType) {
  // Replaces the model's current function with a fresh record, so nothing from earlier tests
  // carries over. The dialog is then prepared from that record.
  TFuncRec& f = FuncModel().CurFunc;
  f = TFuncRec();
  f.FuncType = 9, f.DrawType = drawType, f.LineWidth = 1, f.BacPT = 2;
  // The first two points and the first two differences and coefficients use the widest numbers the
  // cells hold, with a sign, a leading zero or a three-digit exponent. The others are short
  // fillers.
  f.TNPoints = {{-0.10416667L, -1.2345678e-100L}, {12345678.0L, -98765432.0L}, {3, 4}, {5, 6}};
  f.TyHieu = {-0.10416667L, -1.2345678e-100L, -98765432.0L};
  f.HeSo = {-0.10416667L, -1.2345678e-100L, 1.5L};
  TNForm->PrepareTNDialog();
}

TEST_F(ScreenTexts, TheFloatingEvaluationWindowTitlesAFunctionInTheScreenFont) {
  // The title is the chosen function's name, which the user may write in
  // Vietnamese.
  const std::string name = Tcvn3Text("Hàm bình phương");
  TFuncRec& f = FuncModel().CurFunc;
  f = TFuncRec();
  // A y = x*x function from -15 to 15 in steps of 0.01, shown and green, whose name has Vietnamese
  // letters.
  f.FuncType = 1, f.Shown = true, f.LineWidth = 1, f.Color = 0x00FF00, f.FuncName = name;
  f.First1 = -15, f.Last1 = 15, f.Step1 = 0.01;
  f.Func[1] = "x*x";
  FuncModel().IsNewFunc = true;
  // Adding the function must succeed; if it fails, the test stops here before any evaluation
  // window is asked for.
  ASSERT_TRUE(MainForm->Driver().AddOrEditFunc(0, true));
  // The first list entry is selected so that the evaluation buttons act on the function just
  // added.
  As<TCustomListBox>(MainForm->FindComponent("FuncListBox"))->SetItemIndex(0);
  MainForm->btnEvalClick(MainForm);
  MainForm->btnEvalFormClick(MainForm);
  // The title is read from the skin frame on the evaluation window, not from the form itself.
  TkvForm* frame = TkvForm::FindOn(EvalForm);
  ASSERT_EQ(frame->Caption(), name);

  ShowOnTop(*EvalForm);
  const testsupport::Picture shot = testsupport::CaptureWindow(EvalForm->Handle());
  EXPECT_TRUE(testsupport::SavePng(shot, "screentexts_TEvalForm_named.png"));
  TFont screenFont;
  screenFont.Assign(frame->TitleBarFont());
  screenFont.SetName("Kurvexsans");
  // Only the top 24 rows of the capture, the title bar, are searched, for the name drawn in white.
  EXPECT_TRUE(testsupport::ContainsText(testsupport::Crop(shot, RECT{0, 0, shot.width, 24}),
                                        testsupport::DrawnText(screenFont, name), 0xFFFFFF));

  // The window is closed and the added function deleted. The queued messages are then handled, so
  // later tests in the fixture start from the function list as it was.
  EvalForm->Close();
  TFuncModel& model = FuncModel();
  model.DeleteFunc(model.List2D, 1, model.Count2D);
  Application->ProcessMessages();
}

TEST_F(ScreenTexts, ScreenshotOfTheComponentMenu) {
  auto* menu = As<TkvPopupMenu>(MainForm->FindComponent("mnChonHam"));
  ASSERT_NE(menu, nullptr);
  // DriveShownMenu runs the first callback to pop the menu up and calls the second for the menu
  // window it finds.
  const bool sawMenu = testsupport::DriveShownMenu(
      [&] { menu->Popup(200, 200); },
      [](HWND shown, int call) {
        // The first call moves the highlight down with a posted arrow key. The next call captures
        // the menu with an item highlighted and closes it with Escape, so the popup's message loop
        // ends.
        if (call == 0) {
          PostMessageA(shown, WM_KEYDOWN, VK_DOWN, 0);
          return;
        }
        EXPECT_TRUE(testsupport::SavePng(testsupport::CaptureWindow(shown), "screentexts_menu.png"));
        PostMessageA(shown, WM_KEYDOWN, VK_ESCAPE, 0);
      });
  EXPECT_TRUE(sawMenu);
}

// Each state is entered before its form is checked. The main window is checked twice, in its 2D
// and 3D states, and the data dialog in both of its layouts. Entries with an empty name check the
// window as it is.
TEST_F(ScreenTexts, EveryTextStandsWholeInItsControl) {
  const struct {
    TForm* form;
    const char* state;
    std::function<void()> enter;
  } states[] = {
      {MainForm, "2D", [] { MainForm->Btn2DClick(MainForm); }},
      {MainForm, "3D", [] { MainForm->Btn3DClick(MainForm); }},
      {SelFTypeForm, "", [] {}},
      {FInForm, "", [] {}},
      {ParaForm, "", [] {}},
      {AboutForm, "", [] {}},
      {frmHamMau, "", [] {}},
      {CapForm, "", [] {}},
      {EvalForm, "", [] {}},
      {OrdConfig, "", [] {}},
      {TNForm, "with divided differences", [] { ShowDataRecord(2); }},
      {TNForm, "with coefficients", [] { ShowDataRecord(3); }},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.form->ClassName() + " " + s.state);
    s.enter();
    // The queued messages are handled before measuring, so captions and layouts changed by
    // entering the state are in place.
    Application->ProcessMessages();
    const std::vector<std::string> faults = FitCheck(*s.form).Faults();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
  }
  // The main window is put back in 2D, so the fixture's other tests do not see it in the 3D state
  // this test left last.
  MainForm->Btn2DClick(MainForm);
}

TEST_F(ScreenTexts, ScreenshotsOfTheWindows) {
  // One PNG per window, named after its class, to be looked at by eye; nothing in the picture is
  // checked here.
  for (TForm* form : Windows()) Shoot(*form, "screentexts_" + form->ClassName() + ".png");
}

}  // namespace
