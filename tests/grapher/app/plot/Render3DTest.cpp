// The space functions drawn into a recording emitter: surface strips and
// their normals, the gaps a pole leaves, the space curve's samples, ranges
// that are inverted or stall, and where the marker sphere goes.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "PlotFixture.h"
#include "app/plot/MainU_Render3D.h"

using namespace kx;

namespace {

// Space records are added through the 2D fixture's AddRecord, and their second range is filled in
// afterwards.
class Render3DTest : public PlotTest {
 protected:
  // A space record: yellow, three pixels wide, its second variable ranging
  // from first2 to last2 by step2.
  TFuncRec& AddSpace(int32_t kind, std::initializer_list<const char*> formulas, double first1, double last1,
                     double step1, double first2 = 0, double last2 = 0, double step2 = 1) {
    TFuncRec& f = AddRecord(kind, formulas, first1, last1, step1);
    f.LineWidth = 3;
    f.Color = 0x00FFFF;
    f.First2 = first2, f.Last2 = last2, f.Step2 = step2;
    return f;
  }
  // The bool fills the last field of TPlot3D, which the tests below use to invert the light.
  TPlot3D Plot3D(bool invertLight = false) { return TPlot3D{model, view, options, eval, invertLight}; }
};

// The normals are floats, so they are compared within 1e-5.
void ExpectNormal(const std::array<float, 3>& n, float x, float y, float z) {
  EXPECT_NEAR(n[0], x, 1e-5);
  EXPECT_NEAR(n[1], y, 1e-5);
  EXPECT_NEAR(n[2], z, 1e-5);
}

}  // namespace

