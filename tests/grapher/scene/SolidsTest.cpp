// The torus, the teapot and the dodecahedron through the recorder, and the
// torus's exact ray cast.
#include "SceneFixture.h"
#include "scene/GLObjectsSolids.h"
#include "scene/GLObjectsTeapot.h"
#include "scene/XOpenGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace kx;

namespace {

using Solids = NodeBuildTest;

// Each glBegin(8) opens a new strip and every glVertex3f after it is counted into that strip. A
// quad strip pairs a vertex on one ring with one on the next, so 32 vertices per strip means 16
// pairs.
TEST_F(Solids, ADefaultTorusIs25StripsOf16PairsAroundItsCentreCircle) {
  TTorus torus(&owner_);
  const std::vector<std::string> calls = Build(torus);
  std::vector<int> strips;
  for (const std::string& call : calls) {
    if (call == "glBegin(8)") strips.push_back(0);  // GL_QUAD_STRIP
    if (call.rfind("glVertex3f(", 0) == 0) ++strips.back();
  }
  ASSERT_EQ(strips.size(), 25u);
  for (int strip : strips) EXPECT_EQ(strip, 32);

  // With an even number of sides both equators are sampled, in the XY plane.
  torus.SetSides(16);
  // Only vertices with z within 1e-6 of zero are kept. Their distance from the Z axis is the
  // centre circle's radius plus or minus the tube's radius, 0.4 ± 0.1, so 0.5 and 0.3. The other
  // tests' hits show the same radii.
  double nearest = 1e9, farthest = 0;
  for (const std::string& call : Build(torus)) {
    float x, y, z;
    if (std::sscanf(call.c_str(), "glVertex3f(%f,%f,%f)", &x, &y, &z) == 3 && std::fabs(z) < 1e-6f) {
      nearest = std::min(nearest, std::hypot(double(x), double(y)));
      farthest = std::max(farthest, std::hypot(double(x), double(y)));
    }
  }
  EXPECT_NEAR(farthest, 0.5, 1e-5) << "the outer equator";
  EXPECT_NEAR(nearest, 0.3, 1e-5) << "the inner equator";

  // Out-of-range counts are read back raised to the least the torus keeps: 1 ring becomes 2, and 0
  // sides becomes 3.
  torus.SetRings(1);
  torus.SetSides(0);
  EXPECT_EQ(torus.Rings(), 2u);
  EXPECT_EQ(torus.Sides(), 3u);
}

// Rings and sides come from form values: a torus draws at most
// kMaxTorusDivisions of each, still closed around the whole ring and tube.
TEST_F(Solids, ATorusDrawsAtMostItsCapOfRingsAndSides) {
  TTorus torus(&owner_);
  // Returns one list per glBegin(8) strip, holding the (x, y) of each glVertex3f call in it. z is
  // parsed but dropped.
  const auto strips = [&] {
    std::vector<std::vector<std::pair<float, float>>> result;  // (x, y) of each vertex
    for (const std::string& call : Build(torus)) {
      float x, y, z;
      if (call == "glBegin(8)") result.emplace_back();
      if (std::sscanf(call.c_str(), "glVertex3f(%f,%f,%f)", &x, &y, &z) == 3) result.back().push_back({x, y});
    }
    return result;
  };
  // The largest uint32 value is tried along with 5000. Either must be capped, not wrapped or left
  // unbounded.
  for (uint32_t count : {5000u, 4294967295u}) {
    torus.SetRings(count);
    torus.SetSides(3);
    auto drawn = strips();
    ASSERT_EQ(drawn.size(), kMaxTorusDivisions) << count << " rings";
    // With 3 sides each strip holds 2 × (3 + 1) = 8 vertices. The first side is repeated at the
    // end so the tube closes.
    for (const auto& strip : drawn) ASSERT_EQ(strip.size(), 8u) << count << " rings";
    // The last strip ends where the first began: at angle 0, on +X.
    EXPECT_GT(drawn.back().front().first, 0) << count << " rings";
    EXPECT_NEAR(drawn.back().front().second, 0, 1e-5f) << count << " rings";

    // The same cap applies to sides. With 2 rings, each of the 2 strips holds 2 ×
    // (kMaxTorusDivisions + 1) vertices.
    torus.SetRings(2);
    torus.SetSides(count);
    drawn = strips();
    ASSERT_EQ(drawn.size(), 2u) << count << " sides";
    for (const auto& strip : drawn) EXPECT_EQ(strip.size(), 2 * (kMaxTorusDivisions + 1)) << count << " sides";
  }
}

TEST_F(Solids, ATorusIsHitWhereTheRayFirstMeetsItsTube) {
  TTorus torus(&owner_);
  TVector point{}, normal{};
  // A ray from x = -2 along +X first meets the outer wall at x = -0.5. The normal there faces back
  // toward the ray's start.
  ASSERT_TRUE(torus.RayCastIntersect({-2, 0, 0, 1}, {1, 0, 0, 0}, &point, &normal));
  EXPECT_LT(normal[0], 0) << "pointing to -X";
  EXPECT_NEAR(normal[1], 0, 1e-3f);

  struct Ray {
    TVector start, direction;
    TAffineVector hit;
    const char* what;
  };
  // At height 0.05 the tube's circle of radius 0.1 is sqrt(0.01 - 0.0025) = sqrt(0.0075) wide on
  // each side of x = ±0.4. The first hit is therefore at about -0.4866, computed in long double.
  const float aboveEquator = Single(-(0.4L + std::sqrt(0.0075L)));
  const Ray rays[] = {
      {{-2, 0, 0, 1}, {1, 0, 0, 0}, {-0.5f, 0, 0}, "along X through the centre"},
      {{0, 0, 0, 1}, {1, 0, 0, 0}, {0.3f, 0, 0}, "from inside the hole: the inner wall"},
      {{-2, 0, 0.05f, 1}, {1, 0, 0, 0}, {aboveEquator, 0, 0.05f}, "along X a little above the equator"},
      {{-100, 0, 0, 1}, {1, 0, 0, 0}, {-0.5f, 0, 0}, "along X from far away"},
      {{0.4f, 0, 5, 1}, {0, 0, -1, 0}, {0.4f, 0, 0.1f}, "along the axis through the tube"},
  };
  // point is reset before each cast, so a coordinate left over from the previous ray cannot pass.
  for (const Ray& ray : rays) {
    point = {};
    ASSERT_TRUE(torus.RayCastIntersect(ray.start, ray.direction, &point)) << ray.what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(point[i], ray.hit[i], 1e-3f) << ray.what << ", coordinate " << i;
  }
  // Each of these rays misses. The first starts past the outer wall and heads away. The second
  // runs down the axis through the hole. The third passes at z = 0.2, above the tube's top at 0.1.
  EXPECT_FALSE(torus.RayCastIntersect({2, 0, 0, 1}, {1, 0, 0, 0})) << "beyond it, pointing away";
  EXPECT_FALSE(torus.RayCastIntersect({0, 0, 5, 1}, {0, 0, -1, 0})) << "through the hole";
  EXPECT_FALSE(torus.RayCastIntersect({-2, 0, 0.2f, 1}, {1, 0, 0, 0})) << "grazing above it";
}

// Every ray that passes through the tube hits it: along X at every height
// inside the tube, and along the axis at every distance from it inside the
// tube. The tube's cross-section gives the first hit.
TEST_F(Solids, NoRayThroughTheTubeMissesIt) {
  TTorus torus(&owner_);
  // Offsets run from -0.09 to 0.09, all inside the tube's radius of 0.1. across is half the chord
  // at that offset: at 0.06 it is sqrt(0.01 - 0.0036) = 0.08.
  for (int i = -9; i <= 9; ++i) {
    const float offset = 0.01f * i;
    const double across = std::sqrt(0.01 - double(offset) * offset);
    TVector point{};
    ASSERT_TRUE(torus.RayCastIntersect({-2, 0, offset, 1}, {1, 0, 0, 0}, &point)) << "along X at z = " << offset;
    // Along X the first wall met is the outer side of the far-left section, at -(0.4 + across).
    EXPECT_NEAR(point[0], -(0.4 + across), 1e-3) << "along X at z = " << offset;
    ASSERT_TRUE(torus.RayCastIntersect({0.4f + offset, 0, 5, 1}, {0, 0, -1, 0}, &point))
        << "down at x = 0.4 + " << offset;
    // Falling from z = 5, the ray meets the tube's upper surface first, at +across.
    EXPECT_NEAR(point[2], across, 1e-3) << "down at x = 0.4 + " << offset;
  }
}

// Filled by KeepNormal with every normal passed to glNormal3fv. It is global because the hook is a
// plain function pointer, so each test must clear it before building.
std::vector<TAffineVector> Normals;
void APIENTRY KeepNormal(const GLfloat* n) {
  TGLRecorder::current_->Record("glNormal3fv", "");
  Normals.push_back({n[0], n[1], n[2]});
}

TEST_F(Solids, ADodecahedronIsTwelveFansWithOutwardNormals) {
  // The recorder's glNormal3fv entry is replaced so the normals' values can be inspected and not
  // only the call.
  GL.glNormal3fv = &KeepNormal;
  Normals.clear();
  TDodecahedron solid(&owner_);
  const std::vector<std::string> calls = Build(solid);
  // Twelve faces, each a fan of five vertices, give 60 glVertex3fv calls.
  EXPECT_EQ(recorder.Count("glBegin"), 12);
  EXPECT_EQ(recorder.Count("glVertex3fv"), 60);
  EXPECT_EQ(recorder.CallsTo("glScalef"), std::vector<std::string>{"glScalef(0.3,0.3,0.3)"});
  ASSERT_EQ(Normals.size(), 12u);
  // (-0.526, 0, 0.851) has length about 1, since 0.2767 + 0.7242 ≈ 1.
  EXPECT_NEAR(Normals[0][0], -0.526f, 1e-3f);
  EXPECT_NEAR(Normals[0][1], 0, 1e-6f);
  EXPECT_NEAR(Normals[0][2], 0.851f, 1e-3f);
}

using ControlGrid = std::vector<TAffineVector>;
// VertexGrids holds each vertex map's 4 × 4 control net in call order. TextureGrid holds the last
// texture-coordinate map.
std::vector<ControlGrid> VertexGrids;
std::vector<float> TextureGrid;
// Stands in for glMap2f. It records the target, strides and orders, and expects every map over the
// unit square in u and v.
void APIENTRY KeepMap(GLenum target, GLfloat u1, GLfloat u2, GLint uStride, GLint uOrder, GLfloat v1, GLfloat v2,
                      GLint vStride, GLint vOrder, const GLfloat* points) {
  TGLRecorder::current_->Record("glMap2f", std::to_string(target) + "," + std::to_string(uStride) + "," +
                                               std::to_string(uOrder) + "," + std::to_string(vStride) + "," +
                                               std::to_string(vOrder));
  EXPECT_EQ(u1, 0);
  EXPECT_EQ(u2, 1);
  EXPECT_EQ(v1, 0);
  EXPECT_EQ(v2, 1);
  if (target == GL_MAP2_TEXTURE_COORD_2) {
    TextureGrid.assign(points, points + 8);
    return;
  }
  ControlGrid& grid = VertexGrids.emplace_back();
  // Reads the 16 control points as consecutive triples, whatever strides were recorded.
  for (int i = 0; i < 16; ++i) grid.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
}

// Twice the control net's area as a vector, each quad's from its diagonals:
// which way the patch faces and how its rows and columns wind.
TAffineVector NetArea(const ControlGrid& grid) {
  // Each of the 3 × 3 quads adds the cross product of its two diagonals, which is twice its area
  // along its normal. Row j and column k index the grid as 4 × j + k.
  TAffineVector sum{0, 0, 0};
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) {
      const TAffineVector cross = VectorCrossProduct(VectorSubtract(grid[4 * (j + 1) + k + 1], grid[4 * j + k]),
                                                     VectorSubtract(grid[4 * (j + 1) + k], grid[4 * j + k + 1]));
      for (int l = 0; l < 3; ++l) sum[l] += cross[l];
    }
  return sum;
}

