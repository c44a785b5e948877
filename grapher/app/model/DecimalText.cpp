#include "app/model/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "app/model/DecimalReal.h"

namespace kx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An exponent beyond this, even after a text's count of digits is added to
// it, leaves every value infinite or zero, in 64 bits.
constexpr int64_t kExponentBound = 1'000'000'000'000'000;
// The same for an exponent that applies to the first significant digit:
// what a 64-bit float's text needs.
constexpr int64_t kLeadingExponentBound = 1'000'000;

// The parts of a number text: an optional sign, digits with at most one
// ".", at least one digit, and an optional exponent ("E" or "e", optional
// sign, digits); nothing else, no blanks.
struct TDecimalParts {
  bool Negative = false;
  std::string_view IntDigits, FracDigits;
  int64_t Exponent = 0;  // saturated at kExponentBound
};

// The digits of int and frac together, which with this exponent give the
// number.
std::string AllDigits(const TDecimalParts& parts) {
  return std::string(parts.IntDigits) + std::string(parts.FracDigits);
}
int64_t ExponentOfAllDigits(const TDecimalParts& parts) {
  return parts.Exponent - static_cast<int64_t>(parts.FracDigits.size());
}

bool SplitDecimal(std::string_view text, TDecimalParts& parts) {
  size_t i = 0;
  const size_t n = text.size();
  parts = TDecimalParts();
  if (i < n && (text[i] == '+' || text[i] == '-')) parts.Negative = text[i++] == '-';
  const size_t intStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  parts.IntDigits = text.substr(intStart, i - intStart);
  if (i < n && text[i] == '.') {
    const size_t fracStart = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    parts.FracDigits = text.substr(fracStart, i - fracStart);
  }
  if (parts.IntDigits.empty() && parts.FracDigits.empty()) return false;

  bool negativeExponent = false;
  std::string_view expDigits;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const size_t expStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    expDigits = text.substr(expStart, i - expStart);
    if (expDigits.empty()) return false;
  }
  if (i != n) return false;
  for (char c : expDigits) parts.Exponent = std::min(parts.Exponent * 10 + (c - '0'), kExponentBound);
  if (negativeExponent) parts.Exponent = -parts.Exponent;
  return true;
}

std::string_view WithoutBlanks(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return text.substr(first, last - first);
}

}  // namespace

bool TryParseDecimal(std::string_view text, double& value, bool& overflow) {
  TDecimalParts parts;
  if (!SplitDecimal(text, parts)) return false;
  overflow = false;
  const std::string digits = AllDigits(parts);
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    value = parts.Negative ? -0.0 : 0.0;
    return true;
  }
  // d.ddd and the exponent of its first digit, saturated only now.
  const int64_t leading = ExponentOfAllDigits(parts) + static_cast<int64_t>(digits.size() - first) - 1;
  std::string canonical = parts.Negative ? "-" : "";
  canonical += digits[first];
  if (first + 1 < digits.size()) canonical += "." + digits.substr(first + 1);
  canonical += "e" + std::to_string(std::clamp(leading, -kLeadingExponentBound, kLeadingExponentBound));

  // The 64-bit conversion of the standard library is exact and locale-free.
  double parsed = 0;
  const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
  if (error == std::errc::result_out_of_range) {
    overflow = leading > 0;
    parsed = overflow ? std::numeric_limits<double>::max() : 0.0;
    if (parts.Negative) parsed = -parsed;
  } else if (error != std::errc() || end != canonical.data() + canonical.size()) {
    return false;
  } else if (std::isinf(parsed)) {
    overflow = true;
    parsed = std::copysign(std::numeric_limits<double>::max(), parsed);
  }
  value = parsed;
  return true;
}

bool TryParseDecimal(std::string_view text, long double& value, bool& overflow) {
  TDecimalParts parts;
  if (!SplitDecimal(text, parts)) return false;
  long double parsed = NearestReal(AllDigits(parts), ExponentOfAllDigits(parts), overflow);
  if (overflow) parsed = std::numeric_limits<long double>::max();
  value = parts.Negative ? -parsed : parsed;
  return true;
}

bool TryParseFieldNumber(std::string_view text, long double& value) {
  long double parsed = 0;
  bool overflow = false;
  if (!TryParseDecimal(WithoutBlanks(text), parsed, overflow) || overflow) return false;
  value = parsed;
  return true;
}

}  // namespace kx