TEST_F(Render3DTest, ASurfaceOf31By31SamplesIs30StripsOf31Pairs) {
  // -15..15 by 1 gives 31 rows and 31 columns. Each of the 30 pairs of neighbouring rows makes one
  // strip of 2 * 31 = 62 vertices.
  AddSpace(7, {"x+y"}, -15, 15, 1, -15, 15, 1);
  Draw3D(Plot3D(), emitter);
  ASSERT_EQ(emitter.Primitives.size(), 30u);
  EXPECT_EQ(emitter.Styles, 1);
  // z = x + y has the gradient direction (1, 1, -1), which normalised is 1/sqrt(3) in each
  // component.
  const float n = 1 / std::sqrt(3.0f);
  for (size_t k = 0; k < 30; ++k) {
    const TRecordedPrimitive& strip = emitter.Primitives[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(strip.Kind, TPrimitive::TriangleStrip);
    EXPECT_EQ(strip.Style, TSpaceStyle::FilledSurface);
    EXPECT_EQ(strip.Color, ColorToVector(0x00FFFF, 1));
    ASSERT_EQ(strip.Vertices3.size(), 62u);
    // Row k + 1 at the first column, then row k and row k + 1 in turn.
    const double u = -15.0 + double(k);
    // A vertex is (first variable, second variable, value), so the row value comes first.
    EXPECT_EQ(strip.Vertices3[0], (std::array<double, 3>{u + 1, -15, u + 1 - 15}));
    EXPECT_EQ(strip.Vertices3[1], (std::array<double, 3>{u, -15, u - 15}));
    EXPECT_EQ(strip.Vertices3[2], (std::array<double, 3>{u + 1, -14, u + 1 - 14}));
    EXPECT_EQ(strip.Vertices3[61], (std::array<double, 3>{u, 15, u + 15}));
    // A plane: every normal, at the edges too, is the same.
    for (const auto& normal : strip.Normals) ExpectNormal(normal, n, n, -n);
  }
}

TEST_F(Render3DTest, InvertedLightFlipsTheNormalsAndPointModeDrawsWires) {
  // 0..2 by 1 gives three rows and two strips.
  AddSpace(7, {"x+y"}, 0, 2, 1, 0, 2, 1);
  options.PointMode = true;
  Draw3D(Plot3D(true), emitter);
  ASSERT_EQ(emitter.Primitives.size(), 2u);
  const float n = 1 / std::sqrt(3.0f);
  for (const TRecordedPrimitive& strip : emitter.Primitives) {
    EXPECT_EQ(strip.Style, TSpaceStyle::WireSurface);
    // With the light inverted, each normal is the negation of (n, n, -n).
    for (const auto& normal : strip.Normals) ExpectNormal(normal, -n, -n, n);
  }
}

TEST_F(Render3DTest, APoleLeavesAGapInsteadOfAWall) {
  // The rows are 1.40, 1.41 .. 1.80, and then 1.805, where the next step would pass the end.
  AddSpace(7, {"tan(x)"}, 1.4, 1.805, 0.01, 0, 1, 0.5);
  Draw3D(Plot3D(), emitter);
  const double pole = std::numbers::pi / 2;
  int below = 0, above = 0;
  double lastBelow = -1, firstAbove = 9;
  for (const TRecordedPrimitive& strip : emitter.Primitives) {
    // lo and hi start outside every row value, so the first vertex sets both.
    double lo = 9, hi = -1;
    for (const auto& v : strip.Vertices3) lo = std::min(lo, v[0]), hi = std::max(hi, v[0]);
    ASSERT_FALSE(lo < pole && hi > pole) << "a strip joins " << lo << " and " << hi;
    if (hi < pole) ++below, lastBelow = std::max(lastBelow, hi);
    if (lo > pole) ++above, firstAbove = std::min(firstAbove, lo);
  }
  // These counts leave the rows at 1.57 and 1.58, on either side of the pole, out of every strip.
  // 17 rows from 1.40 to 1.56 make 16 strips, and 23 rows from 1.59 to 1.805 make 22.
  EXPECT_EQ(below, 16);  // 1.40..1.56
  EXPECT_EQ(above, 22);  // 1.59..1.80, 1.805
  EXPECT_NEAR(lastBelow, 1.56, 1e-6);  // vertices go to GL in single precision
  EXPECT_NEAR(firstAbove, 1.59, 1e-6);
}

TEST_F(Render3DTest, ASampleWithoutAValueDropsItsRow) {
  // ln(x) has no value at 0 and below: the rows from -1 to 0 fail, and with
  // them the strip that would join row 0 to row 1. So do rows whose values
  // the scene's single precision cannot hold.
  for (const char* formula : {"ln(x)+y", "y+exp(100-200*x)"}) {
    SCOPED_TRACE(formula);
    model.Count3D = 0;
    emitter.Clear();
    // The rows are -1, 0, 1, 2 and 3. At x = 0, exp(100) is about 2.7e43, past the float maximum
    // of about 3.4e38, so that row fails like ln does.
    AddSpace(7, {formula}, -1, 3, 1, 0, 1, 1);
    Draw3D(Plot3D(), emitter);
    ASSERT_EQ(emitter.Primitives.size(), 2u);
    // Only the strips 1-2 and 2-3 remain. The second vertex of a strip is its lower row, and the
    // first is its upper row.
    EXPECT_EQ(emitter.Primitives[0].Vertices3[1][0], 1);
    EXPECT_EQ(emitter.Primitives[1].Vertices3[0][0], 3);
  }
}

TEST_F(Render3DTest, TheSpaceCurveStopsBeforeItsEnd) {
  // By 0.3, the next sample 1.2 passes the end and is not taken. Unlike the plane curve, nothing
  // is put on the end.
  AddSpace(6, {"t", "2*t", "3*t"}, 0, 1, 0.3);
  Draw3D(Plot3D(), emitter);
  ASSERT_EQ(emitter.Primitives.size(), 1u);
  const TRecordedPrimitive& curve = emitter.Primitives[0];
  EXPECT_EQ(curve.Kind, TPrimitive::LineStrip);
  EXPECT_EQ(curve.Style, TSpaceStyle::Curve);
  EXPECT_EQ(curve.LineWidth, 3);
  const double want[] = {0, 0.3, 0.6, 0.9};
  ASSERT_EQ(curve.Vertices3.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(curve.Vertices3[i][0], want[i], 1e-12);
    EXPECT_NEAR(curve.Vertices3[i][2], 3 * want[i], 1e-12);
  }
}

TEST_F(Render3DTest, InvertedAndStallingRangesEnd) {
  const struct {
    const char* what;
    int32_t kind;
    double first1, last1, step1, first2, last2, step2;
    // In the negative-step case, 0..1 is walked by 0.25, and 1 is reached exactly and kept. For
    // zero steps, three rows and three columns give 2 strips of 6 vertices.
    size_t primitives, vertices;  // of the whole drawing
  } cases[] = {
      {"curve, start above end", 6, 1, 0, 0.3, 0, 0, 1, 1, 0},
      {"curve, negative step", 6, 0, 1, -0.25, 0, 0, 1, 1, 5},
      {"curve, step lost in the start", 6, 1e17, 1e17 + 1e5, 1, 0, 0, 1, 1, 1},
      {"surface, one row", 7, 0, 0, 1, 0, 3, 1, 0, 0},
      {"surface, first range inverted", 7, 3, 0, 1, 0, 3, 1, 0, 0},
      {"surface, second range inverted", 7, 0, 3, 1, 3, 0, 1, 0, 0},
      {"surface, second range stalls", 7, 0, 2, 1, 1e17, 1e17 + 1e5, 1, 2, 4},
      {"surface, first range stalls", 7, 1e17, 1e17 + 1e5, 1, 0, 3, 1, 0, 0},
      {"surface, zero steps", 7, 0, 0.002, 0, 0, 0.002, 0, 2, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model.Count3D = 0;
    emitter.Clear();
    // Curves use t for all three coordinates, and surfaces use x*y.
    const char* x = c.kind == 6 ? "t" : "x*y";
    if (c.kind == 6)
      AddSpace(6, {x, x, x}, c.first1, c.last1, c.step1);
    else
      AddSpace(7, {x}, c.first1, c.last1, c.step1, c.first2, c.last2, c.step2);
    Draw3D(Plot3D(), emitter);
    EXPECT_EQ(emitter.Primitives.size(), c.primitives);
    size_t vertices = 0;
    for (const TRecordedPrimitive& p : emitter.Primitives) vertices += p.Vertices3.size();
    EXPECT_EQ(vertices, c.vertices);
  }
}

TEST_F(Render3DTest, HiddenRecordsAreNotDrawn) {
  // Only the shown curve is drawn, not the hidden surface.
  AddSpace(7, {"x"}, 0, 2, 1, 0, 2, 1).Shown = false;
  AddSpace(6, {"t", "t", "t"}, 0, 1, 0.5);
  Draw3D(Plot3D(), emitter);
  ASSERT_EQ(emitter.Primitives.size(), 1u);
  EXPECT_EQ(emitter.Primitives[0].Kind, TPrimitive::LineStrip);
}

TEST_F(Render3DTest, TheMarkerSitsOnTheTargetWhileThePanelIsOpen) {
  AddSpace(7, {"x*y"}, 0, 1, 1, 0, 1, 1);
  AddSpace(8, {"u+1", "v+1", "u*v"}, 0, 1, 1, 0, 1, 1);
  AddSpace(6, {"t", "-t", "ln(t)"}, 0, 1, 1);
  view.EvalPanelOpen = true;
  // EvalMode 2 picks the space list, and EvalFuncIdx counts its records from 1. x*y at (2, 3)
  // gives z = 6.
  eval.EvalMode = 2, eval.EvalFuncIdx = 1, eval.EvalVar1 = 2, eval.EvalVar2 = 3;
  TSpaceMarker m = PlaceMarker3D(Plot3D());
  EXPECT_TRUE(m.Visible);
  EXPECT_EQ((std::array<double, 3>{m.X, m.Y, m.Z}), (std::array<double, 3>{2, 3, 6}));
  EXPECT_FALSE(m.SearchHit);

  eval.EvalFuncIdx = 2, eval.SearchHit = true;
  m = PlaceMarker3D(Plot3D());
  EXPECT_TRUE(m.Visible);
  // The kind-8 record maps (2, 3) to (2 + 1, 3 + 1, 2 * 3).
  EXPECT_EQ((std::array<double, 3>{m.X, m.Y, m.Z}), (std::array<double, 3>{3, 4, 6}));
  EXPECT_TRUE(m.SearchHit);

  eval.EvalFuncIdx = 3, eval.EvalVar1 = -1;  // ln(-1): no value
  EXPECT_FALSE(PlaceMarker3D(Plot3D()).Visible);
  eval.EvalVar1 = 1;
  // At 1 the curve gives (1, -1, 0), which has a value, so the marker shows.
  EXPECT_TRUE(PlaceMarker3D(Plot3D()).Visible);

  // Each change removes the marker. The panel is closed, the mode selects the plane list, or the
  // index falls outside records 1..3.
  for (auto hide : {+[](TViewState& v, TEvalState&) { v.EvalPanelOpen = false; },
                    +[](TViewState&, TEvalState& e) { e.EvalMode = 1; },
                    +[](TViewState&, TEvalState& e) { e.EvalFuncIdx = 4; },
                    +[](TViewState&, TEvalState& e) { e.EvalFuncIdx = 0; }}) {
    TViewState v = view;
    TEvalState e = eval;
    hide(v, e);
    EXPECT_FALSE(PlaceMarker3D(TPlot3D{model, v, options, e, false}).Visible);
  }
}