TEST_F(Solids, ATeapotEvaluatesItsQuarterPatchesFourTimesAndTheOthersTwice) {
  GL.glMap2f = &KeepMap;
  VertexGrids.clear();
  TextureGrid.clear();
  ResetGLFrontFace();
  TTeapot teapot(&owner_);
  const std::vector<std::string> calls = Build(teapot);

  std::vector<int> meshesPerPatch;
  for (const std::string& call : calls) {
    // Each glMapGrid2f opens a new group, and the glEvalMesh2 calls after it are counted into that
    // group. 6914 is GL_FILL.
    if (call.rfind("glMapGrid2f(", 0) == 0) {
      EXPECT_EQ(call, "glMapGrid2f(5,0,1,5,0,1)");
      meshesPerPatch.push_back(0);
    }
    if (call.rfind("glEvalMesh2(", 0) == 0) {
      EXPECT_EQ(call, "glEvalMesh2(6914,0,5,0,5)") << "a filled mesh of 5 x 5 quads";
      ASSERT_FALSE(meshesPerPatch.empty());
      ++meshesPerPatch.back();
    }
  }
  // Six patches drawn four times and four drawn twice: 24 + 8 = 32.
  EXPECT_EQ(meshesPerPatch, (std::vector<int>{4, 4, 4, 4, 4, 4, 2, 2, 2, 2})) << "32 meshes";
  EXPECT_EQ(Only(calls, "glPushAttrib"), std::vector<std::string>{"(73736)"}) << "polygon, enable and evaluator state";
  EXPECT_EQ(Only(calls, "glFrontFace"), (std::vector<std::string>{"(2304)", "(2305)"}))
      << "clockwise while the patches are drawn";
  // 42 maps in all: the 32 vertex grids checked below and ten others.
  EXPECT_EQ(Only(calls, "glMap2f").size(), 10u + 32);
  EXPECT_EQ(TextureGrid, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));

  // Each copy is the first one mirrored, and keeps facing outwards: its net
  // winds the same way relative to the surface.
  ASSERT_EQ(VertexGrids.size(), 32u);
  // Copy 0 is the original. Copy 1 negates y, copy 2 negates x, and copy 3 negates both.
  const TAffineVector signs[4] = {{1, 1, 1}, {1, -1, 1}, {-1, 1, 1}, {-1, -1, 1}};
  size_t first = 0;
  for (int patch = 0; patch < 10; ++patch) {
    const int copies = patch < 6 ? 4 : 2;
    const ControlGrid& original = VertexGrids[first];
    const TAffineVector area = NetArea(original);
    for (int copy = 1; copy < copies; ++copy) {
      const ControlGrid& mirrored = VertexGrids[first + copy];
      std::vector<TAffineVector> expected, actual(mirrored.begin(), mirrored.end());
      for (const TAffineVector& p : original) expected.push_back({p[0] * signs[copy][0], p[1] * signs[copy][1], p[2]});
      auto less = [](const TAffineVector& a, const TAffineVector& b) { return a < b; };
      // Both sides are sorted, so a mirrored copy may list its points in any order.
      std::sort(expected.begin(), expected.end(), less);
      std::sort(actual.begin(), actual.end(), less);
      EXPECT_EQ(actual, expected) << "patch " << patch << ", copy " << copy;
      const TAffineVector mirroredArea = NetArea(mirrored);
      // A bare reflection negates the net's area vector and mirrors it: for copy 1, (ax, ay, az)
      // would become (-ax, ay, -az). Expecting (ax, -ay, az) means the copy's rows or columns are
      // also reversed, so it still faces outwards.
      for (int l = 0; l < 3; ++l)
        EXPECT_NEAR(mirroredArea[l], area[l] * signs[copy][l], 1e-4f) << "patch " << patch << ", copy " << copy;
    }
    first += copies;
  }
  // Index 16 is the first grid after four patches of four copies each.
  EXPECT_EQ(VertexGrids[16][0], (TAffineVector{0.2f, 0, 2.7f})) << "the lid starts under the knob, at the first point";
}

TEST_F(Solids, ATeapotOfTooFineAResolutionKeepsTwo) {
  TTeapot teapot(&owner_);
  EXPECT_EQ(teapot.Resolution(), 5);
  // A resolution of 1 is read back as 2 after building, and the mesh then spans 0 to 2 in both
  // directions.
  teapot.SetResolution(1);
  const std::vector<std::string> calls = Build(teapot);
  EXPECT_EQ(teapot.Resolution(), 2);
  EXPECT_EQ(Only(calls, "glEvalMesh2").front(), "(6914,0,2,0,2)");
}

}  // namespace
