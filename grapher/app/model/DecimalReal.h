// Exact conversions between decimal numbers and 80-bit reals, by integer
// arithmetic alone: neither the C runtime's locale nor its rounding is
// consulted (its conversions of 80-bit reals are neither locale-free nor,
// for every input, correctly rounded), nor the x87 precision control.
// Each works out only the digits or bits it needs (DecimalFast.h), and
// through the whole exact expansion only what lies too near a tie.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// The 80-bit real nearest to digits x 10^exponent, ties to even. `digits`
// holds decimal digits only (none, or only zeros, is 0). A value that rounds
// beyond the largest finite 80-bit real sets overflow and gives infinity; a
// value below half the smallest one gives 0.
long double NearestReal(std::string_view digits, int64_t exponent, bool& overflow);

// |value| rounded to `significant` decimal digits, ties to even: the digits
// (exactly `significant` of them, the first non-zero unless value is 0) and
// the decimal exponent of the first, so that |value| is about
// d.ddd x 10^Exponent. For finite values only.
struct TDecimalDigits {
  std::string Digits;
  int Exponent = 0;
};
TDecimalDigits RoundedDigits(long double value, int significant);

// Cuts decimal digits to their first `keep`, rounding to nearest by the
// digits cut off (ties to even). True when the rounding carried out of the
// first digit: the digits are then "1" and `keep` zeros, one more than
// asked for, and the caller's exponent of the first digit goes up by one.
bool RoundDigits(std::string& digits, size_t keep);

// NearestReal and RoundedDigits through the whole exact expansion, big
// integers over every digit: the slow path, which gives the same results.
long double ExactNearestReal(std::string_view digits, int64_t exponent, bool& overflow);
TDecimalDigits ExactRoundedDigits(long double value, int significant);

}  // namespace kx
