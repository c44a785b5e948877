// The evaluation panel's logic through a panel of plain texts: reading the
// inputs, "???" on bad input or a floating-point error, the target check,
// the set-up for a kind and re-evaluation when an input changes.
#include <string>
#include <vector>

#include "EvalFixture.h"
#include "EvalPanelFake.h"
#include "app/model/MainU_EvalPanel.h"
#include "app/model/Tcvn3Text.h"

namespace kx {
namespace {

// logic is declared last, so model, view and fake are all built before it takes them. The
// constructor body then points the fake back at logic, so that writing to an edit re-enters logic.
class EvalPanelTest : public EvalTest {
 protected:
  EvalPanelTest() { fake.Logic = &logic; }
  TViewState view;
  FakePanel fake;
  TEvalPanel logic{model, view, eval, fake};
};

TEST_F(EvalPanelTest, TypedInputsGiveTheResults) {
  Target(1, {"x*x"});
  fake.Inputs[TEvalInput::Var1] = "3";
  fake.Inputs[TEvalInput::To1] = "3";
  // From1 stays at the fake's default "0", so the integral runs over [0, 3]. The integral result
  // and eval.IntegralTo both show that the typed texts were read into eval.
  EXPECT_TRUE(logic.EvaluateAll(true, true));
  EXPECT_EQ(fake.Result(1, TEvalColumn::Value), "9");
  EXPECT_EQ(fake.Result(1, TEvalColumn::Derivative), "6");
  EXPECT_EQ(fake.Result(1, TEvalColumn::Integral), "9");
  EXPECT_EQ(eval.IntegralTo, 3.0);
}

TEST_F(EvalPanelTest, BadInputAnywhereShowsQuestionMarksAndKeepsTheRest) {
  Target(1, {"x*x"});
  fake.Inputs[TEvalInput::Var1] = "2";
  ASSERT_TRUE(logic.EvaluateAll(true, true));
  // An empty text, letters, a decimal comma and an exponent that is too large each count as bad
  // input.
  for (const char* bad : {"", "abc", "1,5", "1e99999"}) {
    fake.Inputs[TEvalInput::Var1] = "3";
    fake.Inputs[TEvalInput::To2] = bad;  // a hidden edit of a plane target
    EXPECT_FALSE(logic.EvaluateAll(true, true)) << bad;
    EXPECT_TRUE(fake.AllResultsAre("???")) << bad;
    EXPECT_EQ(eval.EvalVar1, 3) << "read before the bad edit";
    EXPECT_EQ(eval.EvalF[1], 4) << "the previous value stays";
  }
}

TEST_F(EvalPanelTest, AFloatingPointErrorShowsQuestionMarks) {
  Target(1, {"1/x"});
  // With every edit at the fake's "0", the value 1/0 fails on its own.
  EXPECT_FALSE(logic.EvaluateAll(true, true));
  EXPECT_TRUE(fake.AllResultsAre("???"));
  // The integral over [0, 0] divides by zero too.
  fake.Inputs[TEvalInput::Var1] = "2";
  // Moving only the point to 2 is not enough, because the limits still span [0, 0].
  EXPECT_FALSE(logic.EvaluateAll(true, true));
  fake.Inputs[TEvalInput::From1] = "1";
  fake.Inputs[TEvalInput::To1] = "2";
  EXPECT_TRUE(logic.EvaluateAll(true, true));
  EXPECT_EQ(fake.Result(1, TEvalColumn::Value), "0.5");
}

TEST_F(EvalPanelTest, ResultsTooSmallToHoldAreZeros) {
  // The bell curve far out: its value and slope are 0, not a failure.
  Target(1, {"exp(-x*x)"});
  const struct {
    const char* point;
    const char* from;
    const char* to;
    const char* value;
    const char* derivative;
    const char* integral;
  } cases[] = {
      // The integral is the square root of pi, shown to five digits.
      {"150", "-10", "10", "0", "0", "1.7725"},
      // Over [-200, 200] most samples vanish; the rule's step of 2 gives
      // 1.4310170408337 (worked out to 30 digits apart from the program).
      {"0", "-200", "200", "1", "0", "1.431"},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE tags any failure with the point of its case.
    SCOPED_TRACE(c.point);
    fake.Inputs[TEvalInput::Var1] = c.point;
    fake.Inputs[TEvalInput::From1] = c.from;
    fake.Inputs[TEvalInput::To1] = c.to;
    EXPECT_TRUE(logic.EvaluateAll(true, true));
    EXPECT_EQ(fake.Result(1, TEvalColumn::Value), c.value);
    EXPECT_EQ(fake.Result(1, TEvalColumn::Derivative), c.derivative);
    EXPECT_EQ(fake.Result(1, TEvalColumn::Integral), c.integral);
  }
}

TEST_F(EvalPanelTest, AVanishedTargetLeavesThePanelWithoutOne) {
  for (bool floating : {false, true}) {
    // Each pass adds a fresh target, since the previous pass deleted its own.
    Target(1, {"x"});
    view.EvalPanelFloating = floating;
    ASSERT_TRUE(logic.CheckEvalTarget());
    ASSERT_TRUE(model.DeleteFunc(model.List2D, eval.EvalFuncIdx, model.Count2D));
    EXPECT_FALSE(logic.EvaluateAll(true, true));
    EXPECT_EQ(eval.EvalMode, 0);
    EXPECT_EQ(eval.EvalFuncIdx, -1);
    EXPECT_FALSE(fake.Enabled);
    // A floating panel gets the title as plain ASCII without accents, while a docked one gets it
    // through Tcvn3Text.
    EXPECT_EQ(fake.Title, floating ? "Chua chon ham so" : Tcvn3Text("Chưa chọn hàm số"));
  }
}

TEST_F(EvalPanelTest, DeletingInFrontMovesTheTargetToTheNextEntry) {
  Target(1, {"x"});
  Target(1, {"x+10"});
  // EvalFuncIdx counts from 1, so the second entry is 2; SelectTarget below counts from 0.
  ASSERT_EQ(eval.EvalFuncIdx, 2);
  ASSERT_TRUE(model.DeleteFunc(model.List2D, 1, model.Count2D));
  logic.SetupEvalPanel();
  EXPECT_EQ(eval.EvalMode, 0) << "index 2 is past the list of one";
  logic.SelectTarget(0);
  logic.SetupEvalPanel();
  // After the delete, entry 0 holds x+10, so at the default point 0 it shows 10.
  EXPECT_EQ(fake.Result(1, TEvalColumn::Value), "10");
}

TEST_F(EvalPanelTest, SetupShowsTheKindsRowsTitleAndValues) {
  // This is a kind 8 target in the space view. The point is set both in the edits and in eval, so
  // at (2, 3) the values are u*v = 6, u+v = 5 and u-v = -1.
  Target(8, {"u*v", "u+v", "u-v"}).FuncName = "surface";
  view.Is2DMode = false;
  fake.Inputs[TEvalInput::Var1] = "2";
  fake.Inputs[TEvalInput::Var2] = "3";
  eval.EvalVar1 = 2, eval.EvalVar2 = 3;
  logic.SetupEvalPanel();
  EXPECT_EQ(fake.LastLayout.VarRows, 2);
  EXPECT_EQ(fake.LastLayout.ValueRows, 3);
  EXPECT_EQ(fake.Title, "surface");
  EXPECT_TRUE(fake.Enabled);
  EXPECT_EQ(fake.Result(1, TEvalColumn::Value), "6");
  EXPECT_EQ(fake.Result(2, TEvalColumn::Value), "5");
  EXPECT_EQ(fake.Result(3, TEvalColumn::Value), "-1");
  EXPECT_EQ(fake.Result(1, TEvalColumn::Derivative), "5");  // v + u
  EXPECT_GE(fake.Repaints, 2);
}

// Here EvalMode is 1 for the plane entry and 2 for the space entry. SelectTarget takes the entry
// from the list of the view's current mode, and an index past that list or below 0 leaves the
// target as it was.
TEST_F(EvalPanelTest, SelectingTakesTheEntryOfTheViewsMode) {
  Target(1, {"x"});
  Target(6, {"t", "t", "t"});
  view.Is2DMode = true;
  logic.SelectTarget(0);
  EXPECT_EQ(eval.EvalMode, 1);
  EXPECT_EQ(eval.EvalFuncIdx, 1);
  logic.SelectTarget(1);  // no such plane entry: the target stays
  EXPECT_EQ(eval.EvalMode, 1);
  view.Is2DMode = false;
  logic.SelectTarget(0);
  EXPECT_EQ(eval.EvalMode, 2);
  logic.SelectTarget(-1);
  EXPECT_EQ(eval.EvalMode, 2);
}

TEST_F(EvalPanelTest, AChangedInputReevaluatesUnlessASearchRuns) {
  Target(1, {"x*x"});
  eval.SearchHit = true;
  // The fake raises InputChanged only when the text actually differs, so each write uses a new
  // number.
  fake.SetInputText(TEvalInput::Var1, "5");
  EXPECT_EQ(fake.Result(1, TEvalColumn::Value), "25");
  EXPECT_FALSE(eval.SearchHit);
  EXPECT_EQ(fake.Repaints, 1) << "a plane target in the plane view";

  eval.SearchRunning = true;
  eval.SearchHit = true;
  fake.SetInputText(TEvalInput::Var1, "6");
  // While a search runs, the change is not evaluated, so 25 stays; SearchHit is still cleared.
  EXPECT_EQ(fake.Result(1, TEvalColumn::Value), "25");
  EXPECT_FALSE(eval.SearchHit);
}

TEST_F(EvalPanelTest, ResultsWrittenWithoutReadingShowTheInputsToo) {
  Target(1, {"x*x"});
  eval.EvalVar1 = 1.5L, eval.IntegralFrom = -1, eval.IntegralTo = 1.0 / 3;
  // With the first argument false, eval's numbers are written into the edits in the form
  // FormatEvalValue gives them, so 1/3 shows as "0.33333".
  ASSERT_TRUE(logic.EvaluateAll(false, true));
  EXPECT_EQ(fake.Inputs[TEvalInput::Var1], "1.5");
  EXPECT_EQ(fake.Inputs[TEvalInput::From1], "-1");
  EXPECT_EQ(fake.Inputs[TEvalInput::To1], "0.33333");
  EXPECT_EQ(fake.Result(1, TEvalColumn::Value), "2.25");
}

TEST_F(EvalPanelTest, ClosingResetsThePointAndTheLimits) {
  Target(7, {"x+y"});
  eval.EvalVar1 = 1, eval.EvalVar2 = 2, eval.IntegralFrom = 3, eval.IntegralTo2 = 4;
  eval.SearchHit = true;
  // ResetInputs zeroes the point and the limits and clears SearchHit, but it keeps the kind 7
  // target, which sits in mode 2.
  logic.ResetInputs();
  EXPECT_EQ(eval.EvalVar1, 0);
  EXPECT_EQ(eval.EvalVar2, 0);
  EXPECT_EQ(eval.IntegralFrom, 0);
  EXPECT_EQ(eval.IntegralTo2, 0);
  EXPECT_FALSE(eval.SearchHit);
  EXPECT_EQ(eval.EvalMode, 2) << "the target stays";
}

}  // namespace
}  // namespace kx
