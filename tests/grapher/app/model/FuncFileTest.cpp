// The function-list file: its bytes for empty lists and for every kind, the
// real form, round trips through the reader, the reader's key search, and
// files that are damaged or hostile.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ExactDecimal.h"
#include "app/model/MainU_FuncFile.h"
#include "app/model/MainU_TNValue.h"

using namespace kx;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every written file starts with these five CRLF-ended lines, and the empty-list test expects them
// verbatim before the first section line.
const std::string kHeader =
    "    ..-[ Plotvane v2.11 ]-..\r\n"
    "     Kurvex - phan mem ve do thi ham so\r\n"
    "\r\n"
    "Danh sach ham so :\r\n"
    "\r\n";
// The section line comes before each "2D:n" and "3D:n" count line. The record line below comes
// before each record's FuncType line.
const std::string kSection = "[==========================================================]\r\n";
const std::string kRecord = "[----------------------------------------------------------]\r\n";
// A real as the writer spells it: a sign column (blank when not negative), 15 significant digits
// and a signed four-digit exponent, 23 characters in all. For example, -15 becomes
// "-1.50000000000000E+0001".
const std::string kZero = " 0.00000000000000E+0000";
const std::string kMinus15 = "-1.50000000000000E+0001";
const std::string kPlus15 = " 1.50000000000000E+0001";
const std::string kHundredth = " 1.00000000000000E-0002";

// Both lists are indexed from 1 up to their counts, which matches the arguments WriteFuncListText
// and DataTablesFitFile take.
struct Lists {
  TFuncList list2D, list3D;
  int32_t count2D = 0, count3D = 0;

  // The pre-increment puts the first record at index 1. Numbering is per list, so names in the
  // space list restart at "Ham 1", as EveryKindText expects. 0xFF0000 is written as the decimal
  // "16711680".
  TFuncRec& Add(int32_t kind) {
    TFuncList& list = IsKind2D(kind) ? list2D : list3D;
    int32_t& count = IsKind2D(kind) ? count2D : count3D;
    TFuncRec& f = list[++count];
    f.FuncType = kind;
    f.FuncName = "Ham " + std::to_string(count);
    f.Shown = true;
    f.LineWidth = 1;
    f.Color = 0xFF0000;
    return f;
  }
  // These ranges are what kStartRanges spells. RelX, RelY and Rotate stay at their defaults, which
  // the file writes as zeros. Func entries past the given formulas stay empty but are still
  // written.
  TFuncRec& AddFormula(int32_t kind, std::vector<std::string> formulas) {
    TFuncRec& f = Add(kind);
    f.First1 = -15, f.Last1 = 15, f.Step1 = 0.01;
    f.First2 = -15, f.Last2 = 15, f.Step2 = 0.01;
    for (size_t j = 0; j < formulas.size(); ++j) f.Func[int(j) + 1] = formulas[j];
    return f;
  }
  // Data records are always of kind TNKind, and EveryKindText shows them with FuncType=9 in the
  // plane section.
  TFuncRec& AddData(int32_t drawType, std::vector<TTNPoint> points) {
    TFuncRec& f = Add(TNKind);
    f.DrawType = drawType;
    f.TNPoints = std::move(points);
    return f;
  }
  std::string Text() const { return WriteFuncListText(list2D, count2D, list3D, count3D); }
};

// Lists made from what the reader gave.
Lists FromRecords(TFuncFileRecords& records) {
  Lists lists;
  for (TFuncRec& f : records.Section2D) lists.list2D[++lists.count2D] = std::move(f);
  for (TFuncRec& f : records.Section3D) lists.list3D[++lists.count3D] = std::move(f);
  return lists;
}

// The lines of a formula record with its nine reals as the file spells them.
std::string FormulaBlock(int kind, const std::string& name, int width, const std::string& color,
                         const std::vector<std::string>& reals, const std::vector<std::string>& formulas) {
  // The key order is fixed, and reals must hold at least nine texts in the same order: indices 0
  // to 5 are the two ranges, and 6 to 8 are RelX, RelY and Rotate.
  const char* keys[] = {"First1=", "Last1=", "Step1=", "First2=", "Last2=", "Step2=", "RelX=", "RelY=", "Rotate="};
  std::string s = kRecord + "FuncType=" + std::to_string(kind) + "\r\nFuncName=" + name +
                  "\r\nLineWidth=" + std::to_string(width) + "\r\nColor=" + color + "\r\n";
  for (int i = 0; i < 9; ++i) s += keys[i] + reals[size_t(i)] + "\r\n";
  // Exactly three formula lines are written whatever the kind, empty ones as "FuncN=" with nothing
  // after the sign.
  for (int j = 0; j < 3; ++j) s += "Func" + std::to_string(j + 1) + "=" + formulas[size_t(j)] + "\r\n";
  return s;
}

