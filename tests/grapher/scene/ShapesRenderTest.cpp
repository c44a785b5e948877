// Shapes streamed from a form's text and rendered once by Wine's OpenGL
// into a bitmap: each shows its colour where it stands.
#include "TestSupport.h"
#include "framework/core/FormResources.h"
#include "framework/windows/Graphics.h"
#include "scene/GLObjectsBoxes.h"
#include "scene/GLObjectsFlat.h"
#include "scene/GLObjectsLines.h"
#include "scene/GLObjectsPolygon.h"
#include "scene/GLObjectsQuadrics.h"
#include "scene/GLObjectsSolids.h"
#include "scene/GLObjectsTeapot.h"
#include "scene/GLStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace kx;

namespace {

class TShapesRoot : public TComponent {
  KX_CLASS(TShapesRoot, TComponent)
 public:
  using TComponent::TComponent;
};
KX_PUBLISH(TShapesRoot) {}

// A form's text: the objects in a scene, looked at by a camera on the Z
// axis from 14 units away.
std::string SceneText(const char* objects) {
  return std::string("object Root: TShapesRoot\n  object Stage: TGLStage\n") + objects +
         "    object Camera: TGLCamera\n      FocalLength = 50\n      Position.Z = 14\n      Direction.Z = -1\n"
         "    end\n  end\nend\n";
}

// Unlit shapes in pure colours left, right, above and below the view's
// centre, the camera on the Z axis looking at the origin. Colours as four
// singles: red (1, 0, 0, 1), green (0, 1, 0, 1), blue, yellow.
constexpr char kShapes[] = R"(    object Box: TCube
      Position.X = -1.5
      CubeWidth = 1.5
      CubeHeight = 1.5
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {0000803F00000000000000000000803F}
    end
    object Pyramid: TFrustrum
      Position.X = 1.5
      Position.Y = -0.75
      BaseWidth = 1.5
      ApexHeight = 1.5
      Height = 1.5
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {000000000000803F000000000000803F}
    end
    object Plate: TDisk
      Position.Y = 1.2
      OuterRadius = 0.4
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {00000000000000000000803F0000803F}
    end
    object Post: TCylinder
      Position.Y = -1.2
      BottomRadius = 0.3
      TopRadius = 0.3
      Height = 0.6
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {0000803F0000803F000000000000803F}
    end
    object Notched: TPolygon
      Position.X = 1.8
      Position.Y = 1.5
      Nodes = <
        item
          X = -0.6
          Y = -0.4
        end
        item
          X = 0.6
          Y = -0.4
        end
        item
          X = 0.6
          Y = 0.5
        end
        item
          X = 0.3
          Y = 0.5
        end
        item
          X = 0.3
          Y = -0.1
        end
        item
          X = -0.3
          Y = -0.1
        end
        item
          X = -0.3
          Y = 0.5
        end
        item
          X = -0.6
          Y = 0.5
        end>
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {0000803F000000000000803F0000803F}
    end
    object BowTie: TPolygon
      Position.X = -1.9
      Position.Y = -1.5
      Nodes = <
        item
          X = -0.5
          Y = -0.4
        end
        item
          X = 0.5
          Y = 0.4
        end
        item
          X = 0.5
          Y = -0.4
        end
        item
          X = -0.5
          Y = 0.4
        end>
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {000000000000803F0000803F0000803F}
    end
    object Tile: TPlane
      Position.X = -2.2
      Position.Y = 1.5
      Width = 0.6
      Height = 0.6
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {0000803F0000803F0000803F0000803F}
    end
    object Facing: TSprite
      Position.X = 2.2
      Position.Y = -1.5
      Width = 0.6
      Height = 0.6
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {0000803F0000803F0000803F0000803F}
    end
    object Ring: TTorus
      MajorRadius = 0.55
      MinorRadius = 0.12
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {0000803F0000003F000000000000803F}
    end
)";

// A dummy cube grouping a thick white line and a white dodecahedron.
constexpr char kGroup[] = R"(    object Group: TDummyCube
      Position.Y = -0.5
      object Line: TLines
        LineWidth = 3
        NodesAspect = lnaInvisible
        Nodes = <
          item
            X = -2
          end
          item
            X = 2
          end>
      end
      object Gem: TDodecahedron
        Position.Y = 1.7
        Material.MaterialOptions = [moNoLighting]
        Material.FrontProperties.Diffuse.Color = {0000803F0000803F0000803F0000803F}
      end
    end
)";

