/*
 * Camera and light-source scene nodes, with the properties they publish for streaming. Setters
 * adjust their input and skip unchanged values. They then send either a transformation change
 * (camera focal length, depth of view, target) or a plain change notice, and the camera holds
 * transformation notices back while loading. ApplyPerspective builds the projection from the
 * camera style, viewport and dpi, and Apply sets the view with gluLookAt, aimed either at the
 * target object or along the camera's own direction. The camera keeps a free notification on its
 * target, so a destroyed target leaves no dangling pointer.
 */
#include "scene/GLStageCamera.h"

#include "scene/GLCrossPlatform.h"
#include "scene/GLStage.h"

#include <cmath>

namespace kx {

namespace {

// Module name and line number passed to AssertFailed when ApplyPerspective meets a camera style it
// has no case for.
constexpr const char* kModule = "GLStage";
constexpr int kCameraStyleLine = 4280;

}  // namespace

// SceneScale is written only when it differs from 1, which is also the value SetSceneScale stores
// for 0; CameraStyle defaults to csPerspective.
KX_PUBLISH(TGLCamera) {
  p.Property("FocalLength", &TGLCamera::FocalLength, &TGLCamera::SetFocalLength);
  p.Property("DepthOfView", &TGLCamera::DepthOfView, &TGLCamera::SetDepthOfView);
  p.Property("SceneScale", &TGLCamera::SceneScale, &TGLCamera::SetSceneScale).StoredWhen([](const TGLCamera& camera) {
    return camera.SceneScale() != 1;
  });
  p.Property("TargetObject", &TGLCamera::TargetObject, &TGLCamera::SetTargetObject);
  p.Property("CameraStyle", &TGLCamera::CameraStyle, &TGLCamera::SetCameraStyle).Default(csPerspective);
  // A plain field with no setter; ApplyPerspective calls it for csCustom.
  p.Field("OnCustomPerspective", &TGLCamera::OnCustomPerspective);
  p.Property("Position", &TGLCamera::Position, &TGLCamera::SetPosition);
  p.Property("Direction", &TGLCamera::Direction, &TGLCamera::SetDirection);
  p.Property("Up", &TGLCamera::Up, &TGLCamera::SetUp);
  p.Field<TGLProgressEvent>("OnProgress", &TGLCamera::OnProgress);
}

KX_PUBLISH(TGLLightSource) {
  p.Property("Ambient", &TGLLightSource::Ambient, &TGLLightSource::SetAmbient);
  p.Property("ConstAttenuation", &TGLLightSource::ConstAttenuation, &TGLLightSource::SetConstAttenuation);
  p.Property("Diffuse", &TGLLightSource::Diffuse, &TGLLightSource::SetDiffuse);
  p.Property("LinearAttenuation", &TGLLightSource::LinearAttenuation, &TGLLightSource::SetLinearAttenuation);
  p.Property("QuadraticAttenuation", &TGLLightSource::QuadraticAttenuation, &TGLLightSource::SetQuadraticAttenuation);
  p.Property("Position", &TGLLightSource::Position, &TGLLightSource::SetPosition);
  p.Property("LightStyle", &TGLLightSource::LightStyle, &TGLLightSource::SetLightStyle).Default(lsSpot);
  p.Property("Shining", &TGLLightSource::Shining, &TGLLightSource::SetShining).Default(true);
  p.Property("Specular", &TGLLightSource::Specular, &TGLLightSource::SetSpecular);
  p.Property("SpotCutOff", &TGLLightSource::SpotCutOff, &TGLLightSource::SetSpotCutOff);
  p.Property("SpotDirection", &TGLLightSource::SpotDirection, &TGLLightSource::SetSpotDirection);
  p.Property("SpotExponent", &TGLLightSource::SpotExponent, &TGLLightSource::SetSpotExponent);
  p.Field<TGLProgressEvent>("OnProgress", &TGLLightSource::OnProgress);
}

// TGLCamera ------------------------------------------------------------------------------

TGLCamera::TGLCamera(TComponent* owner) : TGLBaseSceneObject(owner) { Direction()->Initialize({0, 0, -1, 0}); }

// The negated test also catches NaN, so 0, -5 or NaN all become 1. This keeps the near plane
// computed in ApplyPerspective above zero.
void TGLCamera::SetFocalLength(float value) {
  if (!(value > 0)) value = 1;
  if (value == focalLength_) return;
  focalLength_ = value;
  // During loading the notice is held back, but ApplyPerspective reads the stored value on its
  // next call anyway.
  if (!IsLoading()) TransformationChanged();
}

void TGLCamera::SetDepthOfView(float value) {
  if (value == depthOfView_) return;
  depthOfView_ = value;
  if (!IsLoading()) TransformationChanged();
}

void TGLCamera::SetSceneScale(float value) {
  // A zero scale would divide by zero in ApplyPerspective's fx and fy, so it is stored as 1.
  if (value == 0) value = 1;
  if (value == sceneScale_) return;
  sceneScale_ = value;
  NotifyChange(this);
}

void TGLCamera::SetTargetObject(TGLBaseSceneObject* value) {
  if (value == targetObject_) return;
  // The free notification moves from the old target to the new one, so Notification can clear
  // targetObject_ when the target is destroyed.
  if (targetObject_) targetObject_->RemoveFreeNotification(this);
  targetObject_ = value;
  if (targetObject_) targetObject_->FreeNotification(this);
  if (!IsLoading()) TransformationChanged();
}

void TGLCamera::SetCameraStyle(TGLCameraStyle value) {
  if (value == cameraStyle_) return;
  cameraStyle_ = value;
  NotifyChange(this);
}

// Clears the target before the base class handles the notice, so the next Apply falls back to the
// camera's own direction.
void TGLCamera::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == targetObject_) {
    targetObject_ = nullptr;
    if (!IsLoading()) TransformationChanged();
  }
  TGLBaseSceneObject::Notification(component, operation);
}