// The nine reals of a record that AddFormula made and nothing changed afterwards.
const std::vector<std::string> kStartRanges = {kMinus15, kPlus15, kHundredth, kMinus15, kPlus15,
                                               kHundredth, kZero, kZero, kZero};

// One record of each kind; kind 9 in its four draw types.
Lists EveryKind() {
  // The plane list gets nine records (kinds 1 to 5 and four data records) and the space list gets
  // three (kinds 6 to 8), which the byte-for-byte test checks against EveryKindText.
  Lists l;
  l.AddFormula(1, {"sin(x)"});
  TFuncRec& f2 = l.AddFormula(2, {"y*y"});
  // π/4 is written to 15 digits as " 7.85398163397448E-0001".
  f2.RelX = 2.5, f2.Rotate = 0.78539816339744830962;
  TFuncRec& f3 = l.AddFormula(3, {"2*p"});
  f3.First1 = 0, f3.Last1 = 6.283185307179586, f3.LineWidth = 3;
  TFuncRec& f4 = l.AddFormula(4, {"r"});
  // As a signed 32-bit value, 0xFF000005 is 4278190085 - 4294967296 = -16777211, which is the
  // Color text EveryKindText expects.
  f4.RelY = -0.1, f4.Color = static_cast<TColor>(0xFF000005);  // a system colour: negative
  l.AddFormula(5, {"cos(t)", "sin(t)"});
  l.AddData(0, {{1, 2}, {3, -4.5}});
  l.AddData(1, {{1, 2}, {3, -4.5}});
  TFuncRec& d2 = l.AddData(2, {{0, 1}, {1, 3}, {2, 7}});
  d2.TyHieu = {2, 1};
  TFuncRec& d3 = l.AddData(3, {{0, 0.5}, {1, 2.5}});
  d3.BacPT = 1, d3.HeSo = {0.5, 2};
  TFuncRec& f6 = l.AddFormula(6, {"cos(t)", "sin(t)", "t/5"});
  f6.Last1 = 0.3;
  l.AddFormula(7, {"sin(x)*cos(y)"});
  TFuncRec& f8 = l.AddFormula(8, {"u", "v", "u*v"});
  f8.Step2 = -0.5;
  return l;
}

std::string EveryKindText() {
  const std::string blue = "16711680";
  // Copies kStartRanges and replaces the texts at the given indices. For example, {6, ...}
  // replaces RelX and {1, ...} replaces Last1.
  auto ranges = [](std::vector<std::pair<int, std::string>> changes) {
    std::vector<std::string> r = kStartRanges;
    for (auto& [i, text] : changes) r[size_t(i)] = text;
    return r;
  };
  std::string s = kHeader + kSection + "2D:9\r\n";
  s += FormulaBlock(1, "Ham 1", 1, blue, kStartRanges, {"sin(x)", "", ""});
  s += FormulaBlock(2, "Ham 2", 1, blue,
                    ranges({{6, " 2.50000000000000E+0000"}, {8, " 7.85398163397448E-0001"}}), {"y*y", "", ""});
  s += FormulaBlock(3, "Ham 3", 3, blue, ranges({{0, kZero}, {1, " 6.28318530717959E+0000"}}), {"2*p", "", ""});
  s += FormulaBlock(4, "Ham 4", 1, "-16777211", ranges({{7, "-1.00000000000000E-0001"}}), {"r", "", ""});
  s += FormulaBlock(5, "Ham 5", 1, blue, kStartRanges, {"cos(t)", "sin(t)", ""});
  // Two reals on a line are joined by one space. Before a non-negative second value the blank sign
  // column follows, which gives two spaces; before -4.5 the minus takes that column.
  const std::string points =
      " 1.00000000000000E+0000  2.00000000000000E+0000\r\n"
      " 3.00000000000000E+0000 -4.50000000000000E+0000\r\n";
  // Draw types 0 and 1 are written as Ham 6 and Ham 7 because Add numbers them after the five
  // formula records. These records have only a point table, and BacPT is written as 0.
  for (int drawType : {0, 1})
    s += kRecord + "FuncType=9\r\nFuncName=Ham " + std::to_string(6 + drawType) + "\r\nLineWidth=1\r\nColor=" + blue +
         "\r\nDrawType=" + std::to_string(drawType) + "\r\nBacPT=0\r\nTNCount=2\r\n" + points;
  // Draw type 2 adds a TyHieu count line after the points, followed by one real per line. Here
  // there are 2 entries for 3 points.
  s += kRecord + "FuncType=9\r\nFuncName=Ham 8\r\nLineWidth=1\r\nColor=" + blue +
       "\r\nDrawType=2\r\nBacPT=0\r\nTNCount=3\r\n"
       " 0.00000000000000E+0000  1.00000000000000E+0000\r\n"
       " 1.00000000000000E+0000  3.00000000000000E+0000\r\n"
       " 2.00000000000000E+0000  7.00000000000000E+0000\r\n"
       "TyHieu=2\r\n"
       " 2.00000000000000E+0000\r\n"
       " 1.00000000000000E+0000\r\n";
  // Draw type 3 writes HeSo instead: BacPT=1 and two entries, with no TyHieu line.
  s += kRecord + "FuncType=9\r\nFuncName=Ham 9\r\nLineWidth=1\r\nColor=" + blue +
       "\r\nDrawType=3\r\nBacPT=1\r\nTNCount=2\r\n"
       " 0.00000000000000E+0000  5.00000000000000E-0001\r\n"
       " 1.00000000000000E+0000  2.50000000000000E+0000\r\n"
       "HeSo=2\r\n"
       " 5.00000000000000E-0001\r\n"
       " 2.00000000000000E+0000\r\n";
  s += kSection + "3D:3\r\n";
  s += FormulaBlock(6, "Ham 1", 1, blue, ranges({{1, " 3.00000000000000E-0001"}}), {"cos(t)", "sin(t)", "t/5"});
  s += FormulaBlock(7, "Ham 2", 1, blue, kStartRanges, {"sin(x)*cos(y)", "", ""});
  s += FormulaBlock(8, "Ham 3", 1, blue, ranges({{5, "-5.00000000000000E-0001"}}), {"u", "v", "u*v"});
  return s;
}