// A red cone, a green tube and a blue height field in a row.
constexpr char kRow[] = R"(    object Peak: TCone
      Position.X = -1.8
      BottomRadius = 0.6
      Height = 1.2
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {0000803F00000000000000000000803F}
    end
    object Tube: TAnnulus
      BottomRadius = 0.6
      TopRadius = 0.6
      Height = 1.2
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {000000000000803F000000000000803F}
    end
    object Field: THeightField
      Position.X = 1.8
      XSamplingScale.Min = -0.6
      XSamplingScale.Max = 0.6
      XSamplingScale.Origin = -0.6
      XSamplingScale.Step = 0.1
      YSamplingScale.Min = -0.6
      YSamplingScale.Max = 0.6
      YSamplingScale.Origin = -0.6
      YSamplingScale.Step = 0.1
      Material.MaterialOptions = [moNoLighting]
      Material.FrontProperties.Diffuse.Color = {00000000000000000000803F0000803F}
    end
)";

// A grey teapot four times its size, lit from the camera's side.
constexpr char kTeapot[] = R"(    object Lamp: TGLLightSource
      Position.X = 4
      Position.Y = 6
      Position.Z = 14
      SpotCutOff = 180
    end
    object Pot: TTeapot
      Scale.X = 4
      Scale.Y = 4
      Scale.Z = 4
    end
)";

unsigned PixelAt(TBitmap& bitmap, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(bitmap.ScanLine(y));
  return (unsigned(row[3 * x + 2]) << 16) | (unsigned(row[3 * x + 1]) << 8) | row[3 * x];
}

// The scene of these objects drawn by its camera into a 160 x 120 picture,
// saved under `name` to be looked at.
testsupport::Picture Render(const char* objects, const char* name) {
  RegisterClasses({&TShapesRoot::StaticClass()});
  TShapesRoot root(nullptr);
  ReadComponentText(root, SceneText(objects), "shapes.kxf");
  TGLStageBuffer buffer(nullptr);
  buffer.SetBackgroundColor(clBlack);
  buffer.SetCamera(As<TGLCamera>(root.FindComponent("Camera")));
  TBitmap bitmap;
  bitmap.SetSize(160, 120);
  buffer.RenderToBitmap(&bitmap, 96);
  buffer.SetCamera(nullptr);
  testsupport::Picture picture;
  picture.width = 160;
  picture.height = 120;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) picture.pixels.push_back(PixelAt(bitmap, x, y));
  testsupport::SavePng(picture, name);
  return picture;
}

TEST(ShapesRender, StreamedShapesShowTheirColoursWhereTheyStand) {
  ASSERT_TRUE(InitOpenGL());
  const testsupport::Picture picture = Render(kShapes, "scene_shapes.png");

  // The cube left of the centre, the pyramid right of it, the disc above,
  // the cylinder below, the background between and around them.
  int red = 0, green = 0, blue = 0, yellow = 0;
  // The notched polygon top right, its notch empty; the bow tie bottom
  // left, its two triangles filled and the space above their crossing empty.
  int magenta = 0, cyan = 0;
  // The orange ring around the centre, its hole empty.
  int orange = 0;
  // The white plane top left, the white sprite bottom right.
  int whiteTopLeft = 0, whiteBottomRight = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const unsigned p = picture.At(x, y);
      if (p == 0xFF0000) {
        ++red;
        EXPECT_LT(x, 80) << "red right of the centre at " << x << "," << y;
      } else if (p == 0x00FF00) {
        ++green;
        EXPECT_GT(x, 80) << "green left of the centre at " << x << "," << y;
      } else if (p == 0x0000FF) {
        ++blue;
        EXPECT_LT(y, 60) << "blue below the centre at " << x << "," << y;
      } else if (p == 0xFF00FF) {
        ++magenta;
        EXPECT_TRUE(x > 100 && y < 40) << "magenta outside the top right at " << x << "," << y;
      } else if (p == 0x00FFFF) {
        ++cyan;
        EXPECT_TRUE(x < 60 && y > 80) << "cyan outside the bottom left at " << x << "," << y;
      } else if ((p & 0xFFFF00) == 0xFF7F00 || (p & 0xFFFF00) == 0xFF8000) {
        ++orange;
        const int dx = x - 80, dy = y - 60;
        EXPECT_LT(dx * dx + dy * dy, 25 * 25) << "orange away from the ring at " << x << "," << y;
      } else if (p == 0xFFFFFF) {
        const bool topLeft = x < 40 && y < 40, bottomRight = x > 120 && y > 80;
        whiteTopLeft += topLeft;
        whiteBottomRight += bottomRight;
        EXPECT_TRUE(topLeft || bottomRight) << "white elsewhere at " << x << "," << y;
      } else if (p == 0xFFFF00) {
        ++yellow;
        EXPECT_GT(y, 60) << "yellow above the centre at " << x << "," << y;
      }
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(green, 50);
  EXPECT_GT(blue, 50);
  EXPECT_GT(yellow, 20);
  EXPECT_GT(orange, 300);
  EXPECT_GT(whiteTopLeft, 200);
  EXPECT_GT(whiteBottomRight, 200);
  EXPECT_GT(magenta, 200);
  EXPECT_GT(cyan, 200);
  EXPECT_EQ(picture.At(130, 10), 0u) << "the notch stays open";
  EXPECT_EQ(picture.At(130, 26), 0xFF00FFu) << "below the notch";
  EXPECT_EQ(picture.At(27, 94), 0u) << "above the bow tie's crossing";
  EXPECT_EQ(picture.At(17, 102), 0x00FFFFu) << "its left triangle";
  EXPECT_EQ(picture.At(37, 102), 0x00FFFFu) << "its right triangle";
  EXPECT_EQ(picture.At(80, 60), 0u) << "the centre shows the background through the ring's hole";
  EXPECT_EQ(picture.At(2, 2), 0u);
}