// Without a target there is no centre to orbit, so nothing moves.
void TGLCamera::MoveAroundTarget(float pitchDelta, float turnDelta) {
  if (targetObject_) MoveObjectAround(targetObject_, pitchDelta, turnDelta);
}

// Whichever branch runs, the direction it used is kept in lastDirection_.
void TGLCamera::Apply() {
  if (targetObject_) {
    const TVector eye = AbsolutePosition();
    const TVector centre = targetObject_->AbsolutePosition();
    TVector direction = VectorSubtract4(centre, eye);
    // Zeroing w before normalising keeps the homogeneous part out of the length, so the stored
    // direction is a 3D unit vector.
    direction[3] = 0;
    NormalizeVector4(direction);
    lastDirection_ = direction;
    // Up is passed untransformed here, unlike in the free branch below.
    const TVector& up = Up()->AsVector();
    GL.gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], up[0], up[1], up[2]);
  } else {
    // A camera without a parent uses the identity, so Direction and Up are taken as they are.
    const TMatrix parentMatrix = Parent() ? *Parent()->AbsoluteMatrixAsAddress() : IdentityHmgMatrix;
    const TVector eye = AbsolutePosition();
    const TVector direction = VectorTransform4(Direction()->AsVector(), parentMatrix);
    const TVector up = VectorTransform4(Up()->AsVector(), parentMatrix);
    lastDirection_ = direction;
    // The look-at point lies one direction length ahead of the eye; gluLookAt needs only the line
    // of sight, not a distance.
    GL.gluLookAt(eye[0], eye[1], eye[2], eye[0] + direction[0], eye[1] + direction[1], eye[2] + direction[2], up[0],
                 up[1], up[2]);
  }
  ClearStructureFlag();
}

// A zero or negative size returns at once, before any division by width or height below.
void TGLCamera::ApplyPerspective(const TRectangle& viewport, int width, int height, int dpi) {
  if (width <= 0 || height <= 0) return;
  const double w = width, h = height;
  switch (cameraStyle_) {
    case csOrtho2D:
      GL.gluOrtho2D(0, w, 0, h);
      // A near plane of -1 matches the one gluOrtho2D sets. The radius is half the window diagonal
      // in pixels, for example 400 for 640x480.
      nearPlane_ = -1;
      viewPortRadius_ = static_cast<float>(std::sqrt(w * w + h * h) / 2);
      return;
    case csCustom:
      viewPortRadius_ = static_cast<float>(std::sqrt(w * w + h * h) / 2);
      // The handler gets the half diagonal already computed and sets up the projection itself;
      // without a handler, no projection is set.
      if (OnCustomPerspective) OnCustomPerspective(viewport, width, height, dpi, viewPortRadius_);
      return;
    case csPerspective:
    case csOrthogonal: {
      // Both extents are divided by m, the larger side. For an 800x600 window, a full viewport and
      // scale 1 in perspective: fx = 1/800, right = 800 * (1/800) * 800 / 1600 = 0.5, left = -0.5,
      // top = 0.375, bottom = -0.375, a 4:3 frustum.
      const double m = std::max(w, h);
      const bool perspective = cameraStyle_ == csPerspective;
      // Orthogonal extents carry 100 / focalLength, so a longer focal length shows a smaller area.
      const double fx = perspective ? 1 / (w * sceneScale_) : 100 / (w * focalLength_ * sceneScale_);
      const double fy = perspective ? 1 / (h * sceneScale_) : 100 / (h * focalLength_ * sceneScale_);
      // A viewport offset from the window or smaller than it shifts and shrinks these bounds, so
      // only that part of the full projection is drawn.
      const double right = (2.0 * viewport.Left + 2.0 * viewport.Width - w) * fx * w / (2 * m);
      const double left = -((w - 2.0 * viewport.Left) * fx) * w / (2 * m);
      const double top = (2.0 * viewport.Top + 2.0 * viewport.Height - h) * fy * h / (2 * m);
      const double bottom = -((h - 2.0 * viewport.Top) * fy) * h / (2 * m);
      // The focal length is turned into pixels by dpi / 25.4 and scaled by 2 / m. For example,
      // focal length 50, dpi 96 and m = 800 give 50 * 2 * 96 / 20320 ≈ 0.472.
      nearPlane_ = static_cast<float>(focalLength_ * 2.0 * dpi / (25.4 * m));
      // The far plane lies depthOfView_ beyond the near plane, not at depthOfView_.
      const double farPlane = static_cast<double>(nearPlane_) + depthOfView_;
      if (perspective)
        GL.glFrustum(left, right, bottom, top, nearPlane_, farPlane);
      else
        GL.glOrtho(left, right, bottom, top, nearPlane_, farPlane);
      // Corner distance of the frustum per unit of depth; in the example above, sqrt(0.25 +
      // 0.140625) / 0.472 ≈ 1.32.
      viewPortRadius_ = static_cast<float>(std::sqrt(right * right + top * top) / nearPlane_);
      return;
    }
    default:
      // Any style other than the four handled above is reported through AssertFailed with this
      // module and line.
      AssertFailed("Assertion failure", kModule, kCameraStyleLine);
  }
}

