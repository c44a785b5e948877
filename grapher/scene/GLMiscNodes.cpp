/*
 * Keeps a list of 3D nodes that report their changes to the owning component, and draws them as
 * one filled polygon through the GLU tessellator. A coordinate write on a node goes to its
 * collection's NotifyChange, which passes the change to the owner unless an update is in progress.
 * RenderTesselatedPolygon feeds the tessellator either the nodes themselves or points sampled from
 * a cubic spline through them, and the registered callbacks emit immediate-mode OpenGL primitives.
 * The Tessellation state outlives every GLU call that can read its memory, and a GLU error is held
 * there and raised only after the tessellator has been deleted.
 */
#include "scene/GLMiscNodes.h"

#include "scene/GLCrossPlatform.h"
#include "scene/GLMisc.h"
#include "scene/OpenGL1x.h"
#include "scene/XOpenGL.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

namespace kx {

namespace {

constexpr const char* kModule = "GLMisc";

TAffineVector XYZ(const TVector& v) { return {v[0], v[1], v[2]}; }

// What one tessellation shares with its callbacks. GLU may read the
// locations it is given, and hands back the vertices it combines, until the
// polygon ends: both live in deques, which grow without moving what they
// already handed out.
struct Tessellation {
  std::deque<TAffineVector> pool;
  std::deque<std::array<GLdouble, 3>> locations;
  GLenum error = 0;
  TAffineVector* Take() { return &pool.emplace_back(); }
  // Widens the vertex's three floats to the doubles gluTessVertex takes.
  GLdouble* Locate(const float* v) { return locations.emplace_back(std::array<GLdouble, 3>{v[0], v[1], v[2]}).data(); }
};

// GLU calls these; nothing may be thrown through its frames, so an error
// is kept and raised once the tessellator has returned.
void CALLBACK TessBegin(GLenum mode) { GL.glBegin(mode); }
void CALLBACK TessEnd() { GL.glEnd(); }
// The vertex data is the float triple passed along with the location: either a node's own
// coordinates or a pool entry.
void CALLBACK TessVertex(void* data) { GL.glVertex3fv(static_cast<const GLfloat*>(data)); }
// The vertex's x and y are used as its texture coordinates.
void CALLBACK TessTexturedVertex(void* data) {
  const auto* v = static_cast<const GLfloat*>(data);
  xglTexCoord2fv(v);
  GL.glVertex3fv(v);
}
// Only the first error is kept; later ones are dropped.
void CALLBACK TessError(GLenum error, void* state) {
  auto* t = static_cast<Tessellation*>(state);
  if (!t->error) t->error = error;
}
// A vertex where edges cross is built from the coordinates alone, ignoring the neighbours' data
// and weights. It is placed in the pool, so its address lasts until the polygon ends.
void CALLBACK TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* state) {
  TAffineVector* v = static_cast<Tessellation*>(state)->Take();
  *v = {static_cast<float>(coords[0]), static_cast<float>(coords[1]), static_cast<float>(coords[2])};
  *out = v->data();
}

template <class F>
void Register(GLUtesselator* tess, GLenum which, F* callback) {
  // gluTessCallback takes every callback as a plain function pointer, so each typed function is
  // cast to that type; GLU calls it with the signature that `which` implies.
  GL.gluTessCallback(tess, which, reinterpret_cast<void(CALLBACK*)()>(callback));
}

struct Tessellator {
  Tessellator() : tess(GL.gluNewTess()) {}
  ~Tessellator() {
    // A null handle from gluNewTess is never passed to gluDeleteTess, and copying is deleted so
    // the handle is freed only once.
    if (tess) GL.gluDeleteTess(tess);
  }
  Tessellator(const Tessellator&) = delete;
  Tessellator& operator=(const Tessellator&) = delete;
  GLUtesselator* tess;
};

}  // namespace

KX_PUBLISH(TGLNode) {
  p.Property("X", &TGLNode::X, &TGLNode::SetX);
  p.Property("Y", &TGLNode::Y, &TGLNode::SetY);
  p.Property("Z", &TGLNode::Z, &TGLNode::SetZ);
}
KX_PUBLISH(TGLNodes) {}

// TGLNode -----------------------------------------------------------------------------------

void TGLNode::SetCoordinate(int index, float value) {
  KX_SCENE_ASSERT(index >= 0 && index < 3, kModule);
  coords_[index] = value;
  // A node that is not in a TGLNodes collection only stores the value.
  if (auto* nodes = dynamic_cast<TGLNodes*>(Collection())) nodes->NotifyChange();
}

std::string TGLNode::DisplayName() const {
  char text[96];
  // Four decimals each: (1, -2.5, 0) gives "1.0000; -2.5000; 0.0000".
  std::snprintf(text, sizeof text, "%.4f; %.4f; %.4f", double(coords_[0]), double(coords_[1]), double(coords_[2]));
  return text;
}

void TGLNode::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TGLNode*>(source)) {
    coords_ = other->coords_;
    return;
  }
  TCollectionItem::Assign(source);
}

