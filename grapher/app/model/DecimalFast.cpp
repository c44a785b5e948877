#include "app/model/DecimalFast.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

namespace kx {

namespace {

constexpr int kExponentBias = 16383;

// Unsigned integers of N 32-bit limbs, the least significant first.
template <size_t N>
using TLimbs = std::array<uint32_t, N>;

TLimbs<2> Limbs(uint64_t value) { return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)}; }

template <size_t A, size_t B>
TLimbs<A + B> Multiply(const TLimbs<A>& a, const TLimbs<B>& b) {
  TLimbs<A + B> product{};
  for (size_t i = 0; i < A; ++i) {
    uint64_t carry = 0;
    for (size_t k = 0; k < B; ++k) {
      carry += uint64_t{a[i]} * b[k] + product[i + k];
      product[i + k] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    product[i + B] = static_cast<uint32_t>(carry);
  }
  return product;
}

template <size_t N>
int BitLength(const TLimbs<N>& x) {
  for (size_t i = N; i-- > 0;)
    if (x[i]) return 32 * static_cast<int>(i) + std::bit_width(x[i]);
  return 0;
}

// Bits n to n + 31; those below bit 0 and above the top are zeros.
template <size_t N>
uint32_t Word(const TLimbs<N>& x, int n) {
  if (n <= -32) return 0;
  if (n < 0) return x[0] << -n;
  const size_t i = static_cast<size_t>(n / 32);
  const int shift = n % 32;
  const uint32_t low = i < N ? x[i] >> shift : 0;
  const uint32_t high = shift && i + 1 < N ? x[i + 1] << (32 - shift) : 0;
  return low | high;
}

// Bits from to from + 32 M - 1 as an integer of M limbs.
template <size_t M, size_t N>
TLimbs<M> Window(const TLimbs<N>& x, int from) {
  TLimbs<M> window;
  for (size_t k = 0; k < M; ++k) window[k] = Word(x, from + 32 * static_cast<int>(k));
  return window;
}

// Whether bits from to to - 1 are all zeros or all ones.
template <size_t N>
bool AllAlike(const TLimbs<N>& x, int from, int to) {
  const uint32_t first = Word(x, from) & 1 ? ~0u : 0u;
  for (int n = from; n < to; n += 32) {
    const int count = std::min(32, to - n);
    const uint32_t mask = count == 32 ? ~0u : (1u << count) - 1;
    if ((Word(x, n) ^ first) & mask) return false;
  }
  return true;
}

// x := x + 2^n.
template <size_t N>
void AddPowerOfTwo(TLimbs<N>& x, int n) {
  uint64_t carry = uint64_t{1} << (n % 32);
  for (size_t i = static_cast<size_t>(n / 32); i < N && carry; ++i) {
    carry += x[i];
    x[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
}

constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
  std::array<uint64_t, 20> powers{};
  uint64_t power = 1;
  for (uint64_t& p : powers) p = power, power *= 10;
  return powers;
}();

// A 192-bit working value, Bits x 2^Exponent2 with the top bit set.
struct TWide {
  TLimbs<6> Bits;
  int32_t Exponent2 = 0;
};

template <size_t N>
TWide LeadingBits(const TLimbs<N>& x, int32_t exponent2) {
  const int drop = BitLength(x) - 192;
  return {Window<6>(x, drop), exponent2 + drop};
}

// a x b cut to 192 bits: less than 2^-191 of it is lost.
TWide Times(const TWide& a, const TWide& b) { return LeadingBits(Multiply(a.Bits, b.Bits), a.Exponent2 + b.Exponent2); }

// 2^245 / 10^16 cut to a whole number, which has 192 bits: 10^16 lies
// between 2^53 and 2^54.
TWide TenToMinus16() {
  constexpr uint64_t kDivisor = kPowersOfTen[16];
  TWide quotient{{}, -245};
  uint64_t rest = uint64_t{1} << 53;  // the part of 2^245 above bit 192
  for (int bit = 191; bit >= 0; --bit) {
    rest <<= 1;
    if (rest >= kDivisor) {
      rest -= kDivisor;
      quotient.Bits[static_cast<size_t>(bit / 32)] |= 1u << (bit % 32);
    }
  }
  return quotient;
}

// The table holds 10^(16 i) for i from kFirstIndex to kLastIndex, enough
// for every decimal exponent that can reach an 80-bit real with 19 digits.
constexpr int64_t kStep = 16;
constexpr int64_t kFirstIndex = -312, kLastIndex = 311;

// 10^(16 i) = (Bits + d) x 2^Exponent2 with 0 <= d < 2: Bits, the top bit
// set, are its leading 128 bits. Each entry is a chain of at most 312
// products of 192 bits, each cut short by less than 2^-191 of its value
// (10^-16 itself too), so the 192-bit value lies less than 2^-181 of the
// true one below it; cutting it to 128 bits loses less than one unit.
struct TPowerOfTen {
  TLimbs<4> Bits;
  int32_t Exponent2 = 0;
};

using TPowerTable = std::array<TPowerOfTen, kLastIndex - kFirstIndex + 1>;

TPowerTable MakePowerTable() {
  TPowerTable table;
  auto entry = [](const TWide& w) { return TPowerOfTen{Window<4>(w.Bits, 64), w.Exponent2 + 64}; };
  const TWide one = LeadingBits(Limbs(1), 0);
  const TWide up = LeadingBits(Limbs(kPowersOfTen[16]), 0), down = TenToMinus16();
  TWide power = one;
  for (int64_t i = 0; i <= kLastIndex; ++i, power = Times(power, up))
    table[static_cast<size_t>(i - kFirstIndex)] = entry(power);
  power = one;
  for (int64_t i = 0; i >= kFirstIndex; --i, power = Times(power, down))
    table[static_cast<size_t>(i - kFirstIndex)] = entry(power);
  return table;
}

// digits x 10^exponent10 as P x 2^Exponent2, the true value lying less
// than 2^ErrorBits from P: the table's error of two units times
// digits x 10^j, the factor it is multiplied by.
struct TScaled {
  TLimbs<8> P;
  int64_t Exponent2 = 0;
  int ErrorBits = 0;
};

bool Scale(uint64_t digits, int64_t exponent10, TScaled& scaled) {
  static const TPowerTable table = MakePowerTable();
  // exponent10 = 16 i + j, 0 <= j < 16.
  const int64_t i = exponent10 >= 0 ? exponent10 / kStep : -((kStep - 1 - exponent10) / kStep);
  if (i < kFirstIndex || i > kLastIndex) return false;
  const TPowerOfTen& power = table[static_cast<size_t>(i - kFirstIndex)];
  const TLimbs<4> factor = Multiply(Limbs(digits), Limbs(kPowersOfTen[static_cast<size_t>(exponent10 - kStep * i)]));
  scaled.P = Multiply(factor, power.Bits);
  scaled.Exponent2 = power.Exponent2;
  scaled.ErrorBits = BitLength(factor) + 1;
  return true;
}

// The true value near P rounded to a whole number of units of 2^point,
// from P: Rounded holds bits 0 to 63 of the result, Beyond64 whether it
// has more. Decided when no value within 2^errorBits of P lies on or
// near a point halfway between two results: then the true value's
// rounding is this one.
struct TRounding {
  uint64_t Rounded = 0;
  bool Beyond64 = false;
  bool Decided = false;
};

TRounding RoundAt(TLimbs<8> p, int point, int errorBits) {
  AddPowerOfTwo(p, point - 1);
  TRounding r;
  r.Rounded = Word(p, point) | uint64_t{Word(p, point + 32)} << 32;
  r.Beyond64 = BitLength(p) > point + 64;
  // p + half a unit must lie clear of the multiples of the unit by more
  // than the error.
  r.Decided = !AllAlike(p, errorBits, point);
  return r;
}

// floor(log10(2) x 2^32) and one more.
constexpr int64_t kLog10Of2Below = 1292913986, kLog10Of2Above = 1292913987;

}  // namespace

TRealParts PartsOf(long double value) {
  unsigned char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  TRealParts parts;
  std::memcpy(&parts.Significand, bytes, sizeof parts.Significand);
  const int biased = (bytes[8] | bytes[9] << 8) & 0x7FFF;
  parts.Exponent2 = std::max(biased, 1) - kExponentBias - 63;
  return parts;
}

long double RealOf(uint64_t significand, int64_t exponent2) {
  if (significand == 0) return 0;
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  int64_t biased = exponent2 - shift + 63 + kExponentBias;
  if (biased >= 0x7FFF) return std::numeric_limits<long double>::infinity();
  if (biased < 1) {
    // Subnormal: the bits below 2^-16445 are zeros.
    significand = 1 - biased < 64 ? significand >> (1 - biased) : 0;
    biased = 0;
  }
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, sizeof significand);
  bytes[8] = static_cast<unsigned char>(biased);
  bytes[9] = static_cast<unsigned char>(biased >> 8);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

TQuickResult QuickNearestReal(uint64_t digits, int64_t exponent10, long double& value) {
  TScaled scaled;
  if (!Scale(digits, exponent10, scaled)) return TQuickResult::Undecided;
  // The result's last bit: 63 bits below its first, never below the
  // subnormals' last bit. A true value on the other side of a power of two
  // than P lies so near it that both rounding units give that power.
  const int64_t top = BitLength(scaled.P) - 1 + scaled.Exponent2;
  int64_t unit = std::max(top - 63, kSubnormalExponent2);
  const TRounding r = RoundAt(scaled.P, static_cast<int>(unit - scaled.Exponent2), scaled.ErrorBits);
  if (!r.Decided) return TQuickResult::Undecided;
  uint64_t significand = r.Rounded;
  if (r.Beyond64) {
    // Rounded up to 2^64 units: the next power of two.
    significand = uint64_t{1} << 63;
    ++unit;
  }
  if (significand >> 63 && unit + 63 > kMaxExponent2) return TQuickResult::Overflow;
  value = RealOf(significand, unit);
  return TQuickResult::Value;
}

bool QuickRoundedDigits(long double value, int significant, TDecimalDigits& result) {
  const TRealParts parts = PartsOf(value);
  if (parts.Significand == 0 || significant < 1 || significant > 19) return false;
  // The decimal exponent of the first digit is this or at most two more.
  const int64_t top = parts.Exponent2 + std::bit_width(parts.Significand) - 1;
  int64_t exponent10 = (top * (top >= 0 ? kLog10Of2Below : kLog10Of2Above)) >> 32;
  const uint64_t limit = kPowersOfTen[static_cast<size_t>(significant)];
  for (;;) {
    // value x 10^(significant - 1 - exponent10) rounded to a whole number.
    TScaled scaled;
    if (!Scale(parts.Significand, significant - 1 - exponent10, scaled)) return false;
    const TRounding r = RoundAt(scaled.P, static_cast<int>(-(scaled.Exponent2 + parts.Exponent2)), scaled.ErrorBits);
    // More than `significant` digits: the first lies higher.
    if (r.Beyond64 || r.Rounded > limit) {
      ++exponent10;
      continue;
    }
    if (!r.Decided) return false;
    uint64_t digits = r.Rounded;
    if (digits == limit) {
      // Rounded up to 10^significant, or value lies so near it that the
      // digits at the next exponent are the same "10...0".
      digits /= 10;
      ++exponent10;
    }
    result.Digits = std::to_string(digits);
    result.Exponent = static_cast<int>(exponent10);
    return true;
  }
}

}  // namespace kx
