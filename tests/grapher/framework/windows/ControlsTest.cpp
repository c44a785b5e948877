// Controls and forms over real windows: event orders, painting into a given
// device context, grey texts inside a disabled panel, owner drawing, modal
// loops and the exception guard.
#include <gtest/gtest.h>

#include <windowsx.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/windows/ExtCtrls.h"
#include "framework/windows/Forms.h"
#include "framework/windows/Grids.h"
#include "framework/windows/Menus.h"
#include "framework/windows/StdCtrls.h"
#include "OwnDialog.h"
#include "TestSupport.h"

using namespace kx;

namespace {

using Log = std::vector<std::string>;

// Maps mbLeft and mbRight to their names; every other button value, not only the middle one, comes
// out as "middle".
const char* ButtonName(TMouseButton b) { return b == mbLeft ? "left" : b == mbRight ? "right" : "middle"; }

// Replaces the control's four mouse handlers with ones that append to log. The lambdas hold log by
// reference, so log must outlive every message the control gets until the handlers are replaced
// again. Calling this again simply overwrites the previous handlers.
void LogMouse(TControl* c, Log& log) {
  c->OnMouseDown = TMouseEvent([&log](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    // A down entry carries the button, " double" when the shift state holds ssDouble, and the
    // coordinates the control received, e.g. "down left double 1,1".
    log.push_back(std::string("down ") + ButtonName(b) + (s.Contains(ssDouble) ? " double" : "") + " " +
                  std::to_string(x) + "," + std::to_string(y));
  });
  // An up entry records only the button, so a release outside the control looks the same as one
  // inside.
  c->OnMouseUp = TMouseEvent(
      [&log](TObject*, TMouseButton b, TShiftState, int, int) { log.push_back(std::string("up ") + ButtonName(b)); });
  c->OnClick = TNotifyEvent([&log](TObject*) { log.push_back("click"); });
  c->OnDblClick = TNotifyEvent([&log](TObject*) { log.push_back("dblclick"); });
}

// SendMessageA runs the window procedure before it returns, so the handlers have already logged by
// the time a test checks. wParam carries the key flags, such as MK_LBUTTON while a button is held.
void SendMouse(HWND wnd, UINT msg, int x, int y, WPARAM keys = 0) { SendMessageA(wnd, msg, keys, MAKELPARAM(x, y)); }

// GetPixel gives a plain RGB value, so it compares directly only with colours given as RGB; the
// tests pass system colours such as clGrayText through ColorToRGB before comparing.
TColor PixelAt(HDC dc, int x, int y) { return static_cast<TColor>(GetPixel(dc, x, y)); }

// A control that counts its paints and fills itself with its colour.
class TCountingControl : public TCustomControl {
 public:
  explicit TCountingControl(TComponent* owner) : TCustomControl(owner) {}
  // Adds or removes only csOpaque and keeps the rest of the style set; csOpaque decides whether
  // the background erase runs.
  void SetOpaque(bool on) {
    SetControlStyle(on ? ControlStyle() + TControlStyle{csOpaque} : ControlStyle() - TControlStyle{csOpaque});
  }
  // Showing a form paints an unknown number of times, so tests read this count as a baseline and
  // compare the changes against it.
  int paints = 0;

 protected:
  // Each paint fills the whole client area with Color(), so a test can read the control's colour
  // back from its pixels.
  void Paint() override {
    ++paints;
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
};

// Each test gets a fresh, unshown form at 40,40, 420 by 320. Controls made with Add have form_ as
// their owner, and the form is deleted in TearDown.
class FormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = TCustomForm::Create<TForm>(nullptr);
    form_->SetBounds(40, 40, 420, 320);
    form_->SetCaption("Controls test");
  }
  void TearDown() override {
    delete form_;
    // Handles any messages still queued from the deletion before the next test starts.
    Application->ProcessMessages();
  }
  template <class T>
  T* Add(int left, int top, int width, int height, TWinControl* parent = nullptr) {
    T* c = new T(form_);
    c->SetParent(parent ? parent : form_);
    c->SetBounds(left, top, width, height);
    return c;
  }
  // Show queues the first paints, ProcessMessages dispatches them, and UpdateWindow paints
  // whatever is still invalid at once. Pixels and paint counts read afterwards are therefore
  // settled.
  void ShowAndSettle() {
    form_->Show();
    Application->ProcessMessages();
    UpdateWindow(form_->Handle());
  }
  TForm* form_ = nullptr;
};

}  // namespace

