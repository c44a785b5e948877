// The torus and the dodecahedron through the recorder, and the torus's
// exact ray cast.
#include "SceneFixture.h"
#include "scene/GLObjectsSolids.h"
#include "scene/XOpenGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace kx;

namespace {

using Solids = NodeBuildTest;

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

  torus.SetRings(1);
  torus.SetSides(0);
  EXPECT_EQ(torus.Rings(), 2u);
  EXPECT_EQ(torus.Sides(), 3u);
}

// Rings and sides come from form values: a torus draws at most
// kMaxTorusDivisions of each, still closed around the whole ring and tube.
TEST_F(Solids, ATorusDrawsAtMostItsCapOfRingsAndSides) {
  TTorus torus(&owner_);
  const auto strips = [&] {
    std::vector<std::vector<std::pair<float, float>>> result;  // (x, y) of each vertex
    for (const std::string& call : Build(torus)) {
      float x, y, z;
      if (call == "glBegin(8)") result.emplace_back();
      if (std::sscanf(call.c_str(), "glVertex3f(%f,%f,%f)", &x, &y, &z) == 3) result.back().push_back({x, y});
    }
    return result;
  };
  for (uint32_t count : {5000u, 4294967295u}) {
    torus.SetRings(count);
    torus.SetSides(3);
    auto drawn = strips();
    ASSERT_EQ(drawn.size(), kMaxTorusDivisions) << count << " rings";
    for (const auto& strip : drawn) ASSERT_EQ(strip.size(), 8u) << count << " rings";
    // The last strip ends where the first began: at angle 0, on +X.
    EXPECT_GT(drawn.back().front().first, 0) << count << " rings";
    EXPECT_NEAR(drawn.back().front().second, 0, 1e-5f) << count << " rings";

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
  ASSERT_TRUE(torus.RayCastIntersect({-2, 0, 0, 1}, {1, 0, 0, 0}, &point, &normal));
  EXPECT_LT(normal[0], 0) << "pointing to -X";
  EXPECT_NEAR(normal[1], 0, 1e-3f);

  struct Ray {
    TVector start, direction;
    TAffineVector hit;
    const char* what;
  };
  const float aboveEquator = Single(-(0.4L + std::sqrt(0.0075L)));
  const Ray rays[] = {
      {{-2, 0, 0, 1}, {1, 0, 0, 0}, {-0.5f, 0, 0}, "along X through the centre"},
      {{0, 0, 0, 1}, {1, 0, 0, 0}, {0.3f, 0, 0}, "from inside the hole: the inner wall"},
      {{-2, 0, 0.05f, 1}, {1, 0, 0, 0}, {aboveEquator, 0, 0.05f}, "along X a little above the equator"},
      {{-100, 0, 0, 1}, {1, 0, 0, 0}, {-0.5f, 0, 0}, "along X from far away"},
      {{0.4f, 0, 5, 1}, {0, 0, -1, 0}, {0.4f, 0, 0.1f}, "along the axis through the tube"},
  };
  for (const Ray& ray : rays) {
    point = {};
    ASSERT_TRUE(torus.RayCastIntersect(ray.start, ray.direction, &point)) << ray.what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(point[i], ray.hit[i], 1e-3f) << ray.what << ", coordinate " << i;
  }
  EXPECT_FALSE(torus.RayCastIntersect({2, 0, 0, 1}, {1, 0, 0, 0})) << "beyond it, pointing away";
  EXPECT_FALSE(torus.RayCastIntersect({0, 0, 5, 1}, {0, 0, -1, 0})) << "through the hole";
  EXPECT_FALSE(torus.RayCastIntersect({-2, 0, 0.2f, 1}, {1, 0, 0, 0})) << "grazing above it";
}

// Every ray that passes through the tube hits it: along X at every height
// inside the tube, and along the axis at every distance from it inside the
// tube. The tube's cross-section gives the first hit.
TEST_F(Solids, NoRayThroughTheTubeMissesIt) {
  TTorus torus(&owner_);
  for (int i = -9; i <= 9; ++i) {
    const float offset = 0.01f * i;
    const double across = std::sqrt(0.01 - double(offset) * offset);
    TVector point{};
    ASSERT_TRUE(torus.RayCastIntersect({-2, 0, offset, 1}, {1, 0, 0, 0}, &point)) << "along X at z = " << offset;
    EXPECT_NEAR(point[0], -(0.4 + across), 1e-3) << "along X at z = " << offset;
    ASSERT_TRUE(torus.RayCastIntersect({0.4f + offset, 0, 5, 1}, {0, 0, -1, 0}, &point))
        << "down at x = 0.4 + " << offset;
    EXPECT_NEAR(point[2], across, 1e-3) << "down at x = 0.4 + " << offset;
  }
}

std::vector<TAffineVector> Normals;
void APIENTRY KeepNormal(const GLfloat* n) {
  TGLRecorder::current_->Record("glNormal3fv", "");
  Normals.push_back({n[0], n[1], n[2]});
}

TEST_F(Solids, ADodecahedronIsTwelveFansWithOutwardNormals) {
  GL.glNormal3fv = &KeepNormal;
  Normals.clear();
  TDodecahedron solid(&owner_);
  const std::vector<std::string> calls = Build(solid);
  EXPECT_EQ(recorder.Count("glBegin"), 12);
  EXPECT_EQ(recorder.Count("glVertex3fv"), 60);
  EXPECT_EQ(recorder.CallsTo("glScalef"), std::vector<std::string>{"glScalef(0.3,0.3,0.3)"});
  ASSERT_EQ(Normals.size(), 12u);
  EXPECT_NEAR(Normals[0][0], -0.526f, 1e-3f);
  EXPECT_NEAR(Normals[0][1], 0, 1e-6f);
  EXPECT_NEAR(Normals[0][2], 0.851f, 1e-3f);
}

}  // namespace
