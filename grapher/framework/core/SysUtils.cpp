#include "framework/core/SysUtils.h"

#include <windows.h>

#include <cstdint>

namespace kx {
namespace {
char AsciiUpper(char c) noexcept { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool IsIdentStart(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// A system text as FormatMessage leaves it when told to ignore inserts, each
// insert ("%1", "%12", "%3!d!") replaced by `subject`; without one, an insert
// goes with the space before it ("for %1." reads "for."). Filled here rather
// than by FormatMessage: an insert's own format ("!d!", "!*s!") would read
// the subject as a number or a width, and an insert past the arguments given
// would read beyond them.
std::string FillInserts(std::string_view text, std::string_view subject) {
  std::string filled;
  size_t k = 0;
  while (k < text.size()) {
    const bool escape = text[k] == '%' && k + 1 < text.size();
    if (escape && text[k + 1] == '%') {  // a percent sign of the text itself
      filled += '%';
      k += 2;
    } else if (escape && IsDigit(text[k + 1]) && text[k + 1] != '0') {
      k += 2;  // an insert: "%" and one or two digits, then perhaps "!format!"
      if (k < text.size() && IsDigit(text[k])) ++k;
      if (k < text.size() && text[k] == '!') {
        const size_t close = text.find('!', k + 1);
        if (close != std::string_view::npos) k = close + 1;
      }
      if (subject.empty() && !filled.empty() && filled.back() == ' ') filled.pop_back();
      filled += subject;
    } else {
      filled += text[k++];
    }
  }
  return filled;
}
}  // namespace

bool SameText(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AsciiUpper(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AsciiLower(c);
  return r;
}

void AssertFailed(const std::string& message, const char* unit, int line) {
  throw EAssertionFailed((message.empty() ? std::string("Assertion failure") : message) + " (" + unit + ", line " +
                         std::to_string(line) + ")");
}

std::string SysErrorMessage(unsigned long errorCode, std::string_view subject) {
  char* text = nullptr;
  const DWORD n =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, errorCode, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string systemText = n && text ? FillInserts(std::string_view(text, n), subject) : std::string();
  if (text) LocalFree(text);
  while (!systemText.empty() && (systemText.back() == '\n' || systemText.back() == '\r' || systemText.back() == ' '))
    systemText.pop_back();
  return systemText;
}

void RaiseOSError(unsigned long errorCode) {
  const std::string systemText = SysErrorMessage(errorCode);
  std::string message = "System Error.  Code: " + std::to_string(errorCode) + ".";
  if (!systemText.empty()) message += "\r\n" + systemText;
  throw EOSError(message, errorCode);
}

void RaiseLastOSError() { RaiseOSError(GetLastError()); }

void OutOfMemoryError() { throw EOutOfMemory("Out of memory"); }

bool TryStrToInt(std::string_view s, int& value) noexcept {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  const bool hex = i < s.size() && s[i] == '$';
  if (hex) ++i;
  if (i >= s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * (hex ? 16 : 10) + d;
    if (v > (hex ? int64_t(UINT32_MAX) : int64_t(INT32_MAX) + 1)) return false;
  }
  // Eight hex digits are a 32-bit pattern: $FFFFFFFF is -1.
  if (hex) v = int32_t(uint32_t(v));
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = int(v);
  return true;
}

int StrToInt(std::string_view s) {
  int value;
  if (!TryStrToInt(s, value)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return value;
}

int StrToIntDef(std::string_view s, int fallback) noexcept {
  int value;
  return TryStrToInt(s, value) ? value : fallback;
}

bool IsValidIdent(std::string_view s) noexcept {
  if (s.empty() || !IsIdentStart(s[0])) return false;
  for (char c : s)
    if (!IsIdentStart(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

}  // namespace kx
