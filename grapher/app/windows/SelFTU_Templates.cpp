/*
 * Turns a chosen shape template and the form's parameter texts into a function record.
 * TemplateInfo is a fixed table indexed by the enum's value. ApplyTemplate reads as many fields as
 * the template has labels, then writes the ranges and formula texts joined from number texts and
 * fixed operators. Each parameter outside a conic's centre passes through float and
 * TemplateNumber, so the formula holds its single-precision value.
 */
#include "app/windows/SelFTU_Templates.h"

#include <cmath>
#include <limits>

#include "app/windows/ParaU_Numbers.h"

namespace kx {

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;
// Just short of the poles, where the sphere's rows would fold onto one point.
constexpr double HalfPiInside = 1.5707953267948966;
constexpr size_t MaxFormulaLength = 255;

const char* const kCentreX = "X tâm      a =";
const char* const kCentreY = "Y tâm      b =";
const char* const kRadius = "Bán kính   r =";
const char* const kEllipseRows[] = {"X tâm         u =", "Y tâm         v =", "Bán trục x   a =", "Bán trục y   b ="};
const char* const kCoefficients[] = {"Hệ số   a =", "Hệ số   b =", "Hệ số   c =", "Hệ số   d =", "Hệ số   e ="};
const char* const kSemiAxes[] = {"Bán trục x   a =", "Bán trục y   b =", "Bán trục z   c ="};

// Range 1 belongs to the first variable of the formulas (t for a plane curve, x for a function, u
// for a surface); range 2 belongs to v and is set only for surfaces.
void SetRange1(TFuncRec& f, double first, double last, double step) { f.First1 = first, f.Last1 = last, f.Step1 = step; }
void SetRange2(TFuncRec& f, double first, double last, double step) { f.First2 = first, f.Last2 = last, f.Step2 = step; }

// Formula j goes into slot j + 1, so slots count from 1, and slots past the list keep what they
// held. The list is taken by value so each text can be cut and moved without touching the caller's
// list.
void SetFormulas(TFuncRec& f, std::vector<std::string> formulas) {
  for (size_t j = 0; j < formulas.size(); ++j) {
    if (formulas[j].size() > MaxFormulaLength) formulas[j].resize(MaxFormulaLength);
    f.Func[static_cast<int>(j) + 1] = std::move(formulas[j]);
  }
}

// The centre of a plane conic is read into the shift.
bool HasCentre(TTemplate t) { return t == TTemplate::Circle || t == TTemplate::Ellipse || t == TTemplate::Hyperbola; }

}  // namespace

// The enum's value is the index, so the entries must stay in TTemplate's order. A nonzero
// Type2Picture marks the three two-type templates.
const TTemplateInfo& TemplateInfo(TTemplate t) {
  static const TTemplateInfo table[] = {
      {"Ve duong tron", 5, {kCentreX, kCentreY, kRadius}, 1, 0, nullptr, nullptr, 60},
      {"Ve hinh Elip", 5, {std::begin(kEllipseRows), std::end(kEllipseRows)}, 2, 0, nullptr, nullptr, 100},
      {"Ve duong Hyperbol (2 loai)", 5, {std::begin(kEllipseRows), std::end(kEllipseRows)}, 3, 12,
       "Hyperbol loại 1", "Hyperbol loại 2", 100},
      {"Ve ham bac 2/bac 1", 1, {std::begin(kCoefficients), std::end(kCoefficients)}, 4, 0, nullptr, nullptr, 100},
      {"Ve ham da thuc bac 4 (hoac nho hon)", 1, {std::begin(kCoefficients), std::end(kCoefficients)}, 5, 0, nullptr,
       nullptr, 60},
      {"Ve mat cau", 8, {"X tâm   a =", "Y tâm   b =", "Z tâm   c =", kRadius}, 6, 0, nullptr, nullptr, 60},
      {"Ve mat Elipxoit", 8, {std::begin(kSemiAxes), std::end(kSemiAxes)}, 7, 0, nullptr, nullptr, 100},
      {"Ve mat Paraboloit (2 loai)", 8, {"p =", "q ="}, 8, 11, "Paraboloit eliptic", "Paraboloit hyperbolic", 105},
      {"Ve mat Hyperboloit (2 loai)", 8, {std::begin(kSemiAxes), std::end(kSemiAxes)}, 9, 10, "Hyperboloit 1 tầng",
       "Hyperboloit 2 tầng", 100},
      {"Ve mat Non", 8, {std::begin(kSemiAxes), std::end(kSemiAxes)}, 13, 0, nullptr, nullptr, 100},
  };
  return table[static_cast<int>(t)];
}

std::string TemplateNumber(float value) { return ParaNumberText(static_cast<double>(value)); }

