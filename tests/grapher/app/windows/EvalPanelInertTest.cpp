// The evaluation panel before a function is chosen ("Chưa chọn hàm số"),
// docked and floating: its search buttons and its "Luôn nổi" box take no
// click from the real mouse and look it, exactly as a button or box of their
// style that is itself disabled, and its tabs do not turn; once a function
// is chosen they look and work as live controls. Pictures of both windows in
// both states are saved to be looked at.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "EvalPanelFixture.h"
#include "RealInput.h"
#include "TextPictures.h"
#include "skin/controls/KVButton.h"
#include "skin/controls/KVCheckListBox.h"
#include "skin/controls/KVPageControl.h"
#include "skin/controls/KVTabControl.h"

using namespace kx;

namespace {

// What a control like `control` (same place, style, caption, font and check
// mark) paints when it is itself disabled: its style's disabled look.
template <class T>
void PaintDisabledLook(T& control, TBitmap& look) {
  T twin(nullptr);
  twin.SetVisible(false);
  twin.SetUIStyle(control.UIStyle());
  twin.SetTransparent(control.Transparent());
  twin.SetFont(control.Font());
  twin.SetColor(control.Color());
  twin.SetCaption(control.Caption());
  if constexpr (std::is_base_of_v<TkvCustomButtonEx, T>) twin.SetChecked(control.Checked());
  twin.SetEnabled(false);
  twin.SetParent(control.Parent());
  twin.SetBounds(control.Left(), control.Top(), control.Width(), control.Height());
  twin.PaintTo(look);
}

// How many pixels of the control on screen differ from `look`.
int DifferingFrom(TWinControl& control, TBitmap& look) {
  return testsupport::DifferingPixels(testsupport::CaptureWindow(control.Handle()), POINT{0, 0}, look);
}

bool HasInk(TWinControl& control, TColor color) {
  const testsupport::Picture shot = testsupport::CaptureWindow(control.Handle());
  for (unsigned pixel : shot.pixels)
    if (pixel == testsupport::OnScreen(color)) return true;
  return false;
}

class EvalPanelInert : public mainwindow::EvalPanelWindow, public testing::WithParamInterface<bool> {
 protected:
  bool Floating() const { return GetParam(); }
  TForm& Host() const { return Floating() ? *static_cast<TForm*>(EvalForm) : *form_; }
  template <class T>
  T& OnPanel(const char* name) const {
    T* found = As<T>(Host().FindComponent(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // The panel's controls that act on a click: the three searches, and on
  // the floating window its "Luôn nổi" box.
  std::vector<TkvCustomButton*> Controls() const {
    std::vector<TkvCustomButton*> controls;
    for (const char* name : {"btnEvalMax", "btnEvalMin", "btnEvalZ"}) controls.push_back(&OnPanel<TkvButton>(name));
    if (Floating()) controls.push_back(&OnPanel<TkvCheckBox>("cbOnTop"));
    return controls;
  }
  // Opens the panel with the list's selection as its function, docked by a
  // left click on btnEval, floating by a right click.
  void OpenPanel() {
    TkvButton& eval = *Find<TkvButton>("btnEval");
    const LPARAM at = MAKELPARAM(eval.Width() / 2, eval.Height() / 2);
    const UINT down = Floating() ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, up = Floating() ? WM_RBUTTONUP : WM_LBUTTONUP;
    SendMessageA(eval.Handle(), down, Floating() ? MK_RBUTTON : MK_LBUTTON, at);
    SendMessageA(eval.Handle(), up, 0, at);
    Drain();
    if (Floating()) SetWindowPos(EvalForm->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetCursorPos(0, 0);  // off the panel: no control shows the mouse over it
    RedrawWindow(Host().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Drain();
  }
  void SaveShot(const std::string& state) const {
    const std::string where = Floating() ? "floating" : "docked";
    EXPECT_TRUE(testsupport::SavePng(testsupport::CaptureWindow(form_->Handle()),
                                     "eval_panel_" + where + "_" + state + "_main.png"));
    if (Floating()) {
      EXPECT_TRUE(testsupport::SavePng(testsupport::CaptureWindow(EvalForm->Handle()),
                                       "eval_panel_floating_" + state + ".png"));
    }
  }
  // Real clicks on each control; the clicks that reached one, by name.
  std::vector<std::string> ClickEach() {
    std::vector<std::string> reached;
    for (TkvCustomButton* control : Controls()) {
      control->OnClick = [&reached, control](TObject*) { reached.push_back(control->Name()); };
      realinput::ClickOn(*control);
    }
    SetCursorPos(0, 0);
    realinput::Settle();
    return reached;
  }
  // A real click on the integrals' tab; the page shown after it.
  TkvTabSheet* ClickIntegralsTab() const {
    TkvPageControl& pages = OnPanel<TkvPageControl>("pgEval");
    const TkvTabControlTopPanel& strip = *pages.Strip();
    const int x = strip.LeftMargin() + strip.TabWidths().at(0) + strip.TabWidths().at(1) / 2;
    realinput::ClickAt(strip.ClientToScreen(POINT{x, strip.TabHeight() / 2}));
    SetCursorPos(0, 0);
    realinput::Settle();
    return pages.ActivePage();
  }
};

TEST_P(EvalPanelInert, ItsControlsLookDisabledAndTakeNoClickUntilAFunctionIsChosen) {
  AddThroughDriver("x*x", 0x00FF00, "y = x*x");
  ShowWindow();
  Find<TkvCheckListBox>("FuncListBox")->SetItemIndex(-1);
  OpenPanel();
  ASSERT_EQ(EvalState().EvalMode, 0);
  ASSERT_FALSE(OnPanel<TkvPageControl>("pgEval").Enabled());
  SaveShot("without_function");

  std::vector<std::unique_ptr<TBitmap>> disabledLooks;
  for (TkvCustomButton* control : Controls()) {
    SCOPED_TRACE(control->Name());
    disabledLooks.push_back(std::make_unique<TBitmap>());
    if (auto* box = dynamic_cast<TkvCheckBox*>(control))
      PaintDisabledLook(*box, *disabledLooks.back());
    else
      PaintDisabledLook(*As<TkvButton>(control), *disabledLooks.back());
    EXPECT_EQ(DifferingFrom(*control, *disabledLooks.back()), 0);
    EXPECT_TRUE(HasInk(*control, clGray)) << "a grey caption";
  }
  const bool onTop = Floating() && OnPanel<TkvCheckBox>("cbOnTop").Checked();
  EXPECT_EQ(ClickEach(), std::vector<std::string>{});
  EXPECT_EQ(EvalState().EvalMode, 0);
  if (Floating()) {
    EXPECT_EQ(OnPanel<TkvCheckBox>("cbOnTop").Checked(), onTop);
  }
  for (TkvCustomButton* control : Controls()) EXPECT_FALSE(control->Focused()) << control->Name();
  EXPECT_EQ(ClickIntegralsTab(), &OnPanel<TkvTabSheet>("TabLgGia"));

  // A function chosen: the same controls are live, look it, and take clicks.
  Find<TkvCheckListBox>("FuncListBox")->SetItemIndex(0);
  OpenPanel();
  ASSERT_EQ(EvalState().EvalMode, 1);
  SaveShot("with_function");
  std::vector<std::string> names;
  for (size_t i = 0; i < Controls().size(); ++i) {
    TkvCustomButton& control = *Controls()[i];
    SCOPED_TRACE(control.Name());
    names.push_back(control.Name());
    EXPECT_GT(DifferingFrom(control, *disabledLooks[i]), 10);
    EXPECT_FALSE(HasInk(control, clGray));
  }
  EXPECT_EQ(ClickEach(), names);
  EXPECT_EQ(ClickIntegralsTab(), &OnPanel<TkvTabSheet>("TabTichPhan"));
}

INSTANTIATE_TEST_SUITE_P(DockedAndFloating, EvalPanelInert, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Floating" : "Docked"; });

}  // namespace
