// Tabs and pages: the strip's measuring and hit test, its captions while the
// control is disabled, the events of a click, pages joining, moving and
// leaving, the evaluation panel's page control read from a form resource,
// and a picture of a page control.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/FormResources.h"
#include "framework/windows/ControlClasses.h"
#include "framework/windows/ExtCtrls.h"
#include "framework/windows/Forms.h"
#include "framework/windows/StdCtrls.h"
#include "skin/controls/KVPageControl.h"
#include "skin/controls/KVTabControl.h"
#include "SkinStandIn.h"
#include "TestSupport.h"

using namespace kx;

namespace {

// What a container raised, in order.
struct EventLog {
  // The events in the order the handlers ran, as short strings compared against expected lists.
  std::vector<std::string> events;
  // Takes a TkvTab, so both the page control and the plain tab control can be watched. It replaces
  // any OnTabActive and OnChange already assigned, and the lambdas write into this log through the
  // captured this.
  void Watch(TkvTab& tab) {
    tab.OnTabActive = TTabActiveNotify([this](TObject*, int i) { events.push_back("TabActive " + std::to_string(i)); });
    tab.OnChange = TNotifyEvent([this](TObject*) { events.push_back("Change"); });
  }
  void Watch(TkvTabSheet& sheet) {
    // The sheet is captured by reference, so its name is read when OnShow fires, not when Watch
    // runs.
    sheet.OnShow = TNotifyEvent([this, &sheet](TObject*) { events.push_back("Show " + sheet.Name()); });
  }
};

class Pages : public testing::Test {
 protected:
  // Each test starts on a new Protein form of 420 by 260.
  void SetUp() override { form_ = skintest::NewStyledForm(TkvUIStyle::Protein, 420, 260); }
  // The form owns every control a test creates, so deleting it frees them all. The messages queued
  // while it was destroyed are processed before the next test starts.
  void TearDown() override {
    delete form_;
    Application->ProcessMessages();
  }
  // The sheets are owned by the form but parented to the page control; setting the parent is what
  // adds each one as a page. The names sheet0, sheet1 and so on are what EdgeCases compares.
  TkvPageControl* NewPageControl(int pages) {
    auto* pc = new TkvPageControl(form_);
    pc->SetName("pc");
    pc->SetParent(form_);
    pc->SetBounds(10, 10, 380, 200);
    for (int i = 0; i < pages; ++i) {
      auto* sheet = new TkvTabSheet(form_);
      sheet->SetName("sheet" + std::to_string(i));
      sheet->SetSheetCaption("Trang " + std::to_string(i));
      sheet->SetParent(pc);
    }
    return pc;
  }
  // Paints the strip so that its widths are known, and clicks at (x, y).
  static void Click(TkvTabControlTopPanel& strip, int x, int y) {
    // The strip is painted before the click because the hit test uses the tab widths from the last
    // paint.
    TBitmap bmp;
    strip.PaintTo(bmp);
    // Perform sends the messages straight to the strip, so every handler has run by the time Click
    // returns.
    strip.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    strip.Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // The middle of tab i by the last paint.
  static POINT TabCentre(TkvTabControlTopPanel& strip, int i) {
    // Adds the widths of the tabs before i to the left margin. For example, with a margin of 10
    // and widths 60 and 80, tab 1's centre is at x = 10 + 60 + 40 = 110. A hidden tab has width 0
    // and moves nothing.
    int left = strip.LeftMargin();
    for (int k = 0; k < i; ++k) left += strip.TabWidths()[size_t(k)];
    return POINT{left + strip.TabWidths()[size_t(i)] / 2, strip.TabHeight() / 2};
  }
  TForm* form_ = nullptr;
};

}  // namespace

// A new tab control starts with one tab, "Tab1", selected, and a left margin of 10. A page control
// with no sheets has no tabs and a null ActivePage.
TEST_F(Pages, NewControls) {
  auto* tabs = new TkvTabControl(form_);
  tabs->SetParent(form_);
  tabs->SetWidth(300);
  ASSERT_EQ(tabs->Tabs()->Count(), 1);
  EXPECT_EQ(tabs->Tabs()->Get(0), "Tab1");
  EXPECT_EQ(tabs->TabIndex(), 0);
  EXPECT_EQ(tabs->LeftMargin(), 10);
  EXPECT_EQ(tabs->Strip()->Height(), 22);  // Protein: tab and line pictures
  TkvPageControl* pc = NewPageControl(0);
  EXPECT_EQ(pc->Strip()->Tabs()->Count(), 0);
  EXPECT_EQ(pc->PageCount(), 0);
  EXPECT_EQ(pc->ActivePage(), nullptr);
}

// Each tab's width is its caption's text width plus 20, and an empty caption gets a fixed 80.
TEST_F(Pages, TabWidthsAndTheHitTest) {
  auto* tabs = new TkvTabControl(form_);
  tabs->SetParent(form_);
  tabs->SetWidth(360);
  tabs->Tabs()->Clear();
  for (const char* caption : {"Gia tri", "", "Tich phan"}) tabs->Tabs()->Add(caption);
  TkvTabControlTopPanel& strip = *tabs->Strip();
  TBitmap bmp;
  // Painting is what fills TabWidths.
  strip.PaintTo(bmp);
  TBitmap measure;
  measure.SetSize(10, 10);
  // The measuring canvas uses the strip's tab font, so TextWidth gives the same numbers as the
  // paint.
  measure.Canvas()->SetFont(tabs->TabFont());
  ASSERT_EQ(strip.TabWidths().size(), 3u);
  EXPECT_EQ(strip.TabWidths()[0], measure.Canvas()->TextWidth("Gia tri") + 20);
  EXPECT_EQ(strip.TabWidths()[1], 80);
  EXPECT_EQ(strip.TabWidths()[2], measure.Canvas()->TextWidth("Tich phan") + 20);

  // x = border is the boundary between tab 0 and tab 1. The cases show that neither tab claims its
  // own edge column or the strip's top row. For example, with tab 0 50 wide, border is 60: x 11 to
  // 59 hit tab 0, 60 hits nothing, and 61 hits tab 1. On y, rows 1 to h - 1 hit, while 0 and h
  // miss.
  const int border = 10 + strip.TabWidths()[0];
  const int h = strip.TabHeight();
  struct Case {
    int x, y, tab;
  } cases[] = {
      {11, 5, 0},
      {10, 5, -1},      // the left margin's edge
      {border, 5, -1},  // exactly between two tabs
      {border + 1, 5, 1},
      {border - 1, 5, 0},
      {border + 1, 0, -1},  // the top row
      {border + 1, h - 1, 1},
      {border + 1, h, -1},
  };
  // On a failure, the point is streamed so the failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(strip.TabAt(c.x, c.y), c.tab) << c.x << "," << c.y;
}

TEST_F(Pages, ADisabledPageControlGreysItsTabCaptions) {
  // Its tabs take no click then, and must not look as if they did.
  TkvPageControl* pc = NewPageControl(2);
  pc->TabFont()->SetColor(clBlue);
  TkvTabControlTopPanel& strip = *pc->Strip();
  // Counts the pixels of one colour in a fresh paint. The mask drops the top byte of the pixel so
  // it can be compared with a plain RGB TColor.
  auto count = [&](TColor color) {
    TBitmap bmp;
    strip.PaintTo(bmp);
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) n += (bmp.Canvas()->Pixel(x, y) & 0xFFFFFF) == color;
    return n;
  };
  // The grey already in the strip is counted first. After disabling, at least grey + blue grey
  // pixels are expected, because each blue caption pixel should turn grey. For example, 150 blue
  // and 40 grey give at least 190.
  const int blue = count(clBlue), grey = count(clGray);
  EXPECT_GT(blue, 20);
  pc->SetEnabled(false);
  EXPECT_EQ(count(clBlue), 0);
  EXPECT_GE(count(clGray), grey + blue);
  pc->SetEnabled(true);
  // Enabling again must bring back exactly the same number of blue pixels.
  EXPECT_EQ(count(clBlue), blue);
}

