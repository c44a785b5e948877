// Polygons through coordinate nodes, filled by GLU's tessellator.
#include "scene/GLObjectsPolygon.h"
#include "scene/GLObjectsDetail.h"

#include <algorithm>

namespace kx {

KX_PUBLISH(TPolygonBase) {
  p.Property("Nodes", &TPolygonBase::Nodes, &TPolygonBase::SetNodes);
  p.Property("Division", &TPolygonBase::Division, &TPolygonBase::SetDivision).Default(10);
  p.Property("SplineMode", &TPolygonBase::SplineMode, &TPolygonBase::SetSplineMode).Default(lsmLines);
}

KX_PUBLISH(TPolygon) {
  p.Property("Parts", &TPolygon::Parts, &TPolygon::SetParts).Default(TPolygonParts{ppTop, ppBottom}.Bits());
}

// TPolygonBase ------------------------------------------------------------------------------

TPolygonBase::TPolygonBase(TComponent* owner) : TGLStageObject(owner), nodes_(CreateNodes()) {}

TPolygonBase::~TPolygonBase() = default;

// A plain TGLNodes, owned by this polygon; its changes reach NotifyChange.
std::unique_ptr<TGLNodes> TPolygonBase::CreateNodes() { return std::make_unique<TGLNodes>(this); }

void TPolygonBase::SetNodes(TGLNodes* value) {
  // Copies the given nodes; the caller keeps value.
  nodes_->Assign(value);
  StructureChanged();
}

// Clamped like TLines::SetDivision: 0 stores 1, and 1000 stores 256.
void TPolygonBase::SetDivision(int value) { Change(*this, division_, std::clamp(value, 1, kMaxLineDivision)); }

void TPolygonBase::SetSplineMode(TLineSplineMode value) { Change(*this, splineMode_, value); }

void TPolygonBase::NotifyChange(TObject* sender) {
  // Only the node collection triggers a rebuild, but every sender still reaches the base handler.
  if (sender == nodes_.get()) StructureChanged();
  TGLStageObject::NotifyChange(sender);
}

void TPolygonBase::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TPolygonBase*>(source)) {
    SetNodes(other->nodes_.get());
    division_ = other->division_;
    splineMode_ = other->splineMode_;
    // A polygon source skips the base Assign entirely.
    return;
  }
  TGLStageObject::Assign(source);
}

// TPolygon ----------------------------------------------------------------------------------

void TPolygon::SetParts(TPolygonParts value) { Change(*this, parts_, value); }

void TPolygon::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TPolygon*>(source)) parts_ = other->parts_;
  TPolygonBase::Assign(source);
}

void TPolygon::BuildList(TRenderContextInfo&) {
  // Fewer than two nodes draw nothing.
  if (Nodes()->Count() < 2) return;
  TAffineVector normal = Nodes()->Normal();
  // A null normal is passed as nullptr rather than as a zero vector.
  const bool hasNormal = !VectorIsNull(normal);
  // Straight mode takes one step per edge; spline mode takes Division steps between nodes.
  const int divisions = SplineMode() == lsmLines ? 1 : Division();
  if (parts_.Contains(ppTop)) Nodes()->RenderTesselatedPolygon(true, hasNormal ? &normal : nullptr, divisions, false);
  if (parts_.Contains(ppBottom)) {
    // The bottom reuses the normal, negated after the top has used it unchanged. The last argument
    // reverses the winding.
    if (hasNormal) NegateVector(normal);
    Nodes()->RenderTesselatedPolygon(true, hasNormal ? &normal : nullptr, divisions, true);
  }
}

}  // namespace kx
