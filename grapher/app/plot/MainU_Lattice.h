// The walk every drawing takes along a variable: the lattice start + k * step
// toward larger values, by at least the smallest step, ending where the
// variable passes the end or no longer advances. The plane curves, the
// integral shading and the space curves and surfaces all walk through it.
#pragma once

#include <cmath>
#include <limits>

namespace kx {

// The smallest step a walk takes.
constexpr double MinSampleStep = 0.001;
// The most samples one drawing of a record takes in a frame: a curve's walk,
// and a surface's rows times its columns. A range too wide for its step
// (a file or a dialog may give 1e300 or an infinity) is walked by a whole
// multiple of the step instead, so that no record can hold up the program. A
// surface at its cap takes about 0.1 s a frame on a real processor (see the
// grapher benchmark), many times that in the emulated machine.
constexpr double MaxWalkSamples = 1e6;
constexpr double MaxSurfaceVertices = 250000;

// The step a walk takes for a record's step: its size, never below
// MinSampleStep (a file may hold a zero or negative step).
inline double WalkStep(double step) {
  const double size = std::fabs(step);
  return size >= MinSampleStep ? size : MinSampleStep;
}

// Rounds to double through memory: x87 registers keep excess precision, and
// every walk of one lattice must see the same values.
inline double Stored(long double value) {
  volatile double stored = static_cast<double>(value);
  return stored;
}

// Samples a walk from start to end by step takes at most (the end sample a
// clamped walk adds included); infinite or not a number for ranges so wide.
inline long double WalkSamples(double start, double end, double step) {
  return std::floor((static_cast<long double>(end) - start) / step) + 2;
}

// The step that keeps a walk from start to end to at most `samples` samples:
// the step itself, or the smallest whole multiple of it that does.
inline double CappedStep(double start, double end, double step, double samples) {
  const long double wanted = WalkSamples(start, end, step);
  if (!(wanted > samples)) return step;
  // samples - 2 steps span the range: one sample begins it, one more may
  // end it on its end.
  return Stored(step * std::ceil((static_cast<long double>(end) - start) / step / (samples - 2)));
}

// How a walk begins and ends. The plane takes its first sample even when the
// start lies above the end, and its last exactly on the end; space tests
// before its first sample, and its curves stop on the last lattice value
// before the end.
struct TLatticeRule {
  bool FirstAlways;
  bool ClampToEnd;
};
constexpr TLatticeRule PlaneWalk{true, true};
constexpr TLatticeRule SpaceCurveWalk{false, false};
constexpr TLatticeRule SurfaceWalk{false, true};

// Visits t = start + k * step for k = 0, 1, ... while t <= end, as the rule
// says. A step that no longer changes t ends the walk. Lattice values below
// lo are skipped and the walk ends past hi: callers pass a window only where
// every sample outside it is bad, so the drawing does not change.
template <class Visit>
void WalkLattice(double start, double end, double step, TLatticeRule rule, double lo, double hi, Visit&& visit) {
  if (!rule.FirstAlways && !(start <= end)) return;
  double k = 0;
  double t = start;
  if (lo > start) {
    const double skip = std::floor((lo - start) / step) - 1;
    if (skip > 0 && std::isfinite(skip)) {
      k = skip;
      t = Stored(start + static_cast<long double>(k) * step);
      if (!(t <= end)) return;
    }
  }
  for (;;) {
    visit(t);
    if (t > hi) return;
    double next = Stored(start + static_cast<long double>(k + 1) * step);
    if (rule.ClampToEnd && t < end && next > end) next = end;
    if (!(next > t) || !(next <= end)) return;
    t = next;
    k += 1;
  }
}

template <class Visit>
void WalkLattice(double start, double end, double step, TLatticeRule rule, Visit&& visit) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  WalkLattice(start, end, step, rule, -kInfinity, kInfinity, visit);
}

}  // namespace kx
