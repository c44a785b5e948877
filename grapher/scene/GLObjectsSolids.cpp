// The torus and the dodecahedron: fixed shapes built with immediate-mode GL.
#include "scene/GLObjectsSolids.h"
#include "scene/GLObjectsDetail.h"
#include "scene/Polynomials.h"
#include "scene/XOpenGL.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

// kInvPhi is both 1/kPhi and kPhi − 1, so the vertex table below needs only these two values
// besides 1.
constexpr float kPhi = 1.618034f, kInvPhi = 0.618034f;
// The 8 cube corners (±1, ±1, ±1) and the 12 cyclic arrangements of (0, ±kInvPhi, ±kPhi); every
// vertex lies sqrt(3) ≈ 1.732 from the origin.
constexpr TAffineVector kDodecahedronVertices[20] = {
    {-kPhi, 0, kInvPhi}, {-kPhi, 0, -kInvPhi}, {kPhi, 0, -kInvPhi}, {kPhi, 0, kInvPhi}, {kInvPhi, -kPhi, 0},
    {-kInvPhi, -kPhi, 0}, {-kInvPhi, kPhi, 0}, {kInvPhi, kPhi, 0}, {0, kInvPhi, -kPhi}, {0, -kInvPhi, -kPhi},
    {0, -kInvPhi, kPhi}, {0, kInvPhi, kPhi}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1},
    {1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}};
// Vertex indices of the 12 pentagons, each listed in drawing order; the first three of each face
// also fix its normal below.
constexpr int kDodecahedronFaces[12][5] = {{0, 12, 10, 11, 16}, {1, 17, 8, 9, 13}, {2, 14, 9, 8, 18},
                                           {3, 19, 11, 10, 15}, {4, 14, 2, 3, 15}, {5, 12, 0, 1, 13},
                                           {6, 17, 1, 0, 16},   {7, 19, 3, 2, 18}, {8, 17, 6, 7, 18},
                                           {9, 14, 4, 5, 13},   {10, 12, 5, 4, 15}, {11, 19, 7, 6, 16}};

}  // namespace

// The defaults given here match the field initialisers in the header: 25 rings and 15 sides.
KX_PUBLISH(TTorus) {
  p.Property("MajorRadius", &TTorus::MajorRadius, &TTorus::SetMajorRadius);
  p.Property("MinorRadius", &TTorus::MinorRadius, &TTorus::SetMinorRadius);
  p.Property("Rings", &TTorus::Rings, &TTorus::SetRings).Default(25);
  p.Property("Sides", &TTorus::Sides, &TTorus::SetSides).Default(15);
}

KX_PUBLISH(TDodecahedron) {}

void DodecahedronBuildList() {
  // The push and pop keep the scale below from reaching the caller's modelview matrix.
  GL.glPushMatrix();
  // Scales the circumradius of 1.732 to about 0.52.
  GL.glScalef(0.3f, 0.3f, 0.3f);
  for (const auto& face : kDodecahedronFaces) {
    const TAffineVector& a = kDodecahedronVertices[face[0]];
    const TAffineVector& b = kDodecahedronVertices[face[1]];
    const TAffineVector& c = kDodecahedronVertices[face[2]];
    // The normal is (c − b) × (a − b) for the first three vertices, so it follows the face's
    // listed order; normalising it leaves lighting independent of the 0.3 scale.
    const TAffineVector n = VectorNormalize(VectorCrossProduct(VectorSubtract(c, b), VectorSubtract(a, b)));
    // A pentagon is convex, so one fan of its five vertices fills it.
    GL.glBegin(GL_TRIANGLE_FAN);
    GL.glNormal3fv(n.data());
    for (int index : face) GL.glVertex3fv(kDodecahedronVertices[index].data());
    GL.glEnd();
  }
  GL.glPopMatrix();
}

// TTorus ------------------------------------------------------------------------------------

void TTorus::SetMajorRadius(float value) { Change(*this, majorRadius_, value); }
void TTorus::SetMinorRadius(float value) { Change(*this, minorRadius_, value); }
// Values below 2 are raised to 2, so a value of 0 never reaches the 2π/rings division in
// BuildList.
void TTorus::SetRings(uint32_t value) { Change(*this, rings_, std::max<uint32_t>(value, 2)); }
// Values below 3 are raised to 3.
void TTorus::SetSides(uint32_t value) { Change(*this, sides_, std::max<uint32_t>(value, 3)); }

// Each extent is an absolute radius times that axis's scale: a major radius of 0.4 with an x scale
// of 2 gives 0.8 along x.
TVector TTorus::AxisAlignedDimensions() {
  const TVector& s = Scale()->AsVector();
  return {Single(std::fabs(majorRadius_) * static_cast<long double>(s[0])),
          Single(std::fabs(minorRadius_) * static_cast<long double>(s[1])),
          Single(std::fabs(majorRadius_) * static_cast<long double>(s[2])), 0};
}