// Each case starts from three fresh pages where sheet2, the last added, is active. The case lists
// the events its action raises, the active index afterwards and the page order.
TEST_F(Pages, EdgeCases) {
  struct Case {
    const char* name;
    std::function<void(TkvPageControl&, EventLog&)> act;
    std::vector<std::string> events;
    // -1 means ActivePage must be null.
    int activeIndex;  // -1: no active page
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"writing the current TabIndex activates again",
       [](TkvPageControl& pc, EventLog&) { pc.SetTabIndex(pc.Strip()->TabIndex()); },
       {"Show sheet2", "TabActive 2", "Change"},
       2,
       {"sheet0", "sheet1", "sheet2"}},
      {"TabIndex out of range changes nothing",
       [](TkvPageControl& pc, EventLog&) { pc.SetTabIndex(7); },
       {},
       2,
       {"sheet0", "sheet1", "sheet2"}},
      {"a refusing OnChanging does not stop a write from code",
       [](TkvPageControl& pc, EventLog&) {
         // The refusing handler is installed only for this case. The write from code still goes
         // through, with the usual three events.
         pc.OnChanging = TTabChangingEvent([](TObject*, bool& allow) { allow = false; });
         pc.SetTabIndex(0);
       },
       {"Show sheet0", "TabActive 0", "Change"},
       0,
       {"sheet0", "sheet1", "sheet2"}},
      {"removing page 0 renumbers and leaves no active page",
       [](TkvPageControl& pc, EventLog&) { pc.Pages(0)->SetParent(nullptr); },
       {},
       -1,
       {"sheet1", "sheet2"}},
      {"writing a sheet's own PageIndex makes it active",
       [](TkvPageControl& pc, EventLog&) { pc.Pages(1)->SetPageIndex(1); },
       {"Show sheet1", "TabActive 1", "Change", "Show sheet1", "TabActive 1", "Change", "Show sheet1"},
       1,
       {"sheet0", "sheet1", "sheet2"}},
      {"PageIndex moves the page",
       [](TkvPageControl& pc, EventLog&) { pc.Pages(2)->SetPageIndex(0); },
       {"Show sheet2", "TabActive 0", "Change", "Show sheet2", "TabActive 0", "Change", "Show sheet2"},
       0,
       {"sheet2", "sheet0", "sheet1"}},
      {"PageIndex outside the range leaves everything",
       [](TkvPageControl& pc, EventLog&) { pc.Pages(0)->SetPageIndex(3); },
       {},
       2,
       {"sheet0", "sheet1", "sheet2"}},
      {"hiding the active tab activates the one before it",
       [](TkvPageControl& pc, EventLog&) { pc.Pages(2)->SetTabVisible(false); },
       {"Show sheet1", "TabActive 1", "Change", "Show sheet1", "TabActive 1", "Change", "Show sheet1"},
       1,
       {"sheet0", "sheet1", "sheet2"}},
      {"hiding the first tab activates the one after it",
       [](TkvPageControl& pc, EventLog&) {
         // Page 0 is made active first, so hiding it must move to the page after it rather than
         // the page before. The first seven events come from this activation.
         pc.SetActivePage(pc.Pages(0));
         pc.Pages(0)->SetTabVisible(false);
       },
       {"Show sheet0", "TabActive 0", "Change", "Show sheet0", "TabActive 0", "Change", "Show sheet0",  // activated
        "Show sheet1", "TabActive 1", "Change", "Show sheet1", "TabActive 1", "Change", "Show sheet1"},
       1,
       {"sheet0", "sheet1", "sheet2"}},
      {"showing a tab activates its page",
       [](TkvPageControl& pc, EventLog&) {
         // The tab is hidden and then shown again. Hiding selects the nearest tab, and showing
         // turns back to page 0.
         pc.Pages(0)->SetTabVisible(false);
         pc.Pages(0)->SetTabVisible(true);
       },
       {"Show sheet1", "TabActive 1", "Change", "Show sheet1", "TabActive 1", "Change",
        "Show sheet1",  // hiding selects the nearest
        "Show sheet0", "TabActive 0", "Change", "Show sheet0", "TabActive 0", "Change", "Show sheet0"},
       0,
       {"sheet0", "sheet1", "sheet2"}},
  };
  // SCOPED_TRACE labels every failure with the case's name. TearDown and SetUp give each case a
  // new form, so no state carries over from the previous case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TkvPageControl* pc = NewPageControl(3);
    EventLog log;
    // Handlers are attached after the pages are built, so only the action's own events are logged.
    log.Watch(*pc);
    for (int i = 0; i < 3; ++i) log.Watch(*pc->Pages(i));
    c.act(*pc, log);
    EXPECT_EQ(log.events, c.events);
    if (c.activeIndex < 0) {
      EXPECT_EQ(pc->ActivePage(), nullptr);
    } else {
      ASSERT_NE(pc->ActivePage(), nullptr);
      EXPECT_EQ(pc->ActivePage()->PageIndex(), c.activeIndex);
    }
    std::vector<std::string> order;
    // After every case, each page's PageIndex must equal its position, and the strip's tab caption
    // must equal that sheet's caption.
    for (int i = 0; i < pc->PageCount(); ++i) {
      order.push_back(pc->Pages(i)->Name());
      EXPECT_EQ(pc->Pages(i)->PageIndex(), i);
      EXPECT_EQ(pc->Strip()->Tabs()->Get(i), pc->Pages(i)->SheetCaption());
    }
    EXPECT_EQ(order, c.order);
  }
}

