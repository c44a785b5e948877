/*
 * Off-screen viewers that own a render buffer, create its GL context on the first Render and can
 * copy the rendered frame into a texture. The viewer forwards the buffer's change,
 * structural-change and context-preparation events to its own virtual methods. A structural
 * change, including a new Width or Height, destroys the context, so the memory viewer's next
 * Render makes a new one at the new size. The buffer holds the camera, and the viewer keeps a free
 * notification on it so a destroyed camera is dropped from the buffer.
 */
#include "scene/GLStageViewers.h"

#include "framework/core/SysUtils.h"
#include "scene/GLGraphics.h"
#include "scene/GLTextureImages.h"

#include <new>
#include <vector>

namespace kx {

namespace {

// Token passed to glTexParameteri to switch on driver-side mipmap generation for 2D textures.
constexpr GLenum GL_GENERATE_MIPMAP_SGIS = 0x8191;

// Static object whose constructor registers TGLMemoryViewer's class when the module is
// initialised.
struct ViewersModule {
  ViewersModule() { RegisterClasses({&TGLMemoryViewer::StaticClass()}); }
};
ViewersModule viewersModule;

// Deactivates the context on every way out.
struct Activation {
  explicit Activation(TGLContext& context) : context_(context) { context_.Activate(); }
  ~Activation() { context_.Deactivate(); }
  Activation(const Activation&) = delete;
  Activation& operator=(const Activation&) = delete;
  TGLContext& context_;
};

}  // namespace

KX_PUBLISH(TGLNonVisualViewer) {
  using C = TGLNonVisualViewer;
  p.Property("Camera", &C::Camera, &C::SetCamera);
  p.Property("Width", &C::Width, &C::SetWidth).Default(C::kDefaultSize);
  p.Property("Height", &C::Height, &C::SetHeight).Default(C::kDefaultSize);
  p.Property("BeforeRender", &C::BeforeRender, &C::SetBeforeRender);
  p.Property("PostRender", &C::PostRender, &C::SetPostRender);
  p.Property("AfterRender", &C::AfterRender, &C::SetAfterRender);
  p.Property("Buffer", &C::Buffer, &C::SetBuffer);
}

KX_PUBLISH(TGLMemoryViewer) {}

TGLNonVisualViewer::TGLNonVisualViewer(TComponent* owner)
    : TComponent(owner), buffer_(std::make_unique<TGLStageBuffer>(this)) {
  // The buffer's events are routed to the viewer's virtual methods, so subclasses react to them by
  // overriding.
  buffer_->OnChange = TNotifyEvent([this](TObject* sender) { DoOnChange(sender); });
  buffer_->OnStructuralChange = TNotifyEvent([this](TObject* sender) { DoBufferStructuralChange(sender); });
  buffer_->OnPrepareGLContext = TNotifyEvent([this](TObject*) { PrepareGLContext(); });
}

TGLNonVisualViewer::~TGLNonVisualViewer() {
  // Dropping the camera first removes the free notification while the buffer can still report
  // which camera it held.
  SetCamera(nullptr);
  buffer_.reset();
}

void TGLNonVisualViewer::SetCamera(TGLCamera* camera) {
  if (camera == buffer_->Camera()) return;
  if (TGLCamera* old = buffer_->Camera()) old->RemoveFreeNotification(this);
  buffer_->SetCamera(camera);
  // The camera is read back from the buffer rather than taken from the argument, so the
  // notification goes to whichever camera the buffer actually holds.
  if (TGLCamera* taken = buffer_->Camera()) taken->FreeNotification(this);
}

void TGLNonVisualViewer::Notification(TComponent* component, TOperation operation) {
  // The buffer's camera is cleared directly rather than through SetCamera, because the camera is
  // already being removed.
  if (operation == opRemove && component && component == buffer_->Camera()) buffer_->SetCamera(nullptr);
  TComponent::Notification(component, operation);
}

void TGLNonVisualViewer::SetWidth(int value) {
  if (value < 1) value = 1;
  if (value == width_) return;
  width_ = value;
  DoBufferStructuralChange(this);
}

void TGLNonVisualViewer::SetHeight(int value) {
  if (value < 1) value = 1;
  if (value == height_) return;
  height_ = value;
  DoBufferStructuralChange(this);
}

void TGLNonVisualViewer::DoOnChange(TObject*) {}

// A structural change only destroys the context; TGLMemoryViewer::Render creates a new one when it
// finds none.
void TGLNonVisualViewer::DoBufferStructuralChange(TObject*) { buffer_->DestroyRC(); }

void TGLNonVisualViewer::CopyToTexture(TGLTexture* texture) { CopyToTexture(texture, 0, 0, width_, height_, 0, 0); }

void TGLNonVisualViewer::CopyToTexture(TGLTexture* texture, int sourceX, int sourceY, int width, int height, int destX,
                                       int destY) {
  TGLContext* context = buffer_->RenderingContext();
  if (!context || width <= 0 || height <= 0) return;
  // Keeps the context current for the rest of the call and deactivates it on every return or
  // exception.
  const Activation active(*context);
  GLenum target = texture->Image()->NativeTextureTarget();
  const bool create = !texture->IsHandleAllocated();
  // The frame's copy is allocated before the texture takes a name: a size
  // this process cannot hold leaves the texture as it was.
  std::vector<uint8_t> pixels;
  if (create) {
    const size_t bytes = RGBABufferSize(width, height);
    try {
      pixels.resize(bytes);
    } catch (const std::bad_alloc&) {
      OutOfMemoryError();
    }
    texture->PrepareHandle();
  }
  // Read back through CreateTexture to tell whether this call allocated the texture's storage.
  createTexture_ = create;
  SetGLCurrentTexture(0, target, texture->HandleName());
  // Binding uses the cube map target, but the upload goes to the cube map's positive-X face.
  if (target == GL_TEXTURE_CUBE_MAP_ARB) target = GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB;
  if (createTexture_) {
    GL.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const GLint format = texture->OpenGLTextureFormat();
    const TGLMinFilter filter = texture->MinFilter();
    // Nearest and linear filters need only level 0. Other filters need mipmaps: the driver
    // generates them for 2D textures when the extension is present, otherwise gluBuild2DMipmaps
    // builds them.
    if (filter == miNearest || filter == miLinear) {
      GL.glTexImage2D(target, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else if (GLCaps.GL_SGIS_generate_mipmap && target == GL_TEXTURE_2D) {
      GL.glTexParameteri(target, GL_GENERATE_MIPMAP_SGIS, 1);
      GL.glTexImage2D(target, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else {
      GL.gluBuild2DMipmaps(target, format, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
  } else {
    // Existing storage is updated straight from the frame, with no copy through client memory.
    GL.glCopyTexSubImage2D(target, 0, destX, destY, sourceX, sourceY, width, height);
  }
  // Any GL error left by the copy is cleared so it is not reported against later calls.
  GLStage::ClearGLError();
}

void TGLMemoryViewer::Render() {
  // The context is created on demand, at the size set from Width and Height just before.
  if (!Buffer()->RenderingContext()) {
    Buffer()->SetViewPort(0, 0, Width(), Height());
    Buffer()->CreateRC(nullptr, true);
  }
  Buffer()->Render();
}

}  // namespace kx