void TTorus::BuildList(TRenderContextInfo&) {
  // Capping both counts at kMaxTorusDivisions bounds the vertex count, which is 2 × rings × (sides
  // + 1).
  const uint32_t rings = std::min(rings_, kMaxTorusDivisions), sides = std::min(sides_, kMaxTorusDivisions);
  const float ringDelta = Single(static_cast<long double>(c2PI) / rings);
  const float sideDelta = Single(static_cast<long double>(c2PI) / sides);
  // fi and fj are the texture-coordinate steps: with 25 rings, s moves by 0.04 per ring.
  const float fi = Single(1.0L / rings), fj = Single(1.0L / sides);
  // theta starts at 0 with its sine and cosine preset, so each ring computes only its far edge and
  // hands it on.
  float theta = 0, sinTheta = 0, cosTheta = 1;
  // Each ring is one quad strip between theta and nextTheta; i counts down only so that the
  // texture s coordinate runs from 1 down to 0.
  for (int i = static_cast<int>(rings) - 1; i >= 0; --i) {
    const float nextTheta = Single(static_cast<long double>(theta) + ringDelta);
    float sinNext, cosNext;
    SinCos(nextTheta, sinNext, cosNext);
    GL.glBegin(GL_QUAD_STRIP);
    float phi = 0;
    // This makes sides + 1 passes, with phi advanced before use, so the last column lands at 2π +
    // sideDelta, the same angle as the first, which closes the tube; 15 sides give 16 vertex pairs
    // and 15 quads.
    for (int j = static_cast<int>(sides); j >= 0; --j) {
      phi = Single(static_cast<long double>(phi) + sideDelta);
      float sinPhi, cosPhi;
      SinCos(phi, sinPhi, cosPhi);
      // d is the point's distance from the Z axis, R + r·cos φ, and z is its height r·sin φ.
      const float d = Single(static_cast<long double>(minorRadius_) * cosPhi + majorRadius_);
      const float z = Single(static_cast<long double>(minorRadius_) * sinPhi);
      xglTexCoord2f(Single((i + 1) * static_cast<long double>(fi)), Single(j * static_cast<long double>(fj)));
      // The normal is the tube's outward direction (cos θ·cos φ, −sin θ·cos φ, sin φ), already
      // unit length; the negated y term matches the negated y of the vertex.
      GL.glNormal3f(Single(static_cast<long double>(cosNext) * cosPhi), Single(-static_cast<long double>(sinNext) * cosPhi),
                    sinPhi);
      // The far-edge vertex comes before the near-edge one in each pair, which fixes the winding
      // of the strip's quads.
      GL.glVertex3f(Single(static_cast<long double>(cosNext) * d), Single(-static_cast<long double>(sinNext) * d), z);
      xglTexCoord2f(Single(i * static_cast<long double>(fi)), Single(j * static_cast<long double>(fj)));
      GL.glNormal3f(Single(static_cast<long double>(cosTheta) * cosPhi),
                    Single(-static_cast<long double>(sinTheta) * cosPhi), sinPhi);
      GL.glVertex3f(Single(static_cast<long double>(cosTheta) * d), Single(-static_cast<long double>(sinTheta) * d), z);
    }
    GL.glEnd();
    // Carrying the far edge over as the next ring's near edge makes adjacent rings share identical
    // vertices, so no cracks open between them.
    theta = nextTheta;
    sinTheta = sinNext;
    cosTheta = cosNext;
  }
}

bool TTorus::RayCastIntersect(const TVector& rayStart, const TVector& rayVector, TVector* intersectPoint,
                              TVector* intersectNormal) {
  // The ray is solved in local space, where the torus satisfies (|p|² − R² − r²)² = 4R²(r² − z²)
  // with R the major and r the minor radius.
  const double big2 = static_cast<double>(majorRadius_) * majorRadius_;
  const double small2 = static_cast<double>(minorRadius_) * minorRadius_;
  const TVector s = AbsoluteToLocal(rayStart);
  TVector v = AbsoluteToLocal(rayVector);
  // Zeroing w before normalising keeps the w component out of the direction's length.
  v[3] = 0;
  // With v of unit length, |s + t·v|² = |s|² + 2t·d + t², which gives the coefficients below, and
  // t is a distance in local units.
  NormalizeVector4(v);
  const double d = static_cast<double>(s[0]) * v[0] + static_cast<double>(s[1]) * v[1] + static_cast<double>(s[2]) * v[2];
  const double k = static_cast<double>(s[0]) * s[0] + static_cast<double>(s[1]) * s[1] +
                   static_cast<double>(s[2]) * s[2] - (big2 + small2);
  // c[i] multiplies t^i: expanding (k + 2t·d + t²)² − 4R²(r² − (s_z + t·v_z)²) yields these five
  // terms, with 1 for t⁴.
  const double c[5] = {k * k - 4 * big2 * (small2 - static_cast<double>(s[2]) * s[2]),
                       4 * d * k + 8 * big2 * v[2] * s[2], 4 * d * d + 2 * k + 4 * big2 * v[2] * v[2], 4 * d, 1};
  // 1e20 only marks the absence of a root; roots at or behind the start (t ≤ 0) are ignored, and
  // of the rest the nearest is kept.
  double tmin = 1e20;
  bool found = false;
  for (double t : SolveQuartic(c)) {
    if (t > 0 && t < tmin) {
      tmin = t;
      found = true;
    }
  }
  if (!found) return false;
  const TVector p = VectorCombine4(s, v, 1, static_cast<float>(tmin));
  // The point is given w 1 and the normal w 0, the homogeneous convention for a position and a
  // direction.
  if (intersectPoint) *intersectPoint = LocalToAbsolute({p[0], p[1], p[2], 1});
  if (intersectNormal) {
    // scale is R over the distance from the Z axis, so p·scale in x and y is the nearest point on
    // the centre circle; the 1e-6 keeps the division finite for a hit on the axis.
    const long double scale =
        majorRadius_ / (std::sqrt(static_cast<long double>(p[0]) * p[0] + static_cast<long double>(p[1]) * p[1]) + 1e-6L);
    // p minus that centre-circle point runs from the inside of the tube out through the hit, which
    // makes it the outward normal.
    const TVector n{Single(p[0] - p[0] * scale), Single(p[1] - p[1] * scale), p[2], 0};
    *intersectNormal = LocalToAbsolute(n);
  }
  return true;
}

}  // namespace kx