// A mouse click raises MouseDown, then Changing, then the sheet's Show, TabActive and Change, in
// that order. A refusal from Changing stops everything after it.
TEST_F(Pages, OneClickRaisesItsEventsInOrder) {
  TkvPageControl* pc = NewPageControl(3);
  EventLog log;
  log.Watch(*pc);
  for (int i = 0; i < 3; ++i) log.Watch(*pc->Pages(i));
  TkvTabControlTopPanel& strip = *pc->Strip();
  strip.OnMouseDown =
      TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { log.events.push_back("MouseDown"); });
  // allow is captured by reference, so setting it later changes what the OnChanging handler
  // answers.
  bool allow = true;
  pc->OnChanging = TTabChangingEvent([&](TObject*, bool& a) {
    log.events.push_back("Changing");
    a = allow;
  });
  TBitmap bmp;
  strip.PaintTo(bmp);
  // TabCentre needs the widths from the paint just above.
  const POINT p = TabCentre(strip, 1);
  Click(strip, p.x, p.y);
  const std::vector<std::string> expected = {"MouseDown", "Changing", "Show sheet1", "TabActive 1", "Change"};
  EXPECT_EQ(log.events, expected);
  EXPECT_EQ(pc->ActivePage(), pc->Pages(1));

  // Refused: nothing further, the old tab stays.
  log.events.clear();
  // Click paints again before hitting, so TabCentre's point still lands on tab 0.
  allow = false;
  const POINT q = TabCentre(strip, 0);
  Click(strip, q.x, q.y);
  EXPECT_EQ(log.events, (std::vector<std::string>{"MouseDown", "Changing"}));
  // After the refusal, the strip's own index has not moved either.
  EXPECT_EQ(strip.TabIndex(), 1);
  EXPECT_EQ(pc->ActivePage(), pc->Pages(1));
}