// Only reports success; the records read are thrown away.
bool Reads(const std::string& text) {
  TFuncFileRecords records;
  return ReadFuncListText(text, records);
}

// A file of one data record in the plane list, its lines given.
std::string DataFile(const std::string& dataLines) {
  return kHeader + kSection + "2D:1\r\n" + kRecord + "FuncType=9\r\nFuncName=d\r\nLineWidth=1\r\nColor=0\r\n" +
         dataLines + kSection + "3D:0\r\n";
}

// A file of one formula record of kind 1, its head lines given.
std::string FormulaFile(const std::string& head, const std::vector<std::string>& reals = kStartRanges) {
  std::string block = FormulaBlock(1, "f", 1, "0", reals, {"x", "", ""});
  // The length replaced is that of the standard head, which holds only because the block was built
  // with name "f", width 1 and colour "0" exactly as spelt here.
  block.replace(block.find("FuncType=1\r\n"), std::string("FuncType=1\r\nFuncName=f\r\nLineWidth=1\r\nColor=0\r\n").size(),
                head);
  return kHeader + kSection + "2D:1\r\n" + block + kSection + "3D:0\r\n";
}
// Equal to the head FormulaFile replaces, so FormulaFile(kGoodHead, reals) changes only the reals.
const std::string kGoodHead = "FuncType=1\r\nFuncName=f\r\nLineWidth=1\r\nColor=0\r\n";

}  // namespace

TEST(FuncFile, EmptyListsAreTheHeaderAndTwoCountLines) {
  const Lists empty;
  const std::string text = empty.Text();
  EXPECT_EQ(text, kHeader + kSection + "2D:0\r\n" + kSection + "3D:0\r\n");
  TFuncFileRecords records;
  // An empty file-to-be still reads, and gives two empty sections.
  ASSERT_TRUE(ReadFuncListText(text, records));
  EXPECT_TRUE(records.Section2D.empty());
  EXPECT_TRUE(records.Section3D.empty());
}

TEST(FuncFile, EveryKindIsWrittenByteForByte) { EXPECT_EQ(EveryKind().Text(), EveryKindText()); }

