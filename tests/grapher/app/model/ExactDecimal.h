// Exact decimal forms of 80-bit reals, worked out digit by digit from the
// real's bytes, for checking a conversion against the definition of the
// nearest value: a text converts to v exactly when it lies between the two
// points halfway from v to its neighbours (on one of them, v's last bit is
// 0). Nothing here shares code with the program's own conversions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace exactdecimal {

// A decimal number: digits (no leading zero unless the number is 0) times
// 10^Exponent.
struct Decimal {
  std::string Digits = "0";
  long Exponent = 0;
};

// The text of a decimal number: an optional sign (ignored), digits, an
// optional "." and digits, an optional exponent.
inline Decimal Parse(const std::string& text) {
  Decimal d;
  std::string digits;
  long exponent = 0;
  size_t i = text[0] == '-' || text[0] == '+' || text[0] == ' ' ? 1 : 0;
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    digits += text[i];
    if (point) --exponent;
  }
  if (i < text.size()) exponent += std::stol(text.substr(i + 1));
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return d;
  d.Digits = digits.substr(first);
  d.Exponent = exponent;
  return d;
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int Compare(const Decimal& a, const Decimal& b) {
  const bool aZero = a.Digits == "0", bZero = b.Digits == "0";
  if (aZero || bZero) return aZero && bZero ? 0 : aZero ? -1 : 1;
  // The place of the first digit decides, then the digits.
  const long aTop = a.Exponent + static_cast<long>(a.Digits.size());
  const long bTop = b.Exponent + static_cast<long>(b.Digits.size());
  if (aTop != bTop) return aTop < bTop ? -1 : 1;
  const size_t n = std::max(a.Digits.size(), b.Digits.size());
  std::string x = a.Digits, y = b.Digits;
  x.resize(n, '0');
  y.resize(n, '0');
  return x < y ? -1 : x > y ? 1 : 0;
}

// significand x 2^exponent2 exactly, by doubling or by multiplying by 5 and
// moving the point, on decimal digits (the last first).
inline Decimal Exact(uint64_t significand, long exponent2) {
  if (significand == 0) return Decimal();
  std::vector<uint32_t> digits;
  for (uint64_t m = significand; m; m /= 10) digits.push_back(static_cast<uint32_t>(m % 10));
  auto multiply = [&digits](uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& digit : digits) {
      carry += uint64_t{digit} * factor;
      digit = static_cast<uint32_t>(carry % 10);
      carry /= 10;
    }
    for (; carry; carry /= 10) digits.push_back(static_cast<uint32_t>(carry % 10));
  };
  long exponent10 = 0;
  for (long n = std::abs(exponent2); n > 0;) {
    const long step = std::min(n, 9L);
    uint32_t factor = 1;
    for (long k = 0; k < step; ++k) factor *= exponent2 > 0 ? 2 : 5;
    multiply(factor);
    n -= step;
  }
  if (exponent2 < 0) exponent10 = exponent2;  // 2^-k = 5^k x 10^-k
  Decimal d;
  d.Digits.clear();
  for (size_t i = digits.size(); i-- > 0;) d.Digits += static_cast<char>('0' + digits[i]);
  d.Exponent = exponent10;
  return d;
}

inline std::string Text(const Decimal& d) { return d.Digits + "e" + std::to_string(d.Exponent); }

// The 80-bit real's significand and the binary exponent of its last bit,
// read from its bytes.
struct Parts {
  uint64_t Significand = 0;
  long Exponent2 = 0;
  bool Negative = false;
};
inline Parts Split(long double v) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &v, sizeof v);
  Parts p;
  std::memcpy(&p.Significand, bytes, 8);
  const unsigned signAndExponent = bytes[8] | bytes[9] << 8;
  const long biased = signAndExponent & 0x7FFF;
  p.Negative = (signAndExponent & 0x8000) != 0;
  p.Exponent2 = (biased == 0 ? 1 : biased) - 16383 - 63;
  return p;
}
// The 80-bit real significand x 2^exponent2 (an exact value of the type).
inline long double Make(uint64_t significand, long exponent2) {
  long double v;
  unsigned char bytes[sizeof(long double)] = {};
  // Normalised: the top bit of the significand at 2^63.
  long biased = exponent2 + 63 + 16383;
  while (significand && !(significand >> 63) && biased > 1) significand <<= 1, --biased;
  if (!(significand >> 63)) biased = 0;
  std::memcpy(bytes, &significand, 8);
  bytes[8] = static_cast<unsigned char>(biased & 0xFF);
  bytes[9] = static_cast<unsigned char>(biased >> 8);
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// a + b, or a - b for b <= a.
inline Decimal Combine(const Decimal& a, const Decimal& b, bool subtract) {
  const long exponent = std::min(a.Exponent, b.Exponent);
  std::string x = a.Digits + std::string(static_cast<size_t>(a.Exponent - exponent), '0');
  std::string y = b.Digits + std::string(static_cast<size_t>(b.Exponent - exponent), '0');
  const size_t n = std::max(x.size(), y.size()) + 1;
  x.insert(0, n - x.size(), '0');
  y.insert(0, n - y.size(), '0');
  int carry = 0;
  for (size_t i = n; i-- > 0;) {
    int digit = (x[i] - '0') + (subtract ? -(y[i] - '0') : y[i] - '0') + carry;
    carry = digit < 0 ? -1 : digit / 10;
    digit = digit < 0 ? digit + 10 : digit % 10;
    x[i] = static_cast<char>('0' + digit);
  }
  Decimal d;
  const size_t first = x.find_first_not_of('0');
  if (first == std::string::npos) return d;
  d.Digits = x.substr(first);
  d.Exponent = exponent;
  return d;
}

// The points halfway to the neighbours below and above a finite |v|; the
// one below 0 is 0 itself.
inline Decimal HalfwayBelow(long double v) {
  const Parts p = Split(v);
  if (p.Significand == 0) return Decimal();
  // Below a power of two the step is half as large, except at the bottom of
  // the normal range, where the subnormals go on with the same step.
  const bool power = p.Significand == uint64_t{1} << 63 && p.Exponent2 > -16445;
  return Combine(Exact(p.Significand, p.Exponent2), Exact(1, p.Exponent2 - (power ? 2 : 1)), true);
}
inline Decimal HalfwayAbove(long double v) {
  const Parts p = Split(v);
  return Combine(Exact(p.Significand, p.Exponent2), Exact(1, p.Exponent2 - 1), false);
}

// Whether v is the 80-bit real nearest to the text (ties to even).
inline testing::AssertionResult IsNearest(const std::string& text, long double v) {
  const Decimal t = Parse(text);
  const Parts p = Split(v);
  if (t.Digits != "0" && p.Negative != (text[0] == '-'))
    return testing::AssertionFailure() << text << " has not the sign of its value";
  const int below = Compare(t, HalfwayBelow(v)), above = Compare(t, HalfwayAbove(v));
  const bool even = (p.Significand & 1) == 0;
  if ((below > 0 || (below == 0 && even)) && (above < 0 || (above == 0 && even)))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << text << " is not nearest to the value with significand " << std::hex
                                     << p.Significand << std::dec << " x 2^" << p.Exponent2;
}

}  // namespace exactdecimal