bool ApplyTemplate(TFuncRec& f, TTemplate t, bool type1, const std::vector<std::string>& fields) {
  // The label count fixes the field count: 3 for the circle, 4 for the ellipse, hyperbola and
  // sphere, 5 for both polynomials, 2 for the paraboloid and 3 for the other surfaces.
  const size_t rows = TemplateInfo(t).Labels.size();
  f.FuncType = TemplateInfo(t).Kind;
  // The parameters in their number form, by row.
  std::vector<std::string> p;
  std::vector<float> singles;
  for (size_t i = 0; i < rows; ++i) {
    double value = 0;
    // A field missing from the list counts as unreadable, so fewer fields than rows refuses.
    if (i >= fields.size() || !TryParseParaNumber(fields[i], value)) return false;
    // Empty placeholders for the two centre rows keep p and singles indexed by row, so the radius
    // or semi-axes are still p[2] and p[3].
    if (HasCentre(t) && i < 2) {
      (i == 0 ? f.RelX : f.RelY) = value;
      p.push_back("");
      singles.push_back(0);
    } else {
      // A single cannot hold it (and the conversion would be undefined).
      if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
      singles.push_back(static_cast<float>(value));
      p.push_back(TemplateNumber(singles.back()));
    }
  }

  // Example: a circle with fields "1", "2", "2.5" gets RelX 1, RelY 2 and the formulas
  // "2.5*Cos(t)" and "2.5*Sin(t)".
  switch (t) {
    case TTemplate::Circle:
      SetRange1(f, 0, TwoPi, 0.02);
      SetFormulas(f, {p[2] + "*Cos(t)", p[2] + "*Sin(t)"});
      break;
    case TTemplate::Ellipse:
      SetRange1(f, 0, TwoPi, 0.02);
      SetFormulas(f, {p[2] + "*Cos(t)", p[3] + "*Sin(t)"});
      break;
    case TTemplate::Hyperbola:
      SetRange1(f, 0, TwoPi, 0.02);
      // Type 1 puts the secant on x, so x^2/a^2 - y^2/b^2 = 1 with a = p[2] and b = p[3], and the
      // branches open along x; type 2 puts it on y.
      if (type1)
        SetFormulas(f, {p[2] + "/Cos(t)", p[3] + "*Sin(t)/Cos(t)"});
      else
        SetFormulas(f, {p[2] + "*Sin(t)/Cos(t)", p[3] + "/Cos(t)"});
      break;
    case TTemplate::QuadraticOverLinear:
      SetRange1(f, -15, 15, 0.01);
      SetFormulas(f, {"(" + p[0] + "*x*x+" + p[1] + "*x+" + p[2] + ")/(" + p[3] + "*x+" + p[4] + ")"});
      break;
    case TTemplate::Degree4:
      SetRange1(f, -15, 15, 0.01);
      SetFormulas(f, {p[0] + "*x*x*x*x+" + p[1] + "*x*x*x+" + p[2] + "*x*x+" + p[3] + "*x+" + p[4]});
      break;
    case TTemplate::Sphere:
      SetRange1(f, -HalfPiInside, HalfPiInside, 0.1);
      SetRange2(f, 0, TwoPi, 0.1);
      // Unlike a plane conic's centre, the sphere's centre is added inside the formulas rather
      // than into the shift.
      SetFormulas(f, {p[3] + "*Cos(v)*Cos(u)+" + p[0], p[3] + "*Sin(v)*Cos(u)+" + p[1], p[3] + "*Sin(u)+" + p[2]});
      break;
    case TTemplate::Ellipsoid:
      SetRange1(f, -HalfPiInside, HalfPiInside, 0.1);
      SetRange2(f, 0, TwoPi, 0.1);
      SetFormulas(f, {p[0] + "*Cos(v)*Cos(u)", p[1] + "*Sin(v)*Cos(u)", p[2] + "*Sin(u)"});
      break;
    case TTemplate::Paraboloid: {
      if (type1) {
        SetRange1(f, 0, 3, 0.1);
        SetRange2(f, 0, TwoPi, 0.1);
        // Type 1 takes sqrt(2*u*p) with u from 0, which needs positive p and q. Type 2 lets u and
        // v cover the square from -5 to 5.
        SetFormulas(f, {"sqrt(2*u*" + p[0] + ")*Cos(v)", "sqrt(2*u*" + p[1] + ")*Sin(v)", "u"});
      } else {
        SetRange1(f, -5, 5, 0.1);
        SetRange2(f, -5, 5, 0.1);
        SetFormulas(f, {"u", "v", "-Sqr(v)/(2*" + p[1] + ")+sqr(u)/(2*" + p[0] + ")"});
      }
      // Example: p = 1, q = -1 writes the formulas and then returns false.
      return singles[0] > 0 && singles[1] > 0;
    }
    case TTemplate::Hyperboloid:
      SetRange2(f, 0, TwoPi, 0.1);
      if (type1) {
        // Keeping u within one radian of 0 keeps Cos(u) above 0.5.
        SetRange1(f, -1, 1, 0.1);
        SetFormulas(f, {p[0] + "*Cos(v)/Cos(u)", p[1] + "*Sin(v)/Cos(u)", p[2] + "*Sin(u)/Cos(u)"});
      } else {
        SetRange1(f, 0, Pi, 0.1);
        SetFormulas(f, {p[0] + "*Cos(v)*Sin(u)/Cos(u)", p[1] + "*Sin(v)*Sin(u)/Cos(u)", p[2] + "/Cos(u)"});
      }
      break;
    case TTemplate::Cone:
      SetRange1(f, 0, 3, 0.1);
      SetRange2(f, 0, TwoPi, 0.1);
      // The circle at height u has x radius a*|u|/c and y radius b*|u|/c.
      SetFormulas(f, {"(" + p[0] + "*Abs(u)/" + p[2] + ")*Cos(v)", "(" + p[1] + "*Abs(u)/" + p[2] + ")*Sin(v)", "u"});
      break;
  }
  return true;
}

}  // namespace kx