// Seventy tabs, with 69 hidden and shown again and 68 left hidden. Tab 68 must have zero width,
// and tab 69 must be clickable in its own slot.
TEST_F(Pages, SeventyTabsEachKeepTheirSlot) {
  auto* tabs = new TkvTabControl(form_);
  tabs->SetParent(form_);
  // The width of 6000 leaves room for all seventy tabs on one strip.
  tabs->SetWidth(6000);
  tabs->Tabs()->Clear();
  for (int i = 0; i < 70; ++i) tabs->Tabs()->Add("T" + std::to_string(i));
  tabs->Strip()->SetTabVisible(69, false);
  tabs->Strip()->SetTabVisible(69, true);
  tabs->Strip()->SetTabVisible(68, false);
  TkvTabControlTopPanel& strip = *tabs->Strip();
  TBitmap bmp;
  strip.PaintTo(bmp);
  ASSERT_EQ(strip.TabWidths().size(), 70u);
  EXPECT_EQ(strip.TabWidths()[68], 0);
  EXPECT_GT(strip.TabWidths()[69], 20);
  EXPECT_TRUE(strip.TabVisible(69));
  EventLog log;
  log.Watch(*tabs);
  const POINT p = TabCentre(strip, 69);
  Click(strip, p.x, p.y);
  EXPECT_EQ(tabs->TabIndex(), 69);
  // A plain tab control has no sheets, so a click raises no Show, only TabActive and Change.
  EXPECT_EQ(log.events, (std::vector<std::string>{"TabActive 69", "Change"}));
}

