// Decimal texts to 80-bit reals and back: every result checked against the
// exact decimal forms of the reals around it (ExactDecimal.h), halfway
// points, the ends of the range and very long texts; the quick conversions
// against the exact ones over every magnitude; and the same results on a
// thread whose x87 precision is 53 bits.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <limits>
#include <string>
#include <vector>

#include "Emulation.h"
#include "ExactDecimal.h"
#include "ProcessControlWord.h"
#include "app/model/DecimalFast.h"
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

// The next 80-bit real below a finite positive v.
long double Below(long double v) {
  const ed::Parts p = ed::Split(v);
  if (p.Significand == uint64_t{1} << 63 && p.Exponent2 > -16445) return ed::Make(UINT64_MAX, p.Exponent2 - 1);
  return ed::Make(p.Significand - 1, p.Exponent2);
}

// The decimal a little above or below d: by a hundred-thousandth of its last digit.
ed::Decimal Nudged(const ed::Decimal& d, bool up) {
  ed::Decimal unit;
  unit.Digits = "1";
  unit.Exponent = d.Exponent - 5;
  return ed::Combine(d, unit, !up);
}

// The first `count` digits of d, cut, with one more in their last place
// when `up`.
ed::Decimal FirstDigits(const ed::Decimal& d, size_t count, bool up) {
  ed::Decimal cut;
  cut.Digits = d.Digits.substr(0, count);
  cut.Exponent = d.Exponent + static_cast<long>(d.Digits.size() - cut.Digits.size());
  ed::Decimal unit;
  unit.Exponent = cut.Exponent;
  unit.Digits = "1";
  return up ? ed::Combine(cut, unit, false) : cut;
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// A xorshift generator: the same numbers on every run.
class TRandom {
 public:
  uint64_t Next() {
    state_ ^= state_ << 13, state_ ^= state_ >> 7, state_ ^= state_ << 17;
    return state_;
  }
  long Below(long n) { return static_cast<long>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_ = 88172645463325252u;
};

std::string RandomDigits(TRandom& random, long count) {
  std::string digits;
  for (; count > 0; --count) digits += static_cast<char>('0' + random.Below(10));
  return digits;
}

// An 80-bit real of any magnitude, subnormals and short significands
// (short exact decimal forms, ties among them) included, or one near 1.
long double RandomReal(TRandom& random) {
  uint64_t significand = random.Next() | uint64_t{1} << 63;
  switch (random.Below(8)) {
    case 0:
      return ed::Make(significand >> random.Below(64), -16445);
    case 1:
      significand &= ~uint64_t{0} << random.Below(64);
      break;
    case 2:
      return ed::Make(significand, random.Below(140) - 70 - 63);
    default:
      break;
  }
  // Last-bit exponents from the subnormals' to the largest real's.
  return ed::Make(significand, random.Below(32766) - 16445);
}

// Reals where a quick method is hardest pressed: the ends of the range,
// powers of ten and their neighbours, reals next to a tie of 15 digits, and
// reals that round up to a power of ten.
std::vector<long double> HardReals() {
  std::vector<long double> values = {
      kLargest, Below(kLargest), ed::Make(1, -16445), ed::Make(3, -16445), ed::Make((uint64_t{1} << 63) - 1, -16445),
      ed::Make(uint64_t{1} << 63, -16445), Above(ed::Make(uint64_t{1} << 63, -16445)),
  };
  for (int n = -4950; n <= 4932; n += 211) {
    const long double power = Read("1e" + std::to_string(n));
    values.insert(values.end(), {Below(power), power, Above(power)});
  }
  for (int n = -4940; n <= 4920; n += 331) {
    values.push_back(Read("1.234567890123455e" + std::to_string(n)));
    values.push_back(Read("9.9999999999999999e" + std::to_string(n)));
  }
  return values;
}

testing::AssertionResult SameDigits(long double v, int significant) {
  const TDecimalDigits quick = RoundedDigits(v, significant), exact = ExactRoundedDigits(v, significant);
  if (quick.Digits == exact.Digits && quick.Exponent == exact.Exponent) return testing::AssertionSuccess();
  const ed::Parts p = ed::Split(v);
  return testing::AssertionFailure() << std::hex << p.Significand << std::dec << " x 2^" << p.Exponent2 << " to "
                                     << significant << " digits: " << quick.Digits << "e" << quick.Exponent
                                     << ", exactly " << exact.Digits << "e" << exact.Exponent;
}

testing::AssertionResult SameReal(const std::string& digits, int64_t exponent) {
  bool quickOverflow = false, exactOverflow = true;
  const long double quick = NearestReal(digits, exponent, quickOverflow);
  const long double exact = ExactNearestReal(digits, exponent, exactOverflow);
  if (SameBits(quick, exact) && quickOverflow == exactOverflow) return testing::AssertionSuccess();
  return testing::AssertionFailure() << digits.substr(0, 40) << (digits.size() > 40 ? "..." : "") << "e" << exponent
                                     << " reads differently from its exact reading";
}

// Runs `work` on a thread of its own at 53-bit precision: control word
// 0x027F, what Windows and Wine start a new thread with (measured here: the
// main thread starts with 0x037F, 64 bits).
DWORD WINAPI RunAt53Bits(LPVOID work) {
  const uint16_t word = 0x027F;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(word));
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}

void OnThreadOf53Bits(std::function<void()> work) {
  const std::unique_ptr<void, decltype(&CloseHandle)> thread(CreateThread(nullptr, 0, &RunAt53Bits, &work, 0, nullptr),
                                                             &CloseHandle);
  ASSERT_NE(thread.get(), nullptr);
  WaitForSingleObject(thread.get(), INFINITE);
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
    // Its first digits, cut, lie below it, one more in their last place above.
    for (size_t count : {25u, 40u}) {
      EXPECT_EQ(Read(ed::Text(FirstDigits(halfway, count, false))), v) << count;
      EXPECT_EQ(Read(ed::Text(FirstDigits(halfway, count, true))), next) << count;
    }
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

TEST(DecimalReal, QuickDigitsAreTheExactOnes) {
  std::vector<long double> values = HardReals();
  TRandom random;
  const int count = testsupport::EmulatedCaseCount(800, 4, "random reals written");
  for (int i = 0; i < count; ++i) values.push_back(RandomReal(random));
  const int counts[] = {1, 2, 8, 16, 17, 18, 19};
  for (size_t i = 0; i < values.size(); ++i) {
    const long double v = i % 3 ? values[i] : -values[i];
    EXPECT_TRUE(SameDigits(v, 15));
    EXPECT_TRUE(SameDigits(v, counts[i % std::size(counts)]));
  }
  // Ties: one more digit, a 5, than asked for.
  const struct {
    long double value;
    int significant;
  } ties[] = {{2.5L, 1}, {3.5L, 1}, {95.0L, 1}, {0.125L, 2}, {1234567890123455.0L, 15}, {999999999999999.5L, 15},
              {12345678901234565.0L, 16}, {100000000000000005.0L, 17}, {1000000000000000005.0L, 18},
              {18446744073709551615.0L, 19}};
  for (const auto& t : ties) EXPECT_TRUE(SameDigits(t.value, t.significant));
}

TEST(DecimalReal, TheQuickMethodsLeaveOnlyTiesToTheExactOnes) {
  // Reals with full significands at every magnitude, written to 15 digits
  // and read back: the whole exact expansion is needed only where the real
  // lies exactly halfway between two numbers of 15 digits, or the text
  // exactly halfway between two reals.
  TRandom random;
  for (int i = 0; i < 20000; ++i) {
    const long double v = ed::Make(random.Next() | uint64_t{1} << 63, random.Below(32766) - 16445);
    TDecimalDigits d;
    if (!QuickRoundedDigits(v, 15, d)) {
      const ed::Parts p = ed::Split(v);
      // The 16th digit is a 5, the last that is not 0.
      const std::string exact = ed::Exact(p.Significand, p.Exponent2).Digits;
      EXPECT_EQ(exact.find_last_not_of('0'), 15u) << exact.substr(0, 40);
      EXPECT_EQ(exact.find_last_of('5'), 15u) << exact.substr(0, 40);
      continue;
    }
    long double read = 0;
    if (QuickNearestReal(std::stoull(d.Digits), d.Exponent - 14, read) != TQuickResult::Undecided) continue;
    const std::string text = d.Digits + "e" + std::to_string(d.Exponent - 14);
    const long double nearest = Read(text);
    EXPECT_TRUE(ed::Compare(ed::Parse(text), ed::HalfwayAbove(nearest)) == 0 ||
                ed::Compare(ed::Parse(text), ed::HalfwayBelow(nearest)) == 0)
        << text;
  }
}

TEST(DecimalReal, QuickReadingIsTheExactOne) {
  TRandom random;
  std::vector<long double> values = HardReals();
  const int count = testsupport::EmulatedCaseCount(800, 4, "random reals read");
  for (int i = 0; i < count; ++i) values.push_back(RandomReal(random));
  // The digits of each real, and the same with more digits after them.
  for (long double v : values) {
    for (int significant : {15, 19}) {
      const TDecimalDigits d = RoundedDigits(v, significant);
      const int64_t exponent = d.Exponent - significant + 1;
      EXPECT_TRUE(SameReal(d.Digits, exponent));
      EXPECT_TRUE(SameReal(d.Digits + RandomDigits(random, 7), exponent - 7));
    }
  }
  // Digits of any length at any exponent, beyond both ends too.
  for (int i = 0; i < 4 * count; ++i) {
    const std::string digits = RandomDigits(random, random.Below(30) + 1);
    EXPECT_TRUE(SameReal(digits, random.Below(9960) - 4995));
  }
  // Near halfway points: the first digits of one, and one more in their
  // last place, at the magnitudes whose exact forms are short enough to
  // work out here.
  for (int i = 0; i < count / 8; ++i) {
    const ed::Decimal halfway =
        ed::HalfwayAbove(ed::Make(random.Next() | uint64_t{1} << 63, random.Below(3000) - 1500));
    EXPECT_TRUE(SameReal(halfway.Digits, halfway.Exponent));
    for (size_t cut : {19u, 20u, 25u})
      for (bool up : {false, true}) {
        const ed::Decimal beside = FirstDigits(halfway, cut, up);
        EXPECT_TRUE(SameReal(beside.Digits, beside.Exponent));
      }
  }
}

TEST(DecimalReal, ConversionsDoNotDependOnTheX87Precision) {
  // Reals whose significands need all 64 bits, each with the 21 digits that
  // name it; the programs run at 64-bit precision, other threads at 53.
  TRandom random;
  std::vector<long double> values = {ed::Make(UINT64_MAX, 0), ed::Make(UINT64_MAX, -16445), kLargest};
  for (int i = 0; i < 40; ++i)
    values.push_back(ed::Make(random.Next() | 1 | uint64_t{1} << 63, random.Below(400) - 263));
  std::vector<std::string> texts;
  std::vector<TDecimalDigits> digits;
  {
    const testsupport::ProcessControlWord programs;
    for (long double v : values) {
      const TDecimalDigits named = RoundedDigits(v, 21);
      texts.push_back(named.Digits + "e" + std::to_string(named.Exponent - 20));
      digits.push_back(RoundedDigits(v, 19));
    }
  }
  std::vector<long double> read(values.size());
  std::vector<TDecimalDigits> written(values.size());
  OnThreadOf53Bits([&] {
    bool overflow = false;
    for (size_t i = 0; i < values.size(); ++i) {
      TryParseDecimal(texts[i], read[i], overflow);
      written[i] = RoundedDigits(values[i], 19);
    }
  });
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_TRUE(SameBits(read[i], values[i])) << texts[i];
    EXPECT_EQ(written[i].Digits, digits[i].Digits) << texts[i];
    EXPECT_EQ(written[i].Exponent, digits[i].Exponent) << texts[i];
  }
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
