// Records whose ranges are far too wide for their steps (a file or a dialog
// may give -100..100 by 0.001 in both variables, 1e300 or an infinity): one
// frame of each takes a bounded number of samples, and a finite range still
// gives a drawing.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "PlotFixture.h"
#include "app/plot/MainU_Render3D.h"

using namespace kx;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts what a drawing emits and keeps nothing.
class TCountingEmitter : public TEmitter {
 public:
  void SetColor(const TColorVector&) override {}
  void SetLineWidth(float) override {}
  void SetPointSize(float) override {}
  void Begin(TPrimitive) override { ++Primitives; }
  void Vertex(double, double) override { ++Vertices; }
  void End() override {}
  void BeginSpaceStyle(TSpaceStyle) override {}
  void EndSpaceStyle() override {}
  void Normal(float, float, float) override {}
  void Vertex3(double, double, double) override { ++Vertices; }

  int64_t Primitives = 0, Vertices = 0;
};

class SamplingCap : public PlotTest {
 protected:
  TFuncRec& Add(int32_t kind, std::initializer_list<const char*> formulas, double first1, double last1, double step1,
                double first2 = 0, double last2 = 0, double step2 = 1) {
    TFuncRec& f = AddRecord(kind, formulas, first1, last1, step1);
    f.First2 = first2, f.Last2 = last2, f.Step2 = step2;
    return f;
  }
  TPlot3D Plot3D() { return TPlot3D{model, view, options, eval, false}; }
};

}  // namespace

TEST_F(SamplingCap, SurfacesAndSpaceCurves) {
  const struct {
    const char* what;
    int32_t kind;
    double first1, last1, step1, first2, last2, step2;
    bool drawn;  // a finite range gives a drawing
  } cases[] = {
      {"surface -100..100 by 0.001 twice", 7, -100, 100, 0.001, -100, 100, 0.001, true},
      {"surface of three rows, 2e8 columns", 8, 0, 1, 0.5, -1e5, 1e5, 0.001, true},
      {"surface over +-1e15", 7, -1e15, 1e15, 0.01, -1e15, 1e15, 0.01, true},
      // Beyond the scene's single precision: bounded, and nothing to draw.
      {"surface over +-1e300", 7, -1e300, 1e300, 0.01, -1e300, 1e300, 0.01, false},
      {"surface over the largest range", 7, -DBL_MAX, DBL_MAX, 1, -DBL_MAX, DBL_MAX, 1, false},
      {"surface over infinities", 7, -kInf, kInf, 0.1, -kInf, kInf, 0.1, false},
      {"space curve -1e6..1e6 by 0.001", 6, -1e6, 1e6, 0.001, 0, 0, 1, true},
      {"space curve up to an infinity", 6, 0, kInf, 0.001, 0, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model.Count3D = 0;
    if (c.kind == 6)
      Add(6, {"t", "t", "t"}, c.first1, c.last1, c.step1);
    else if (c.kind == 7)
      Add(7, {"x*0.5+y*0.25"}, c.first1, c.last1, c.step1, c.first2, c.last2, c.step2);
    else
      Add(8, {"u", "v", "u+v"}, c.first1, c.last1, c.step1, c.first2, c.last2, c.step2);
    TCountingEmitter counter;
    Draw3D(Plot3D(), counter);
    std::printf("%s: %lld vertices emitted\n", c.what, static_cast<long long>(counter.Vertices));
    // A surface sends each vertex once for each strip it belongs to.
    const double cap = c.kind == 6 ? MaxWalkSamples : 2 * MaxSurfaceVertices;
    EXPECT_LE(counter.Vertices, cap);
    if (c.drawn) {
      EXPECT_GT(counter.Vertices, cap / 4);
    }
  }
}

TEST_F(SamplingCap, PlaneCurvesNotNarrowedToTheView) {
  const struct {
    const char* what;
    int32_t kind;
    std::initializer_list<const char*> formulas;
    double first, last, step, rotate;
    bool drawn;
  } cases[] = {
      {"polar -1e6..1e6 by 0.001", 3, {"2"}, -1e6, 1e6, 0.001, 0, true},
      {"angle curve over +-1e300", 4, {"1"}, -1e300, 1e300, 0.001, 0, false},
      {"parametric -1e7..1e7", 5, {"cos(t)", "sin(t)"}, -1e7, 1e7, 0.001, 0, true},
      {"parametric over infinities", 5, {"cos(t)", "sin(t)"}, -kInf, kInf, 0.001, 0, false},
      {"turned y = f(x)", 1, {"x"}, -1e5, 1e5, 0.001, 0.5, true},
      // Narrowed to the view as before: the samples are those it can show.
      {"y = f(x) -1e7..1e7", 1, {"x"}, -1e7, 1e7, 0.001, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model.Count2D = 0;
    TFuncRec& f = Add(c.kind, c.formulas, c.first, c.last, c.step);
    f.Rotate = c.rotate;
    TCountingEmitter counter;
    const int64_t samples = DrawCurve2D(Plot(), f, counter);
    std::printf("%s: %lld samples\n", c.what, static_cast<long long>(samples));
    EXPECT_LE(samples, MaxWalkSamples);
    if (c.drawn) {
      EXPECT_GT(counter.Vertices, 100);
    }
  }
}

TEST_F(SamplingCap, TheIntegralShadingOfAPolarCurve) {
  Add(3, {"2"}, 0, 6.3, 0.001);
  view.EvalPanelOpen = true;
  eval.EvalMode = 1, eval.EvalFuncIdx = 1;
  eval.IntegralFrom = -1e9, eval.IntegralTo = 1e9;
  TCountingEmitter counter;
  const int64_t samples = DrawEvalMarks(Plot(true), counter);
  EXPECT_LE(samples, MaxWalkSamples);
  EXPECT_GT(counter.Vertices, 1000);
}
