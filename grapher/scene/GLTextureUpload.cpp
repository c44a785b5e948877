// The texture of a material: its properties, its apply on unit 0 or 1, and
// the lazy upload of its image behind Handle.
#include "framework/core/SysUtils.h"
#include "scene/GLStage.h"
#include "scene/GLTexture.h"
#include "scene/GLTextureImages.h"
#include "scene/XOpenGL.h"

namespace kx {

namespace {

constexpr const char* kModule = "GLTexture";
// Passed with kModule to AssertFailed or Assert when the matching check fails.
constexpr int kMappingModeLine = 2886, kHandleLine = 2993, kCompressionLine = 3090, kImageAlphaLine = 3127;
// Extension enums defined here; GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB is queried after upload to
// learn the stored size.
constexpr GLenum GL_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FE, GL_TEXTURE_COMPRESSION_HINT_ARB = 0x84EF,
                 GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB = 0x86A0, GL_REFLECTION_MAP_ARB = 0x8512,
                 GL_NORMAL_MAP_ARB = 0x8511;
// What "default" stands for: nothing here changes these.
constexpr TGLTextureFormat kDefaultTextureFormat = tfRGBA;
constexpr TGLTextureCompression kDefaultCompression = tcNone;

// These tables are indexed directly by the matching property's enum value in Apply,
// ApplyAsTexture2 and PrepareParams, so their entries must stay in that enum's declaration order.
constexpr GLenum kTextureModes[] = {GL_DECAL, GL_MODULATE, GL_BLEND, GL_REPLACE};
// kWrapS and kWrapT are read as a pair by textureWrap_: the first entry repeats both axes, the
// second clamps both, the third clamps S only and the fourth clamps T only.
constexpr GLenum kWrapS[] = {GL_REPEAT, GL_CLAMP, GL_CLAMP, GL_REPEAT};
constexpr GLenum kWrapT[] = {GL_REPEAT, GL_CLAMP, GL_REPEAT, GL_CLAMP};
constexpr GLenum kMinFilters[] = {GL_NEAREST,
                                  GL_LINEAR,
                                  GL_NEAREST_MIPMAP_NEAREST,
                                  GL_LINEAR_MIPMAP_NEAREST,
                                  GL_NEAREST_MIPMAP_LINEAR,
                                  GL_LINEAR_MIPMAP_LINEAR};
constexpr GLenum kMagFilters[] = {GL_NEAREST, GL_LINEAR};
// Indexed by TGLTextureFormat from tfRGB on.
constexpr GLint kUncompressedFormats[] = {GL_RGB,       GL_RGBA,      GL_RGB5,
                                          GL_RGBA4,     GL_ALPHA,     GL_LUMINANCE,
                                          GL_LUMINANCE_ALPHA, GL_INTENSITY};
// Parallel to kUncompressedFormats and indexed the same way, by format minus tfRGB; used when
// compression is in effect.
constexpr GLint kCompressedFormats[] = {0x84ED, 0x84EE, 0x84ED, 0x84EE, 0x84E9, 0x84EA, 0x84EB, 0x84EC};

template <class T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

KX_PUBLISH(TGLTexture) {
  // A texture starts with a persistent image: only another kind is named.
  p.Property("ImageClassName", &TGLTexture::ImageClassName, &TGLTexture::SetImageClassName)
      .StoredWhen([](const TGLTexture& t) { return !Is<TGLPersistentImage>(t.Image()); });
  // Streaming through SetImage copies the source into the texture's own image, switching its kind
  // first when needed.
  p.Property("Image", &TGLTexture::Image, &TGLTexture::SetImage);
  p.Property("ImageAlpha", &TGLTexture::ImageAlpha, &TGLTexture::SetImageAlpha).Default(tiaDefault);
  p.Property("MagFilter", &TGLTexture::MagFilter, &TGLTexture::SetMagFilter).Default(maLinear);
  p.Property("MinFilter", &TGLTexture::MinFilter, &TGLTexture::SetMinFilter).Default(miLinearMipmapLinear);
  p.Property("TextureMode", &TGLTexture::TextureMode, &TGLTexture::SetTextureMode).Default(tmDecal);
  p.Property("TextureWrap", &TGLTexture::TextureWrap, &TGLTexture::SetTextureWrap).Default(twBoth);
  p.Property("TextureFormat", &TGLTexture::TextureFormat, &TGLTexture::SetTextureFormat).Default(tfDefault);
  p.Property("Compression", &TGLTexture::Compression, &TGLTexture::SetCompression).Default(tcDefault);
  p.Property("FilteringQuality", &TGLTexture::FilteringQuality, &TGLTexture::SetFilteringQuality)
      .Default(tfIsotropic);
  p.Property("MappingMode", &TGLTexture::MappingMode, &TGLTexture::SetMappingMode).Default(tmmUser);
  p.Property(
      "MappingSCoordinates", [](const TGLTexture& t) { return const_cast<TGLTexture&>(t).MappingSCoordinates(); },
      &TGLTexture::SetMappingSCoordinates);
  p.Property(
      "MappingTCoordinates", [](const TGLTexture& t) { return const_cast<TGLTexture&>(t).MappingTCoordinates(); },
      &TGLTexture::SetMappingTCoordinates);
  p.Property("Disabled", &TGLTexture::Disabled, &TGLTexture::SetDisabled).Default(true);
}

TGLTexture::TGLTexture(TPersistent* owner)
    : TGLUpdateAbleObject(owner), handle_(std::make_unique<TGLTextureHandle>()) {
  // The methods below dereference image_ without a null check, so the texture needs this initial
  // image.
  AdoptImage(TextureImageClassOf<TGLPersistentImage>().Create(this));
}

TGLTexture::~TGLTexture() {
  // The image and the planes go before the handle, whose name is released in its context.
  image_.reset();
  mapS_.reset();
  mapT_.reset();
}

void TGLTexture::AdoptImage(std::unique_ptr<TGLTextureImage> image) {
  image_ = std::move(image);
  // The image's file-name requests are forwarded to the texture's own OnTextureNeeded, so one
  // handler on the texture serves whichever kind is adopted; each adoption rewires it.
  image_->OnTextureNeeded = TTextureNeededEvent([this](TObject* sender, std::string& name) {
    OnTextureNeeded(sender, name);
  });
}

// Properties --------------------------------------------------------------------------------

void TGLTexture::ChangeParams() {
  // Any pending change, even parameters alone, makes Handle rebind, reset parameters and re-upload
  // the image, because Handle calls PrepareImage whenever it does not return early.
  changes_.Include(tcParams);
  NotifyChange(this);
}

void TGLTexture::ImageChanged(TObject* sender) {
  // Images call this through NotifyChange; their sender is passed on, not the texture.
  changes_.Include(tcImage);
  NotifyChange(sender);
}

// A switch of texturing changes what the owner's display list holds.
void TGLTexture::NotifyTexMap() {
  // Does nothing when the owner is not a TGLMaterial.
  if (auto* material = dynamic_cast<TGLMaterial*>(Owner())) material->NotifyTexMapChange();
}

void TGLTexture::SetMagFilter(TGLMagFilter value) {
  if (Store(magFilter_, value)) ChangeParams();
}
void TGLTexture::SetMinFilter(TGLMinFilter value) {
  if (Store(minFilter_, value)) ChangeParams();
}
void TGLTexture::SetTextureMode(TGLTextureMode value) {
  if (Store(textureMode_, value)) ChangeParams();
}
void TGLTexture::SetTextureWrap(TGLTextureWrap value) {
  if (Store(textureWrap_, value)) ChangeParams();
}
void TGLTexture::SetTextureFormat(TGLTextureFormat value) {
  if (Store(textureFormat_, value)) ChangeParams();
}
void TGLTexture::SetCompression(TGLTextureCompression value) {
  if (Store(compression_, value)) ChangeParams();
}
void TGLTexture::SetFilteringQuality(TGLTextureFilteringQuality value) {
  if (Store(filteringQuality_, value)) ChangeParams();
}

void TGLTexture::SetImageAlpha(TGLTextureImageAlpha value) {
  // Unlike the other setters, this always stores and notifies, even for an unchanged value, and
  // marks the image dirty rather than the parameters, because alpha is applied to the pixels
  // during upload.
  imageAlpha_ = value;
  changes_.Include(tcImage);
  NotifyChange(this);
}

void TGLTexture::SetDisabled(bool value) {
  if (!Store(disabled_, value)) return;
  // A material owner gets a texture-map notification; any other owner gets an ordinary change.
  if (dynamic_cast<TGLMaterial*>(Owner()))
    NotifyTexMap();
  else
    NotifyChange(this);
}

void TGLTexture::SetMappingMode(TGLTextureMappingMode value) {
  const TGLTextureMappingMode old = mappingMode_;
  if (!Store(mappingMode_, value)) return;
  // A switch into or out of tmmUser goes through NotifyTexMap, which does nothing for a
  // non-material owner; a switch between generated modes, such as tmmSphere to tmmEyeLinear, is an
  // ordinary change.
  if (old == tmmUser || value == tmmUser)
    NotifyTexMap();
  else
    NotifyChange(this);
}

TGLCoordinates* TGLTexture::MappingSCoordinates() {
  // Both planes are created on first use as (1,0,0,0); Assign and ApplyMappingMode reach them only
  // through these getters.
  if (!mapS_) mapS_ = std::make_unique<TGLCoordinates>(this, TVector{1, 0, 0, 0}, csVector);
  return mapS_.get();
}

TGLCoordinates* TGLTexture::MappingTCoordinates() {
  if (!mapT_) mapT_ = std::make_unique<TGLCoordinates>(this, TVector{1, 0, 0, 0}, csVector);
  return mapT_.get();
}

std::string TGLTexture::ImageClassName() const { return image_->ClassName(); }

void TGLTexture::SetImageClassName(const std::string& name) {
  // An empty name or the current kind leaves the image as it is.
  if (name.empty() || name == ImageClassName()) return;
  const TGLTextureImageClass* cls = FindGLTextureImageClass(name);
  // Nothing defines another outcome; an unknown kind must not leave the texture without an image.
  if (!cls) throw ETexture("Unknown texture image class: " + name);
  // The new image starts fresh; nothing is copied from the old one.
  AdoptImage(cls->Create(this));
  changes_.Include(tcImage);
  NotifyChange(this);
}

void TGLTexture::SetImage(TGLTextureImage* source) {
  if (!source || source == image_.get()) return;
  // A source of a different kind first replaces the image with a new one of the source's kind,
  // found by name in the registry, so the Assign below copies between like kinds. A
  // TGLPictureImage source, which is never registered, throws.
  if (&source->ClassType() != &image_->ClassType()) {
    const TGLTextureImageClass* cls = FindGLTextureImageClass(source->ClassName());
    if (!cls) throw ETexture("Unknown texture image class: " + source->ClassName());
    AdoptImage(cls->Create(this));
  }
  image_->Assign(source);
}

void TGLTexture::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TGLTexture*>(source)) {
    // Fields are set directly, skipping each setter's notification; everything is then marked
    // dirty and a single notification follows.
    if (other == this) return;
    imageAlpha_ = other->imageAlpha_;
    textureMode_ = other->textureMode_;
    textureWrap_ = other->textureWrap_;
    textureFormat_ = other->textureFormat_;
    compression_ = other->compression_;
    minFilter_ = other->minFilter_;
    magFilter_ = other->magFilter_;
    mappingMode_ = other->mappingMode_;
    // Going through the getters makes both sides' planes exist before the copy.
    MappingSCoordinates()->Assign(other->MappingSCoordinates());
    MappingTCoordinates()->Assign(other->MappingTCoordinates());
    disabled_ = other->disabled_;
    SetImage(other->image_.get());
    changes_ = {tcImage, tcParams};
    NotifyChange(this);
    return;
  }
  // A bare graphic goes to the current image, whose own Assign decides what to do with it.
  if (dynamic_cast<TGraphic*>(source)) {
    image_->Assign(source);
    return;
  }
  TGLUpdateAbleObject::Assign(source);
}

