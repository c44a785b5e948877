// Decimal texts to 80-bit reals and back: every result checked against the
// exact decimal forms of the reals around it (ExactDecimal.h), halfway
// points, the ends of the range and very long texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ExactDecimal.h"
#include "app/model/DecimalReal.h"
#include "app/model/DecimalText.h"
#include "app/model/MainU_FuncFile.h"

using namespace kx;
namespace ed = exactdecimal;

namespace {

constexpr long double kLargest = std::numeric_limits<long double>::max();

long double Read(const std::string& text, bool* overflowed = nullptr) {
  long double value = -7;
  bool overflow = false;
  EXPECT_TRUE(TryParseDecimal(text, value, overflow)) << text.substr(0, 40);
  if (overflowed) *overflowed = overflow;
  return value;
}

// The next 80-bit real above a finite positive v.
long double Above(long double v) {
  const ed::Parts p = ed::Split(v);
  if (p.Significand == UINT64_MAX) return ed::Make(uint64_t{1} << 63, p.Exponent2 + 1);
  return ed::Make(p.Significand + 1, p.Exponent2);
}

// The decimal a little above or below d: by a hundred-thousandth of its last digit.
ed::Decimal Nudged(const ed::Decimal& d, bool up) {
  ed::Decimal unit;
  unit.Digits = "1";
  unit.Exponent = d.Exponent - 5;
  return ed::Combine(d, unit, !up);
}

}  // namespace

TEST(DecimalReal, TextsReadAsTheirNearest80BitReal) {
  const char* const texts[] = {
      "0.1", "1e400", "1e-4000", "-3.4e-4932", "1.18e4932", "1.18973149535723E+4932", "-2.5", "1e-7",
      // The smallest subnormal is about 3.645e-4951; half of it about 1.823e-4951.
      "3.6e-4951", "1.9e-4951", "1.8e-4951", "1e-4951", "7.3e-4951", "3.36210314311209350626e-4932",
      // Beyond 64 bits of an integer: 2^64 + 1 lies halfway and goes to the even 2^64.
      "18446744073709551615", "18446744073709551617", "123456789012345678901234567890",
      "0.000000000000000000000000000000123456789012345678901234567890", "6.02214076e23", "1.00000000000000E-0001",
  };
  for (const char* text : texts) EXPECT_TRUE(ed::IsNearest(text, Read(text)));
}

