/*
 * Turns the plane and space function lists into the line-oriented key=value text of a
 * function-list file, and reads that text back into records. The writer puts out a banner and
 * then, for each section, a rule, a count line and one record per entry. Formula records carry
 * nine reals and three formulas; data records carry points and, depending on draw type, divided
 * differences or coefficients. TFuncFileReader walks the same text forward with a single position,
 * so keys must be read in exactly the order the writer emits them. FuncFileReal and
 * TryParseFuncFileReal fix the text form of every real in both directions.
 */
#include "app/model/MainU_FuncFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/model/DecimalReal.h"
#include "app/model/DecimalText.h"
#include "framework/core/SysUtils.h"

namespace kx {

namespace {

// Every written line ends CR LF; the reader also takes a lone CR or LF as a line end.
constexpr std::string_view kEol = "\r\n";
// The key search looks at no more of a line than this.
constexpr size_t kMaxLine = 255;
// A real of a point or value line is at most this long.
constexpr size_t kMaxToken = 64;

// The reader never searches for these rules: its key searches consume them like any other
// non-matching line.
const std::string kSectionLine = "[" + std::string(58, '=') + "]";
const std::string kRecordLine = "[" + std::string(58, '-') + "]";

// The nine reals of a formula record, in file order.
struct TRealField {
  const char* Key;
  double TFuncRec::*Field;
};
// Writer and reader both walk this table through member pointers, so the order of reals read
// always equals the order written.
constexpr TRealField kRealFields[] = {
    {"First1=", &TFuncRec::First1}, {"Last1=", &TFuncRec::Last1}, {"Step1=", &TFuncRec::Step1},
    {"First2=", &TFuncRec::First2}, {"Last2=", &TFuncRec::Last2}, {"Step2=", &TFuncRec::Step2},
    {"RelX=", &TFuncRec::RelX},     {"RelY=", &TFuncRec::RelY},   {"Rotate=", &TFuncRec::Rotate}};
// Func is indexed from 1, so entry j - 1 names Func[j].
constexpr const char* kFormulaKeys[] = {"Func1=", "Func2=", "Func3="};

// The draw types that carry an extra array: 2 adds TNCount - 1 divided differences under
// "TyHieu=", 3 adds BacPT + 1 coefficients under "HeSo=". Types 0 and 1 carry points only.
constexpr int32_t kInterpolation = 2, kLeastSquares = 3;

// Blanks and control characters.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Without a value the key alone makes the line, as for rules, point lines and value lines.
void Line(std::string& out, std::string_view key, std::string_view value = {}) {
  out += key;
  out += value;
  out += kEol;
}

// Value n of an array, or not-a-number where the array is short: the file
// always holds as many values as its count line says.
long double ValueOrNaN(const std::vector<long double>& values, size_t n) {
  // With TyHieu holding 2 values and n = 3, the third value line is written " NAN".
  return n < values.size() ? values[n] : std::numeric_limits<long double>::quiet_NaN();
}

void WriteRecord(std::string& out, const TFuncRec& f) {
  Line(out, kRecordLine);
  Line(out, "FuncType=", std::to_string(f.FuncType));
  Line(out, "FuncName=", f.FuncName);
  Line(out, "LineWidth=", std::to_string(f.LineWidth));
  Line(out, "Color=", std::to_string(static_cast<int32_t>(f.Color)));
  // A formula record ends after its three formulas; a data record skips the reals and formulas
  // entirely.
  if (f.FuncType != TNKind) {
    for (const TRealField& real : kRealFields) Line(out, real.Key, FuncFileReal(f.*real.Field));
    for (int j = 1; j <= 3; ++j) Line(out, kFormulaKeys[j - 1], f.Func[j]);
    return;
  }
  Line(out, "DrawType=", std::to_string(f.DrawType));
  Line(out, "BacPT=", std::to_string(f.BacPT));
  Line(out, "TNCount=", std::to_string(f.TNCount()));
  // One point per line, X and Y separated by a blank; a nonnegative Y's own leading blank makes
  // two.
  for (const TTNPoint& p : f.TNPoints) Line(out, FuncFileReal(p.X) + " " + FuncFileReal(p.Y));
  if (f.DrawType == kInterpolation) {
    // With 5 points, "TyHieu=4" and four lines are written; with no points, the maximum makes the
    // count 0.
    const int64_t n = std::max<int64_t>(f.TNCount() - 1, 0);
    Line(out, "TyHieu=", std::to_string(n));
    for (int64_t k = 0; k < n; ++k) Line(out, FuncFileReal(ValueOrNaN(f.TyHieu, static_cast<size_t>(k))));
  } else if (f.DrawType == kLeastSquares) {
    // BacPT 2 writes "HeSo=3" and three coefficient lines.
    const int64_t n = std::max<int64_t>(int64_t{f.BacPT} + 1, 0);
    Line(out, "HeSo=", std::to_string(n));
    for (int64_t k = 0; k < n; ++k) Line(out, FuncFileReal(ValueOrNaN(f.HeSo, static_cast<size_t>(k))));
  }
}

void WriteFuncList(std::string& out, const TFuncList& list, char letter, int32_t count) {
  Line(out, kSectionLine);
  // The count line is "2D:" or "3D:" with no blank before the number; entries 1..count of the
  // 1-based list follow.
  Line(out, std::string(1, letter) + "D:", std::to_string(count));
  for (int i = 1; i <= count; ++i) WriteRecord(out, list[i]);
}

// Reads one file forward: keys are searched line by line and never found
// behind the last line read; point and value lines are read by position.
class TFuncFileReader {
 public:
  explicit TFuncFileReader(std::string_view text) : text_(text) {}

