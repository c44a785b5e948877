#include "app/model/DecimalReal.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

#include "app/model/DecimalFast.h"

namespace kx {

namespace {

// Beyond these decimal magnitudes every value is infinite or zero as an
// 80-bit real: the largest is about 1.19E4932, half the smallest about
// 1.82E-4951.
constexpr int64_t kLargestExponent10 = 4932;
constexpr int64_t kSmallestExponent10 = -4952;
// The exact decimal form of a point halfway between two 80-bit reals has at
// most about 11,520 significant digits: the digits after these can change
// the result only by not all being zeros.
constexpr size_t kMaxDigits = 12000;
// The 80-bit significand and the binary exponent of its normal range's
// first bit.
constexpr int64_t kSignificandBits = 64;
constexpr int64_t kMinNormalExponent = -16382;
// The quick conversion takes this many digits; those after them place the
// value between two numbers of as many digits.
constexpr size_t kQuickDigits = 19;
constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// An unsigned integer of any size: 32-bit limbs, the least significant
// first, no zero limb at the top.
class TBigUInt {
 public:
  explicit TBigUInt(uint64_t value = 0) {
    for (; value; value >>= 32) limbs_.push_back(static_cast<uint32_t>(value));
  }

  bool IsZero() const { return limbs_.empty(); }
  int64_t BitLength() const {
    if (limbs_.empty()) return 0;
    return 32 * static_cast<int64_t>(limbs_.size() - 1) + std::bit_width(limbs_.back());
  }

  // this := this * factor + addend.
  void MulAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : limbs_) {
      carry += uint64_t{limb} * factor;
      limb = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  // this := this * base^n, base 5 or 10.
  void MulPow(uint32_t base, int64_t n) {
    // The largest power of the base within 32 bits, and its exponent.
    uint32_t chunk = 1;
    int64_t perChunk = 0;
    while (chunk <= std::numeric_limits<uint32_t>::max() / base) chunk *= base, ++perChunk;
    for (; n >= perChunk; n -= perChunk) MulAdd(chunk, 0);
    for (; n > 0; --n) MulAdd(base, 0);
  }

  // this := this / divisor; returns the remainder.
  uint32_t DivSmall(uint32_t divisor) {
    uint64_t rest = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      rest = rest << 32 | limbs_[i];
      limbs_[i] = static_cast<uint32_t>(rest / divisor);
      rest %= divisor;
    }
    Trim();
    return static_cast<uint32_t>(rest);
  }

  void ShiftLeft(int64_t bits) {
    if (IsZero() || bits <= 0) return;
    const size_t whole = static_cast<size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    if (part) {
      uint32_t carry = 0;
      for (uint32_t& limb : limbs_) {
        const uint32_t out = limb >> (32 - part);
        limb = limb << part | carry;
        carry = out;
      }
      if (carry) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }

  // this := this - other, for other <= this.
  void Subtract(const TBigUInt& other) {
    uint32_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const uint64_t taken = uint64_t{i < other.limbs_.size() ? other.limbs_[i] : 0u} + borrow;
      borrow = limbs_[i] < taken;
      limbs_[i] = static_cast<uint32_t>(limbs_[i] - taken);
    }
    Trim();
  }