// Apply ------------------------------------------------------------------------------------

void TGLTexture::Apply(TRenderContextInfo& rci) {
  // A disabled texture turns off 2D texturing and unmaps texture coordinates; cube-map state is
  // left as it is.
  if (disabled_) {
    UnSetGLState(rci.glStates, stTexture2D);
    xglMapTexCoordToNull();
    return;
  }
  const GLenum target = image_->NativeTextureTarget();
  if (target == GL_TEXTURE_2D) {
    SetGLState(rci.glStates, stTexture2D);
    // Handle uploads any pending changes before the bind, so the first Apply after a change does
    // the upload.
    SetGLCurrentTexture(0, GL_TEXTURE_2D, Handle());
  } else if (target == GL_TEXTURE_CUBE_MAP_ARB && GLCaps.GL_ARB_texture_cube_map) {
    SetGLState(rci.glStates, stTextureCubeMap);
    SetGLCurrentTexture(0, GL_TEXTURE_CUBE_MAP_ARB, Handle());
    // Reflections follow the eye: the view's rotation, without its translation.
    TMatrix m = rci.modelViewMatrix ? *rci.modelViewMatrix : IdentityHmgMatrix;
    NormalizeMatrix(m);
    GL.glMatrixMode(GL_TEXTURE);
    // The transpose load is used when both the extension and its entry point exist; otherwise the
    // matrix is transposed on the CPU and loaded normally, giving the same texture matrix.
    if (GLCaps.GL_ARB_transpose_matrix && GL.glLoadTransposeMatrixfARB) {
      GL.glLoadTransposeMatrixfARB(&m[0][0]);
    } else {
      TransposeMatrix(m);
      GL.glLoadMatrixf(&m[0][0]);
    }
    GL.glMatrixMode(GL_MODELVIEW);
  }
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, kTextureModes[textureMode_]);
  ApplyMappingMode();
  xglMapTexCoordToMain();
}