  // Appends up to count records for one section; returns false at the first missing key or
  // out-of-range value, leaving the position wherever the failure happened.
  bool ReadFuncList(char letter, std::vector<TFuncRec>& records) {
    int32_t count = 0;
    // A count of 0 gives an empty section; a count above MaxFuncs fails before any record is read.
    if (!ReadIntKey(std::string(1, letter) + "D:", count) || count < 0 || count > MaxFuncs) return false;
    for (int32_t i = 0; i < count; ++i) {
      TFuncRec f;
      if (!ReadIntKey("FuncType=", f.FuncType) || !ReadStringKey("FuncName=", f.FuncName) ||
          !ReadIntKey("LineWidth=", f.LineWidth) || !ReadIntKey("Color=", f.Color))
        return false;
      // Kinds 1..TNKind are accepted; TNKind alone selects a data record.
      if (f.FuncType < 1 || f.FuncType > TNKind) return false;
      // Widths are brought inside rather than rejected: 9 becomes 5 and 0 becomes 1.
      f.LineWidth = std::clamp(f.LineWidth, MinLineWidth, MaxLineWidth);
      if (f.FuncType == TNKind ? !ReadTNData(f) : !ReadFormulaData(f)) return false;
      f.Shown = true;
      records.push_back(std::move(f));
    }
    return true;
  }

 private:
  bool ReadFormulaData(TFuncRec& f) {
    for (const TRealField& real : kRealFields)
      if (!ReadRealKey(real.Key, f.*real.Field)) return false;
    for (int j = 1; j <= 3; ++j)
      if (!ReadStringKey(kFormulaKeys[j - 1], f.Func[j])) return false;
    return true;
  }

  bool ReadTNData(TFuncRec& f) {
    int32_t count = 0;
    if (!ReadIntKey("DrawType=", f.DrawType) || !ReadIntKey("BacPT=", f.BacPT) || !ReadIntKey("TNCount=", count))
      return false;
    if (f.DrawType < 0 || f.DrawType > kLeastSquares || !ReadPoints(count, f.TNPoints)) return false;
    if (f.DrawType == kInterpolation) return ReadValues("TyHieu=", int64_t{count} - 1, f.TyHieu);
    // Widened to 64 bits so BacPT + 1 cannot overflow; TNCount 0 gives -1 for draw type 2, which
    // fails the bounds check.
    if (f.DrawType == kLeastSquares) return ReadValues("HeSo=", int64_t{f.BacPT} + 1, f.HeSo);
    return true;
  }