TEST_F(Pages, CustomNeverReachesTheStrip) {
  TkvPageControl* pc = NewPageControl(2);
  const TColor color = pc->Color();
  const int height = pc->Strip()->Height();
  // Custom is refused on the control, which keeps Protein and its colour.
  pc->SetUIStyle(TkvUIStyle::Custom);
  EXPECT_EQ(pc->UIStyle(), TkvUIStyle::Protein);
  EXPECT_EQ(pc->Color(), color);
  // The strip refuses Custom the same way, and its height is unchanged.
  pc->Strip()->SetUIStyle(TkvUIStyle::Custom);
  EXPECT_EQ(pc->Strip()->UIStyle(), TkvUIStyle::Protein);
  EXPECT_EQ(pc->Strip()->Height(), height);

  // On a Custom form the strip keeps the look it starts with.
  TForm* custom = skintest::NewStyledForm(TkvUIStyle::Custom);
  auto* onCustom = new TkvTabControl(custom);
  onCustom->SetParent(custom);
  // On a Custom form, a new strip takes DeepBlue, 22 pixels high.
  EXPECT_EQ(onCustom->Strip()->UIStyle(), TkvUIStyle::DeepBlue);
  EXPECT_EQ(onCustom->Strip()->Height(), 22);
  TBitmap bmp;
  onCustom->Strip()->PaintTo(bmp);  // pictures found: the tab has a height
  EXPECT_GT(onCustom->Strip()->TabHeight(), 0);
  delete custom;
}

// For each style, the body colour expected on the control and its sheets. WinXP's is 0xFFFFFF, and
// the others use ThemeColor index 9.
TEST_F(Pages, BodyColourByStyle) {
  struct Case {
    TkvUIStyle style;
    TColor body;
  } cases[] = {{TkvUIStyle::WinXP, 0xFFFFFF},
               {TkvUIStyle::MacOS, ThemeColor(TkvUIStyle::MacOS, 9)},
               {TkvUIStyle::DeepBlue, ThemeColor(TkvUIStyle::DeepBlue, 9)},
               {TkvUIStyle::BlueGlass, ThemeColor(TkvUIStyle::BlueGlass, 9)}};
  // The same control is restyled for each case in turn, so each case also shows that the previous
  // style's colours are replaced.
  TkvPageControl* pc = NewPageControl(2);
  for (const Case& c : cases) {
    pc->SetUIStyle(c.style);
    EXPECT_EQ(pc->Color(), c.body);
    EXPECT_EQ(pc->BorderColor(), ThemeColor(c.style, 8));
    EXPECT_EQ(pc->Strip()->Color(), ThemeColor(c.style, 9));
    // The sheets take the same body and border colours as their page control.
    EXPECT_EQ(pc->Pages(1)->Color(), c.body);
    EXPECT_EQ(pc->Pages(1)->BorderColor(), ThemeColor(c.style, 8));
  }
}

// Moving a sheet to another parent detaches it: it has no control, a PageIndex of -1, and the
// control has one page fewer.
TEST_F(Pages, ARemovedSheetForgetsItsPageControl) {
  TkvPageControl* pc = NewPageControl(2);
  TkvTabSheet* sheet = pc->Pages(1);
  sheet->SetParent(form_);
  EXPECT_EQ(sheet->PageControl(), nullptr);
  EXPECT_EQ(sheet->PageIndex(), -1);
  EXPECT_EQ(pc->PageCount(), 1);
  delete pc;  // the sheet outlives it
  // After the control is deleted, these setters must not reach it: the index stays -1, while
  // TabVisible is still kept on the sheet.
  sheet->SetSheetCaption("Khac");
  sheet->SetPageIndex(0);
  sheet->SetTabVisible(false);
  EXPECT_EQ(sheet->PageIndex(), -1);
  EXPECT_FALSE(sheet->TabVisible());
}