TEST_F(FormFixture, LeftClickFiresAfterReleaseAndBeforeMouseUp) {
  auto* panel = Add<TPanel>(10, 10, 100, 60);
  ShowAndSettle();
  Log log;
  LogMouse(panel, log);
  HWND wnd = panel->Handle();
  // The press carries MK_LBUTTON. The release carries no keys, since the button is up by then.
  SendMouse(wnd, WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
  SendMouse(wnd, WM_LBUTTONUP, 5, 6);
  // Click comes on the release, before OnMouseUp runs.
  EXPECT_EQ(log, (Log{"down left 5,6", "click", "up left"}));

  // A release outside the control gives no click.
  log.clear();
  SendMouse(wnd, WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
  // The panel is 100 wide, so x = 150 lies outside it and no click follows.
  SendMouse(wnd, WM_LBUTTONUP, 150, 6);
  EXPECT_EQ(log, (Log{"down left 5,6", "up left"}));

  // A right click gives down and up only.
  log.clear();
  SendMouse(wnd, WM_RBUTTONDOWN, 7, 8, MK_RBUTTON);
  SendMouse(wnd, WM_RBUTTONUP, 7, 8);
  EXPECT_EQ(log, (Log{"down right 7,8", "up right"}));

  // A double click: the second press is a double-click, not a second click.
  log.clear();
  SendMouse(wnd, WM_LBUTTONDOWN, 1, 1, MK_LBUTTON);
  SendMouse(wnd, WM_LBUTTONUP, 1, 1);
  // Windows sends WM_LBUTTONDBLCLK in place of the second press. OnDblClick fires first, then
  // OnMouseDown with ssDouble set, and no second click.
  SendMouse(wnd, WM_LBUTTONDBLCLK, 1, 1, MK_LBUTTON);
  SendMouse(wnd, WM_LBUTTONUP, 1, 1);
  EXPECT_EQ(log, (Log{"down left 1,1", "click", "up left", "dblclick", "down left double 1,1", "up left"}));
}

TEST_F(FormFixture, AQuickSecondPressIsADoubleClickOnlyWithTheDoubleClickStyle) {
  // Windows sends a double-click message to every framework window, whatever
  // the control's style says.
  auto* windowed = Add<TCountingControl>(10, 10, 60, 40);
  // A label has no window of its own, so its mouse messages arrive at the form.
  auto* graphic = Add<TLabel>(100, 10, 60, 40);
  graphic->SetAutoSize(false);
  ShowAndSettle();
  struct Case {
    TControl* control;
    HWND window;  // where the messages arrive
    POINT origin;
  };
  // The label's messages go to the form in form coordinates, offset by the label's position
  // 100,10; the windowed control receives its own coordinates.
  const Case cases[] = {{windowed, windowed->Handle(), {0, 0}}, {graphic, form_->Handle(), {100, 10}}};
  for (const Case& c : cases) {
    for (bool doubleClicks : {true, false}) {
      SCOPED_TRACE(std::string(c.control->ClassName()) + (doubleClicks ? " with" : " without") +
                   " the double-click style");
      // Clearing csDoubleClicks first and then adding it back gives each case a known style,
      // whatever the class's default is.
      const TControlStyle style = c.control->ControlStyle() - TControlStyle{csDoubleClicks};
      c.control->SetControlStyle(doubleClicks ? style + TControlStyle{csDoubleClicks} : style);
      Log log;
      LogMouse(c.control, log);
      // For the label the points sent are 103,14, which the control sees as 3,4; for the windowed
      // control they are 3,4 directly.
      const int x = c.origin.x + 3, y = c.origin.y + 4;
      SendMouse(c.window, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
      SendMouse(c.window, WM_LBUTTONUP, x, y);
      SendMouse(c.window, WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
      SendMouse(c.window, WM_LBUTTONUP, x, y);
      if (doubleClicks)
        EXPECT_EQ(log, (Log{"down left 3,4", "click", "up left", "dblclick", "down left double 3,4", "up left"}));
      else
        EXPECT_EQ(log, (Log{"down left 3,4", "click", "up left", "down left 3,4", "click", "up left"}));

      // A right double press gives a plain down and up either way.
      log.clear();
      // A right double press is logged as a plain down without ssDouble, in both styles.
      SendMouse(c.window, WM_RBUTTONDBLCLK, x, y, MK_RBUTTON);
      SendMouse(c.window, WM_RBUTTONUP, x, y);
      EXPECT_EQ(log, (Log{"down right 3,4", "up right"}));
    }
  }
}

TEST_F(FormFixture, GraphicControlsGetTheMouseThroughTheirParent) {
  auto* label = Add<TLabel>(30, 40, 80, 20);
  label->SetAutoSize(false);
  label->SetCaption("label");
  ShowAndSettle();
  Log log;
  LogMouse(label, log);
  Log enterLeave;
  label->OnMouseEnter = TNotifyEvent([&](TObject*) { enterLeave.push_back("enter"); });
  label->OnMouseLeave = TNotifyEvent([&](TObject*) { enterLeave.push_back("leave"); });
  HWND wnd = form_->Handle();
  // The label spans 30..110 by 40..60. The first move at 5,5 misses it and gives no enter; the
  // move to 35,45 enters it.
  SendMouse(wnd, WM_MOUSEMOVE, 5, 5);
  SendMouse(wnd, WM_MOUSEMOVE, 35, 45);
  SendMouse(wnd, WM_LBUTTONDOWN, 35, 45, MK_LBUTTON);
  // The release at 36,46 is still inside the label, so a click follows.
  SendMouse(wnd, WM_LBUTTONUP, 36, 46);
  SendMouse(wnd, WM_MOUSEMOVE, 200, 200);
  // The form point 35,45, less the label's origin 30,40, gives 5,5 in the log.
  EXPECT_EQ(log, (Log{"down left 5,5", "click", "up left"}));
  EXPECT_EQ(enterLeave, (Log{"enter", "leave"}));
}

TEST_F(FormFixture, ButtonCopiesItsModalResultBeforeItsClick) {
  auto* button = Add<TButton>(10, 10, 80, 25);
  // The button writes this result into its form before OnClick runs, which is what the handler
  // captures.
  button->SetModalResult(mrOk);
  TModalResult seen = -1;
  button->OnClick = TNotifyEvent([&](TObject*) { seen = form_->ModalResult(); });
  ShowAndSettle();
  SendMouse(button->Handle(), WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
  SendMouse(button->Handle(), WM_LBUTTONUP, 3, 3);
  EXPECT_EQ(seen, mrOk);
  // A result of 0 is copied too.
  button->SetModalResult(mrNone);
  form_->SetModalResult(mrCancel);
  button->Click();
  EXPECT_EQ(seen, mrNone);
}

TEST_F(FormFixture, ModalLoopsNestAndReturnTheirResults) {
  TForm* inner = TCustomForm::Create<TForm>(nullptr);
  inner->SetCaption("Inner");
  auto* ok = new TButton(inner);
  ok->SetParent(inner);
  ok->SetModalResult(mrOk);
  Log log;
  TModalResult innerResult = -1;
  int step = 0;
  // A timer drives the dialogs: first a nested modal form closed by Close
  // (Cancel), then a button with result OK, then the outer form by result 3.
  TTimer timer(nullptr);
  timer.SetInterval(30);
  timer.OnTimer = TNotifyEvent([&](TObject*) {
    // step is incremented before ShowModal runs. Any later tick of this timer therefore reaches
    // case 1 even while the inner loop is still running.
    switch (step++) {
      case 0:
        innerResult = inner->ShowModal();  // runs its own loop inside this tick
        log.push_back("inner returned " + std::to_string(innerResult));
        break;
      case 1:
        // A non-zero result ends the outer ShowModal once the inner loop has returned to it; later
        // ticks fall to default.
        form_->SetModalResult(3);
        break;
      default:
        break;
    }
  });
  TTimer innerTimer(nullptr);
  innerTimer.SetInterval(20);
  int innerStep = 0;
  innerTimer.OnTimer = TNotifyEvent([&](TObject*) {
    // Ticks before the inner form becomes modal, or after it closes, return early. That is why the
    // log holds only "inner tick 0".
    if (!inner->Modal()) return;
    log.push_back("inner tick " + std::to_string(innerStep));
    // Close on a modal form ends its loop with mrCancel; the expected log shows this as 2.
    if (innerStep++ == 0) inner->Close();
  });
  const TModalResult outer = form_->ShowModal();
  // Disabling both timers keeps them from logging or closing during the later ShowModal calls on
  // inner.
  timer.SetEnabled(false);
  innerTimer.SetEnabled(false);
  EXPECT_EQ(outer, 3);
  EXPECT_EQ(innerResult, mrCancel);
  EXPECT_EQ(log, (Log{"inner tick 0", "inner returned 2"}));
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(inner->Visible());

  // A button with a modal result closes a modal form with it.
  TTimer clicker(nullptr);
  clicker.SetInterval(20);
  clicker.OnTimer = TNotifyEvent([&](TObject*) {
    // BM_CLICK makes the button act as if pressed; its mrOk result then ends inner's loop.
    if (inner->Modal()) SendMessageA(ok->Handle(), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(inner->ShowModal(), mrOk);
  clicker.SetEnabled(false);

  // OnCloseQuery may refuse: the form stays until it agrees.
  int asked = 0;
  // The first query refuses and the second agrees. The closer timer keeps calling Close, so asked
  // ends at 2.
  inner->OnCloseQuery = TCloseQueryEvent([&](TObject*, bool& can) { can = ++asked > 1; });
  TTimer closer(nullptr);
  closer.SetInterval(20);
  closer.OnTimer = TNotifyEvent([&](TObject*) {
    if (inner->Modal()) inner->Close();
  });
  EXPECT_EQ(inner->ShowModal(), mrCancel);
  EXPECT_EQ(asked, 2);
  closer.SetEnabled(false);
  // inner was created with no owner, so the test frees it itself.
  delete inner;
}

TEST_F(FormFixture, EditChangeFiresOnWritesByCodeAndTyping) {
  auto* edit = Add<TEdit>(10, 10, 120, 22);
  auto* memo = Add<TMemo>(10, 40, 200, 80);
  ShowAndSettle();
  int edits = 0, memos = 0;
  edit->OnChange = TNotifyEvent([&](TObject*) { ++edits; });
  memo->OnChange = TNotifyEvent([&](TObject*) { ++memos; });
  edit->SetText("1.5");
  EXPECT_EQ(edits, 1);
  // Setting the same text raises no OnChange.
  edit->SetText("1.5");  // same text: no change
  EXPECT_EQ(edits, 1);
  memo->SetText("sin(x)");
  EXPECT_EQ(memos, 1);
  // Adding a line through Lines() also raises the memo's OnChange.
  memo->Lines()->Add("cos(x)");
  EXPECT_EQ(memos, 2);
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Get(1), "cos(x)");
  // After SetText the caret sits at the start, so '7' goes before "1.5", giving "71.5" and one
  // change.
  SendMessageA(edit->Handle(), WM_CHAR, '7', 0);
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(edit->Text(), "71.5");
  // In "71.5", start 1 and length 2 select "1.".
  edit->SetSelStart(1);
  edit->SetSelLength(2);
  EXPECT_EQ(edit->SelText(), "1.");
}

TEST_F(FormFixture, CheckListBoxDrawsItsItemsAndTogglesOnCheckClicks) {
  auto* list = Add<TCheckListBox>(10, 10, 200, 120);
  // The draw handler later checks that each item rectangle is exactly this 16 pixels high.
  list->SetItemHeight(16);
  std::vector<int> drawn;
  int heights = 0;
  // The handler fills the item's rectangle with the current brush and writes the item text in red;
  // the pixel check below looks for that red.
  list->OnDrawItem = TDrawItemEvent([&](TWinControl* c, int index, RECT r, TOwnerDrawState) {
    drawn.push_back(index);
    heights = r.bottom - r.top;
    auto* box = static_cast<TCheckListBox*>(c);
    box->Canvas()->FillRect(r);
    box->Canvas()->Font()->SetColor(clRed);
    box->Canvas()->TextOut(r.left + 2, r.top, box->Items()->Get(index));
  });
  int checks = 0;
  list->OnClickCheck = TNotifyEvent([&](TObject*) { ++checks; });
  list->Items()->Add("y = sin(x)");
  list->Items()->Add("y = x^2");
  list->Items()->Add("y = 2x");
  // Checking by code raises no OnClickCheck, so checks stays 0 after showing.
  list->SetChecked(1, true);  // silent
  ShowAndSettle();
  EXPECT_EQ(checks, 0);
  // Repaints may draw an item more than once, so only a minimum count is checked.
  EXPECT_GE(drawn.size(), 3u);
  EXPECT_EQ(heights, 16);

  // A click on the check box of item 2 toggles it and raises OnClickCheck.
  HWND wnd = list->Handle();
  RECT item = list->ItemRect(2);
  // x + 5 falls on the check box at the item's left edge; y + 8 is the middle of the 16-pixel row.
  SendMouse(wnd, WM_LBUTTONDOWN, item.left + 5, item.top + 8, MK_LBUTTON);
  SendMouse(wnd, WM_LBUTTONUP, item.left + 5, item.top + 8);
  EXPECT_TRUE(list->Checked(2));
  EXPECT_EQ(checks, 1);
  // A click on the text selects without toggling.
  item = list->ItemRect(0);
  // x + 60 falls on the text, so the click only selects item 0.
  SendMouse(wnd, WM_LBUTTONDOWN, item.left + 60, item.top + 8, MK_LBUTTON);
  SendMouse(wnd, WM_LBUTTONUP, item.left + 60, item.top + 8);
  EXPECT_FALSE(list->Checked(0));
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(checks, 1);
  // Deleting the selected item keeps the other check marks with their items.
  list->DeleteSelected();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_TRUE(list->Checked(0));
  EXPECT_TRUE(list->Checked(1));

  // The owner-drawn text is on screen in red.
  UpdateWindow(wnd);
  HDC dc = GetDC(wnd);
  item = list->ItemRect(0);
  int red = 0;
  // Sampling starts 16 pixels in to skip the check box. More than five red pixels are required
  // rather than exact shapes, since the glyphs depend on the font.
  for (int x = item.left + 16; x < item.left + 80; ++x)
    for (int y = item.top; y < item.bottom; ++y) red += PixelAt(dc, x, y) == clRed;
  ReleaseDC(wnd, dc);
  EXPECT_GT(red, 5);
}

TEST_F(FormFixture, OwnerDrawnComboBoxDrawsItsItems) {
  auto* combo = Add<TComboBox>(10, 10, 120, 22);
  // With fixed owner drawing, OnDrawItem draws the items, including the shown selection.
  combo->SetStyle(csOwnerDrawFixed);
  for (int i = 1; i <= 10; ++i) combo->Items()->Add(std::to_string(i));
  std::vector<int> drawn;
  combo->OnDrawItem = TDrawItemEvent([&](TWinControl* c, int index, RECT r, TOwnerDrawState) {
    drawn.push_back(index);
    auto* box = static_cast<TComboBox*>(c);
    box->Canvas()->Brush()->SetColor(index == 3 ? clBlue : clWhite);
    box->Canvas()->FillRect(r);
  });
  int changes = 0;
  combo->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
  // Selecting by code raises no OnChange.
  combo->SetItemIndex(3);
  ShowAndSettle();
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 3), drawn.end());
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(changes, 0);  // a write by code is silent
  HDC dc = GetDC(combo->Handle());
  // The closed combo shows item 3, which the handler fills blue, so a point inside it reads blue.
  EXPECT_EQ(PixelAt(dc, 6, 8), clBlue);
  ReleaseDC(combo->Handle(), dc);
}

TEST_F(FormFixture, PaintsIntoAGivenDeviceContext) {
  auto* panel = Add<TPanel>(0, 0, 60, 40);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clYellow);
  auto* bevel = Add<TBevel>(10, 10, 20, 20, panel);
  bevel->SetShape(bsBox);
  ShowAndSettle();

  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(60, 40);
  HDC dc = target.Canvas()->Handle();
  // Perform hands the message straight to the panel with the bitmap's DC as wParam, so it paints
  // into the bitmap instead of its window. The erase comes first, as Windows orders it.
  panel->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
  panel->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
  // 50,35 lies outside the bevel at 10..29, so it shows the panel's yellow background.
  EXPECT_EQ(target.Canvas()->Pixel(50, 35), clYellow);
  // A box bevel shows shadow at its top-left corner 10,10 and highlight at its bottom-right corner
  // 29,29. ColorToRGB turns the system colours into RGB for the comparison.
  EXPECT_EQ(target.Canvas()->Pixel(10, 10), static_cast<TColor>(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(target.Canvas()->Pixel(29, 29), static_cast<TColor>(ColorToRGB(clBtnHighlight)));
}

TEST_F(FormFixture, TextsInsideADisabledPanelAreGrey) {
  // What lies on a panel switched off takes no input: a label's text and an
  // inner panel's caption say so in grey, while the controls stay enabled.
  auto* outer = Add<TPanel>(0, 0, 200, 80);
  outer->SetBevelOuter(bvNone);
  outer->SetColor(clWhite);
  auto* label = Add<TLabel>(5, 5, 60, 20, outer);
  label->SetCaption("Tu");
  auto* inner = Add<TPanel>(80, 5, 100, 40, outer);
  inner->SetBevelOuter(bvNone);
  inner->SetColor(clWhite);
  inner->SetCaption("Den");
  // All fonts are black, so enabled text counts as black ink and disabled text as grey.
  for (TControl* c : std::initializer_list<TControl*>{outer, label, inner}) c->Font()->SetColor(clBlack);
  ShowAndSettle();
  // Paints the control into a bitmap of its own size and counts the pure black and the grey-text
  // pixels within area; each call paints afresh.
  auto inks = [&](TWinControl& control, RECT area) {
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(control.Width(), control.Height());
    HDC dc = target.Canvas()->Handle();
    control.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
    control.Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
    std::pair<int, int> blackAndGrey{};
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        // Drops the top byte so only the RGB part is compared.
        const TColor pixel = target.Canvas()->Pixel(x, y) & 0xFFFFFF;
        blackAndGrey.first += pixel == clBlack;
        blackAndGrey.second += pixel == static_cast<TColor>(ColorToRGB(clGrayText));
      }
    return blackAndGrey;
  };
  // labelArea is the label's bounds in outer's coordinates; innerArea is the whole inner panel in
  // its own.
  const RECT labelArea{5, 5, 65, 25}, innerArea{0, 0, 100, 40};
  EXPECT_GT(inks(*outer, labelArea).first, 5);
  EXPECT_EQ(inks(*outer, labelArea).second, 0);
  EXPECT_GT(inks(*inner, innerArea).first, 5);
  outer->SetEnabled(false);
  // The label itself stays enabled; only the text drawn for it changes.
  EXPECT_TRUE(label->Enabled());
  EXPECT_EQ(inks(*outer, labelArea).first, 0);
  EXPECT_GT(inks(*outer, labelArea).second, 5);
  // Painted on its own, the inner panel still draws grey, because its parent is disabled.
  EXPECT_EQ(inks(*inner, innerArea).first, 0);
  EXPECT_GT(inks(*inner, innerArea).second, 5);
}

TEST_F(FormFixture, NotificationsReachAReplacedMessageProcedure) {
  auto* panel = Add<TPanel>(0, 0, 60, 40);
  Log seen;
  // The old procedure is kept and called last, so the panel still handles every message.
  TWndMethod old = panel->WindowProc;
  panel->WindowProc = [&](TMessage& m) {
    if (m.Msg == CM_FONTCHANGED) seen.push_back("font");
    if (m.Msg == CM_COLORCHANGED) seen.push_back("color");
    if (m.Msg == CM_TEXTCHANGED) seen.push_back("text");
    if (m.Msg == CM_ENABLEDCHANGED) seen.push_back("enabled");
    old(m);
  };
  panel->Font()->SetSize(12);
  panel->SetColor(clRed);
  panel->SetCaption("x");
  panel->SetEnabled(false);
  // Each setter sends one of the watched notifications through WindowProc, in call order.
  EXPECT_EQ(seen, (Log{"font", "color", "text", "enabled"}));
  // Children take the parent's font and colour while they ask for it.
  auto* label = Add<TLabel>(0, 0, 10, 10, panel);
  EXPECT_EQ(label->Font()->Size(), 12);
  EXPECT_EQ(label->Color(), clRed);
  panel->Font()->SetName("Tahoma");
  EXPECT_EQ(label->Font()->Name(), "Tahoma");
  // Setting the label's own size ends its following of the parent's font, so the later 14 is not
  // taken.
  label->Font()->SetSize(9);
  panel->Font()->SetSize(14);
  EXPECT_EQ(label->Font()->Size(), 9);  // its own font now
}

TEST_F(FormFixture, AlignLaysOutChildrenInOrder) {
  // The client area is 300 by 200. top fills the width with height 30, left takes 40 below it with
  // 200 - 30 = 170, and client gets 300 - 40 = 260.
  form_->SetClientWidth(300);
  form_->SetClientHeight(200);
  auto* top = Add<TPanel>(0, 0, 10, 30);
  top->SetAlign(alTop);
  auto* left = Add<TPanel>(0, 0, 40, 10);
  left->SetAlign(alLeft);
  auto* client = Add<TPanel>(0, 0, 10, 10);
  client->SetAlign(alClient);
  ShowAndSettle();
  EXPECT_EQ(form_->ClientWidth(), 300);
  EXPECT_EQ(top->BoundsRect().right, 300);
  EXPECT_EQ(left->Top(), 30);
  EXPECT_EQ(left->Height(), 170);
  EXPECT_EQ(client->Left(), 40);
  EXPECT_EQ(client->Width(), 260);
  // Widening the client area realigns at once: 400 - 40 = 360.
  form_->SetClientWidth(400);
  EXPECT_EQ(client->Width(), 360);
}

TEST_F(FormFixture, AlignedChildrenOfAHiddenFormMakeNoWindows) {
  // Aligning nested panels measures their parents' client areas; that must
  // not make windows for a form nobody has shown, so that it can be freed as
  // it is.
  auto* outer = Add<TPanel>(0, 0, 200, 100);
  outer->SetAlign(alClient);
  auto* inner = Add<TPanel>(0, 0, 50, 50, outer);
  inner->SetAlign(alLeft);
  // The form's 320 height, less its frame, leaves a client area over 250 pixels high for the
  // panels to fill.
  EXPECT_GT(inner->Height(), 250);  // stretched over the outer panel
  EXPECT_FALSE(form_->HandleAllocated());
  EXPECT_FALSE(outer->HandleAllocated());
  EXPECT_FALSE(inner->HandleAllocated());
}

TEST_F(FormFixture, APartsTreeBuiltWithoutAParentGetsItsWindowsOnAShownForm) {
  // A composite control lays out its aligned parts before it has a parent.
  // Laying out measures each part's client area; that must not ask the
  // parentless container for a window, which a child window cannot have.
  ShowAndSettle();
  // outer has form_ as its owner but no parent yet; the parts below hang only on outer and bar.
  auto* outer = new TPanel(form_);
  auto* strip = new TPanel(outer);
  strip->SetParent(outer);
  strip->SetAlign(alTop);
  auto* bar = new TPanel(outer);
  bar->SetParent(outer);
  bar->SetAlign(alLeft);
  bar->SetBevelOuter(bvNone);
  auto* inside = new TPanel(outer);
  inside->SetParent(bar);
  inside->SetAlign(alClient);
  EXPECT_FALSE(outer->HandleAllocated());
  EXPECT_FALSE(inside->HandleAllocated());
  // Giving outer the shown form as parent makes windows for the whole tree and shows them.
  outer->SetParent(form_);
  outer->SetAlign(alLeft);
  for (TWinControl* c : std::initializer_list<TWinControl*>{outer, strip, bar, inside}) {
    ASSERT_TRUE(c->HandleAllocated()) << c->ClassName();
    EXPECT_TRUE(IsWindowVisible(c->Handle())) << c->ClassName();
  }
  // Aligned left, outer takes the form's full client height.
  EXPECT_EQ(outer->Height(), form_->ClientHeight());
  // bar is aligned below the top strip.
  EXPECT_EQ(bar->Top(), strip->Top() + strip->Height());
}

TEST_F(FormFixture, ExceptionsInHandlersGoToTheApplication) {
  auto* panel = Add<TPanel>(0, 0, 60, 40);
  ShowAndSettle();
  // The throw escapes OnClick while the click message is dispatched; the next check shows the
  // message reaching Application->OnException.
  panel->OnClick = TNotifyEvent([](TObject*) { throw EConvertError("'abc' is not a valid number"); });
  std::string reported;
  Application->OnException = TExceptionEvent([&](TObject*, const std::exception& e) { reported = e.what(); });
  SendMouse(panel->Handle(), WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
  SendMouse(panel->Handle(), WM_LBUTTONUP, 3, 3);
  EXPECT_EQ(reported, "'abc' is not a valid number");
  // An empty handler makes the next exception go to the default message box.
  Application->OnException = TExceptionEvent();

  // Without a handler the message is shown in a box, and the program goes on.
  Application->SetTitle("Controls test app");
  std::atomic<bool> closed{false}, clicked{false};
  std::string shown;
  // The message box runs on the test thread inside SendMouse, so another thread has to find it and
  // close it. clicked is set only once the click has returned.
  std::thread closer([&] {
    if (HWND box = WaitForOwnDialog("Controls test app", clicked)) {
      char text[256] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      shown = text;
      // Posting returns at once; the box's own loop then handles IDOK and closes.
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      closed = true;
    }
  });
  SendMouse(panel->Handle(), WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
  SendMouse(panel->Handle(), WM_LBUTTONUP, 3, 3);
  clicked = true;
  closer.join();
  EXPECT_TRUE(closed);
  // The box shows the exception message with a period added.
  EXPECT_EQ(shown, "'abc' is not a valid number.");
  int clicks = 0;
  panel->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
  SendMouse(panel->Handle(), WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
  SendMouse(panel->Handle(), WM_LBUTTONUP, 3, 3);
  // A click after the failed one still raises OnClick normally.
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormFixture, OwnerDrawnPopupMenuItems) {
  TPopupMenu menu(form_);
  menu.SetOwnerDraw(true);
  std::vector<std::string> drawn;
  auto* first = new TMenuItem(form_);
  first->SetCaption("Ham X");
  auto* second = new TMenuItem(form_);
  second->SetCaption("Ham Y");
  menu.Items()->Add(first);
  menu.Items()->Add(second);
  for (TMenuItem* item : {first, second})
    item->OnDrawItem = TMenuDrawItemEvent([&drawn, item](TObject*, TCanvas* c, RECT r, bool) {
      drawn.push_back(item->Caption());
      c->FillRect(r);
    });
  std::string chosen;
  second->OnClick = TNotifyEvent([&](TObject* s) { chosen = static_cast<TMenuItem*>(s)->Caption(); });
  ShowAndSettle();
  // Choose the second item with the keyboard once the menu is open; the
  // menu's loop reads the keys from this thread's queue. A second timer
  // closes the menu in any case, so that a lost key cannot hang the test.
  TTimer keys(nullptr);
  keys.SetInterval(100);
  int tick = 0;
  keys.OnTimer = TNotifyEvent([&](TObject*) {
    // Only the first tick posts keys; later ticks do nothing.
    if (tick++ != 0) return;
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
      PostMessageA(form_->Handle(), WM_KEYDOWN, key, 0);
      // 0xC0000000 sets bits 30 and 31 of lParam, as Windows does for a key release.
      PostMessageA(form_->Handle(), WM_KEYUP, key, 0xC0000000);
    }
  });
  TTimer safety(nullptr);
  safety.SetInterval(3000);
  safety.OnTimer = TNotifyEvent([](TObject*) { EndMenu(); });
  POINT at = form_->ClientToScreen(POINT{20, 20});
  // Popup runs the menu loop and returns only when the menu ends, by Enter on "Ham Y" or by the
  // safety timer's EndMenu.
  menu.Popup(at.x, at.y);
  keys.SetEnabled(false);
  safety.SetEnabled(false);
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Ham X"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Ham Y"), drawn.end());
  EXPECT_EQ(chosen, "Ham Y");
  EXPECT_EQ(GetActiveWindow(), form_->Handle());  // the form stayed active
}

TEST_F(FormFixture, RefreshPaintsAtOnceInvalidateWaits) {
  auto* c = Add<TCountingControl>(10, 10, 40, 30);
  ShowAndSettle();
  const int before = c->paints;
  c->Invalidate();
  // Invalidate only marks the area; no paint runs until messages are handled.
  EXPECT_EQ(c->paints, before);  // only marked
  c->Update();
  // Update paints the marked area at once, giving one more paint.
  EXPECT_EQ(c->paints, before + 1);
  // Refresh marks and paints in one step, giving one more paint.
  c->Refresh();
  EXPECT_EQ(c->paints, before + 2);
}

TEST_F(FormFixture, OpaqueControlsAreNotErased) {
  auto* c = Add<TCountingControl>(0, 0, 20, 20);
  c->SetColor(clRed);
  ShowAndSettle();
  TBitmap target;
  target.SetSize(20, 20);
  target.Canvas()->Brush()->SetColor(clLime);
  target.Canvas()->FillRect(RECT{0, 0, 20, 20});
  c->SetOpaque(true);
  // With csOpaque set, the erase leaves the bitmap's lime untouched.
  c->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Canvas()->Handle()));
  EXPECT_EQ(target.Canvas()->Pixel(5, 5), clLime);
  c->SetOpaque(false);
  c->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Canvas()->Handle()));
  // Without csOpaque, the erase fills with the control's red.
  EXPECT_EQ(target.Canvas()->Pixel(5, 5), clRed);  // erased with its colour
}

TEST_F(FormFixture, ChildOrderDecidesWhichControlGetsTheMouse) {
  auto* below = Add<TLabel>(10, 10, 50, 20);
  // The later label lies on top of the earlier one at the same place, so it gets the first click.
  auto* above = Add<TLabel>(10, 10, 50, 20);
  below->SetAutoSize(false);
  above->SetAutoSize(false);
  ShowAndSettle();
  Log log;
  below->OnClick = TNotifyEvent([&](TObject*) { log.push_back("below"); });
  above->OnClick = TNotifyEvent([&](TObject*) { log.push_back("above"); });
  auto click = [&] {
    SendMouse(form_->Handle(), WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    SendMouse(form_->Handle(), WM_LBUTTONUP, 20, 20);
  };
  click();
  below->BringToFront();
  click();
  below->SendToBack();
  click();
  EXPECT_EQ(log, (Log{"above", "below", "above"}));
  // The last entry in Controls is the topmost one.
  EXPECT_EQ(form_->Controls(form_->ControlCount() - 1), above);
  above->SetVisible(false);  // a hidden control gets nothing
  click();
  EXPECT_EQ(log.back(), "below");
}

TEST_F(FormFixture, AClickOrDoubleClickMayFreeItsControl) {
  // A windowed control gets the mouse itself; a windowless one through its form.
  for (const bool windowed : {true, false}) {
    for (const bool doubleClick : {false, true}) {
      SCOPED_TRACE(std::string(windowed ? "panel" : "label") + (doubleClick ? ", double click" : ", click"));
      // Each pass adds a new control, since the previous one was freed.
      TControl* control = windowed ? static_cast<TControl*>(Add<TPanel>(10, 10, 50, 30)) : Add<TLabel>(10, 10, 50, 30);
      ShowAndSettle();
      Log log;
      auto freeIt = TNotifyEvent([&log, &control](TObject*) {
        log.push_back("freed");
        delete control;
        control = nullptr;
      });
      (doubleClick ? control->OnDblClick : control->OnClick) = freeIt;
      control->OnMouseDown =
          TMouseEvent([&log](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); });
      control->OnMouseUp = TMouseEvent([&log](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); });
      const HWND target = windowed ? static_cast<TWinControl*>(control)->Handle() : form_->Handle();
      // The label sits at 10,10, so the form point 15,15 is its 5,5, the same as the panel's own
      // point.
      const int x = windowed ? 5 : 15, y = windowed ? 5 : 15;
      SendMouse(target, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
      SendMouse(target, WM_LBUTTONUP, x, y);
      if (doubleClick) {
        SendMouse(target, WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
        // Once the double click has freed the control, the release is skipped.
        if (control) SendMouse(target, WM_LBUTTONUP, x, y);
      }
      EXPECT_EQ(control, nullptr);
      // The click fires before OnMouseUp, so a control freed in OnClick never logs "up". The
      // double click frees it before the second OnMouseDown.
      EXPECT_EQ(log, doubleClick ? (Log{"down", "up", "freed"}) : (Log{"down", "freed"}));
      // Handles whatever the deletion left queued before the next control is added.
      Application->ProcessMessages();
    }
  }
}

TEST_F(FormFixture, LaterWindowedControlsLieAboveEarlierOnes) {
  auto* first = Add<TPanel>(10, 10, 60, 40);
  auto* second = Add<TPanel>(20, 20, 60, 40);
  auto* third = Add<TPanel>(30, 30, 60, 40);
  ShowAndSettle();
  // ChildWindowFromPoint returns the topmost child window at a point in form coordinates. 35,35
  // lies in all three panels; 25,25 only in first and second.
  auto topmostAt = [&](int x, int y) { return ChildWindowFromPoint(form_->Handle(), POINT{x, y}); };
  EXPECT_EQ(topmostAt(35, 35), third->Handle());
  EXPECT_EQ(topmostAt(25, 25), second->Handle());

  // A window made again goes back between its neighbours.
  second->RecreateWnd();
  EXPECT_EQ(topmostAt(25, 25), second->Handle());
  EXPECT_EQ(topmostAt(35, 35), third->Handle());

  first->BringToFront();
  EXPECT_EQ(topmostAt(35, 35), first->Handle());
  // A control added to a shown form lies above all.
  auto* added = Add<TPanel>(0, 0, 100, 100);
  // Forces the window to exist now, so its place in the stacking order can be checked.
  added->HandleNeeded();
  EXPECT_EQ(topmostAt(35, 35), added->Handle());
}

TEST_F(FormFixture, AGridWithoutFixedRowsStartsAtItsFirstRow) {
  auto* grid = Add<TStringGrid>(10, 10, 200, 60);
  grid->SetRowCount(2);
  grid->SetFixedRows(0);
  // With no fixed rows, both the top row and the current row are row 0.
  EXPECT_EQ(grid->TopRow(), 0);
  EXPECT_EQ(grid->Row(), 0);
  grid->SetCells(0, 0, "first");
  grid->SetCells(0, 1, "second");
  ShowAndSettle();
  // The first row is drawn at the top of the grid, the second below it.
  const RECT first = grid->CellRect(0, 0), second = grid->CellRect(0, 1);
  EXPECT_EQ(first.top, 0);
  EXPECT_GT(first.bottom, first.top);
  EXPECT_GE(second.top, first.bottom);
}

TEST_F(FormFixture, AGridShowsItsScrollBarOnlyWhileItsRowsDoNotFit) {
  // 96 pixels inside the frame: the fixed row and two rows of 24 + 1 fit.
  auto* grid = Add<TStringGrid>(10, 10, 200, 100);
  grid->SetRowCount(3);
  ShowAndSettle();
  auto barShown = [&] { return (GetWindowLongA(grid->Handle(), GWL_STYLE) & WS_VSCROLL) != 0; };
  // One fixed row and two rows of 25 make 75 pixels, which fits in 96, so no bar.
  EXPECT_FALSE(barShown());

  grid->SetRowCount(10);
  // Ten rows leave nine scrollable ones, of which only two fit (a third would need 100 pixels).
  EXPECT_TRUE(barShown());
  // Scrolling down stops where the last two rows fill the view.
  for (int i = 0; i < 3; ++i) grid->Perform(WM_VSCROLL, SB_PAGEDOWN);
  // The last full view starts at row 10 - 2 = 8, and further page-downs stop there.
  EXPECT_EQ(grid->TopRow(), 8);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(grid->Handle(), SB_VERT, &si);
  // At the end, the thumb's last position plus the page reaches nMax.
  EXPECT_EQ(si.nPos + static_cast<int>(si.nPage) - 1, si.nMax);

  // A view tall enough for every row hides the bar and shows the first row again.
  grid->SetBounds(10, 10, 200, 300);
  EXPECT_FALSE(barShown());
  // The top row returns to 1, the first row below the single fixed row.
  EXPECT_EQ(grid->TopRow(), 1);
}