  friend int Compare(const TBigUInt& a, const TBigUInt& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<uint32_t> limbs_;
};

constexpr uint32_t kBillion = 1000000000;

TBigUInt FromDigits(std::string_view digits) {
  TBigUInt n;
  // The first group takes what is left over from groups of nine.
  size_t group = digits.size() % 9 ? digits.size() % 9 : 9;
  for (size_t i = 0; i < digits.size(); i += group, group = 9) {
    uint32_t value = 0, scale = 1;
    for (char c : digits.substr(i, group)) value = value * 10 + static_cast<uint32_t>(c - '0'), scale *= 10;
    n.MulAdd(scale, value);
  }
  return n;
}

std::string ToDigits(TBigUInt n) {
  std::vector<uint32_t> groups;  // of nine digits, the last first
  while (!n.IsZero()) groups.push_back(n.DivSmall(kBillion));
  if (groups.empty()) return "0";
  std::string digits = std::to_string(groups.back());
  for (size_t i = groups.size() - 1; i-- > 0;) {
    const std::string group = std::to_string(groups[i]);
    digits.append(9 - group.size(), '0');
    digits += group;
  }
  return digits;
}

// Drops the leading zeros of digits; true, with the value, when
// digits x 10^exponent is 0 or beyond the 80-bit range by its count of
// digits alone.
bool OutsideRange(std::string_view& digits, int64_t exponent, long double& value, bool& overflow) {
  overflow = false;
  value = 0;
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return true;
  digits.remove_prefix(first);
  // The value lies in [10^(n - 1 + exponent), 10^(n + exponent)).
  const int64_t n = static_cast<int64_t>(digits.size());
  if (n - 1 + exponent > kLargestExponent10) {
    overflow = true;
    value = kInfinity;
    return true;
  }
  return n + exponent < kSmallestExponent10;
}

// NearestReal of digits without leading zeros, inside the range, by their
// first 19 digits; false when that is undecided. When the digits after
// them are not all zeros, the value lies strictly between these and one
// more in their last place, and what both round to is its rounding too.
bool QuickNearest(std::string_view digits, int64_t exponent, long double& value, bool& overflow) {
  const size_t taken = std::min(digits.size(), kQuickDigits);
  uint64_t leading = 0;
  for (char c : digits.substr(0, taken)) leading = leading * 10 + static_cast<uint64_t>(c - '0');
  const int64_t exponent10 = exponent + static_cast<int64_t>(digits.size() - taken);
  TQuickResult result = QuickNearestReal(leading, exponent10, value);
  if (result != TQuickResult::Undecided && digits.find_first_not_of('0', taken) != std::string_view::npos) {
    long double upper = 0;
    if (QuickNearestReal(leading + 1, exponent10, upper) != result || upper != value) result = TQuickResult::Undecided;
  }
  overflow = result == TQuickResult::Overflow;
  if (overflow) value = kInfinity;
  return result != TQuickResult::Undecided;
}

// NearestReal of digits without leading zeros, inside the range, by the
// whole exact expansion.
long double ExactNearest(std::string_view digits, int64_t exponent, bool& overflow) {
  overflow = false;
  std::string kept(digits.substr(0, kMaxDigits));
  if (digits.size() > kMaxDigits) {
    exponent += static_cast<int64_t>(digits.size() - kMaxDigits);
    // A digit 1 after them keeps the value between the same neighbours.
    if (digits.find_first_not_of('0', kMaxDigits) != std::string_view::npos) kept += '1', --exponent;
  }

  // value = a / s, then scaled so that s <= a < 2s: the quotient's first bit
  // weighs 2^binaryExponent.
  TBigUInt a = FromDigits(kept), s(1);
  if (exponent >= 0)
    a.MulPow(10, exponent);
  else
    s.MulPow(10, -exponent);
  int64_t binaryExponent = a.BitLength() - s.BitLength();
  if (binaryExponent >= 0)
    s.ShiftLeft(binaryExponent);
  else
    a.ShiftLeft(-binaryExponent);
  if (Compare(a, s) < 0) a.ShiftLeft(1), --binaryExponent;

  // The significand's bits: 64, fewer below the normal range, where the last
  // bit always weighs 2^-16445.
  int64_t bits = kSignificandBits;
  if (binaryExponent < kMinNormalExponent) bits -= kMinNormalExponent - binaryExponent;
  if (bits < 0) return 0;  // below half the smallest
  auto nextBit = [&] {
    const bool one = Compare(a, s) >= 0;
    if (one) a.Subtract(s);
    a.ShiftLeft(1);
    return one;
  };
  uint64_t significand = 0;
  for (int64_t i = 0; i < bits; ++i) significand = significand << 1 | static_cast<uint64_t>(nextBit());
  const bool half = nextBit();
  if (half && (!a.IsZero() || (significand & 1))) ++significand;
  int64_t scale = binaryExponent - bits + 1;
  if (bits == kSignificandBits && significand == 0) {
    // All ones rounded up: the next power of two.
    significand = uint64_t{1} << 63;
    ++scale;
  }
  if (scale + static_cast<int64_t>(std::bit_width(significand)) - 1 > kMaxExponent2) {
    overflow = true;
    return kInfinity;
  }
  return RealOf(significand, scale);
}

}  // namespace

long double NearestReal(std::string_view digits, int64_t exponent, bool& overflow) {
  long double value = 0;
  if (OutsideRange(digits, exponent, value, overflow) || QuickNearest(digits, exponent, value, overflow)) return value;
  return ExactNearest(digits, exponent, overflow);
}

long double ExactNearestReal(std::string_view digits, int64_t exponent, bool& overflow) {
  long double value = 0;
  if (OutsideRange(digits, exponent, value, overflow)) return value;
  return ExactNearest(digits, exponent, overflow);
}

bool RoundDigits(std::string& digits, size_t keep) {
  if (digits.size() <= keep) return false;
  const char next = digits[keep];
  const bool beyond = digits.find_first_not_of('0', keep + 1) != std::string::npos;
  const bool odd = keep > 0 && (digits[keep - 1] - '0') % 2 == 1;
  digits.resize(keep);
  if (!(next > '5' || (next == '5' && (beyond || odd)))) return false;
  // One more unit in the last place.
  size_t i = keep;
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i > 0) {
    ++digits[i - 1];
    return false;
  }
  digits.insert(digits.begin(), '1');
  return true;
}

TDecimalDigits RoundedDigits(long double value, int significant) {
  TDecimalDigits result;
  if (QuickRoundedDigits(value, significant, result)) return result;
  return ExactRoundedDigits(value, significant);
}

TDecimalDigits ExactRoundedDigits(long double value, int significant) {
  TDecimalDigits result;
  // |value| = significand x 2^exponent2 exactly.
  const TRealParts parts = PartsOf(value);
  uint64_t significand = parts.Significand;
  int64_t exponent2 = parts.Exponent2;
  if (significand == 0) {
    result.Digits.assign(static_cast<size_t>(significant), '0');
    return result;
  }
  const int zeros = std::countr_zero(significand);
  significand >>= zeros;
  exponent2 += zeros;
  // = n x 10^exponent10: 2^-k is 5^k x 10^-k.
  TBigUInt n(significand);
  int64_t exponent10 = 0;
  if (exponent2 >= 0) {
    n.ShiftLeft(exponent2);
  } else {
    n.MulPow(5, -exponent2);
    exponent10 = exponent2;
  }
  std::string digits = ToDigits(n);
  exponent10 += static_cast<int64_t>(digits.size()) - 1;

  const size_t keep = static_cast<size_t>(significant);
  if (RoundDigits(digits, keep)) ++exponent10;
  digits.resize(keep, '0');
  result.Digits = std::move(digits);
  result.Exponent = static_cast<int>(exponent10);
  return result;
}

}  // namespace kx
