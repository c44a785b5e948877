// The teapot: the Newell data set, each patch mirrored into the quadrants
// it stands for and evaluated as a mesh of quads.
#include "scene/GLObjectsTeapot.h"
#include "scene/GLObjectsDetail.h"

namespace kx {

namespace {

// Control-point indices of the ten patches, row by row: rim, body (two),
// lid (two), bottom, handle (two), spout (two).
constexpr int kTeapotPatches[10][4][4] = {
    {{102, 103, 104, 105}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}},
    {{12, 13, 14, 15}, {16, 17, 18, 19}, {20, 21, 22, 23}, {24, 25, 26, 27}},
    {{24, 25, 26, 27}, {29, 30, 31, 32}, {33, 34, 35, 36}, {37, 38, 39, 40}},
    {{96, 96, 96, 96}, {97, 98, 99, 100}, {101, 101, 101, 101}, {0, 1, 2, 3}},
    {{0, 1, 2, 3}, {106, 107, 108, 109}, {110, 111, 112, 113}, {114, 115, 116, 117}},
    {{118, 118, 118, 118}, {124, 122, 119, 121}, {123, 126, 125, 120}, {40, 39, 38, 37}},
    {{41, 42, 43, 44}, {45, 46, 47, 48}, {49, 50, 51, 52}, {53, 54, 55, 56}},
    {{53, 54, 55, 56}, {57, 58, 59, 60}, {61, 62, 63, 64}, {28, 65, 66, 67}},
    {{68, 69, 70, 71}, {72, 73, 74, 75}, {76, 77, 78, 79}, {80, 81, 82, 83}},
    {{80, 81, 82, 83}, {84, 85, 86, 87}, {88, 89, 90, 91}, {92, 93, 94, 95}},
};

// The 127 control points (x, y, z), z up.
// clang-format off
constexpr float kTeapotPoints[127][3] = {
    {0.2f, 0, 2.7f}, {0.2f, -0.112f, 2.7f}, {0.112f, -0.2f, 2.7f}, {0, -0.2f, 2.7f}, {1.3375f, 0, 2.53125f},
    {1.3375f, -0.749f, 2.53125f}, {0.749f, -1.3375f, 2.53125f}, {0, -1.3375f, 2.53125f}, {1.4375f, 0, 2.53125f},
    {1.4375f, -0.805f, 2.53125f}, {0.805f, -1.4375f, 2.53125f}, {0, -1.4375f, 2.53125f}, {1.5f, 0, 2.4f},
    {1.5f, -0.84f, 2.4f}, {0.84f, -1.5f, 2.4f}, {0, -1.5f, 2.4f}, {1.75f, 0, 1.875f}, {1.75f, -0.98f, 1.875f},
    {0.98f, -1.75f, 1.875f}, {0, -1.75f, 1.875f}, {2, 0, 1.35f}, {2, -1.12f, 1.35f}, {1.12f, -2, 1.35f},
    {0, -2, 1.35f}, {2, 0, 0.9f}, {2, -1.12f, 0.9f}, {1.12f, -2, 0.9f}, {0, -2, 0.9f}, {-2, 0, 0.9f}, {2, 0, 0.45f},
    {2, -1.12f, 0.45f}, {1.12f, -2, 0.45f}, {0, -2, 0.45f}, {1.5f, 0, 0.225f}, {1.5f, -0.84f, 0.225f},
    {0.84f, -1.5f, 0.225f}, {0, -1.5f, 0.225f}, {1.5f, 0, 0.15f}, {1.5f, -0.84f, 0.15f}, {0.84f, -1.5f, 0.15f},
    {0, -1.5f, 0.15f}, {-1.6f, 0, 2.025f}, {-1.6f, -0.3f, 2.025f}, {-1.5f, -0.3f, 2.25f}, {-1.5f, 0, 2.25f},
    {-2.3f, 0, 2.025f}, {-2.3f, -0.3f, 2.025f}, {-2.5f, -0.3f, 2.25f}, {-2.5f, 0, 2.25f}, {-2.7f, 0, 2.025f},
    {-2.7f, -0.3f, 2.025f}, {-3, -0.3f, 2.25f}, {-3, 0, 2.25f}, {-2.7f, 0, 1.8f}, {-2.7f, -0.3f, 1.8f},
    {-3, -0.3f, 1.8f}, {-3, 0, 1.8f}, {-2.7f, 0, 1.575f}, {-2.7f, -0.3f, 1.575f}, {-3, -0.3f, 1.35f}, {-3, 0, 1.35f},
    {-2.5f, 0, 1.125f}, {-2.5f, -0.3f, 1.125f}, {-2.65f, -0.3f, 0.9375f}, {-2.65f, 0, 0.9375f}, {-2, -0.3f, 0.9f},
    {-1.9f, -0.3f, 0.6f}, {-1.9f, 0, 0.6f}, {1.7f, 0, 1.425f}, {1.7f, -0.66f, 1.425f}, {1.7f, -0.66f, 0.6f},
    {1.7f, 0, 0.6f}, {2.6f, 0, 1.425f}, {2.6f, -0.66f, 1.425f}, {3.1f, -0.66f, 0.825f}, {3.1f, 0, 0.825f},
    {2.3f, 0, 2.1f}, {2.3f, -0.25f, 2.1f}, {2.4f, -0.25f, 2.025f}, {2.4f, 0, 2.025f}, {2.7f, 0, 2.4f},
    {2.7f, -0.25f, 2.4f}, {3.3f, -0.25f, 2.4f}, {3.3f, 0, 2.4f}, {2.8f, 0, 2.475f}, {2.8f, -0.25f, 2.475f},
    {3.525f, -0.25f, 2.49375f}, {3.525f, 0, 2.49375f}, {2.9f, 0, 2.475f}, {2.9f, -0.15f, 2.475f},
    {3.45f, -0.15f, 2.5125f}, {3.45f, 0, 2.5125f}, {2.8f, 0, 2.4f}, {2.8f, -0.15f, 2.4f}, {3.2f, -0.15f, 2.4f},
    {3.2f, 0, 2.4f}, {0, 0, 3.15f}, {0.8f, 0, 3.15f}, {0.8f, -0.45f, 3.15f}, {0.45f, -0.8f, 3.15f}, {0, -0.8f, 3.15f},
    {0, 0, 2.85f}, {1.4f, 0, 2.4f}, {1.4f, -0.784f, 2.4f}, {0.784f, -1.4f, 2.4f}, {0, -1.4f, 2.4f}, {0.4f, 0, 2.55f},
    {0.4f, -0.224f, 2.55f}, {0.224f, -0.4f, 2.55f}, {0, -0.4f, 2.55f}, {1.3f, 0, 2.55f}, {1.3f, -0.728f, 2.55f},
    {0.728f, -1.3f, 2.55f}, {0, -1.3f, 2.55f}, {1.3f, 0, 2.4f}, {1.3f, -0.728f, 2.4f}, {0.728f, -1.3f, 2.4f},
    {0, -1.3f, 2.4f}, {0, 0, 0}, {1.425f, -0.798f, 0}, {1.5f, 0, 0.075f}, {1.425f, 0, 0}, {0.798f, -1.425f, 0},
    {0, -1.5f, 0.075f}, {0, -1.425f, 0}, {1.5f, -0.84f, 0.075f}, {0.84f, -1.5f, 0.075f}
};
// clang-format on

constexpr float kTeapotTexture[2][2][2] = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}};