TEST(ShapesRender, AGroupDrawsItsLineAndItsGemButNothingOfItsOwn) {
  ASSERT_TRUE(InitOpenGL());
  const testsupport::Picture picture = Render(kGroup, "scene_group.png");
  // The line at y = -0.5 across the middle, the gem above it; the group's
  // wireframe is not drawn at run time.
  int lineRow = -1;
  for (int y = 60; y < 90 && lineRow < 0; ++y)
    if (picture.At(80, y) == 0xFFFFFFu) lineRow = y;
  ASSERT_GE(lineRow, 0) << "no line below the centre";
  for (int x : {40, 80, 120}) EXPECT_EQ(picture.At(x, lineRow), 0xFFFFFFu) << "along the line at " << x;
  int gem = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 60; x < 100; ++x) gem += picture.At(x, y) == 0xFFFFFFu;
  EXPECT_GT(gem, 100);
  EXPECT_EQ(picture.At(10, 10), 0u);
  EXPECT_EQ(picture.At(150, 110), 0u);
}

TEST(ShapesRender, AConeATubeAndAHeightFieldStandInARow) {
  ASSERT_TRUE(InitOpenGL());
  const testsupport::Picture picture = Render(kRow, "scene_row.png");
  // Each colour only in its third of the picture, the cone's apex narrower than its base.
  int counts[3] = {0, 0, 0};
  const unsigned colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      for (int i = 0; i < 3; ++i)
        if (picture.At(x, y) == colours[i]) {
          ++counts[i];
          EXPECT_TRUE(x >= 53 * i && x < 53 * (i + 1) + 1) << "colour " << i << " at " << x << "," << y;
        }
  for (int i = 0; i < 3; ++i) EXPECT_GT(counts[i], 300) << "colour " << i;
  auto width = [&](int y, unsigned colour) {
    int n = 0;
    for (int x = 0; x < 160; ++x) n += picture.At(x, y) == colour;
    return n;
  };
  EXPECT_LT(width(48, 0xFF0000), width(74, 0xFF0000)) << "the cone narrows upwards";
}