// A sheet's Show, or the Show of a control on a sheet (through a panel),
// turns the page control to that sheet; a page control inside another's
// sheet turns them both.
TEST_F(Pages, ShowingAChildTurnsToItsPage) {
  // Showing sheet 2 turns the control from page 0 to page 2.
  TkvPageControl* pc = NewPageControl(3);
  pc->SetActivePage(pc->Pages(0));
  pc->Pages(2)->Show();
  EXPECT_EQ(pc->ActivePage(), pc->Pages(2));
  auto* panel = new TPanel(form_);
  panel->SetParent(pc->Pages(1));
  auto* edit = new TEdit(form_);
  edit->SetParent(panel);
  // The edit is hidden first, so Show changes it and turns the control to page 1 through the
  // panel.
  edit->SetVisible(false);
  edit->Show();
  EXPECT_EQ(pc->ActivePage(), pc->Pages(1));
  EXPECT_TRUE(edit->Visible());

  // An inner page control on page 0 while the outer control shows page 1. Showing b turns the
  // inner control to b and the outer control back to page 0.
  auto* inner = new TkvPageControl(form_);
  inner->SetParent(pc->Pages(0));
  auto* a = new TkvTabSheet(form_);
  a->SetParent(inner);
  auto* b = new TkvTabSheet(form_);
  b->SetParent(inner);
  inner->SetActivePage(a);
  b->Show();
  EXPECT_EQ(inner->ActivePage(), b);
  EXPECT_EQ(pc->ActivePage(), pc->Pages(0));
}

// A sheet belonging to another page control is ignored, and each control keeps its own active
// page.
TEST_F(Pages, ActivePageOfAnotherControlIsIgnored) {
  TkvPageControl* first = NewPageControl(2);
  auto* second = new TkvPageControl(form_);
  second->SetParent(form_);
  auto* foreign = new TkvTabSheet(form_);
  foreign->SetParent(second);
  TkvTabSheet* before = first->ActivePage();
  first->SetActivePage(foreign);
  EXPECT_EQ(first->ActivePage(), before);
  EXPECT_EQ(second->ActivePage(), foreign);
  first->SetActivePage(first->Pages(0));
  EXPECT_EQ(first->ActivePage(), first->Pages(0));
}

namespace {

// The evaluation window's page control, as its resource has it.
class TEvalForm : public TForm {
  // KX_CLASS gives the form the class info that RegisterClasses and resource loading use.
  KX_CLASS(TEvalForm, TForm)
 public:
  using TForm::TForm;
  // The handlers only record what happened: the indexes passed to OnTabActive, and counts of
  // changes and clicks.
  void pgEvalTabActive(TObject*, int index) { active.push_back(index); }
  void pgEvalChange(TObject*) { ++changes; }
  void StopSearch(TObject*) { ++clicks; }
  std::vector<int> active;
  int changes = 0;
  int clicks = 0;
};

KX_PUBLISH(TEvalForm) {
  p.Handler("pgEvalTabActive", &TEvalForm::pgEvalTabActive);
  p.Handler("pgEvalChange", &TEvalForm::pgEvalChange);
  p.Handler("StopSearch", &TEvalForm::StopSearch);
}

// The sheets appear in reverse order, but Pages and each PageIndex put TabLgGia first. ActivePage
// names a sheet that is declared later in the text.
const char kEvalText[] = R"(object EvalForm: TEvalForm
  Left = 200
  Top = 120
  Width = 240
  Height = 300
  object pgEval: TkvPageControl
    Left = 6
    Top = 6
    Width = 220
    Height = 250
    UIStyle = Protein
    ActivePage = TabLgGia
    OnTabActive = pgEvalTabActive
    OnChange = pgEvalChange
    OnClick = StopSearch
    Pages = (
      TabLgGia
      TabTichPhan)
    object TabTichPhan: TkvTabSheet
      PageIndex = 1
      Caption = 'Tich phan'
      TabVisible = True
      OnClick = StopSearch
      PageControl = pgEval
    end
    object TabLgGia: TkvTabSheet
      PageIndex = 0
      Caption = 'Gia tri'
      OnClick = StopSearch
      PageControl = pgEval
    end
  end
end
)";

}  // namespace