// Indices here are 0-based, whereas the Lists are 1-based. Section2D[2] is the third record, Ham
// 3, of kind 3.
TEST(FuncFile, EveryKindReadsBackAndWritesTheSameBytes) {
  const std::string text = EveryKind().Text();
  TFuncFileRecords records;
  ASSERT_TRUE(ReadFuncListText(text, records));
  ASSERT_EQ(records.Section2D.size(), 9u);
  ASSERT_EQ(records.Section3D.size(), 3u);
  const TFuncRec& polar = records.Section2D[2];
  EXPECT_EQ(polar.FuncType, 3);
  EXPECT_EQ(polar.LineWidth, 3);
  // The reader gets the 15-digit text back, not 2π itself.
  EXPECT_DOUBLE_EQ(polar.Last1, 6.28318530717959);
  EXPECT_EQ(records.Section2D[3].Color, static_cast<TColor>(0xFF000005));
  // Section2D[8] is Ham 9, of draw type 3. Section2D[7] is Ham 8, of draw type 2, and Section2D[5]
  // is Ham 6, the first data record.
  const TFuncRec& fitted = records.Section2D[8];
  EXPECT_EQ(fitted.DrawType, 3);
  EXPECT_EQ(fitted.HeSo, (std::vector<long double>{0.5, 2}));
  EXPECT_TRUE(fitted.TyHieu.empty());
  EXPECT_EQ(records.Section2D[7].TyHieu, (std::vector<long double>{2, 1}));
  EXPECT_TRUE(records.Section2D[7].HeSo.empty());
  EXPECT_EQ(records.Section2D[5].TNPoints[1].Y, -4.5L);
  EXPECT_EQ(records.Section3D[2].Func[3], "u*v");
  // No line carries Shown, yet every record of the space list reads back as shown.
  for (const TFuncRec& f : records.Section3D) EXPECT_TRUE(f.Shown);
  // Writing what was read must reproduce the file exactly, including the negative colour and the
  // data tables.
  EXPECT_EQ(FromRecords(records).Text(), text);
}

// Every finite value is written as 23 characters, so the cases below cover the sign column,
// rounding that carries into the exponent, and exponents that need four digits.
TEST(FuncFile, RealsAreTwentyThreeCharactersOfFifteenDigits) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {
      {-15, "-1.50000000000000E+0001"},
      {0.01, " 1.00000000000000E-0002"},
      {0, " 0.00000000000000E+0000"},
      {-0.0, " 0.00000000000000E+0000"},  // not negative: a blank
      {0.1, " 1.00000000000000E-0001"},
      {123456789012345678.0, " 1.23456789012346E+0017"},
      {9.999999999999999, " 1.00000000000000E+0001"},
      {DBL_MAX, " 1.79769313486232E+0308"},
      {-DBL_MAX, "-1.79769313486232E+0308"},
      {4.9406564584124654e-324, " 4.94065645841247E-0324"},
      {1e1000L, " 1.00000000000000E+1000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FuncFileReal(c.value), c.text) << double(c.value);
    EXPECT_EQ(FuncFileReal(c.value).size(), 23u);
  }
  // Infinities and NaN are written as a sign column plus three letters, not in the 23-character
  // form.
  EXPECT_EQ(FuncFileReal(kInf), " INF");
  EXPECT_EQ(FuncFileReal(-kInf), "-INF");
  EXPECT_EQ(FuncFileReal(kNaN), " NAN");
}

