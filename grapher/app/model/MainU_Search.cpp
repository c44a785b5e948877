/*
 * Runs the root and extremum searches by moving the evaluation point (EvalVar1, plus EvalVar2 for
 * kinds 7 and 8) and asking the host to evaluate and repaint after each step. Prepare picks the
 * target and the ranges its variables must stay within. A TRun holds SearchRunning and, for the
 * stepping searches, the hourglass for the search's lifetime. The stepping searches end in Finish,
 * with either a message or the hit mark; PointExtremum sets its point directly. StopSearchInstead
 * lets other commands request a stop while a search runs instead of acting.
 */
#include "app/model/MainU_Search.h"

#include <cmath>
#include <utility>

#include "app/model/MainU_Eval.h"

namespace kx {

namespace {

constexpr long double ScanStep = 0.1L;
constexpr int MaxSteps = 10000;
// When |f'| at the start is no larger than this, the start is first moved one scan step.
constexpr long double FlatDerivative = 1e-16L;
// Halving ends once the step is at most 1e-9 or |f| is at most 1e-7.
constexpr long double RootStepEnd = 1e-9L, RootValueEnd = 1e-7L;
constexpr long double ExtremumStart = 0.2L, ExtremumStepEnd = 1e-9L;
constexpr double FlatGradient = 1e-7;

// Narrowing to double first means a long double too small for double counts as zero: 1e-400L gives
// 0.
int Sign(long double v) {
  const double d = static_cast<double>(v);
  if (d == 0) return 0;
  return std::signbit(d) ? -1 : 1;
}

}  // namespace

bool OppositeSigns(long double a, long double b) { return Sign(a) * Sign(b) <= 0; }

bool StopSearchInstead(TEvalState& eval) {
  // Sets StopSearch and returns true while a search runs. FindExtremum's loops read that flag; the
  // root scan does not.
  if (!eval.SearchRunning) return false;
  eval.StopSearch = true;
  return true;
}

const TFuncRec* TSearch::Prepare(TRange& first, TRange& second) const {
  const TFuncRec* target = EvalTarget(model_, eval_);
  if (!target) return nullptr;
  if (target->FuncType == TNKind) {
    if (target->TNPoints.empty()) return nullptr;
    // A data record's range runs from its first to its last point X; its second range stays 0..0.
    first = {target->TNPoints.front().X, target->TNPoints.back().X};
  } else {
    first = {target->First1, target->Last1};
    second = {target->First2, target->Last2};
  }
  // A range given backwards, such as First1 5 and Last1 -5, becomes -5..5.
  if (first.Lo > first.Hi) std::swap(first.Lo, first.Hi);
  if (second.Lo > second.Hi) std::swap(second.Lo, second.Hi);
  return target;
}

TSearch::TRun::TRun(TEvalState& eval, TSearchHost& host, bool hourglass)
    : eval_(eval), host_(host), hourglass_(hourglass) {
  eval_.SearchRunning = true;
  if (hourglass_) host_.SetHourglass(true);
}

TSearch::TRun::~TRun() {
  // Only on the way out of an exception is anything left to undo.
  eval_.SearchRunning = false;
  RestoreCursor();
}

void TSearch::TRun::RestoreCursor() {
  if (hourglass_) host_.SetHourglass(false);
  hourglass_ = false;
}

void TSearch::TRun::End() { eval_.SearchRunning = false; }

// Evaluates shown first and falls back to values alone; returns false only when both fail.
bool TSearch::EvaluateStart() { return host_.Evaluate(true) || host_.Evaluate(false); }

// Restores the cursor, then evaluates the point shown; with a message, the hit mark is never set.
void TSearch::Finish(TRun& run, const char* message) {
  run.RestoreCursor();
  host_.Evaluate(true);
  if (message) {
    host_.ShowSearchMessage(message);
    run.End();
    host_.SearchEnded();
    return;
  }
  // After the display, whose input edits clear the mark as they change.
  eval_.SearchHit = true;
  run.End();
  host_.RepaintView();
  host_.RepaintView();
  host_.SearchEnded();
}

void TSearch::FindRoot() {
  TRange range, unused;
  const TFuncRec* target = Prepare(range, unused);
  // Kinds 7 and 8, which take two variables in FindExtremum, have no root search.
  if (!target || target->FuncType == 7 || target->FuncType == 8) return;
  const int k = eval_.SearchComponent;
  if (k < 1 || k > 3) return;
  TRun run(eval_, host_, true);
  if (!EvaluateStart()) return Finish(run, RootOverflowText);
  // After this move, f0 and d0 below come from the moved point.
  if (std::fabs(eval_.EvalDF[k]) <= FlatDerivative) {
    eval_.EvalVar1 += ScanStep;
    host_.Evaluate(false);
  }
  const long double f0 = eval_.EvalF[k], d0 = eval_.EvalDF[k];
  // Toward falling |f|.
  long double s = OppositeSigns(f0, d0) ? ScanStep : -ScanStep;

  // The scan stops at the first sign change of f against f0 (a root passed), a sign change of f'
  // against d0 (a turn), leaving the range, a failed evaluation, or the 10001st step.
  int steps = 0;
  bool good, outside, crossed, turned;
  long double f;
  do {
    ++steps;
    host_.RepaintView();
    eval_.EvalVar1 += s;
    outside = !range.Holds(eval_.EvalVar1);
    good = host_.Evaluate(false);
    f = eval_.EvalF[k];
    // A sign of 0 counts as opposite, so landing exactly on f = 0 ends the scan as crossed.
    crossed = OppositeSigns(f, f0);
    turned = OppositeSigns(d0, eval_.EvalDF[k]);
  } while (!crossed && !turned && !outside && good && steps <= MaxSteps);

  // The checks run in this order, so a step that both crosses and leaves the range reports out of
  // range.
  if (!good) return Finish(run, RootOverflowText);
  if (outside) return Finish(run, RootOutOfRangeText);
  if (steps > MaxSteps) return Finish(run, TooManyStepsText);
  if (!crossed) return Finish(run, NoRootText);

  // Each pass halves s and steps back by it, and s flips sign whenever f changes sign. From 0.1
  // past the crossing it tries x - 0.05; if that lands before the root, s becomes -0.05, and the
  // next step moves forward by 0.025.
  long double previous = f;
  do {
    host_.RepaintView();
    s /= 2;
    eval_.EvalVar1 -= s;
    host_.Evaluate(false);
    f = eval_.EvalF[k];
    if (OppositeSigns(f, previous)) s = -s;
    previous = f;
  } while (std::fabs(s) > RootStepEnd && std::fabs(f) > RootValueEnd);
  Finish(run, nullptr);
}

void TSearch::FindExtremum(bool findMin) {
  TRange range1, range2;
  const TFuncRec* target = Prepare(range1, range2);
  if (!target) return;
  const int k = eval_.SearchComponent;
  if (k < 1 || k > 3) return;
  const bool twoVars = target->FuncType == 7 || target->FuncType == 8;
  TRun run(eval_, host_, true);
  long double s = ExtremumStart;
  if (!EvaluateStart()) return Finish(run, ExtremumOverflowText);
  int iterations = 0;
  // Cleared after TRun has raised SearchRunning, so a stop requested before this search is
  // dropped.
  eval_.StopSearch = false;

  bool good = true, outside = false;
  double norm;
  do {
    host_.ProcessMessages();
    ++iterations;
    host_.RepaintView();
    long double g1, g2 = 0;
    if (twoVars) {
      // Kinds 7 and 8 climb along both partial derivatives; the other kinds use f' alone.
      g1 = eval_.EvalPartial[k].ByVar1, g2 = eval_.EvalPartial[k].ByVar2;
      norm = std::hypot(static_cast<double>(g1), static_cast<double>(g2));
    } else {
      g1 = eval_.EvalDF[k];
      norm = std::fabs(static_cast<double>(g1));
    }
    const long double p1 = eval_.EvalVar1, p2 = eval_.EvalVar2, f0 = eval_.EvalF[k];
    // Downhill for a minimum, uphill for a maximum; the step only shrinks.
    const long double direction = findMin ? -1 : 1;
    bool better;
    do {
      ++iterations;
      // Every trial starts from the saved p1 and p2, so halving s retries from the same point. The
      // step is the gradient times s, so its length grows with the gradient.
      eval_.EvalVar1 = p1 + direction * g1 * s;
      if (twoVars) eval_.EvalVar2 = p2 + direction * g2 * s;
      good = host_.Evaluate(false);
      const long double f = eval_.EvalF[k];
      better = findMin ? f < f0 : f > f0;
      // s is never enlarged again: a halved step carries into all later passes.
      if (!better) s /= 2;
    } while (!(better || norm < FlatGradient || !good || iterations >= MaxSteps || s <= ExtremumStepEnd ||
               eval_.StopSearch));
    // Only the target's own variables have a range to keep to.
    outside = !range1.Holds(eval_.EvalVar1) || (twoVars && !range2.Holds(eval_.EvalVar2));
  } while (norm > FlatGradient && good && !outside && iterations < MaxSteps && s > ExtremumStepEnd &&
           !eval_.StopSearch);

  // A user stop is reported before any other cause; a flat gradient or a step of 1e-9 ends with
  // the point marked as found.
  if (eval_.StopSearch) return Finish(run, StoppedText);
  if (!good) return Finish(run, ExtremumOverflowText);
  if (outside) return Finish(run, ExtremumOutOfRangeText);
  if (iterations >= MaxSteps) return Finish(run, TooManyStepsText);
  Finish(run, nullptr);
}

void TSearch::PointExtremum(bool findMin) {
  const TFuncRec* target = EvalTarget(model_, eval_);
  if (!target || target->FuncType != TNKind || target->TNPoints.empty()) return;
  // No hourglass, since the best point is chosen in a single pass.
  TRun run(eval_, host_, false);
  const TTNPoint* best = &target->TNPoints.front();
  for (const TTNPoint& p : target->TNPoints)
    if (findMin ? p.Y < best->Y : p.Y > best->Y) best = &p;
  eval_.EvalVar1 = best->X;
  host_.Evaluate(true);
  eval_.SearchHit = true;
  run.End();
  host_.RepaintView();
  host_.RepaintView();
  host_.SearchEnded();
}

}  // namespace kx