// Classes are registered and the handle is created before the text is read. Loading sets the
// active page without raising OnTabActive or OnChange.
TEST_F(Pages, EvaluationPageControlFromItsResource) {
  RegisterControlClasses();
  RegisterClasses({&TEvalForm::StaticClass()});
  auto* eval = TCustomForm::Create<TEvalForm>(nullptr);
  eval->HandleNeeded();
  ReadComponentText(*eval, kEvalText, "eval");
  auto* pc = dynamic_cast<TkvPageControl*>(eval->FindComponent("pgEval"));
  ASSERT_NE(pc, nullptr);
  ASSERT_EQ(pc->PageCount(), 2);
  EXPECT_EQ(pc->Pages(0)->Name(), "TabLgGia");
  EXPECT_EQ(pc->Pages(1)->Name(), "TabTichPhan");
  EXPECT_EQ(pc->ActivePage(), eval->FindComponent("TabLgGia"));
  EXPECT_EQ(pc->Strip()->TabIndex(), 0);
  EXPECT_TRUE(eval->active.empty());
  EXPECT_EQ(eval->changes, 0);

  // After loading a write raises OnTabActive before OnChange.
  pc->SetTabIndex(1);
  // After loading, a write raises OnTabActive once, with the new index 1, and OnChange once.
  EXPECT_EQ(eval->active, std::vector<int>{1});
  EXPECT_EQ(eval->changes, 1);

  // Written out, the control names its pages in order and each sheet its control.
  const std::string control = WriteComponentText(*pc);
  // Both names are searched for after "Pages = (". If the second is absent, npos would still
  // satisfy the first check, which is why the next check tests for npos separately.
  const size_t pages = control.find("Pages = (");
  ASSERT_NE(pages, std::string::npos) << control;
  const size_t first = control.find("TabLgGia", pages), second = control.find("TabTichPhan", pages);
  EXPECT_LT(first, second) << control;
  EXPECT_NE(second, std::string::npos) << control;
  // Each sheet writes out the name of the control it belongs to.
  const std::string sheet = WriteComponentText(*pc->Pages(1));
  EXPECT_NE(sheet.find("PageControl = pgEval"), std::string::npos) << sheet;

  // The screenshot to look at: the values page in front.
  pc->SetActivePage(pc->Pages(0));
  // After showing the form, messages are processed, every child is redrawn at once, and messages
  // are processed again before the window is captured. SavePng reports whether the file was
  // written.
  eval->Show();
  Application->ProcessMessages();
  RedrawWindow(eval->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Application->ProcessMessages();
  EXPECT_TRUE(testsupport::SavePng(testsupport::CaptureWindow(eval->Handle()), "skin_pages_protein.png"));
  delete eval;
}

// A sheet's PageControl naming a control that is not a page control, here a TPanel, or naming
// nothing that exists, must make loading throw with "is not a page control".
TEST_F(Pages, PageControlNamingNoPageControlIsALoadError) {
  RegisterControlClasses();
  RegisterClasses({&TEvalForm::StaticClass()});
  const std::string text = R"(object EvalForm: TEvalForm
  object pgEval: TkvPageControl
    object Other: TPanel
    end
    object TabLgGia: TkvTabSheet
      PageControl = Other
    end
  end
end
)";
  std::string missing = text;
  // Replaces the 7 characters of "= Other" with "= Missing", making the second text.
  missing.replace(missing.find("= Other"), 7, "= Missing");
  // Each text is read into a new form. Loading without an exception is itself a failure, and each
  // form is deleted whichever way it went.
  for (const std::string& bad : {text, missing}) {
    auto* eval = TCustomForm::Create<TEvalForm>(nullptr);
    eval->HandleNeeded();
    try {
      ReadComponentText(*eval, bad, "eval");
      ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.Message()).find("is not a page control"), std::string::npos) << e.Message();
    }
    delete eval;
  }
}
