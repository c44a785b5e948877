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

// Decimal exponent of the first significant digit of digits "int.frac"
// scaled by 10^exponent; only its sign matters, so it saturates.
long LeadingExponent(std::string_view intDigits, std::string_view fracDigits, long exponent) {
  const size_t firstInt = intDigits.find_first_not_of('0');
  if (firstInt != std::string_view::npos) return exponent + static_cast<long>(intDigits.size() - firstInt) - 1;
  const size_t firstFrac = fracDigits.find_first_not_of('0');
  return exponent - static_cast<long>(firstFrac == std::string_view::npos ? 0 : firstFrac) - 1;
}

// The parts of a number text: an optional sign, digits with at most one
// ".", at least one digit, and an optional exponent ("E" or "e", optional
// sign, digits); nothing else, no blanks.
struct TDecimalParts {
  bool Negative = false;
  std::string_view IntDigits, FracDigits;
  long Exponent = 0;  // saturated: past a million says all there is to say
};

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
  for (char c : expDigits) parts.Exponent = std::min(parts.Exponent * 10 + (c - '0'), 1000000L);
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
  std::string canonical = parts.Negative ? "-" : "";
  canonical += parts.IntDigits.empty() ? "0" : std::string(parts.IntDigits);
  if (!parts.FracDigits.empty()) canonical += "." + std::string(parts.FracDigits);
  canonical += "e" + std::to_string(parts.Exponent);

  // The 64-bit conversion of the standard library is exact and locale-free.
  double parsed = 0;
  const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
  overflow = false;
  if (error == std::errc::result_out_of_range) {
    overflow = LeadingExponent(parts.IntDigits, parts.FracDigits, parts.Exponent) > 0;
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
  const std::string digits = std::string(parts.IntDigits) + std::string(parts.FracDigits);
  long double parsed =
      NearestReal(digits, int64_t{parts.Exponent} - static_cast<int64_t>(parts.FracDigits.size()), overflow);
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