void TGLTexture::UnApply(TRenderContextInfo& rci) {
  // Mirrors Apply, which set up nothing when disabled. The cube-map branch is chosen by the state
  // flag Apply set, and it resets the texture matrix Apply loaded.
  if (disabled_) return;
  if (rci.glStates.Contains(stTextureCubeMap)) {
    UnSetGLState(rci.glStates, stTextureCubeMap);
    GL.glMatrixMode(GL_TEXTURE);
    GL.glLoadIdentity();
    GL.glMatrixMode(GL_MODELVIEW);
  }
  UnApplyMappingMode();
}

void TGLTexture::ApplyAsTexture2(const TMatrix& textureMatrix) {
  // Needs the multitexture entry point; without glActiveTextureARB the second texture is skipped.
  if (disabled_ || !GL.glActiveTextureARB) return;
  const GLenum target = image_->NativeTextureTarget();
  GL.glActiveTextureARB(GL_TEXTURE1_ARB);
  GL.glEnable(target);
  SetGLCurrentTexture(1, target, Handle());
  GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, kTextureModes[textureMode_]);
  ApplyMappingMode();
  // UnApplyAsTexture2 uses the same identity test to decide whether to reset the matrix, so both
  // calls must receive the same matrix.
  if (textureMatrix != IdentityHmgMatrix) {
    GL.glMatrixMode(GL_TEXTURE);
    GL.glLoadMatrixf(&textureMatrix[0][0]);
    GL.glMatrixMode(GL_MODELVIEW);
  }
  // Unit 0 is made active again so later calls address the main texture.
  GL.glActiveTextureARB(GL_TEXTURE0_ARB);
}