// A seven-pointed star {7/3}, each node joined to the one three places on:
// its outline crosses itself 14 times, each crossing a vertex the
// tessellator combines. The odd winding rule fills the tips (winding 1)
// and the centre (3) and leaves the seven pockets of winding 2 between them.
struct Star {
  static constexpr float kRadius = 1.8f;
  std::vector<std::pair<double, double>> outline;
  Star() {
    for (int i = 0; i < 7; ++i) {
      const double angle = 3.14159265358979 / 2 + 2 * 3.14159265358979 * (3 * i % 7) / 7;
      outline.push_back({kRadius * std::cos(angle), kRadius * std::sin(angle)});
    }
  }
  std::string Text() const {
    std::string text = "    object Star: TPolygon\n      Nodes = <";
    for (const auto& [x, y] : outline)
      text += "\n        item\n          X = " + std::to_string(x) + "\n          Y = " + std::to_string(y) +
              "\n        end";
    return text +
           ">\n      Material.MaterialOptions = [moNoLighting]\n"
           "      Material.FrontProperties.Diffuse.Color = {0000803F0000803F000000000000803F}\n    end\n";
  }
  int Winding(double px, double py) const {
    int winding = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
      const auto [x1, y1] = outline[i];
      const auto [x2, y2] = outline[(i + 1) % outline.size()];
      const double side = (x2 - x1) * (py - y1) - (px - x1) * (y2 - y1);
      if (y1 <= py && y2 > py && side > 0) ++winding;
      if (y1 > py && y2 <= py && side < 0) --winding;
    }
    return winding;
  }
  double DistanceToOutline(double px, double py) const {
    double nearest = 1e9;
    for (size_t i = 0; i < outline.size(); ++i) {
      const auto [x1, y1] = outline[i];
      const auto [x2, y2] = outline[(i + 1) % outline.size()];
      const double dx = x2 - x1, dy = y2 - y1;
      const double t = std::clamp(((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      nearest = std::min(nearest, std::hypot(px - x1 - t * dx, py - y1 - t * dy));
    }
    return nearest;
  }
};

TEST(ShapesRender, AStarWhoseOutlineCrossesItself14TimesIsFilledByTheOddWindingRule) {
  ASSERT_TRUE(InitOpenGL());
  const Star star;
  const std::string objects = star.Text();
  const testsupport::Picture picture = Render(objects.c_str(), "scene_star.png");
  constexpr unsigned kYellow = 0xFFFF00;
  // The view's scale from the star's width: its side points lie at
  // x = +-R cos(90 - 3 x 360/7 degrees) (the nodes' extreme x).
  int left = 160, right = -1, filled = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      if (picture.At(x, y) == kYellow) {
        left = std::min(left, x);
        right = std::max(right, x);
        ++filled;
      }
  ASSERT_GT(filled, 1000);
  double extreme = 0;
  for (const auto& point : star.outline) extreme = std::max(extreme, point.first);
  const double scale = (right - left + 1) / (2 * extreme);  // pixels per unit
  ASSERT_GT(scale, 20);
  int checked[4] = {0, 0, 0, 0}, wrong = 0;  // pixels checked by their winding number
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      // Pixel centres, y up, the origin in the picture's centre.
      const double px = (x + 0.5 - 80) / scale, py = (60 - y - 0.5) / scale;
      if (star.DistanceToOutline(px, py) * scale < 1.5) continue;  // near an edge either is right
      const int winding = star.Winding(px, py);
      ++checked[winding];
      if ((winding % 2 != 0) != (picture.At(x, y) == kYellow)) {
        ADD_FAILURE() << (winding % 2 ? "empty" : "filled") << " at " << x << "," << y << " (winding " << winding
                      << ")";
        if (++wrong > 10) return;
      }
    }
  EXPECT_GT(checked[1], 500) << "the tips";
  EXPECT_GT(checked[2], 14) << "the pockets";
  EXPECT_GT(checked[3], 200) << "the centre";
}

TEST(ShapesRender, ATeapotStandsWithItsLidUpItsSpoutRightAndItsHandleLeft) {
  ASSERT_TRUE(InitOpenGL());
  const testsupport::Picture picture = Render(kTeapot, "scene_teapot.png");
  // Its outline: from the handle (x -3 in the teapot's data) to the spout's
  // tip (3.525), from the foot (z 0) to the knob (3.15) at x 0, seen from
  // the front at a distance of 14 units, where depth changes the scale little.
  int left = 160, right = -1, top = 120, bottom = -1, tipRow = -1;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      if (picture.At(x, y) != 0) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x);
        if (x > right) right = x, tipRow = y;
      }
  ASSERT_GE(right, 0) << "nothing drawn";
  int knobFrom = 160, knobTo = -1;
  for (int x = 0; x < 160; ++x)
    if (picture.At(x, top) != 0) knobFrom = std::min(knobFrom, x), knobTo = std::max(knobTo, x);
  const double knobColumn = (knobFrom + knobTo) / 2.0;
  EXPECT_NEAR(double(right - left) / (bottom - top), 6.525 / 3.15, 0.15) << "its width against its height";
  EXPECT_NEAR(knobColumn, 80, 2) << "the knob on top, above the centre";
  EXPECT_LT(knobTo - knobFrom, (right - left) / 3) << "the narrow knob on top, not the wide foot";
  EXPECT_LT(tipRow, (top + bottom) / 2) << "the spout rises";
  EXPECT_NEAR(double(right - 80) / (80 - left), 3.525 / 3.0, 0.1)
      << "the spout reaches further right than the handle left";
  EXPECT_GT(top, 20);
  EXPECT_LT(bottom, 100);

  // The background shows between the handle and the body, and between the
  // spout's tip and the lid.
  auto gapInRow = [&](int y, int from, int to) {
    int changes = 0;
    for (int x = from; x < to; ++x) changes += (picture.At(x, y) != 0) != (picture.At(x + 1, y) != 0);
    return changes >= 3;  // lit, background, lit
  };
  bool handleHole = false, spoutGap = false;
  for (int y = top; y <= bottom; ++y) {
    handleHole |= gapInRow(y, left, 80);
    spoutGap |= gapInRow(y, 80, right);
  }
  EXPECT_TRUE(handleHole);
  EXPECT_TRUE(spoutGap);

  // Lit from the front: the middle of the body faces the lamp and is bright,
  // so its normals point outwards.
  const unsigned centre = picture.At(80, (top + bottom) / 2 + 3);
  EXPECT_GT(centre & 0xFF, 128u) << std::hex << centre;
}

}  // namespace
