// The quick half of the conversions between decimal numbers and 80-bit
// reals (DecimalReal.h): 128-bit approximations of the powers of ten decide
// every case but those too near a tie, which they leave to the exact
// methods. Reals are taken apart and built from their bytes here, so no
// result depends on the precision that a thread's x87 control word sets.
#pragma once

#include <cstdint>

#include "app/model/DecimalReal.h"

namespace kx {

// The binary exponent of the last bit of a subnormal 80-bit real, and of
// the top bit of the largest.
constexpr int64_t kSubnormalExponent2 = -16445;
constexpr int64_t kMaxExponent2 = 16383;

// |value| = Significand x 2^Exponent2, for a finite value.
struct TRealParts {
  uint64_t Significand = 0;
  int32_t Exponent2 = 0;
};
TRealParts PartsOf(long double value);
// The positive 80-bit real significand x 2^exponent2, when one is exactly
// that (0 for a zero significand, infinity beyond the largest).
long double RealOf(uint64_t significand, int64_t exponent2);

enum class TQuickResult { Undecided, Value, Overflow };
// The 80-bit real nearest to digits x 10^exponent10 (ties to even), for
// digits from 1 to 10^19; Overflow when that rounds beyond the largest.
TQuickResult QuickNearestReal(uint64_t digits, int64_t exponent10, long double& value);
// RoundedDigits for a finite non-zero value and 1 to 19 digits; false when
// undecided.
bool QuickRoundedDigits(long double value, int significant, TDecimalDigits& result);

}  // namespace kx