void TGLTexture::UnApplyAsTexture2(const TMatrix& textureMatrix) {
  if (!GL.glActiveTextureARB) return;
  GL.glActiveTextureARB(GL_TEXTURE1_ARB);
  UnApplyMappingMode();
  if (textureMatrix != IdentityHmgMatrix) {
    GL.glMatrixMode(GL_TEXTURE);
    GL.glLoadIdentity();
    GL.glMatrixMode(GL_MODELVIEW);
  }
  GL.glDisable(image_->NativeTextureTarget());
  GL.glActiveTextureARB(GL_TEXTURE0_ARB);
}

void TGLTexture::ApplyMappingMode() {
  // generate sets one automatic mode for S, T and, for cube maps, R; planes sets a linear mode and
  // loads the S and T planes from the mapping coordinates.
  auto generate = [](GLenum mode, bool withR) {
    GL.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
    GL.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
    if (withR) GL.glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, mode);
    GL.glEnable(GL_TEXTURE_GEN_S);
    GL.glEnable(GL_TEXTURE_GEN_T);
    if (withR) GL.glEnable(GL_TEXTURE_GEN_R);
  };
  auto planes = [this](GLenum mode, GLenum plane) {
    GL.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
    GL.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
    GL.glTexGenfv(GL_S, plane, MappingSCoordinates()->AsAddress());
    GL.glTexGenfv(GL_T, plane, MappingTCoordinates()->AsAddress());
    GL.glEnable(GL_TEXTURE_GEN_S);
    GL.glEnable(GL_TEXTURE_GEN_T);
  };
  switch (mappingMode_) {
    // tmmUser leaves texture coordinates as the geometry supplies them.
    case tmmUser:
      break;
    case tmmObjectLinear:
      planes(GL_OBJECT_LINEAR, GL_OBJECT_PLANE);
      break;
    case tmmEyeLinear:
      planes(GL_EYE_LINEAR, GL_EYE_PLANE);
      break;
    case tmmSphere:
      generate(GL_SPHERE_MAP, false);
      break;
    case tmmCubeMapReflection:
      generate(GL_REFLECTION_MAP_ARB, true);
      break;
    case tmmCubeMapNormal:
      generate(GL_NORMAL_MAP_ARB, true);
      break;
    default:
      AssertFailed("Unknown texture mapping mode", kModule, kMappingModeLine);
  }
}

