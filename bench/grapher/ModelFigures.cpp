/*
 * Times the grapher's work that needs no window and prints each figure through Heading and Row,
 * with each step timed by BestMs over a given number of runs. CompileFigures compiles formulas of
 * 8, 64 and 256 characters and compares their cost per character with the 8-character one. The two
 * sampling functions draw the scene's plane functions or its surface into a counting emitter and
 * return their milliseconds, which the caller sets against a whole frame. FuncFileFigures and
 * IntegralFigures change the shared TBenchScene for their own runs and restore the space list
 * count and the evaluation state afterwards. DataRecordFigures builds lists of its own.
 */
#include "ModelFigures.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "Timing.h"
#include "app/model/MainU_Eval.h"
#include "app/model/MainU_FuncFile.h"
#include "compiler/KCompiler.h"
#include "compiler/KLib.h"

namespace kxbench {

namespace {

// A formula of exactly `length` characters (a multiple of 8) made of the same
// eight-character term, so that the cost per character can be compared.
std::string FormulaOfLength(size_t length) {
  std::string text;
  // For 64 the loop adds the term seven times (k = 8 to 56) and the closing term brings it to 64;
  // for 8 it adds none. The closing term ends in a digit, so the formula never ends on an
  // operator.
  for (size_t k = 8; k < length; k += 8) text += "x*x+2.5+";
  return text + "x*x+2.51";
}

}  // namespace

void CompileFigures() {
  Heading("Compiling a formula (time per compile; cost per character against 8 characters, 1 is linear)");
  long double x = 0.5L;
  double firstPerChar = 0;
  // 8 must come first: firstPerChar is set on that pass, and every later ratio divides by it.
  for (size_t length : {8u, 64u, 256u}) {
    kx::TKCompiler compiler;
    compiler.SetAutoCompile(false);
    kx::AddGrapherBuiltins(&compiler);
    compiler.AddVariable("x", kx::tcF80, &x);
    const std::string text = FormulaOfLength(length);
    compiler.SetExpression(text);
    // 8 gives 2,048 compiles, 64 gives 256 and 256 gives 64, so each timed run compiles about
    // 16,384 characters; dividing the run's time by compiles gives the time of one compile.
    const int compiles = static_cast<int>(16384 / length);
    const double ms = BestMs(3, [&] {
                        for (int k = 0; k < compiles; ++k) compiler.Compile();
                      }) /
                      compiles;
    // Checked after timing, so it reflects only the last compile.
    if (compiler.CompError() != kx::eNone) throw std::runtime_error("cannot compile " + text);
    const double perChar = ms / static_cast<double>(length);
    if (length == 8) firstPerChar = perChar;
    char what[64];
    std::snprintf(what, sizeof what, "%zu characters", length);
    Row(what, ms, "per character against 8", perChar / firstPerChar);
  }
}

double PlaneSamplingFigures(TBenchScene& scene) {
  kx::TPlot2D plot = scene.Plot2D();
  int64_t samples = 0;
  const double ms = BestMs(5, [&] {
    TCountingEmitter emitter;
    samples = 0;
    // List2D is indexed from 1. samples is reset at the start of each timed run, so it holds one
    // run's total and not the sum over all five.
    for (int k = 1; k <= scene.Model.Count2D; ++k) samples += kx::DrawCurve2D(plot, scene.Model.List2D[k], emitter);
  });
  char what[80];
  std::snprintf(what, sizeof what, "sampling %d functions, %lld samples", scene.Model.Count2D,
                static_cast<long long>(samples));
  Row(what, ms);
  return ms;
}

double SurfaceSamplingFigures(TBenchScene& scene) {
  kx::TPlot3D plot = scene.Plot3D();
  int64_t vertices = 0;
  const double ms = BestMs(5, [&] {
    TCountingEmitter emitter;
    kx::DrawSurface(plot, scene.Surface(), emitter);
    vertices = emitter.Vertices;
  });
  char what[80];
  std::snprintf(what, sizeof what, "sampling the surface, %lld strip vertices", static_cast<long long>(vertices));
  Row(what, ms);
  return ms;
}

void FuncFileFigures(TBenchScene& scene) {
  Heading("Function list file, 20 plane and 20 space records (load against save)");
  // The space list filled up with copies of the surface, without compilers.
  kx::TFuncModel& model = scene.Model;
  const int32_t count3D = model.Count3D;
  // Slots past the scene's own count are filled with copies of the first space record, so the file
  // has a full space section.
  for (int k = model.Count3D + 1; k <= kx::MaxFuncs; ++k) model.List3D[k] = model.List3D[1].CopyForEdit();
  model.Count3D = kx::MaxFuncs;
  std::string text;
  // The save writes 20 space records, whatever Count3D holds.
  const double save = BestMs(5, [&] { text = kx::WriteFuncListText(model.List2D, model.Count2D, model.List3D, 20); });
  kx::TFuncFileRecords records;
  const double load = BestMs(5, [&] {
    if (!kx::ReadFuncListText(text, records)) throw std::runtime_error("the written list does not read back");
  });
  // The added slots are emptied and the count restored, so the integral and export figures see the
  // scene as it was.
  for (int k = count3D + 1; k <= kx::MaxFuncs; ++k) model.List3D[k] = kx::TFuncRec();
  model.Count3D = count3D;
  char what[64];
  std::snprintf(what, sizeof what, "save, %zu bytes", text.size());
  Row(what, save);
  std::snprintf(what, sizeof what, "load, %zu + %zu records", records.Section2D.size(), records.Section3D.size());
  Row(what, load, "load / save", load / save);
}

void DataRecordFigures() {
  Heading("Function list file, a data record of 100,000 points (against the same record near 1)");
  double saveNear1 = 0, loadNear1 = 0;
  // 1e-4940 lies below the smallest normal 80-bit value (about 3.4e-4932), so those points are
  // subnormal.
  const std::pair<const char*, long double> magnitudes[] = {
      {"near 1", 1}, {"near 1e-4940", 1e-4940L}, {"near 1e4930", 1e4930L}};
  for (const auto& [what, base] : magnitudes) {
    kx::TFuncList list2D, list3D;
    kx::TFuncRec& f = list2D[1];
    f.FuncType = kx::TNKind, f.DrawType = 1, f.FuncName = "d", f.LineWidth = 1;
    // At i = 99,999 a point is base × 2.2299877 by base × 2.2900071, so every value stays between
    // 1 and 3 times base and inside the 80-bit range.
    for (int i = 0; i < 100000; ++i) f.TNPoints.push_back({base * (1 + i * 0.0000123L), base * (3 - i * 0.0000071L)});
    std::string text;
    const double save = BestMs(3, [&] { text = kx::WriteFuncListText(list2D, 1, list3D, 0); });
    kx::TFuncFileRecords records;
    const double load = BestMs(3, [&] {
      if (!kx::ReadFuncListText(text, records)) throw std::runtime_error("the written record does not read back");
    });
    // The near-1 case comes first, so its rows read 1 and the other rows are ratios to it.
    if (saveNear1 == 0) saveNear1 = save, loadNear1 = load;
    char row[64];
    std::snprintf(row, sizeof row, "save, values %s", what);
    Row(row, save, "against near 1", save / saveNear1);
    std::snprintf(row, sizeof row, "load, values %s", what);
    Row(row, load, "against near 1", load / loadNear1);
  }
}

void IntegralFigures(TBenchScene& scene) {
  Heading("Evaluation panel, the surface's double integral (against the same evaluations made bare)");
  kx::TFuncModel& model = scene.Model;
  kx::TEvalState& eval = scene.Eval;
  eval.EvalMode = 2, eval.EvalFuncIdx = 1;
  // These ranges match the bare loop below: -2 + 5i/(side - 1) runs from -2 to 3 and -1 + 3j/(side
  // - 1) from -1 to 2.
  eval.IntegralFrom = -2, eval.IntegralTo = 3, eval.IntegralFrom2 = -1, eval.IntegralTo2 = 2;
  const double integral = BestMs(3, [&] { kx::EvaluateIntegrals3D(model, eval, kx::Simpson3DPairs); });
  // Samples per axis: 2 per pair plus one end, so 50 pairs would give 101.
  const int side = 2 * kx::Simpson3DPairs + 1;
  kx::TKCompiler& compiler = *scene.Surface().Compilers[1];
  long double sum = 0;
  const double bare = BestMs(3, [&] {
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j) {
        model.VarCells[1] = -2 + 5.0L * i / (side - 1);
        model.VarCells[2] = -1 + 3.0L * j / (side - 1);
        // The sum is printed with the row, so the results of Calculate are used.
        sum += compiler.Calculate();
      }
  });
  // Reset to defaults so no later figure sees this mode, index or these ranges.
  eval = kx::TEvalState();
  char what[64];
  std::snprintf(what, sizeof what, "integral, %d x %d samples", side, side);
  Row(what, integral, "integral / bare evaluations", integral / bare);
  std::snprintf(what, sizeof what, "bare evaluations (sum %.3g)", static_cast<double>(sum));
  Row(what, bare);
}

}  // namespace kxbench
