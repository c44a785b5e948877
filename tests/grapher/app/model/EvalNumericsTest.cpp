// The evaluation panel's numbers without a window: values, derivatives,
// partials, Simpson's integrals, the floating-point check of a step, the
// number forms and the layout of each kind.
#include <cmath>
#include <limits>
#include <string>

#include "EvalFixture.h"
#include "app/model/MainU_Eval.h"
#include "app/model/MainU_EvalLayout.h"
#include "app/model/Tcvn3Text.h"

namespace kx {
namespace {

// kInf is the expected result of an integral whose sample left the double range, and also an input
// to the format table; kNaN feeds only the format table.
constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// Simpson's rule is exact for a square, so the integral of x*x over [0, 3] comes out as 27/3 = 9
// and prints with no digits after the point.
TEST_F(EvalTest, SquareAtThreeShowsNineSixAndNine) {
  Target(1, {"x*x"});
  eval.EvalVar1 = 3, eval.IntegralFrom = 0, eval.IntegralTo = 3;
  ASSERT_TRUE(EvaluateStep(model, eval, true));
  EXPECT_EQ(FormatEvalValue(eval.EvalF[1]), "9");
  EXPECT_EQ(FormatEvalValue(eval.EvalDF[1]), "6");
  EXPECT_EQ(FormatEvalValue(eval.EvalInt[1]), "9");
}

TEST_F(EvalTest, DerivativeIsTheCentralDifferenceWithTheGivenStep) {
  Target(1, {"x*x*x"});
  eval.EvalVar1 = 1;
  // ((1 - 0.125) + (3.375 - 1)) / 1
  EvaluateValues2D(model, eval, 0.5L);
  // The exact derivative is 3. A central difference of a cube is off by h squared, which is 0.25
  // here. Every number in the trace is exact in binary, so the test checks for equality rather
  // than nearness.
  EXPECT_EQ(eval.EvalDF[1], 3.25L);
  EXPECT_EQ(eval.EvalF[1], 1.0L);
}

// Kind 5 takes two formulas in t. Row 1 is cos(t) and row 2 is t*t, and each row gets its own
// derivative and its own integral over [0, 2].
TEST_F(EvalTest, PlaneParametricGivesBothComponents) {
  Target(5, {"cos(t)", "t*t"});
  eval.EvalVar1 = 1, eval.IntegralFrom = 0, eval.IntegralTo = 2;
  ASSERT_TRUE(EvaluateStep(model, eval, true));
  EXPECT_NEAR(eval.EvalF[1], std::cos(1.0), 1e-15);
  EXPECT_NEAR(eval.EvalDF[1], -std::sin(1.0), 1e-8);
  EXPECT_NEAR(eval.EvalDF[2], 2, 1e-8);
  // cos is not a cubic, so Simpson's rule leaves a small error and the tolerance is looser than
  // for the exact t*t row.
  EXPECT_NEAR(eval.EvalInt[1], std::sin(2.0), 1e-9);
  EXPECT_NEAR(eval.EvalInt[2], 8.0 / 3, 1e-12);
}

TEST_F(EvalTest, SurfacePartialsAndDoubleIntegral) {
  Target(7, {"x*x*y"});
  eval.EvalVar1 = 1, eval.EvalVar2 = 2;
  eval.IntegralFrom = 0, eval.IntegralTo = 1, eval.IntegralFrom2 = 0, eval.IntegralTo2 = 2;
  ASSERT_TRUE(EvaluateStep(model, eval, true));
  EXPECT_NEAR(eval.EvalF[1], 2, 1e-15);
  EXPECT_NEAR(eval.EvalPartial[1].ByVar1, 4, 1e-8);  // 2xy
  EXPECT_NEAR(eval.EvalPartial[1].ByVar2, 1, 1e-8);  // x^2
  // For a surface of kind 7, the two derivative rows hold the partials of the one formula by x and
  // by y.
  EXPECT_EQ(eval.EvalDF[1], eval.EvalPartial[1].ByVar1);
  EXPECT_EQ(eval.EvalDF[2], eval.EvalPartial[1].ByVar2);
  EXPECT_NEAR(eval.EvalInt[1], 2.0 / 3, 1e-12);  // x^3/3 * y^2/2 over the rectangle
}

TEST_F(EvalTest, ParametricSurfaceShowsTheSumOfItsPartials) {
  Target(8, {"u*v", "u+v*v", "sin(u)*v"});
  eval.EvalVar1 = 0.5, eval.EvalVar2 = 2;
  eval.IntegralFrom = 0, eval.IntegralTo = 1, eval.IntegralFrom2 = 0, eval.IntegralTo2 = 1;
  ASSERT_TRUE(EvaluateStep(model, eval, true));
  const struct {
    long double byU, byV;
  } expected[] = {{2, 0.5}, {1, 4}, {2 * std::cos(0.5L), std::sin(0.5L)}};
  for (int j = 1; j <= 3; ++j) {
    EXPECT_NEAR(eval.EvalPartial[j].ByVar1, expected[j - 1].byU, 1e-8) << j;
    EXPECT_NEAR(eval.EvalPartial[j].ByVar2, expected[j - 1].byV, 1e-8) << j;
    // Kind 8 shows in EvalDF the plain sum of the two partials, bit for bit; for row 1 that is v +
    // u = 2 + 0.5.
    EXPECT_EQ(eval.EvalDF[j], eval.EvalPartial[j].ByVar1 + eval.EvalPartial[j].ByVar2) << j;
  }
  // Over the unit square, uv gives 1/2 * 1/2, u + v*v gives 1/2 + 1/3, and sin(u)*v gives (1 - cos
  // 1) * 1/2.
  EXPECT_NEAR(eval.EvalInt[1], 0.25, 1e-12);
  EXPECT_NEAR(eval.EvalInt[2], 0.5 + 1.0 / 3, 1e-12);
  EXPECT_NEAR(eval.EvalInt[3], (1 - std::cos(1.0)) / 2, 1e-9);
}

TEST_F(EvalTest, SpaceCurveGivesThreeValuesDerivativesAndIntegrals) {
  Target(6, {"t", "t*t", "1"});
  eval.EvalVar1 = 2, eval.IntegralFrom = 1, eval.IntegralTo = 3;
  ASSERT_TRUE(EvaluateStep(model, eval, true));
  // At t = 2 the rows are t, t*t and the constant 1. Over [1, 3] their integrals are (9 - 1)/2 =
  // 4, (27 - 1)/3 and 3 - 1 = 2.
  const long double values[] = {2, 4, 1}, derivatives[] = {1, 4, 0}, integrals[] = {4, 26.0L / 3, 2};
  for (int j = 1; j <= 3; ++j) {
    EXPECT_NEAR(eval.EvalF[j], values[j - 1], 1e-15) << j;
    EXPECT_NEAR(eval.EvalDF[j], derivatives[j - 1], 1e-8) << j;
    EXPECT_NEAR(eval.EvalInt[j], integrals[j - 1], 1e-12) << j;
  }
}

TEST_F(EvalTest, ReversedLimitsGiveTheNegatedIntegral) {
  TFuncRec& f = Target(1, {"x*x"});
  // With the limits swapped to run from 3 down to 0, the integral of x*x is -(27/3) = -9.
  EXPECT_NEAR(SimpsonIntegral1D(100, model, f, false, 3, 0, 1), -9, 1e-15);
}

TEST_F(EvalTest, AnInteriorSampleThatIsNoDoubleMakesTheIntegralInfinite) {
  // e^(1000 x) is finite in 80 bits but beyond a 64-bit float inside [0, 1];
  // sqrt is not a number left of 0.
  TFuncRec& big = Target(1, {"exp(1000*x)"});
  // e^1000 is far past the largest double, which is about e^709.78. Even so, the whole answer is
  // +infinity rather than a huge finite long double.
  EXPECT_EQ(SimpsonIntegral1D(100, model, big, false, 0, 1, 1), kInf);
  TFuncRec& root = Target(1, {"sqrt(x)"});
  // A sample that is not a number also yields +infinity, not NaN.
  EXPECT_EQ(SimpsonIntegral1D(100, model, root, false, -1, 1, 1), kInf);
  TFuncRec& surface = Target(7, {"exp(1000*x*y)"});
  EXPECT_EQ(SimpsonIntegral2D(10, model, surface, 1, 0, 1, 0, 1), kInf);
}

TEST_F(EvalTest, TheEndSamplesAreNotTested) {
  // Only f(b) = e^709.8 is beyond a 64-bit float; the interior stays below.
  TFuncRec& f = Target(1, {"exp(1000*x)"});
  const long double result = SimpsonIntegral1D(100, model, f, false, 0, 0.7098, 1);
  EXPECT_TRUE(std::isfinite(result));
  // The exact integral is e^709.8 / 1000, about 1.8e305, so this check shows the large end sample
  // was counted rather than dropped.
  EXPECT_GT(result, 1e305L);
}

TEST_F(EvalTest, AFloatingPointErrorFailsTheStep) {
  // Every exception is masked: only the status word tells. A result too
  // small to hold is a correct zero, not a failure.
  const struct {
    const char* formula;
    long double x;
    bool good;
  } cases[] = {{"x*x", 3, true},          {"1/x", 0, false},         {"ln(x)", -1, false},
               {"exp(x)", 20000, false},  {"sqrt(x)", 4, true},      {"exp(-x*x)", 150, true},
               {"exp(x)/exp(-x)", -6000, true}};
  // exp(20000) is past even the 80-bit limit near e^11356, so it overflows. The quotient at -6000
  // divides e^-6000 by e^6000, both within 80 bits, and its result e^-12000 lies below the
  // smallest subnormal near e^-11400. It therefore rounds to a zero that counts as a pass, like
  // e^-22500.
  for (const auto& c : cases) {
    Target(1, {c.formula});
    eval.EvalVar1 = c.x;
    EXPECT_EQ(EvaluateStep(model, eval, false), c.good) << c.formula;
  }
  // The flags are cleared again for whatever runs next.
  uint16_t status;
  // fnstsw stores the x87 status word. Its low six bits are the invalid, denormal, divide-by-zero,
  // overflow, underflow and precision flags.
  asm volatile("fnstsw %0" : "=m"(status));
  EXPECT_EQ(status & 0x3F, 0);
}

// With SearchRunning set, the step's derivative must match a difference taken with SearchEvalStep
// bit for bit and must differ from one taken with EvalStep. A cube is used because its difference
// error, h squared, changes with every step size.
TEST_F(EvalTest, SearchesUseTheFinerStep) {
  Target(1, {"x*x*x"});
  eval.EvalVar1 = 1;
  eval.SearchRunning = true;
  ASSERT_TRUE(EvaluateStep(model, eval, false));
  const long double fine = eval.EvalDF[1];
  EvaluateValues2D(model, eval, SearchEvalStep);
  EXPECT_EQ(eval.EvalDF[1], fine);
  EvaluateValues2D(model, eval, EvalStep);
  EXPECT_NE(eval.EvalDF[1], fine);
}

TEST_F(EvalTest, DataRecordsByDrawType) {
  // Draw type 1 joins the points with segments. At x = 1, the segment from (0, 0) to (2, 4) gives
  // value 2, slope 2, and an area of 4 beneath it over [0, 2].
  DataTarget({{0, 0}, {2, 4}, {3, 3}}, 1);
  eval.EvalVar1 = 1, eval.IntegralFrom = 0, eval.IntegralTo = 2;
  ASSERT_TRUE(EvaluateStep(model, eval, true));
  EXPECT_NEAR(eval.EvalF[1], 2, 1e-15);
  EXPECT_NEAR(eval.EvalDF[1], 2, 1e-8);
  EXPECT_NEAR(eval.EvalInt[1], 4, 1e-12);

  // Drawn as points: a value only on a data abscissa, no derivative or integral.
  DataTarget({{0, 0}, {2, 4}}, 0);
  eval.EvalVar1 = 2;
  ASSERT_TRUE(EvaluateStep(model, eval, true));
  EXPECT_EQ(eval.EvalF[1], 4);
  EXPECT_TRUE(std::isnan(eval.EvalDF[1]));
  EXPECT_TRUE(std::isnan(eval.EvalInt[1]));
  eval.EvalVar1 = 1;
  ASSERT_TRUE(EvaluateStep(model, eval, true));
  // A point between the data abscissas has no value, and it prints the same text that NaN prints
  // in the format table.
  EXPECT_EQ(FormatEvalValue(eval.EvalF[1]), Tcvn3Text("Không xác định"));
}

TEST_F(EvalTest, ADataRecordWithoutPointsIsNotANumberEverywhere) {
  // A fitted polynomial left in a hand-edited file must not give values
  // for a record with no points.
  TFuncRec& f = DataTarget({}, 3);
  f.BacPT = 1;
  f.HeSo = {1, 2};
  for (int drawType : {0, 1, 2, 3}) {
    f.DrawType = drawType;
    // Seeding each field with 7 shows that the step overwrote it with NaN rather than leaving it
    // untouched.
    eval.EvalF[1] = eval.EvalDF[1] = eval.EvalInt[1] = 7;
    eval.EvalVar1 = 1, eval.IntegralFrom = 0, eval.IntegralTo = 1;
    ASSERT_TRUE(EvaluateStep(model, eval, true)) << drawType;
    EXPECT_TRUE(std::isnan(eval.EvalF[1])) << drawType;
    EXPECT_TRUE(std::isnan(eval.EvalDF[1])) << drawType;
    EXPECT_TRUE(std::isnan(eval.EvalInt[1])) << drawType;
  }
}

TEST_F(EvalTest, NoTargetNoValues) {
  Target(1, {"x"});
  // Index 2 is past the one-entry plane list, so there is no target. The step still succeeds and
  // leaves the stored 7 untouched.
  eval.EvalFuncIdx = 2;
  eval.EvalF[1] = 7;
  EXPECT_EQ(EvalTarget(model, eval), nullptr);
  EXPECT_TRUE(EvaluateStep(model, eval, true));
  EXPECT_EQ(eval.EvalF[1], 7);
}

// The rows pin down the edge cases. 1e-7 and 1.5e-7 print as 0 with no sign, and 0.0001234 keeps
// all its digits while 0.000123456789 is cut to three. Thirds round to five decimals, and
// 6.000000000000001 loses its stray last digit.
TEST(FormatEvalValue, Table) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {
      {9, "9"},
      {-2.5L, "-2.5"},
      {0, "0"},
      {1e-7L, "0"},
      {-1e-7L, "0"},
      {1.0L / 3, "0.33333"},
      {-2.0L / 3, "-0.66667"},
      {0.000123456789L, "0.000123"},
      {2e10L, "2E10"},
      {-2e10L, "-2E10"},
      {123456.1234567891L, "1.2346E5"},
      {12345678.123456789L, "12345678.123456789"},
      {123.5L, "123.5"},
      {1e20L, "1E20"},
      {1.5e-7L, "0"},
      {0.0001234L, "0.0001234"},
      {6.000000000000001L, "6"},
      {-kInf, "-INF"},
  };
  // The value is cast to double only so that the failure message can print it.
  for (const auto& c : cases) EXPECT_EQ(FormatEvalValue(c.value), c.text) << static_cast<double>(c.value);
  // -infinity prints as the plain ASCII "-INF", while +infinity and NaN go through Tcvn3Text.
  EXPECT_EQ(FormatEvalValue(kInf), Tcvn3Text("Vô cùng"));
  EXPECT_EQ(FormatEvalValue(kNaN), Tcvn3Text("Không xác định"));
}

// Each row gives a kind's row counts, the heights of its groups, the name of its first variable
// and the derivative label to check. Kinds 1 to 4 and 9 share a layout of single rows. Heights
// grow through 55, 87 and 121 for one, two or three rows, and two variables raise the variable
// group to 89 and the limits to 215.
TEST(EvalLayout, EveryKind) {
  const struct {
    int32_t kind;
    int varRows, valueRows, derivRows;
    int value, deriv, integral, var, limit;
    const char* var1;
    const char* derivLabel2;
    bool partials;
  } cases[] = {
      {1, 1, 1, 1, 55, 55, 55, 55, 116, "x", "f'", false}, {2, 1, 1, 1, 55, 55, 55, 55, 116, "y", "f'", false},
      {3, 1, 1, 1, 55, 55, 55, 55, 116, "p", "f'", false}, {4, 1, 1, 1, 55, 55, 55, 55, 116, "r", "f'", false},
      {5, 1, 2, 2, 87, 87, 87, 55, 116, "t", "Y'", false}, {6, 1, 3, 3, 121, 121, 121, 55, 116, "t", "Y'", false},
      {7, 2, 1, 2, 55, 87, 55, 89, 215, "x", "f'y", true}, {8, 2, 3, 3, 121, 121, 121, 89, 215, "u", "Y'", false},
      {9, 1, 1, 1, 55, 55, 55, 55, 116, "x", "f'", false},
  };
  for (const auto& c : cases) {
    const TEvalLayout layout = EvalLayout(c.kind);
    EXPECT_EQ(layout.VarRows, c.varRows) << c.kind;
    EXPECT_EQ(layout.ValueRows, c.valueRows) << c.kind;
    // Every kind in the table has as many integral rows as value rows.
    EXPECT_EQ(layout.IntRows, c.valueRows) << c.kind;
    EXPECT_EQ(layout.DerivRows, c.derivRows) << c.kind;
    EXPECT_EQ(layout.ValueHeight, c.value) << c.kind;
    EXPECT_EQ(layout.DerivHeight, c.deriv) << c.kind;
    EXPECT_EQ(layout.IntHeight, c.integral) << c.kind;
    EXPECT_EQ(layout.VarHeight, c.var) << c.kind;
    EXPECT_EQ(layout.LimitHeight, c.limit) << c.kind;
    EXPECT_EQ(layout.VarLabels[1], c.var1) << c.kind;
    EXPECT_EQ(layout.LimitCaptions[1], Tcvn3Text("Biến ") + c.var1) << c.kind;
    // Kinds 1 to 4 and 9 have a single derivative row, so label 1 is checked for them; kinds 5 to
    // 8 check label 2.
    EXPECT_EQ(layout.DerivLabels[c.kind == 1 || c.kind > 8 || c.kind < 5 ? 1 : 2], c.derivLabel2) << c.kind;
    // Only kind 7, the only one with partials, gets the partial-derivative caption.
    EXPECT_EQ(layout.DerivCaption, Tcvn3Text(c.partials ? "Giá trị đạo hàm riêng" : "Giá trị đạo hàm")) << c.kind;
  }
  EXPECT_EQ(EvalLayout(7).DerivLabels[1], "f'x");
  EXPECT_EQ(EvalLayout(8).VarLabels[2], "v");
  EXPECT_EQ(EvalLayout(8).IntLabels[3], "IZ");
  EXPECT_EQ(EvalLayout(5).ValueLabels[1], "X");
}

}  // namespace
}  // namespace kx