void TGLTexture::UnApplyMappingMode() {
  // R is disabled even for modes that never enabled it.
  if (mappingMode_ == tmmUser) return;
  GL.glDisable(GL_TEXTURE_GEN_S);
  GL.glDisable(GL_TEXTURE_GEN_T);
  GL.glDisable(GL_TEXTURE_GEN_R);
}

// Handle and upload -------------------------------------------------------------------------

bool TGLTexture::IsHandleAllocated() const { return handle_->Handle() != 0; }

GLuint TGLTexture::HandleName() const { return handle_->Handle(); }

void TGLTexture::DestroyHandles() {
  handle_->DestroyHandle();
  // Once the name is gone, everything is marked dirty and the memory size unknown, so the next
  // Handle allocates and uploads afresh.
  changes_ = {tcImage, tcParams};
  requiredMemory_ = -1;
}

static bool CubeMapUnsupported(GLenum target) {
  return target == GL_TEXTURE_CUBE_MAP_ARB && !GLCaps.GL_ARB_texture_cube_map;
}

void TGLTexture::PrepareHandle() {
  // A name is allocated only once; later calls rebind the existing one.
  if (handle_->Handle() == 0) {
    handle_->AllocateHandle();
    Assert(handle_->Handle() != 0, "Assertion failure", kModule, kHandleLine);
  }
  const GLenum target = image_->NativeTextureTarget();
  // Without cube-map support, the handle is allocated but neither bound nor configured.
  if (!CubeMapUnsupported(target)) {
    GL.glBindTexture(target, handle_->Handle());
    PrepareParams(target);
  }
  // Changes are cleared before Handle uploads, so an image that is empty at upload time stays
  // un-uploaded until the next change marks the texture dirty.
  changes_ = {};
}

GLuint TGLTexture::Handle() {
  // Fast path: an allocated name with nothing pending is returned without any GL call.
  if (handle_->Handle() != 0 && changes_.Bits() == 0) return handle_->Handle();
  PrepareHandle();
  const GLenum target = image_->NativeTextureTarget();
  if (CubeMapUnsupported(target)) return handle_->Handle();
  if (target == GL_TEXTURE_CUBE_MAP_ARB) {
    // Faces are uploaded only when all are square and the same size, with the loop visiting the
    // six consecutive face enums; otherwise the handle is bound and configured but holds no face
    // images.
    if (static_cast<TGLCubeMapImage*>(image_.get())->FacesFit())
      for (GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB; face <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB; ++face)
        PrepareImage(face);
  } else {
    PrepareImage(target);
  }
  return handle_->Handle();
}

