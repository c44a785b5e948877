/*
 * Finds real roots in closed form. The cubic and quartic are divided by their leading coefficient,
 * shifted to remove the next term, solved, and shifted back. The quartic is split into two
 * quadrics through the first root of a resolvent cubic, and a zero leading coefficient falls
 * through to the lower degree.
 */
#include "scene/Polynomials.h"

#include "scene/Geometry.h"

#include <cmath>

namespace kx {

bool IsZero(double value) { return std::fabs(value) <= PolyEpsilon; }

bool MinPositiveCoef(const TDoubleArray& roots, double& value) {
  bool found = false;
  for (double root : roots) {
    // A root of exactly zero counts.
    if (root >= 0 && (!found || root < value)) {
      value = root;
      found = true;
    }
  }
  return found;
}

double CubeRoot(double value) {
  // The power is taken on positive values only, and the sign is restored by recursion:
  // CubeRoot(-8) returns -2.
  if (value > 0) return PowerSingle(static_cast<float>(value), 1.0f / 3);
  if (value == 0) return 0;
  return -CubeRoot(-value);
}

TDoubleArray SolveQuadric(const double* c) {
  if (IsZero(c[2])) {
    if (IsZero(c[1])) return {};
    return {-c[0] / c[1]};
  }
  // Dividing by c[2] gives x² + 2p·x + q with roots -p ± sqrt(p² - q): for c = {-3, 2, 1}, p = 1,
  // q = -3 and d = 4, so the roots are 1 and -3.
  const double p = c[1] / (2 * c[2]);
  const double q = c[0] / c[2];
  const double d = p * p - q;
  if (IsZero(d)) return {-p};
  if (d > 0) {
    const double root = std::sqrt(d);
    return {root - p, -root - p};
  }
  return {};
}

TDoubleArray SolveCubic(const double* c) {
  if (IsZero(c[3])) return SolveQuadric(c);
  const double inverse = 1 / c[3];
  const double a = c[2] * inverse, b = c[1] * inverse, cc = c[0] * inverse;
  const double sqA = a * a;
  constexpr double kThird = 1.0 / 3, kTwoOver27 = 0.0740740740740741;
  // With x = y - a/3 the cubic becomes y³ + 3p·y + 2q, and the sign of d = q² + p³ chooses one,
  // two or three real roots.
  const double p = kThird * (b - kThird * sqA);
  const double q = 0.5 * (kTwoOver27 * a * sqA - kThird * a * b + cc);
  const double cb = p * p * p;
  const double d = q * q + cb;
  TDoubleArray roots;
  if (IsZero(d)) {
    if (IsZero(q)) {
      roots = {0};
    } else {
      const double u = CubeRoot(-q);
      roots = {2 * u, -u};
    }
  } else if (d > 0) {
    const double root = std::sqrt(d);
    roots = {CubeRoot(root - q) - CubeRoot(root + q)};
  } else {
    constexpr double kPiOver3 = 1.0471975511965979;
    // Three real roots by the trigonometric form: for x³ - x, p = -1/3, q = 0, phi = π/6 and t ≈
    // 1.1547, giving 1, 0 and -1.
    const double phi = kThird * static_cast<double>(ArcCos(-q * RSqrt(static_cast<float>(-cb))));
    const double t = 2 * std::sqrt(-p);
    roots = {t * std::cos(phi), -t * std::cos(phi + kPiOver3), -t * std::cos(phi - kPiOver3)};
  }
  const double shift = kThird * a;
  for (double& root : roots) root -= shift;
  return roots;
}

TDoubleArray SolveQuartic(const double* c) {
  if (IsZero(c[4])) return SolveCubic(c);
  const double a = c[3] / c[4], b = c[2] / c[4], cc = c[1] / c[4], d = c[0] / c[4];
  const double sqA = a * a;
  const double p = -0.375 * sqA + b;
  const double q = 0.125 * sqA * a - 0.5 * a * b + cc;
  const double r = -0.01171875 * sqA * sqA + 0.0625 * sqA * b - 0.25 * a * cc + d;
  TDoubleArray roots;
  if (IsZero(r)) {
    const double depressed[4] = {q, p, 0, 1};
    roots = SolveCubic(depressed);
    roots.push_back(0);
  } else {
    const double resolvent[4] = {0.5 * r * p - 0.125 * q * q, -r, -0.5 * p, 1};
    // Only the first root the cubic solver returns is used.
    const double z = SolveCubic(resolvent).front();
    double u = z * z - r, v = 2 * z - p;
    // z carries the single-precision cube roots: where u or v is exactly 0
    // (a biquadratic has v = 0) it comes out a few units of 1e-8 below it,
    // which is no reason to lose the roots.
    const double noise = 1e-6 * (z * z + std::fabs(r) + std::fabs(p));
    for (double* value : {&u, &v}) {
      // A u or v that stays negative beyond the noise means the quartic has no real roots.
      if (IsZero(*value) || (*value < 0 && -*value < noise))
        *value = 0;
      else if (*value > 0)
        *value = std::sqrt(*value);
      else
        return {};
    }
    const double first[3] = {z - u, q < 0 ? -v : v, 1};
    const double second[3] = {z + u, q < 0 ? v : -v, 1};
    roots = SolveQuadric(first);
    for (double root : SolveQuadric(second)) roots.push_back(root);
  }
  const double shift = 0.25 * a;
  for (double& root : roots) root -= shift;
  return roots;
}

}  // namespace kx