// The camera draws nothing itself; it renders its children only when asked to.
void TGLCamera::DoRender(TRenderContextInfo& rci, bool, bool renderChildren) {
  if (renderChildren && Count() > 0) RenderChildren(0, Count() - 1, rci);
}

// TGLLightSource -------------------------------------------------------------------------

TGLLightSource::TGLLightSource(TComponent* owner)
    : TGLBaseSceneObject(owner),
      spotDirection_(std::make_unique<TGLCoordinates>(this, TVector{0, 0, -1, 0}, csVector)),
      ambient_(std::make_unique<TGLColor>(this, TColorVector{0, 0, 0, 1})),
      diffuse_(std::make_unique<TGLColor>(this, TColorVector{1, 1, 1, 1})),
      specular_(std::make_unique<TGLColor>(this, TColorVector{0, 0, 0, 1})) {}

// The slot goes before the node leaves its parent: by then it is no light any more.
TGLLightSource::~TGLLightSource() {
  if (Scene()) Scene()->RemoveLight(this);
}

void TGLLightSource::SetShining(bool value) {
  if (value == shining_) return;
  shining_ = value;
  NotifyChange(this);
}

void TGLLightSource::SetLightStyle(TLightStyle value) {
  if (value == lightStyle_) return;
  lightStyle_ = value;
  NotifyChange(this);
}

// A null value is ignored. After the copy, w is forced to 0 so the spot direction stays a
// direction and not a point.
void TGLLightSource::SetSpotDirection(TGLCoordinates* value) {
  if (!value) return;
  spotDirection_->Initialize(value->AsVector());
  spotDirection_->SetCoordinate(3, 0);
  NotifyChange(this);
}

void TGLLightSource::SetSpotCutOff(float value) {
  // The spot and attenuation setters notify only when StoreChanged reports that the stored value
  // changed.
  if (StoreChanged(spotCutOff_, value)) NotifyChange(this);
}
void TGLLightSource::SetSpotExponent(float value) {
  if (StoreChanged(spotExponent_, value)) NotifyChange(this);
}
void TGLLightSource::SetConstAttenuation(float value) {
  if (StoreChanged(constAttenuation_, value)) NotifyChange(this);
}
void TGLLightSource::SetLinearAttenuation(float value) {
  if (StoreChanged(linearAttenuation_, value)) NotifyChange(this);
}
void TGLLightSource::SetQuadraticAttenuation(float value) {
  if (StoreChanged(quadraticAttenuation_, value)) NotifyChange(this);
}

// The colour is copied into the light's own TGLColor. A null argument keeps the old colour but
// still sends a change notice.
void TGLLightSource::SetAmbient(TGLColor* value) {
  if (value) ambient_->SetColorVector(value->Color());
  NotifyChange(this);
}

void TGLLightSource::SetDiffuse(TGLColor* value) {
  if (value) diffuse_->SetColorVector(value->Color());
  NotifyChange(this);
}

void TGLLightSource::SetSpecular(TGLColor* value) {
  if (value) specular_->SetColorVector(value->Color());
  NotifyChange(this);
}

void TGLLightSource::DoRender(TRenderContextInfo& rci, bool, bool renderChildren) {
  if (renderChildren && Count() > 0) RenderChildren(0, Count() - 1, rci);
}

}  // namespace kx
