// Fields that take no input on the grapher's windows: the extra-parameter
// dialog's switched-off column or group and the evaluation panel without a
// function look disabled (grey text on the face colour), and neither a click
// on one nor switching off the page round the field being typed in leaves a
// field taking the keys, so what the user types next lands nowhere.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/windows/MainU.h"
#include "app/windows/ParaU.h"
#include "skin/controls/KVEdit.h"
#include "skin/controls/KVPageControl.h"
#include "RealInput.h"
#include "TenWindowsFixture.h"
#include "TestSupport.h"
#include "TextPictures.h"

using namespace kx;
using realinput::ClickOn;
using realinput::TypeKeys;
using screenlooks::TenWindows;

namespace {

struct FieldLook {
  unsigned inside = 0;  // the fill, clear of the text
  bool blackText = false;
  bool greyText = false;
};

// What the screen shows of a field of a window now on top.
FieldLook LookOf(TkvEdit& field) {
  const testsupport::Picture shot = testsupport::CaptureWindow(field.Handle());
  FieldLook look;
  look.inside = shot.At(shot.width - 6, shot.height / 2);
  for (int y = 3; y < shot.height - 3; ++y)
    for (int x = 3; x < shot.width - 3; ++x) {
      look.blackText = look.blackText || shot.At(x, y) == 0x000000;
      look.greyText = look.greyText || shot.At(x, y) == testsupport::OnScreen(clGrayText);
    }
  return look;
}

void ExpectLive(TkvEdit& field) {
  SCOPED_TRACE(field.Name());
  const FieldLook look = LookOf(field);
  EXPECT_EQ(look.inside, testsupport::OnScreen(field.Color()));
  EXPECT_TRUE(look.blackText);
}

void ExpectDisabled(TkvEdit& field) {
  SCOPED_TRACE(field.Name());
  const FieldLook look = LookOf(field);
  EXPECT_EQ(look.inside, testsupport::OnScreen(clBtnFace));
  EXPECT_FALSE(look.blackText);
  EXPECT_TRUE(look.greyText);
}

class DisabledFields : public TenWindows {
 protected:
  template <class T>
  T& Find(TForm& form, const char* name) {
    T* found = As<T>(form.FindComponent(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  void TearDown() override {
    ParaForm->Hide();
    Application->ProcessMessages();
  }
};

TEST_F(DisabledFields, TheExtraParameterDialogGreysWhatTheKindDoesNotUse) {
  auto& first = Find<TkvEdit>(*ParaForm, "edFirst");
  auto& first2 = Find<TkvEdit>(*ParaForm, "edFirst2");
  auto& shift = Find<TkvEdit>(*ParaForm, "edXo");
  for (TkvEdit* field : {&first, &first2, &shift}) field->SetText("-15");

  // A plane curve: one variable, with shift and rotation.
  ParaForm->EnableSecondColumn(false);
  ParaForm->EnableShiftGroup(true);
  ShowOnTop(*ParaForm);
  ExpectLive(first);
  ExpectDisabled(first2);
  ExpectLive(shift);

  // A surface: two variables, no shift or rotation.
  ParaForm->EnableSecondColumn(true);
  ParaForm->EnableShiftGroup(false);
  Application->ProcessMessages();
  ExpectLive(first2);
  ExpectDisabled(shift);
}

TEST_F(DisabledFields, TheEvaluationPanelGreysItsFieldsUntilAFunctionIsChosen) {
  MainForm->btnEvalClick(MainForm);  // no function: "Chưa chọn hàm số"
  ShowOnTop(*MainForm);
  for (const char* name : {"edEvalVar1", "edEvalVar2"}) ExpectDisabled(Find<TkvEdit>(*MainForm, name));
  MainForm->btnEvalOffClick(MainForm);
  MainForm->Hide();
  Application->ProcessMessages();
}

TEST_F(DisabledFields, AClickOnOneLeavesTheKeysToNoField) {
  auto& first = Find<TkvEdit>(*ParaForm, "edFirst");
  auto& first2 = Find<TkvEdit>(*ParaForm, "edFirst2");
  first.SetText("-15");
  first2.SetText("");
  ParaForm->EnableSecondColumn(false);
  ShowOnTop(*ParaForm);
  first.SetFocus();
  first.SetSelStart(0);
  Application->ProcessMessages();
  ASSERT_TRUE(first.Focused());

  ClickOn(first2);
  TypeKeys("77");
  EXPECT_EQ(first.Text(), "-15");
  EXPECT_EQ(first2.Text(), "");
  EXPECT_FALSE(first.Focused());

  // A click on a live field still takes the keys there.
  ClickOn(first);
  TypeKeys("7");
  EXPECT_NE(first.Text().find('7'), std::string::npos);
}

TEST_F(DisabledFields, APageSwitchedOffTakesTheKeysFromTheFieldOnIt) {
  // The evaluation panel's page control goes off when its function goes.
  MainForm->btnEvalClick(MainForm);
  auto& pages = Find<TkvPageControl>(*MainForm, "pgEval");
  auto& x = Find<TkvEdit>(*MainForm, "edEvalVar1");
  pages.SetEnabled(true);
  ShowOnTop(*MainForm);
  x.SetFocus();
  Application->ProcessMessages();
  ASSERT_TRUE(x.Focused());
  const std::string before = x.Text();

  pages.SetEnabled(false);
  TypeKeys("7");
  EXPECT_EQ(x.Text(), before);
  EXPECT_FALSE(x.Focused());
  MainForm->btnEvalOffClick(MainForm);
  MainForm->Hide();
  Application->ProcessMessages();
}

}  // namespace