void TGLTexture::PrepareParams(GLenum target) {
  // Unpack state is reset so rows of 32-bit pixels upload tightly packed, whatever earlier
  // pixel-store settings were.
  GL.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  GL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  GL.glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  GL.glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  GL.glTexParameteri(target, GL_TEXTURE_WRAP_S, kWrapS[textureWrap_]);
  GL.glTexParameteri(target, GL_TEXTURE_WRAP_T, kWrapT[textureWrap_]);
  GL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, kMinFilters[minFilter_]);
  GL.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, kMagFilters[magFilter_]);
  // Anisotropic quality requests a maximum anisotropy of 2 and anything else requests 1; the call
  // is skipped without the extension.
  if (GLCaps.GL_EXT_texture_filter_anisotropic)
    GL.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, filteringQuality_ == tfAnisotropic ? 2 : 1);
}

GLint TGLTexture::OpenGLTextureFormat() const {
  // tfDefault resolves to tfRGBA. Compression counts only when the driver supports it, and since
  // kDefaultCompression is tcNone, tcDefault always yields an uncompressed format.
  const TGLTextureFormat format = textureFormat_ == tfDefault ? kDefaultTextureFormat : textureFormat_;
  TGLTextureCompression compression = tcNone;
  if (GLCaps.GL_ARB_texture_compression)
    compression = compression_ == tcDefault ? kDefaultCompression : compression_;
  if (compression == tcNone) return kUncompressedFormats[format - tfRGB];
  // The hint is set as a side effect before the compressed format is returned, and the upload that
  // follows in PrepareImage uses it.
  switch (compression) {
    case tcStandard:
      GL.glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, GL_DONT_CARE);
      break;
    case tcHighQuality:
      GL.glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, GL_NICEST);
      break;
    case tcHighSpeed:
      GL.glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, GL_FASTEST);
      break;
    default:
      AssertFailed("Unknown texture compression", kModule, kCompressionLine);
  }
  return kCompressedFormats[format - tfRGB];
}

void TGLTexture::ApplyAlpha(TGLBitmap32& bitmap) const {
  switch (imageAlpha_) {
    case tiaDefault:
      break;
    case tiaAlphaFromIntensity:
    case tiaLuminance:
      bitmap.SetAlphaFromIntensity();
      break;
    case tiaSuperBlackTransparent:
      // tiaSuperBlackTransparent makes a fixed colour transparent; tiaTopLeftPointColorTransparent
      // below takes the colour of the bitmap's first pixel instead.
      bitmap.SetAlphaTransparentForColor(TGLPixel32{0, 0, 0, 0});
      break;
    case tiaLuminanceSqrt:
      // Alpha comes from intensity first, and the square-root variant is then applied on top.
      bitmap.SetAlphaFromIntensity();
      bitmap.SetAlphaFromSqrtIntensity();
      break;
    case tiaOpaque:
      bitmap.SetAlphaToValue(255);
      break;
    case tiaTopLeftPointColorTransparent:
      bitmap.SetAlphaTransparentForColor(bitmap.Data()[0]);
      break;
    default:
      AssertFailed("Unknown texture image alpha", kModule, kImageAlphaLine);
  }
}

void TGLTexture::PrepareImage(GLenum target) {
  TGLBitmap32* bitmap = image_->GetBitmap32(target);
  // A null or empty bitmap uploads nothing, and requiredMemory_ keeps its previous value.
  if (!bitmap || bitmap->IsEmpty()) return;
  // The converted pixels live only for the upload.
  struct Release {
    TGLTextureImage& image;
    // Runs on every exit after this point, including an exception from the upload, so the bitmap
    // is released either way.
    ~Release() { image.ReleaseBitmap32(); }
  } release{*image_};
  // Computed before ApplyAlpha and the upload so any compression hint is already in place.
  const GLint internalFormat = OpenGLTextureFormat();
  ApplyAlpha(*bitmap);
  GLStage::CheckOpenGLError();
  bitmap->RegisterAsOpenGLTexture(target, minFilter_, internalFormat, texWidth_, texHeight_);
  GLint size = -1;
  GL.glGetTexLevelParameteriv(target, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB, &size);
  // If the size query raises a GL error, requiredMemory_ becomes -1; otherwise it holds the
  // reported compressed size. ClearGLError then discards the error so later checks do not see it.
  requiredMemory_ = GL.glGetError() != GL_NO_ERROR ? -1 : size;
  GLStage::ClearGLError();
}

}  // namespace kx
