// A Vietnamese function name in the formula dialog, as a teacher handles it:
// typed through the keyboard, copied with Ctrl+Insert, pasted into a formula
// with Shift+Insert; the clipboard holds it in TCVN3 and both fields show it
// whole, "ư" included.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "DialogWindowsTest.h"
#include "RealInput.h"
#include "TextPictures.h"
#include "app/model/MainU_Funcs.h"
#include "skin/controls/KVButton.h"
#include "skin/controls/KVEdit.h"
#include "skin/controls/KVMemo.h"

using namespace kx;
using namespace dialogtesting;

namespace {

// True when the control shows `text` in its own font, black on its fill.
bool ShowsWhole(TWinControl& control, TFont& font, const std::string& text) {
  return testsupport::ContainsText(testsupport::CaptureWindow(control.Handle()), testsupport::DrawnText(font, text));
}

class FormulaName : public testing::Test {
 protected:
  static void SetUpTestSuite() { MakeDialogs(); }
  void SetUp() override {
    TFuncRec& f = FuncModel().CurFunc;
    f = TFuncRec();
    f.FuncType = 1;
    f.FuncName = "Ham so 1";
    f.LineWidth = 1;
    FuncModel().IsNewFunc = true;
    FuncModel().CreateCompilers();
  }
};

}  // namespace

TEST_F(FormulaName, TypedCopiedAndPastedByKeysItStaysWhole) {
  const std::string name = "th\xad ph\xad\xacng \xb5";  // thư phương à
  auto& field = dynamic_cast<TkvEdit&>(*FInForm->FindComponent("edFuncName"));
  auto& formula = dynamic_cast<TkvMemo&>(*FInForm->FindComponent("meFInput1"));
  ModalScript script;
  script.Then(*FInForm, [&] {
    SetForegroundWindow(FInForm->Handle());
    realinput::ClickOn(field);
    realinput::PressChord(0, VK_END);
    realinput::PressChord(VK_SHIFT, VK_HOME);
    realinput::TypeAnsi(name);
    EXPECT_EQ(field.Text(), name);

    realinput::PressChord(0, VK_END);
    realinput::PressChord(VK_SHIFT, VK_HOME);
    realinput::PressChord(VK_CONTROL, VK_INSERT);
    EXPECT_EQ(testsupport::ClipboardText(), name);

    realinput::ClickOn(formula);
    realinput::PressChord(VK_CONTROL, VK_END);
    realinput::PressChord(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(formula.Text(), name);

    // Without the caret, which would cut through a letter.
    ::SetFocus(FInForm->Handle());
    SaveScreenshot(*FInForm, "dialogs_formula_tcvn3_name.png");
    EXPECT_TRUE(ShowsWhole(field, *field.Font(), name));
    EXPECT_TRUE(ShowsWhole(formula, *formula.Font(), name));
    Click(dynamic_cast<TkvButton&>(*FInForm->FindComponent("btnCancel")));
  });
  TModalResult result = mrNone;
  script.Run([&] { result = FInForm->EditCurFunc(); });
  EXPECT_EQ(result, mrCancel);
}
