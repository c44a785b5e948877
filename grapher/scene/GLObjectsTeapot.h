// The classic teapot, drawn from its Bezier patches by GL evaluators.
#pragma once

#include "scene/GLObjects.h"

namespace kx {

// The Newell teapot, about a unit long and half a unit high around the origin,
// its lid up (+Y) and its spout towards +X.
class TTeapot : public TGLStageObject {
  KX_CLASS(TTeapot, TGLStageObject)
 public:
  explicit TTeapot(TComponent* owner) : TGLStageObject(owner) {}
  // Quads per patch edge; a build raises a value below 2 to 2.
  int Resolution() const { return resolution_; }
  void SetResolution(int value);
  void BuildList(TRenderContextInfo& rci) override;

 private:
  int resolution_ = 5;
};

}  // namespace kx
