// The dummy cube, the plane and the sprite through the recorder, and the
// plane's ray casts.
#include "SceneFixture.h"
#include "scene/GLObjectsFlat.h"
#include "scene/XOpenGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace kx;

namespace {

using Flat = NodeBuildTest;

// Stands in for glGetFloatv and ignores which value is asked for. It fills all 16 values with a
// 4x4 identity: indices 0, 5, 10 and 15 are the only ones where i % 5 == 0, and they form the
// diagonal.
void APIENTRY IdentityModelView(GLenum, GLfloat* values) {
  for (int i = 0; i < 16; ++i) values[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// An invisible dummy cube records no calls at all. Once it is visible it draws a stippled
// wireframe between an attribute push and pop. Size 2 gives a half side of 1, so the first vertex
// is (1,-1,-1).
TEST_F(Flat, ADummyCubeDrawsItsWireframeOnlyWhenAskedTo) {
  TDummyCube cube(&owner_);
  EXPECT_TRUE(Build(cube).empty()) << "invisible at run time";
  cube.SetVisibleAtRunTime(true);
  cube.SetCubeSize(2);
  const std::vector<std::string> calls = Build(cube);
  EXPECT_EQ(calls.front(), "glPushAttrib(24645)");
  EXPECT_EQ(calls.back(), "glPopAttrib()");
  EXPECT_EQ(Only(calls, "glLineStipple"), std::vector<std::string>{"(1,52428)"});
  EXPECT_EQ(Only(calls, "glVertex3f").size(), 16u) << "a strip of ten and three lines: twelve edges";
  EXPECT_EQ(Only(calls, "glVertex3f").front(), "(1,-1,-1)");

  // The three children sit at x 0, 1 and 5, so their mean is (0 + 1 + 5) / 3 = 2. The cube itself
  // still reports no ray hit.
  for (float x : {0.0f, 1.0f, 5.0f}) cube.AddNewChild<TDummyCube>()->Position()->SetX(x);
  EXPECT_EQ(cube.BarycenterAbsolutePosition()[0], 2);
  EXPECT_FALSE(cube.RayCastIntersect({0, 0, 5, 1}, {0, 0, -1, 0}));
}

// With width 2 and the default height, the corners come out at x ±1 and y ±0.5. They run from top
// right to bottom right, and each corner pairs with texture coordinates at the matching corner of
// 0..1.
TEST_F(Flat, APlaneIsOneQuadOrAGridOfStrips) {
  TPlane plane(&owner_);
  plane.SetWidth(2);
  std::vector<std::string> calls = Build(plane);
  EXPECT_EQ(Only(calls, "glVertex2f"), (std::vector<std::string>{"(1,0.5)", "(-1,0.5)", "(-1,-0.5)", "(1,-0.5)"}));
  EXPECT_EQ(Only(calls, "glTexCoord2f"), (std::vector<std::string>{"(1,1)", "(0,1)", "(0,0)", "(1,0)"}));
  // With 3 tiles and an offset of 0.5, s runs from 0.5 to 0.5 + 3 = 3.5, while the vertices stay
  // the same.
  plane.SetXTiles(3);
  plane.SetXOffset(0.5f);
  EXPECT_EQ(Only(Build(plane), "glTexCoord2f"),
            (std::vector<std::string>{"(3.5,1)", "(0.5,1)", "(0.5,0)", "(3.5,0)"}));

  // The tile style draws one triangle strip per row. With two columns, a strip has 2 + 1 vertex
  // pairs, so two rows give 12 vertices. The first vertex lies at the left edge on the row
  // boundary y = 0.
  plane.SetStyle({psTileTexture});
  plane.SetXTiles(2);
  plane.SetYTiles(2);
  calls = Build(plane);
  EXPECT_EQ(Only(calls, "glBegin"), (std::vector<std::string>{"(5)", "(5)"}));  // two triangle strips
  EXPECT_EQ(Only(calls, "glVertex2f").size(), 12u) << "three vertex pairs each";
  EXPECT_EQ(Only(calls, "glVertex2f")[0], "(-1,0)");
  // Zero rows draw no strip at all, not an empty one.
  plane.SetYTiles(0);
  EXPECT_TRUE(Only(Build(plane), "glBegin").empty());
}

// Tile counts come from form values: a grid draws at most kMaxPlaneTiles
// per axis, still over the whole rectangle and the whole texture range.
TEST_F(Flat, APlaneGridDrawsAtMostItsTileCapPerAxis) {
  // Width 2 puts x at ±1. The offset of 0.5 makes s start at 0.5, so the test can check the start
  // and the end of the texture range apart.
  TPlane plane(&owner_);
  plane.SetWidth(2);
  plane.SetStyle({psTileTexture});
  plane.SetXOffset(0.5f);
  // Parses recorder arguments such as "(1,0.5)" back into float pairs. A field that doesn't parse
  // stays 0.
  const auto pairs = [](const std::vector<std::string>& values) {
    std::vector<std::pair<float, float>> result;
    for (const std::string& value : values) {
      float a = 0, b = 0;
      std::sscanf(value.c_str(), "(%f,%f)", &a, &b);
      result.push_back({a, b});
    }
    return result;
  };
  // Both counts are far above the cap. The second is the largest uint32, so it also tests 0.5 +
  // tiles computed at that size.
  for (uint32_t tiles : {5000u, 4294967295u}) {
    plane.SetXTiles(tiles);
    plane.SetYTiles(1);
    std::vector<std::string> calls = Build(plane);
    ASSERT_EQ(Only(calls, "glBegin").size(), 1u) << tiles << " columns";
    const auto vertices = pairs(Only(calls, "glVertex2f"));
    const auto texels = pairs(Only(calls, "glTexCoord2f"));
    // One strip of kMaxPlaneTiles columns has kMaxPlaneTiles + 1 vertex pairs, two vertices per
    // pair.
    ASSERT_EQ(vertices.size(), 2 * (kMaxPlaneTiles + 1)) << tiles << " columns";
    EXPECT_EQ(vertices.front().first, -1);
    EXPECT_NEAR(vertices.back().first, 1, 1e-5f);
    EXPECT_EQ(texels.front().first, 0.5f);
    // The last s is the offset plus the full tile count, not the capped one. So each drawn column
    // spans more of the texture, and the repeat count is kept.
    EXPECT_NEAR(texels.back().first / (0.5 + tiles), 1, 1e-5) << "the whole texture range";

    // With the count on the rows, each row is its own strip. One column gives four vertices per
    // strip, and the strip count stops at the cap.
    plane.SetXTiles(1);
    plane.SetYTiles(tiles);
    calls = Build(plane);
    ASSERT_EQ(Only(calls, "glBegin").size(), kMaxPlaneTiles) << tiles << " rows";
    EXPECT_EQ(Only(calls, "glVertex2f").size(), 4 * kMaxPlaneTiles);
    // Both bounds start outside any vertex value, so the first vertex sets each of them.
    float low = 1e9f, high = -1e9f;
    for (const auto& vertex : pairs(Only(calls, "glVertex2f"))) {
      low = std::min(low, vertex.second);
      high = std::max(high, vertex.second);
    }
    EXPECT_EQ(low, -0.5f) << "the rows span the whole height";
    EXPECT_NEAR(high, 0.5f, 1e-5f) << "the rows span the whole height";
  }
}

// The normal points back toward the side the ray came from. A ray from below therefore gets
// (0,0,-1), and its x and y come out as negative zeros. The hit point is where the ray crosses z =
// 0.
TEST_F(Flat, APlaneIsHitFromEitherSideWithinItsSides) {
  TPlane plane(&owner_);
  TVector point{}, normal{};
  EXPECT_TRUE(plane.RayCastIntersect({0, 0, 5, 1}, {0, 0, -1, 0}, &point, &normal));
  EXPECT_EQ(normal, (TVector{0, 0, 1, 0}));
  EXPECT_EQ(point, (TVector{0, 0, 0, 1}));
  EXPECT_TRUE(plane.RayCastIntersect({0.2f, 0.1f, -5, 1}, {0, 0, 1, 0}, &point, &normal));
  EXPECT_EQ(normal, (TVector{-0.0f, -0.0f, -1, 0}));
  EXPECT_EQ(point, (TVector{0.2f, 0.1f, 0, 1}));
  // x 0.6 lies past the plane's side, while (0.2, 0.1) lies inside it.
  EXPECT_FALSE(plane.RayCastIntersect({0.6f, 0, 5, 1}, {0, 0, -1, 0})) << "beside it";
  EXPECT_FALSE(plane.RayCastIntersect({0, 0, 5, 1}, {0, 0, 1, 0})) << "away from it";
  EXPECT_FALSE(plane.RayCastIntersect({0, 0, 5, 1}, {1, 0, 0, 0})) << "parallel to it";
}

TEST_F(Flat, ASpriteFacesTheScreenAndTurnsInIt) {
  // Makes the sprite's screen axes the plain x and y axes, so the corners can be compared as fixed
  // strings.
  GL.glGetFloatv = &IdentityModelView;
  TSprite sprite(&owner_);
  EXPECT_EQ(Only(Build(sprite), "glVertex3f"),
            (std::vector<std::string>{"(0.5,0.5,0)", "(-0.5,0.5,0)", "(-0.5,-0.5,-0)", "(0.5,-0.5,0)"}));
  // A 90-degree turn moves each corner one place around the square. The first vertex goes from
  // (0.5,0.5) to (-0.5,0.5).
  sprite.SetRotation(90);
  const std::vector<std::string> turned = Only(Build(sprite), "glVertex3f");
  ASSERT_EQ(turned.size(), 4u);
  EXPECT_EQ(turned[0], "(-0.5,0.5,0)") << "the texture's (1, 1) corner at -vx + vy";
  // The alpha is clamped into [0, 1]: 1.5 reads back as 1, and -1 as 0.
  sprite.SetAlphaChannel(1.5f);
  EXPECT_EQ(sprite.AlphaChannel(), 1);
  sprite.SetAlphaChannel(-1);
  EXPECT_EQ(sprite.AlphaChannel(), 0);
  // With NoZWrite set, the draw turns the depth mask off and then back on.
  sprite.SetNoZWrite(true);
  const std::vector<std::string> calls = Build(sprite);
  EXPECT_EQ(Only(calls, "glDepthMask"), (std::vector<std::string>{"(0)", "(1)"}));
}

}  // namespace