  // Arrays grow with the lines actually read, so a count that the file does
  // not back takes no memory.
  static bool CountInBounds(int64_t count) { return count >= 0 && count <= MaxFileValues; }

  // ReadReal passes over line ends, so X and Y may sit on separate lines. Anything after Y on its
  // line is dropped.
  bool ReadPoints(int64_t count, std::vector<TTNPoint>& points) {
    if (!CountInBounds(count)) return false;
    for (int64_t i = 0; i < count; ++i) {
      TTNPoint p;
      if (!ReadReal(p.X) || !ReadReal(p.Y)) return false;
      SkipRestOfLine();
      points.push_back(p);
    }
    return true;
  }

  // The count line must announce exactly `count` value lines.
  bool ReadValues(std::string_view key, int64_t count, std::vector<long double>& values) {
    int32_t announced = 0;
    // TNCount=5 with draw type 2 requires exactly "TyHieu=4".
    if (!ReadIntKey(key, announced) || announced != count || !CountInBounds(count)) return false;
    for (int64_t i = 0; i < count; ++i) {
      long double v;
      if (!ReadReal(v)) return false;
      SkipRestOfLine();
      values.push_back(v);
    }
    return true;
  }

  // The next line without its line end, cut to kMaxLine characters.
  bool ReadLine(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    // When no line end remains, find_first_of gives npos and the minimum turns it into the text's
    // end, so the last line needs no line end.
    const size_t end = std::min(text_.find_first_of("\r\n", pos_), text_.size());
    // Only the matching view is cut; pos_ still moves to the real line end, so the rest of a long
    // line is skipped, not read again.
    line = text_.substr(pos_, std::min(end - pos_, kMaxLine));
    pos_ = end;
    SkipLineEnd();
    return true;
  }

  void SkipLineEnd() {
    if (pos_ >= text_.size()) return;
    // CR LF counts as one line end, and a lone CR or LF as one; LF followed by CR counts as two.
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
  }

  void SkipRestOfLine() {
    pos_ = std::min(text_.find_first_of("\r\n", pos_), text_.size());
    SkipLineEnd();
  }

  // The first line from here on that begins with the key in any letter case;
  // the value is the rest of it without blanks at either end.
  bool ReadKeyValue(std::string_view key, std::string_view& value) {
    std::string_view line;
    while (ReadLine(line)) {
      // Every line passed over is consumed, so a key whose line lies behind the position is never
      // found again.
      if (line.size() >= key.size() && SameText(line.substr(0, key.size()), key)) {
        value = Trimmed(line.substr(key.size()));
        return true;
      }
    }
    return false;
  }

  bool ReadStringKey(std::string_view key, std::string& target) {
    std::string_view value;
    if (!ReadKeyValue(key, value)) return false;
    target = value;
    return true;
  }

  bool ReadIntKey(std::string_view key, int32_t& target) {
    std::string_view value;
    int parsed = 0;
    if (!ReadKeyValue(key, value) || !TryStrToInt(value, parsed)) return false;
    target = parsed;
    return true;
  }

  bool ReadRealKey(std::string_view key, double& target) {
    std::string_view value;
    double parsed = 0;
    if (!ReadKeyValue(key, value) || !TryParseFuncFileReal(value, parsed)) return false;
    target = parsed;
    return true;
  }

  // The next real by position: blanks and line ends before it are passed over.
  bool ReadReal(long double& value) {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    const size_t length = pos_ - start;
    // A token is one run of non-blank characters: an empty run at the text's end, or a run longer
    // than 64 characters, fails.
    return length > 0 && length <= kMaxToken && TryParseFuncFileReal(text_.substr(start, length), value);
  }

