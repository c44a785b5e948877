// Lines through coordinate nodes, straight or splined, with node markers.
#include "scene/GLObjectsLines.h"

#include "scene/GLObjectsDetail.h"
#include "scene/GLObjectsFlat.h"
#include "scene/GLObjectsSolids.h"

#include <algorithm>
#include <cstring>

namespace kx {

namespace {

// Default node colour. previousNodeColor_ in the header starts with the same components, so nodes
// still carrying it follow the first change of NodeColor.
constexpr TColorVector kBlue{0, 0, 1, 1};

// Equal in all four components bit for bit.
bool SameBits(const TColorVector& a, const TColorVector& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

}  // namespace

KX_PUBLISH(TGLLinesNode) {
  p.Property("Color", &TGLLinesNode::Color, &TGLLinesNode::SetColor).StoredWhen([](const TGLLinesNode& node) {
    return node.StoreColor();
  });
}
KX_PUBLISH(TGLLinesNodes) {}

KX_PUBLISH(TLines) {
  // The node colour comes first: nodes read after it take it as theirs, and
  // only those set apart carry a colour of their own.
  p.Property("NodeColor", &TLines::NodeColor, &TLines::SetNodeColor);
  p.Property("Nodes", &TLines::Nodes, &TLines::SetNodes);
  p.Property("NodesAspect", &TLines::NodesAspect, &TLines::SetNodesAspect).Default(lnaAxes);
  // Only a size other than 1 is written; 1 is the field's initial value.
  p.Property("NodeSize", &TLines::NodeSize, &TLines::SetNodeSize).StoredWhen([](const TLines& line) {
    return line.NodeSize() != 1;
  });
  p.Property("Division", &TLines::Division, &TLines::SetDivision).Default(10);
  p.Property("SplineMode", &TLines::SplineMode, &TLines::SetSplineMode).Default(lsmLines);
  p.Property("Options", &TLines::Options, &TLines::SetOptions).Default(0);
}

// TGLLinesNode ------------------------------------------------------------------------------

TGLLinesNode::TGLLinesNode(TCollection* collection) : TGLNode(collection) {
  // A new node starts with the line's current node colour, so NodeColorChanged treats it as
  // following that colour.
  TLines* line = As<TLines>(dynamic_cast<TObject*>(collection ? collection->GetOwner() : nullptr));
  color_ = std::make_unique<TGLColor>(this, line->NodeColor()->Color(), TNotifyEvent([this](TObject*) {
                                        // A colour change on one node rebuilds the whole line
                                        // through TGLLinesNodes::NotifyChange.
                                        if (auto* nodes = dynamic_cast<TGLNodes*>(Collection())) nodes->NotifyChange();
                                      }));
}

TGLLinesNode::~TGLLinesNode() = default;

bool TGLLinesNode::StoreColor() const {
  // Without an owning line there is nothing to follow, so the colour is always written.
  const auto* line = dynamic_cast<const TLines*>(Collection() ? Collection()->GetOwner() : nullptr);
  return !line || !SameBits(color_->Color(), line->NodeColor()->Color());
}

void TGLLinesNode::Assign(TPersistent* source) {
  TGLNode::Assign(source);
  if (auto* other = dynamic_cast<TGLLinesNode*>(source)) color_->Assign(other->color_.get());
}

void TGLLinesNodes::NotifyChange() {
  if (GetOwner()) As<TGLBaseSceneObject>(dynamic_cast<TObject*>(GetOwner()))->StructureChanged();
}

// TLines ------------------------------------------------------------------------------------

TLines::TLines(TComponent* owner)
    : TLineBase(owner),
      nodeColor_(std::make_unique<TGLColor>(this, kBlue, TNotifyEvent([this](TObject*) { NodeColorChanged(); }))),
      nodes_(std::make_unique<TGLLinesNodes>(this)) {
  objectStyle_.Include(osTouchesGLState);
}

TLines::~TLines() = default;

void TLines::SetNodes(TGLLinesNodes* value) {
  // The nodes are copied into the line's own collection; the caller keeps value.
  nodes_->Assign(value);
  StructureChanged();
}

void TLines::SetNodeColor(TGLColor* value) {
  // A null value leaves the colour as it is but still rebuilds.
  if (value) nodeColor_->SetColorVector(value->Color());
  StructureChanged();
}

// Only nodes whose colour equals the previous node colour take the new one. If the previous colour
// was blue and NodeColor becomes green, a blue node turns green and a red node stays red.
// previousNodeColor_ is updated after the loop, so every node is compared with the old value.
void TLines::NodeColorChanged() {
  for (int i = 0; i < nodes_->Count(); ++i) {
    TGLColor* color = nodes_->LinesNode(i)->Color();
    if (SameBits(color->Color(), previousNodeColor_)) color->Assign(nodeColor_.get());
  }
  previousNodeColor_ = nodeColor_->Color();
}

void TLines::SetNodesAspect(TLineNodesAspect value) { Change(*this, nodesAspect_, value); }
void TLines::SetSplineMode(TLineSplineMode value) { Change(*this, splineMode_, value); }
// Out-of-range values are clamped: 0 stores 1, and 1000 stores kMaxLineDivision (256).
void TLines::SetDivision(int value) { Change(*this, division_, std::clamp(value, 1, kMaxLineDivision)); }

void TLines::SetNodeSize(float value) {
  // Zero, negative and NaN sizes store 1, since NaN > 0 is false.
  nodeSize_ = value > 0 ? value : 1;
  StructureChanged();
}

void TLines::SetOptions(TLinesOptions value) {
  options_ = value;
  StructureChanged();
}

void TLines::Assign(TPersistent* source) {
  // This runs only for a TLines source; the base Assign runs for every source afterwards.
  if (auto* other = dynamic_cast<TLines*>(source)) {
    SetNodes(other->nodes_.get());
    nodesAspect_ = other->nodesAspect_;
    nodeColor_->Initialize(other->nodeColor_->Color());
    division_ = other->division_;
    splineMode_ = other->splineMode_;
    // The copied nodes that follow the node colour go on following it.
    previousNodeColor_ = nodeColor_->Color();
  }
  TLineBase::Assign(source);
}

TVector TLines::AxisAlignedDimensions() {
  // Starts at zero, so a line without nodes has no extent. Nodes (1,-3,0) and (-2,1,0) give
  // (2,3,0).
  TVector result{0, 0, 0, 0};
  for (int i = 0; i < nodes_->Count(); ++i) MaxVector4(result, VectorAbs4(nodes_->Node(i)->Coords()));
  return result;
}

void TLines::BuildList(TRenderContextInfo&) {
  const int count = nodes_->Count();
  // With fewer than two nodes nothing is drawn, markers included.
  if (count < 2) return;
  const bool nodeColors = options_.Contains(loUseNodeColorForLines);
  SetupLineStyle();
  GL.glBegin(GL_LINE_STRIP);
  // With a division of 1 the spline vertices would fall only on the nodes, so both cases draw the
  // nodes directly.
  if (division_ < 2 || splineMode_ == lsmLines) {
    for (int i = 0; i < count; ++i) {
      TGLLinesNode* node = nodes_->LinesNode(i);
      if (nodeColors) GL.glColor4fv(node->Color()->AsAddress());
      GL.glVertex3f(node->X(), node->Y(), node->Z());
    }
  } else {
    const std::unique_ptr<TCubicSpline> spline = nodes_->CreateNewCubicSpline();
    const float f = Single(1.0L / division_);
    // The spline parameter runs over node indices. With 3 nodes and division 10, last is 20 and
    // i*f takes 0, 0.1, ... 2.0, giving 21 vertices with node k at i = 10k. int64_t keeps the
    // product from overflowing int.
    const int64_t last = int64_t(count - 1) * division_;
    for (int64_t i = 0; i <= last; ++i) {
      float x, y, z;
      spline->SplineXYZ(Single(static_cast<long double>(i) * f), x, y, z);
      if (nodeColors) {
        // i = 25 with division 10 gives k = 2 and a blend of 0.5 between nodes 2 and 3. At i =
        // last, k is count - 1, so the last node's colour is used as is.
        const int k = static_cast<int>(i / division_);
        const TColorVector color = k < count - 1 ? VectorLerp4(nodes_->LinesNode(k)->Color()->Color(),
                                                               nodes_->LinesNode(k + 1)->Color()->Color(),
                                                               Single(static_cast<long double>(i % division_) * f))
                                                 : nodes_->LinesNode(count - 1)->Color()->Color();
        GL.glColor4fv(color.data());
      }
      GL.glVertex3f(x, y, z);
    }
  }
  GL.glEnd();
  RestoreLineStyle();
  if (nodesAspect_ == lnaInvisible) return;
  // Blending lets the alpha of each node colour show in the markers; the pushed enable bits
  // restore the GL_BLEND flag afterwards.
  GL.glPushAttrib(GL_ENABLE_BIT);
  GL.glEnable(GL_BLEND);
  GL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (int i = 0; i < count; ++i) {
    TGLLinesNode* node = nodes_->LinesNode(i);
    DrawNode(node->X(), node->Y(), node->Z(), node->Color()->Color());
  }
  GL.glPopAttrib();
}

void TLines::DrawNode(float x, float y, float z, const TColorVector& color) {
  // Each marker is translated inside its own matrix push, so offsets never accumulate from node to
  // node.
  GL.glPushMatrix();
  GL.glTranslatef(x, y, z);
  switch (nodesAspect_) {
    case lnaAxes:
      AxesBuildList(0xCCCC, nodeSize_ * 0.5f);
      break;
    case lnaCube:
      CubeWireframeBuildList(nodeSize_, false, color);
      break;
    case lnaDodecahedron:
      // The extra scale matrix is pushed only for sizes other than 1; the pop after
      // DodecahedronBuildList matches it.
      if (nodeSize_ != 1) {
        GL.glPushMatrix();
        GL.glScalef(nodeSize_, nodeSize_, nodeSize_);
      }
      // The solid takes the node colour through a material colour rather than a vertex colour.
      SetGLMaterialColors(GL_FRONT_AND_BACK, {0, 0, 0, 1}, {0.2f, 0.2f, 0.2f, 1}, color, {0, 0, 0, 1}, 0);
      DodecahedronBuildList();
      if (nodeSize_ != 1) GL.glPopMatrix();
      break;
    case lnaInvisible:
      break;
  }
  GL.glPopMatrix();
}

}  // namespace kx