// Patches before this one are a quarter of the pot and drawn four times;
// the handle and spout are halves, drawn twice.
constexpr int kQuarterPatches = 6;

using PatchGrid = float[4][4][3];

// The patch's 4 x 4 control points, its columns reversed with `mirrored`
// (so that the mirrored copy keeps the winding) and x and y multiplied by
// the signs.
void FillGrid(const int (&patch)[4][4], bool mirrored, float xSign, float ySign, PatchGrid& grid) {
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k) {
      // Reversing the columns flips the patch's u direction. A copy mirrored in one axis would
      // otherwise turn inside out; a copy mirrored in both axes is a half-turn rotation, so it
      // keeps its columns.
      const float* point = kTeapotPoints[patch[j][mirrored ? 3 - k : k]];
      grid[j][k][0] = xSign * point[0];
      grid[j][k][1] = ySign * point[1];
      grid[j][k][2] = point[2];
    }
}

}  // namespace

KX_PUBLISH(TTeapot) {}

void TTeapot::SetResolution(int value) { Change(*this, resolution_, value); }

void TTeapot::BuildList(TRenderContextInfo&) {
  // g is the number of divisions in both u and v: the default of 5 gives 25 quads for each copy of
  // a patch.
  if (resolution_ < 2) resolution_ = 2;
  const int g = resolution_;
  GL.glPushMatrix();
  // These transforms act in reverse order. The data, 0 to 3.15 high with z up, is scaled to 0 to
  // 0.4725, turned so that z becomes +Y, and lowered to −0.25…0.2225; x spans −3…3.525, which
  // becomes about −0.45…0.53.
  GL.glTranslatef(0, -0.25f, 0);
  GL.glRotatef(-90, 1, 0, 0);
  GL.glScalef(0.15f, 0.15f, 0.15f);
  // The saved bits cover the front-face setting, the enables and the evaluator state changed
  // below; all of them are restored at the matching pop.
  GL.glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT | GL_EVAL_BIT);
  // The patches wind clockwise.
  InvertGLFrontFace();
  // No normal map is given, so GL_AUTO_NORMAL makes the evaluator derive the normals from the
  // surface.
  GL.glEnable(GL_AUTO_NORMAL);
  GL.glEnable(GL_MAP2_VERTEX_3);
  GL.glEnable(GL_MAP2_TEXTURE_COORD_2);
  // The literal 10 is the patch count of kTeapotPatches.
  for (int i = 0; i < 10; ++i) {
    const int(&patch)[4][4] = kTeapotPatches[i];
    PatchGrid grids[4];
    FillGrid(patch, false, 1, 1, grids[0]);
    FillGrid(patch, true, 1, -1, grids[1]);
    // Patches 0 to 5 get four copies, one per quadrant, and patches 6 to 9 get two, one each side
    // of y = 0; grids[2] and grids[3] stay unused for the halves.
    const int count = i < kQuarterPatches ? 4 : 2;
    if (count == 4) {
      FillGrid(patch, true, -1, 1, grids[2]);
      FillGrid(patch, false, -1, -1, grids[3]);
    }
    // g steps over [0, 1] in each direction, which the full-range mesh call below evaluates.
    GL.glMapGrid2f(g, 0, 1, g, 0, 1);
    // A bilinear map (order 2 by 2, strides of 2 and 4 floats) spreads texture coordinates 0 to 1
    // across each copy; it is the same for every copy, so it is set once per patch.
    GL.glMap2f(GL_MAP2_TEXTURE_COORD_2, 0, 1, 2, 2, 0, 1, 4, 2, &kTeapotTexture[0][0][0]);
    for (int n = 0; n < count; ++n) {
      // The u stride of 3 floats steps along a row's points and the v stride of 12 steps from row
      // to row, so u follows the column index k, the one FillGrid reverses.
      GL.glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, &grids[n][0][0][0]);
      GL.glEvalMesh2(GL_FILL, 0, g, 0, g);
    }
  }
  // This second inversion undoes the first one before the attributes are popped.
  InvertGLFrontFace();
  GL.glPopAttrib();
  GL.glPopMatrix();
}

}  // namespace kx