TEST(DecimalReal, HalfwayPointsGoToTheEvenNeighbour) {
  const struct {
    const char* what;
    uint64_t significand;
    long exponent2;
  } cases[] = {
      {"1 + 2^-63, odd", (uint64_t{1} << 63) + 1, -63},
      {"1.5 x 2^100, even", uint64_t{3} << 62, 100 - 63},
      {"the largest significand below 2^-1000", UINT64_MAX, -1000 - 64},
      {"a subnormal, odd", 3, -16445},
      {"the smallest subnormal", 1, -16445},
      {"the largest subnormal", (uint64_t{1} << 63) - 1, -16445},
      {"just below the largest", UINT64_MAX - 1, 16384 - 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const long double v = ed::Make(c.significand, c.exponent2);
    const long double next = Above(v);
    const ed::Decimal halfway = ed::HalfwayAbove(v);
    EXPECT_EQ(Read(ed::Text(halfway)), c.significand % 2 ? next : v);
    EXPECT_EQ(Read(ed::Text(Nudged(halfway, true))), next);
    EXPECT_EQ(Read(ed::Text(Nudged(halfway, false))), v);
    // Digits far beyond those that can matter still decide a tie.
    const std::string zeros(13000, '0');
    const std::string exponent = "e" + std::to_string(halfway.Exponent - 13001);
    EXPECT_EQ(Read(halfway.Digits + zeros + "0" + exponent), c.significand % 2 ? next : v);
    EXPECT_EQ(Read(halfway.Digits + zeros + "1" + exponent), next);
    EXPECT_EQ(Read("-" + ed::Text(Nudged(halfway, false))), -v);
  }
  // Half the smallest subnormal goes to the even 0, anything above it up.
  EXPECT_EQ(Read(ed::Text(ed::HalfwayAbove(0))), 0);
  EXPECT_EQ(Read(ed::Text(Nudged(ed::HalfwayAbove(0), true))), ed::Make(1, -16445));
}

TEST(DecimalReal, BeyondTheRangeTheLargestValueOrZero) {
  bool overflow = false;
  const ed::Decimal top = ed::HalfwayAbove(kLargest);
  EXPECT_EQ(Read(ed::Text(Nudged(top, false)), &overflow), kLargest);
  EXPECT_FALSE(overflow);
  for (const std::string& text : {ed::Text(top), std::string("1.19e4932"), std::string("1e99999"),
                                 std::string("1e2147483648")}) {
    EXPECT_EQ(Read(text, &overflow), kLargest) << text.substr(0, 20);
    EXPECT_TRUE(overflow) << text.substr(0, 20);
  }
  EXPECT_EQ(Read("-1e99999", &overflow), -kLargest);
  EXPECT_EQ(Read("1e-99999", &overflow), 0);
  EXPECT_FALSE(overflow);
  EXPECT_TRUE(std::signbit(Read("-1e-99999")));
  EXPECT_EQ(Read("0.000e5"), 0);
}

TEST(DecimalReal, DigitsAreTheNearestAndReadBack) {
  // Values across the whole range, subnormals included.
  std::vector<long double> values = {0.1L, 1.0L / 3, 2.5L, 1e-7L, kLargest, ed::Make(1, -16445), ed::Make(3, -16445),
                                     ed::Make(uint64_t{1} << 63, -16445), 123456789012345678.0L};
  uint64_t state = 88172645463325252u;
  for (int i = 0; i < 24; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    values.push_back(ed::Make(state | uint64_t{1} << 63, static_cast<long>(state % 32000) - 16000 - 63));
  }
  for (long double v : values) {
    const ed::Parts p = ed::Split(v);
    const ed::Decimal exact = ed::Exact(p.Significand, p.Exponent2);
    for (int significant : {5, 8, 15, 18, 21}) {
      const TDecimalDigits rounded = RoundedDigits(v, significant);
      ASSERT_EQ(rounded.Digits.size(), static_cast<size_t>(significant));
      ed::Decimal d;
      d.Digits = rounded.Digits;
      d.Exponent = rounded.Exponent - significant + 1;
      // Within half a unit of the last digit of v's exact value; on a tie
      // the last digit is even.
      ed::Decimal half;
      half.Digits = "5";
      half.Exponent = d.Exponent - 1;
      const int below = ed::Compare(exact, ed::Combine(d, half, true));
      const int above = ed::Compare(exact, ed::Combine(d, half, false));
      const bool even = (rounded.Digits.back() - '0') % 2 == 0;
      EXPECT_TRUE((below > 0 || (below == 0 && even)) && (above < 0 || (above == 0 && even)))
          << ed::Text(exact).substr(0, 30) << " to " << significant << " digits: " << ed::Text(d);
      // 21 digits name every 80-bit real.
      if (significant == 21) {
        EXPECT_EQ(Read(ed::Text(d)), v) << ed::Text(d);
      }
    }
  }
  const TDecimalDigits zero = RoundedDigits(0, 4);
  EXPECT_EQ(zero.Digits, "0000");
  EXPECT_EQ(zero.Exponent, 0);
  const TDecimalDigits carried = RoundedDigits(9.9999999L, 3);
  EXPECT_EQ(carried.Digits, "100");
  EXPECT_EQ(carried.Exponent, 1);
}

TEST(DecimalReal, MillionsOfDigitsCountBeforeTheExponentIsBounded) {
  const std::string zeros(2000000, '0');
  constexpr double kLargest64 = std::numeric_limits<double>::max();
  const struct {
    std::string text;
    long double real;
    double float64;
    bool overflow;
  } cases[] = {
      {"1" + zeros + "e-9999999", 0, 0, false},
      {"0." + zeros + "1e9999999", kLargest, kLargest64, true},
      {"1" + zeros + "e-2000000", 1, 1, false},
      {"0." + zeros + "15e2000001", 1.5L, 1.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 3) + "..." + c.text.substr(c.text.size() - 10));
    bool overflow = !c.overflow;
    EXPECT_EQ(Read(c.text, &overflow), c.real);
    EXPECT_EQ(overflow, c.overflow);
    double float64 = -7;
    overflow = !c.overflow;
    EXPECT_TRUE(TryParseDecimal(c.text, float64, overflow));
    EXPECT_EQ(float64, c.float64);
    EXPECT_EQ(overflow, c.overflow);
  }
}