// The same function name reads long double and double targets, and the two overloads clamp at
// different largest values.
TEST(FuncFile, RealsReadInTheirFormsAndOnlyThose) {
  // Points, divided differences and coefficients: the nearest 80-bit real,
  // beyond its range the largest one.
  for (const char* text : {"-1.50000000000000E+0001", "1.5", "+2", ".5e1", "7.", "1e-400", "1.79769313486232E+0308",
                           "-1.79769313486232E+0308", "1.00000000000000E+1000", "1e-4000"}) {
    long double value = 0;
    EXPECT_TRUE(TryParseFuncFileReal(text, value)) << text;
    // IsNearest checks that the value read is the 80-bit real nearest to the decimal text.
    EXPECT_TRUE(exactdecimal::IsNearest(text, value));
  }
  // The nine range fields: the nearest 64-bit float, beyond its range the
  // largest one.
  const struct {
    const char* text;
    double value;
  } ranges[] = {
      {"-1.50000000000000E+0001", -15}, {"1.00000000000000E-0001", 0.1}, {"1e-400", 0},
      {"1.79769313486232E+0308", DBL_MAX}, {"-1.79769313486232E+0308", -DBL_MAX}, {"1e99999", DBL_MAX},
      {"INF", kInf}, {"-inf", -kInf},
  };
  for (const auto& c : ranges) {
    double value = 0;
    EXPECT_TRUE(TryParseFuncFileReal(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  const struct {
    const char* text;
    long double value;
  } reals[] = {{"1e99999", LDBL_MAX}, {"-1e99999", -LDBL_MAX}, {"1e-99999", 0}, {"INF", kInf}, {"-inf", -kInf}};
  for (const auto& c : reals) {
    long double value = 0;
    EXPECT_TRUE(TryParseFuncFileReal(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  long double nan = 0;
  EXPECT_TRUE(TryParseFuncFileReal("NaN", nan));
  EXPECT_TRUE(std::isnan(nan));
  // Each rejected text must leave both targets at 42, so a failed parse never writes a partial
  // result. A leading blank, a comma, hex, "INFINITY" and a dangling exponent are all refused.
  for (const char* bad : {"", "-", ".", "1.5x", "--1", "E5", "1.5E", "1,5", " 1.5", "0x10", "INFINITY", "1e+"}) {
    long double value = 42;
    double range = 42;
    EXPECT_FALSE(TryParseFuncFileReal(bad, value)) << bad;
    EXPECT_FALSE(TryParseFuncFileReal(bad, range)) << bad;
    EXPECT_EQ(value, 42) << bad;
    EXPECT_EQ(range, 42) << bad;
  }
}

// These values are outside the range of a double but inside that of an 80-bit real. They must
// survive because points, TyHieu and HeSo are long double.
TEST(FuncFile, DataBeyondTheRangeOfA64BitFloatComesBackWhole) {
  // As typed into the data table; each is written to 15 digits and reads
  // back as the 80-bit real nearest to what the file says.
  Lists l;
  TFuncRec& f = l.AddData(2, {{0.1L, 1e400L}, {1e-4000L, -3.4e-4932L}, {1.18e4932L, 0.1L}});
  f.TyHieu = {1e400L, -1e-4000L};
  TFuncRec& g = l.AddData(3, {{1, 2}, {3, 4}});
  g.BacPT = 1, g.HeSo = {-3.4e-4932L, 1.18e4932L};
  const std::string text = l.Text();
  TFuncFileRecords records;
  ASSERT_TRUE(ReadFuncListText(text, records));
  std::vector<long double> read;
  for (const TTNPoint& p : records.Section2D.at(0).TNPoints) read.push_back(p.X), read.push_back(p.Y);
  for (long double v : records.Section2D.at(0).TyHieu) read.push_back(v);
  for (long double v : records.Section2D.at(1).HeSo) read.push_back(v);
  const std::vector<long double> written = {0.1L, 1e400L, 1e-4000L, -3.4e-4932L, 1.18e4932L, 0.1L,
                                            1e400L, -1e-4000L, -3.4e-4932L, 1.18e4932L};
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    // Each value's own 15-digit text must appear in the file, and the value read back must be the
    // nearest 80-bit real to that text.
    const std::string real = FuncFileReal(written[i]);
    EXPECT_NE(text.find(real), std::string::npos) << real;
    EXPECT_TRUE(exactdecimal::IsNearest(real, read[i])) << i;
  }
  EXPECT_EQ(FromRecords(records).Text(), text);
}

// The nine range fields are doubles, and DBL_MAX written to 15 digits, 1.79769313486232E+0308, is
// above DBL_MAX, so reading those fields clamps it back down.
TEST(FuncFile, LargestAndNonFiniteValuesRoundTrip) {
  Lists l;
  TFuncRec& f = l.AddFormula(7, {"x*y"});
  f.First1 = -DBL_MAX, f.Last1 = DBL_MAX, f.Step1 = kInf, f.RelX = -kInf, f.RelY = kNaN;
  // In a data record, the same text read as long double keeps its larger value, as the checks
  // further down show.
  l.AddData(1, {{DBL_MAX, -kInf}, {kNaN, -DBL_MAX}});
  const std::string text = l.Text();
  TFuncFileRecords records;
  ASSERT_TRUE(ReadFuncListText(text, records));
  const TFuncRec& surface = records.Section3D.at(0);
  // The written largest value rounds above it: it reads back clamped.
  EXPECT_EQ(surface.First1, -DBL_MAX);
  EXPECT_EQ(surface.Last1, DBL_MAX);
  EXPECT_EQ(surface.Step1, kInf);
  EXPECT_EQ(surface.RelX, -kInf);
  EXPECT_TRUE(std::isnan(surface.RelY));
  // A point is 80-bit: the text's own value, above the largest 64-bit one.
  const TFuncRec& data = records.Section2D.at(0);
  EXPECT_TRUE(exactdecimal::IsNearest(" 1.79769313486232E+0308", data.TNPoints[0].X));
  EXPECT_GT(data.TNPoints[0].X, DBL_MAX);
  EXPECT_EQ(data.TNPoints[0].Y, -kInf);
  EXPECT_TRUE(std::isnan(data.TNPoints[1].X));
  EXPECT_EQ(FromRecords(records).Text(), text);
}

// Keys are matched regardless of case. Values lose blanks and tabs at both ends but keep inner
// ones, so "  \t Ham so  \t" reads as "Ham so".
TEST(FuncFile, KeysMatchInAnyCaseAndValuesLoseTheirBlanks) {
  std::string text = FormulaFile("functype=1\r\nFUNCNAME=  \t Ham so  \t\r\nlinewidth= 2 \r\ncOlOr=255\r\n");
  // Replaces the 7 characters "Func1=x" with a lower-cased key and a padded value.
  text.replace(text.find("Func1=x"), 7, "fUNC1=  x*x  ");
  TFuncFileRecords records;
  ASSERT_TRUE(ReadFuncListText(text, records));
  const TFuncRec& f = records.Section2D.at(0);
  EXPECT_EQ(f.FuncName, "Ham so");
  EXPECT_EQ(f.LineWidth, 2);
  EXPECT_EQ(f.Color, 255);
  EXPECT_EQ(f.Func[1], "x*x");
}

// The cut counts the whole line: "FuncName=" takes 9 of the 255 characters, which leaves 246 for
// the name.
TEST(FuncFile, LinesAreCutAt255Characters) {
  const std::string name(300, 'n');
  TFuncFileRecords records;
  ASSERT_TRUE(ReadFuncListText(FormulaFile("FuncType=1\r\nFuncName=" + name + "\r\nLineWidth=1\r\nColor=0\r\n"), records));
  EXPECT_EQ(records.Section2D.at(0).FuncName, std::string(255 - 9, 'n'));
}

// The file declares 2D:2 and still reads two records, so the ignored lines must not end the data
// record early. The last section line ends in LF alone.
TEST(FuncFile, StrayAndUnknownLinesArePassedOver) {
  // A stray coefficient line after a record of points alone, a comment, and
  // lines ending in LF alone.
  const std::string data = "DrawType=0\r\nBacPT=0\r\nTNCount=1\r\n 1.0 2.0 trailing words\r\nHeSo=3\r\n 9\r\nnote\n";
  std::string text = kHeader + kSection + "2D:2\r\n" + kRecord +
                     "FuncType=9\r\nFuncName=d\r\nLineWidth=1\r\nColor=0\r\n" + data +
                     FormulaBlock(1, "f", 1, "0", kStartRanges, {"x", "", ""}) + kSection + "3D:0\n";
  TFuncFileRecords records;
  ASSERT_TRUE(ReadFuncListText(text, records));
  ASSERT_EQ(records.Section2D.size(), 2u);
  EXPECT_EQ(records.Section2D[0].TNPoints.size(), 1u);
  EXPECT_EQ(records.Section2D[0].TNPoints[0].Y, 2);
  EXPECT_TRUE(records.Section2D[0].HeSo.empty());
  EXPECT_EQ(records.Section2D[1].Func[1], "x");
}

// The 2D section is intact, yet a read that fails in the 3D section leaves both sections empty.
TEST(FuncFile, ADamagedSpaceSectionLoadsNothing) {
  std::string text = EveryKind().Text();
  text.erase(text.rfind("Func3=u*v"));  // the file ends inside the last record
  TFuncFileRecords records;
  EXPECT_FALSE(ReadFuncListText(text, records));
  EXPECT_TRUE(records.Section2D.empty());
  EXPECT_TRUE(records.Section3D.empty());
}

// Each case below must fail, and must leave the records empty even though they held an entry
// before the read.
TEST(FuncFile, HostileFilesAreFormatErrors) {
  const std::string points2 = "TNCount=2\r\n1 2\r\n3 4\r\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no text", ""},
      {"negative count", kHeader + kSection + "2D:-1\r\n" + kSection + "3D:0\r\n"},
      {"21 records", kHeader + kSection + "2D:21\r\n" + kSection + "3D:0\r\n"},
      {"count beyond 32 bits", kHeader + kSection + "2D:4294967297\r\n" + kSection + "3D:0\r\n"},
      {"space count missing", kHeader + kSection + "2D:0\r\n"},
      {"kind 0", FormulaFile("FuncType=0\r\nFuncName=f\r\nLineWidth=1\r\nColor=0\r\n")},
      {"kind 10", FormulaFile("FuncType=10\r\nFuncName=f\r\nLineWidth=1\r\nColor=0\r\n")},
      {"width not a number", FormulaFile("FuncType=1\r\nFuncName=f\r\nLineWidth=wide\r\nColor=0\r\n")},
      {"real with a comma", FormulaFile(kGoodHead, {"-15,0", kPlus15, kHundredth, kMinus15, kPlus15, kHundredth,
                                                    kZero, kZero, kZero})},
      {"negative points", DataFile("DrawType=0\r\nBacPT=0\r\nTNCount=-1\r\n")},
      {"points beyond the bound", DataFile("DrawType=0\r\nBacPT=0\r\nTNCount=" + std::to_string(MaxFileValues + 1) +
                                           "\r\n")},
      {"interpolation without points", DataFile("DrawType=2\r\nBacPT=0\r\nTNCount=0\r\nTyHieu=-1\r\n")},
      {"fit of a degree below -1", DataFile("DrawType=3\r\nBacPT=-2\r\n" + points2 + "HeSo=-1\r\n")},
      {"points beyond 32 bits", DataFile("DrawType=0\r\nBacPT=0\r\nTNCount=4294967298\r\n1 2\r\n3 4\r\n")},
      {"draw type -1", DataFile("DrawType=-1\r\nBacPT=0\r\n" + points2)},
      {"draw type 4", DataFile("DrawType=4\r\nBacPT=0\r\n" + points2)},
      {"fit of the largest degree", DataFile("DrawType=3\r\nBacPT=2147483647\r\n" + points2 + "HeSo=-2147483648\r\n")},
      {"differences miscounted", DataFile("DrawType=2\r\nBacPT=0\r\n" + points2 + "TyHieu=2\r\n1\r\n2\r\n")},
      {"coefficients miscounted", DataFile("DrawType=3\r\nBacPT=1\r\n" + points2 + "HeSo=3\r\n1\r\n2\r\n3\r\n")},
      {"point that does not convert", DataFile("DrawType=0\r\nBacPT=0\r\nTNCount=2\r\n1 2\r\n3 y\r\n")},
      {"points cut short", DataFile("DrawType=0\r\nBacPT=0\r\nTNCount=3\r\n1 2\r\n3 4\r\n")},
      {"value token too long", DataFile("DrawType=0\r\nBacPT=0\r\nTNCount=1\r\n1 " + std::string(65, '0') + "\r\n")},
  };
  for (const auto& c : cases) {
    TFuncFileRecords records;
    // The pre-filled entry shows that a failed read clears what the records held before.
    records.Section2D.emplace_back();
    EXPECT_FALSE(ReadFuncListText(c.text, records)) << c.what;
    EXPECT_TRUE(records.Section2D.empty() && records.Section3D.empty()) << c.what;
  }
  // The same shapes within bounds read.
  EXPECT_TRUE(Reads(DataFile("DrawType=2\r\nBacPT=0\r\n" + points2 + "TyHieu=1\r\n1\r\n")));
  EXPECT_TRUE(Reads(DataFile("DrawType=3\r\nBacPT=1\r\n" + points2 + "HeSo=2\r\n1\r\n2\r\n")));
  EXPECT_TRUE(Reads(DataFile("DrawType=0\r\nBacPT=0\r\nTNCount=0\r\n")));
  EXPECT_TRUE(Reads(DataFile("DrawType=0\r\nBacPT=0\r\nTNCount=1\r\n1 " + std::string(64, '0') + "\r\n")));
}

// Widths are clamped to the range 1 to 5, even from 2147483647.
TEST(FuncFile, LineWidthsOutsideOneToFiveAreBroughtInside) {
  const struct {
    const char* width;
    int32_t read;
  } cases[] = {{"0", 1}, {"-3", 1}, {"1", 1}, {"5", 5}, {"6", 5}, {"2147483647", 5}};
  for (const auto& c : cases) {
    TFuncFileRecords records;
    ASSERT_TRUE(ReadFuncListText(
        FormulaFile(std::string("FuncType=1\r\nFuncName=f\r\nLineWidth=") + c.width + "\r\nColor=0\r\n"), records))
        << c.width;
    EXPECT_EQ(records.Section2D.at(0).LineWidth, c.read) << c.width;
  }
}

// Each case is checked by evaluating the record that was read, so the counts that were accepted
// also have to work with TNValueAt.
TEST(FuncFile, EveryDataRecordWhoseCountsMatchReads) {
  // Counts as the record's own: TNCount - 1 divided differences, BacPT + 1
  // coefficients, for any number of points and any degree.
  std::string degree150 = "DrawType=3\r\nBacPT=150\r\nTNCount=2\r\n0 1\r\n1 2\r\nHeSo=151\r\n";
  // One hundred fifty zeros and then 2 make 151 coefficients. The expected value 2·1.01^150 shows
  // the last coefficient belongs to the highest power.
  for (int k = 0; k < 150; ++k) degree150 += " 0\r\n";
  degree150 += " 2\r\n";
  const struct {
    const char* what;
    std::string lines;
    long double at, value;  // the record's value there
  } cases[] = {
      {"interpolation through one point", "DrawType=2\r\nBacPT=0\r\nTNCount=1\r\n1 2\r\nTyHieu=0\r\n", 5, 2},
      {"fit of degree 0", "DrawType=3\r\nBacPT=0\r\nTNCount=2\r\n1 2\r\n3 4\r\nHeSo=1\r\n 3\r\n", 7, 3},
      {"fit of degree 150", degree150, 1.01L, 2 * std::pow(1.01L, 150)},
      {"fit of degree -1, no coefficients", "DrawType=3\r\nBacPT=-1\r\nTNCount=1\r\n1 2\r\nHeSo=0\r\n", 1,
       std::numeric_limits<long double>::quiet_NaN()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = DataFile(c.lines);
    TFuncFileRecords records;
    ASSERT_TRUE(ReadFuncListText(text, records));
    const TFuncRec& f = records.Section2D.at(0);
    const long double value = TNValueAt(f, c.at);
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(value));
    else
      EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.value), 1e-15 * std::fabs(static_cast<double>(c.value)));
    // What the writer makes of it reads again.
    EXPECT_TRUE(Reads(FromRecords(records).Text()));
  }
}

// 25000 points need 24999 TyHieu entries. The last X is 24999 · 0.001 = 24.999.
TEST(FuncFile, ATableOfManyPointsIsWrittenAsItReadsBack) {
  // Far more points than a teacher types, and still fewer than the reader takes.
  Lists l;
  std::vector<TTNPoint> points;
  for (int i = 0; i < 25000; ++i) points.push_back({i * 0.001L, std::sin(i * 0.001L)});
  TFuncRec& f = l.AddData(2, points);
  f.TyHieu.assign(points.size() - 1, 0.5L);
  TFuncFileRecords records;
  ASSERT_TRUE(ReadFuncListText(l.Text(), records));
  ASSERT_EQ(records.Section2D.at(0).TNCount(), 25000);
  EXPECT_EQ(records.Section2D.at(0).TyHieu.size(), 24999u);
  EXPECT_EQ(records.Section2D.at(0).TNPoints[24999].X, 24.999L);
}

// DataTablesFitFile applies the same MaxFileValues bound before saving that the reader applies on
// loading.
TEST(FuncFile, ListsAreSavedOnlyWithTheDataTablesTheReaderTakes) {
  // The reader's bound holds for saving too: a table of points, and the
  // coefficients of a fit, of the largest count the reader takes and of one
  // more.
  const struct {
    const char* what;
    int32_t drawType, degree;
    int32_t points;
    bool fits;
  } cases[] = {
      {"points at the bound", 0, 0, MaxFileValues, true},
      {"a broken line beyond it", 1, 0, MaxFileValues + 1, false},
      {"an interpolation beyond it", 2, 0, MaxFileValues + 1, false},
      {"coefficients at the bound", 3, MaxFileValues - 1, 2, true},
      {"coefficients beyond it", 3, MaxFileValues, 2, false},
      {"the largest degree", 3, std::numeric_limits<int32_t>::max(), 2, false},
  };
  for (const auto& c : cases) {
    Lists l;
    l.AddFormula(7, {"x*y"});
    // The points are value-initialised. Only their count matters here.
    TFuncRec& f = l.AddData(c.drawType, std::vector<TTNPoint>(static_cast<size_t>(c.points)));
    f.BacPT = c.degree;
    EXPECT_EQ(DataTablesFitFile(l.list2D, l.count2D, l.list3D, l.count3D), c.fits) << c.what;
    // Only the entries counted are looked at.
    EXPECT_TRUE(DataTablesFitFile(l.list2D, 0, l.list3D, l.count3D)) << c.what;
  }
  // The reader's side of the bound for coefficients (for points: HostileFilesAreFormatErrors).
  EXPECT_FALSE(Reads(DataFile("DrawType=3\r\nBacPT=" + std::to_string(MaxFileValues) + "\r\nTNCount=0\r\nHeSo=" +
                              std::to_string(MaxFileValues + 1) + "\r\n")));
}