// TGLNodes ----------------------------------------------------------------------------------

TGLNode* TGLNodes::AddNode(float x, float y, float z) {
  // Inside the update bracket NotifyChange sees a nonzero UpdateCount, so the three coordinate
  // writes do not each reach the owner.
  BeginUpdate();
  auto* node = As<TGLNode>(Add());
  node->SetX(x);
  node->SetY(y);
  node->SetZ(z);
  EndUpdate();
  return node;
}

void TGLNodes::Update(TCollectionItem* item) {
  TCollection::Update(item);
  NotifyChange();
}

void TGLNodes::NotifyChange() {
  if (UpdateCount() != 0) return;
  if (auto* owner = dynamic_cast<TGLUpdateAbleComponent*>(GetOwner())) owner->NotifyChange(this);
}

TAffineVector TGLNodes::Normal() const {
  if (Count() < 3) return {0, 0, 0};
  // The normal comes from the first three nodes only. For p0 = (0,0,0), p1 = (1,0,0) and p2 =
  // (0,1,0), (1,0,0) × (0,1,0) = (0,0,1).
  const TAffineVector p0 = XYZ(Node(0)->Coords());
  const TAffineVector cross =
      VectorCrossProduct(VectorSubtract(XYZ(Node(1)->Coords()), p0), VectorSubtract(XYZ(Node(2)->Coords()), p0));
  // Collinear points span no plane: null, not the NaN of a normalised null vector.
  if (VectorIsNull(cross)) return {0, 0, 0};
  return VectorNormalize(cross);
}

std::unique_ptr<TCubicSpline> TGLNodes::CreateNewCubicSpline() const {
  std::vector<float> x(Count()), y(Count()), z(Count());
  for (int i = 0; i < Count(); ++i) {
    x[i] = Node(i)->X();
    y[i] = Node(i)->Y();
    z[i] = Node(i)->Z();
  }
  return std::make_unique<TCubicSpline>(x.data(), y.data(), z.data(), nullptr, Count());
}

void TGLNodes::RenderTesselatedPolygon(bool textured, const TAffineVector* normal, int splineDivisions, bool invert) {
  if (Count() < 3) return;
  // Declared outside the tessellator's scope, so the pool, the locations and any recorded error
  // are still there after gluDeleteTess.
  Tessellation state;
  {
    const Tessellator tessellator;
    GLUtesselator* tess = tessellator.tess;
    Register(tess, GLU_TESS_BEGIN, &TessBegin);
    if (textured)
      Register(tess, GLU_TESS_VERTEX, &TessTexturedVertex);
    else
      Register(tess, GLU_TESS_VERTEX, &TessVertex);
    Register(tess, GLU_TESS_END, &TessEnd);
    // The _DATA forms receive the polygon data given to gluTessBeginPolygon, which is &state;
    // begin, vertex and end do not need it.
    Register(tess, GLU_TESS_ERROR_DATA, &TessError);
    Register(tess, GLU_TESS_COMBINE_DATA, &TessCombine);
    if (normal) {
      // The normal is set once before tessellation, so every emitted vertex shares it.
      // gluTessNormal fixes the projection plane instead of leaving GLU to compute one.
      GL.glNormal3fv(normal->data());
      GL.gluTessNormal(tess, (*normal)[0], (*normal)[1], (*normal)[2]);
    }
    GL.gluTessBeginPolygon(tess, &state);
    GL.gluTessBeginContour(tess);
    auto feed = [tess, &state](const float* v, void* data) { GL.gluTessVertex(tess, state.Locate(v), data); };
    if (splineDivisions <= 1) {
      for (int k = 0; k < Count(); ++k) {
        TGLNode* node = Node(invert ? Count() - 1 - k : k);
        // The node's own coordinates serve both as the location GLU copies and as the vertex data
        // it hands back.
        feed(node->AsAddress(), node->AsAddress());
      }
    } else {
      const std::unique_ptr<TCubicSpline> spline = CreateNewCubicSpline();
      const float step = Single(1.0L / splineDivisions);
      // With 4 nodes and 3 divisions, last = 9, and 10 points are sampled at parameters 0, 1/3, …,
      // 3 = Count − 1. The product is taken in 64 bits so it cannot overflow.
      const int64_t last = int64_t(Count() - 1) * splineDivisions;
      for (int64_t k = 0; k <= last; ++k) {
        // Each sample gets its own pool slot, because GLU keeps the data pointer until the polygon
        // ends.
        TAffineVector* v = state.Take();
        spline->SplineAffineVector(Single(static_cast<long double>(invert ? last - k : k) * step), *v);
        feed(v->data(), v->data());
      }
    }
    GL.gluTessEndContour(tess);
    GL.gluTessEndPolygon(tess);
  }
  // The error is raised only now, after GLU has returned and the tessellator has been deleted.
  if (state.error) {
    const auto* text = reinterpret_cast<const char*>(GL.gluErrorString(state.error));
    AssertFailed(std::to_string(state.error) + ": " + (text ? text : ""), kModule, __LINE__);
  }
}

}  // namespace kx