  // A view only: the text must outlive the reader.
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::string FuncFileReal(long double value) {
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : " INF";
  // d.dddddddddddddd and the exponent: fifteen significant digits, correctly rounded.
  const TDecimalDigits decimal = RoundedDigits(value, 15);
  const std::string exponent = std::to_string(std::abs(decimal.Exponent));
  // Finite values all take the same width because the sign column is a blank when not negative; -0
  // does not compare below zero and so gets a blank.
  std::string text(1, value < 0 ? '-' : ' ');
  text += decimal.Digits[0];
  text += '.';
  text += decimal.Digits.substr(1);
  text += decimal.Exponent < 0 ? "E-" : "E+";
  // The exponent is padded to four digits: 5 becomes "0005" and 308 becomes "0308". A wider
  // exponent is written unpadded.
  text += std::string(exponent.size() < 4 ? 4 - exponent.size() : 0, '0');
  text += exponent;
  return text;
}

namespace {

// INF, -INF and NAN in any letter case.
template <class Real>
bool TryParseNonFinite(std::string_view text, Real& value) {
  constexpr Real kInfinity = std::numeric_limits<Real>::infinity();
  // Signed and unsigned spellings are accepted, including a signed NAN, which reads as the quiet
  // NaN.
  if (SameText(text, "INF") || SameText(text, "+INF")) {
    value = kInfinity;
  } else if (SameText(text, "-INF")) {
    value = -kInfinity;
  } else if (SameText(text, "NAN") || SameText(text, "+NAN") || SameText(text, "-NAN")) {
    value = std::numeric_limits<Real>::quiet_NaN();
  } else {
    return false;
  }
  return true;
}

template <class Real>
bool TryParseReal(std::string_view text, Real& value) {
  if (TryParseNonFinite(text, value)) return true;
  Real parsed = 0;
  bool overflow = false;
  // value is assigned only when the parse succeeds, so a failed read leaves it unchanged.
  if (!TryParseDecimal(text, parsed, overflow)) return false;
  value = parsed;
  return true;
}

}  // namespace

// One template serves both overloads: long double for points and values, double for the range
// fields.
bool TryParseFuncFileReal(std::string_view text, long double& value) { return TryParseReal(text, value); }
bool TryParseFuncFileReal(std::string_view text, double& value) { return TryParseReal(text, value); }

// Formula records always pass; only data records among entries 1..count are measured.
bool DataTablesFitFile(const TFuncList& list2D, int32_t count2D, const TFuncList& list3D, int32_t count3D) {
  // The divided differences are one fewer than the points.
  auto fit = [](const TFuncList& list, int32_t count) {
    for (int i = 1; i <= count; ++i) {
      const TFuncRec& f = list[i];
      if (f.FuncType != TNKind) continue;
      // Points bound the divided differences too, so this one test also covers draw type 2.
      if (f.TNCount() > MaxFileValues) return false;
      if (f.DrawType == kLeastSquares && int64_t{f.BacPT} + 1 > MaxFileValues) return false;
    }
    return true;
  };
  return fit(list2D, count2D) && fit(list3D, count3D);
}

// The reader never looks at the banner; its first key search passes over it.
std::string WriteFuncListText(const TFuncList& list2D, int32_t count2D, const TFuncList& list3D, int32_t count3D) {
  std::string out;
  Line(out, "    ..-[ Plotvane v2.11 ]-..");
  Line(out, "     Kurvex - phan mem ve do thi ham so");
  Line(out, "");
  Line(out, "Danh sach ham so :");
  Line(out, "");
  WriteFuncList(out, list2D, '2', count2D);
  WriteFuncList(out, list3D, '3', count3D);
  return out;
}

// records is emptied at the start and again on failure, so a partly read first section is never
// handed back.
bool ReadFuncListText(std::string_view text, TFuncFileRecords& records) {
  records = TFuncFileRecords();
  TFuncFileReader reader(text);
  // The 3D read continues from where the 2D read stopped, so the plane section must come first in
  // the text.
  if (reader.ReadFuncList('2', records.Section2D) && reader.ReadFuncList('3', records.Section3D)) return true;
  records = TFuncFileRecords();
  return false;
}

}  // namespace kx
