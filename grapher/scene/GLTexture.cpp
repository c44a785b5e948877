/*
 * Colours, per-face material properties and materials for scene objects, plus conversion of
 * Windows colours into float colour vectors. A TGLMaterial owns front face properties, back
 * properties made on first use, and a texture. It may instead name an entry in a material library,
 * and then Apply, UnApply and change notices go through that entry. Changes climb the owner chain:
 * a colour marks its owning scene node's structure as changed, and a material tells its owning
 * node or library entry, which passes the change on to its users. Apply and UnApply must be
 * paired, because UnApply restores lighting and fog through counters kept in the render context.
 */
#include "scene/GLTexture.h"

#include "framework/core/Filer.h"
#include "framework/core/Streams.h"
#include "scene/GLCrossPlatform.h"
#include "scene/GLStageNode.h"
#include "scene/GLTextureLibrary.h"
#include "scene/XOpenGL.h"

#include <windows.h>

#include <array>

namespace kx {

namespace {

constexpr const char* kModule = "GLTexture";
constexpr int kCyclicReferenceLine = 3304;
// Longest chain of materials naming library entries whose materials name
// further entries.
constexpr int kMaxLibraryChain = 16;
// Size of a stored colour: four floats, 16 bytes.
constexpr int32_t kColorSize = 4 * sizeof(float);
// Largest value SetShininess accepts; anything above it throws.
constexpr uint8_t kMaxShininess = 128;
constexpr TColorVector kDefaultAmbient{0.2f, 0.2f, 0.2f, 1}, kDefaultDiffuse{0.8f, 0.8f, 0.8f, 1},
    kOpaqueBlack{0, 0, 0, 1};

// Filled once at module start by TextureModule below, so SystemColorVector reads a cached table
// instead of calling GetSysColor.
std::array<TColorVector, kSystemColorVectors> SystemColors;

struct TextureModule {
  TextureModule() {
    // Setting the top bit makes the TColor negative, so ConvertWinColor looks up system colour i
    // through GetSysColor.
    for (int i = 0; i < kSystemColorVectors; ++i) SystemColors[i] = ConvertWinColor(TColor(0x80000000u | i));
  }
};
TextureModule textureModule;

}  // namespace

KX_PUBLISH(TGLColor) {
  // The components are not stored one by one; the whole colour is streamed as the binary Color
  // property defined in DefineProperties.
  p.Property("Red", &TGLColor::Red, &TGLColor::SetRed).NotStored();
  p.Property("Green", &TGLColor::Green, &TGLColor::SetGreen).NotStored();
  p.Property("Blue", &TGLColor::Blue, &TGLColor::SetBlue).NotStored();
  p.Property("Alpha", &TGLColor::Alpha, &TGLColor::SetAlpha).NotStored();
}

KX_PUBLISH(TGLFaceProperties) {
  p.Property("Ambient", &TGLFaceProperties::Ambient, &TGLFaceProperties::SetAmbient);
  p.Property("Diffuse", &TGLFaceProperties::Diffuse, &TGLFaceProperties::SetDiffuse);
  p.Property("Emission", &TGLFaceProperties::Emission, &TGLFaceProperties::SetEmission);
  p.Property("Shininess", &TGLFaceProperties::Shininess, &TGLFaceProperties::SetShininess).Default(0);
  p.Property("PolygonMode", &TGLFaceProperties::PolygonMode, &TGLFaceProperties::SetPolygonMode).Default(pmFill);
  p.Property("Specular", &TGLFaceProperties::Specular, &TGLFaceProperties::SetSpecular);
}

KX_PUBLISH(TGLMaterial) {
  // A library entry the material names draws in place of these: they are
  // left out then.
  const auto ownDrawing = [](const TGLMaterial& m) { return m.LibMaterial() == nullptr; };
  // Created on first access.
  p.Property(
       "BackProperties", [](const TGLMaterial& m) { return const_cast<TGLMaterial&>(m).BackProperties(); },
       &TGLMaterial::SetBackProperties)
      .StoredWhen(ownDrawing);
  p.Property("FrontProperties", &TGLMaterial::FrontProperties, &TGLMaterial::SetFrontProperties).StoredWhen(ownDrawing);
  p.Property("BlendingMode", &TGLMaterial::BlendingMode, &TGLMaterial::SetBlendingMode)
      .Default(bmOpaque)
      .StoredWhen(ownDrawing);
  p.Property("MaterialOptions", &TGLMaterial::MaterialOptions, &TGLMaterial::SetMaterialOptions).Default(0);
  p.Property("Texture", &TGLMaterial::Texture, &TGLMaterial::SetTexture).StoredWhen(ownDrawing);
  p.Property("FaceCulling", &TGLMaterial::FaceCulling, &TGLMaterial::SetFaceCulling).Default(fcBufferDefault);
  p.Property("MaterialLibrary", &TGLMaterial::MaterialLibrary, &TGLMaterial::SetMaterialLibrary);
  p.Property("LibMaterialName", &TGLMaterial::LibMaterialName, &TGLMaterial::SetLibMaterialName);
}

TColorVector ConvertWinColor(TColor color, float alpha) {
  // A negative value names a system colour by its low byte. Any other value holds red in the low
  // byte, then green, then blue; for example, 0x0000FF80 gives red 128/255 ≈ 0.502, green 1 and
  // blue 0.
  const uint32_t value = color < 0 ? GetSysColor(color & 0xFF) : static_cast<uint32_t>(color);
  constexpr long double kScale = 1.0L / 255;
  return {Single((value & 0xFF) * kScale), Single(((value >> 8) & 0xFF) * kScale),
          Single(((value >> 16) & 0xFF) * kScale), alpha};
}

const TColorVector& SystemColorVector(int index) {
  // The index must lie in 0..kSystemColorVectors-1.
  KX_SCENE_ASSERT(index >= 0 && index < kSystemColorVectors, kModule);
  return SystemColors[index];
}

// TGLColor ---------------------------------------------------------------------------

TGLColor::TGLColor(TPersistent* owner) : TGLUpdateAbleObject(owner) {}

TGLColor::TGLColor(TPersistent* owner, const TColorVector& color, TNotifyEvent changeHandler)
    : TGLUpdateAbleObject(owner), color_(color) {
  OnNotifyChange = std::move(changeHandler);
}

// Unlike SetColorComponent, this sends a notice even when the colour is unchanged.
void TGLColor::SetColorVector(const TColorVector& color) {
  color_ = color;
  NotifyChange(this);
}

void TGLColor::SetColorComponent(int index, float value) {
  KX_SCENE_ASSERT(index >= 0 && index < 4, kModule);
  if (color_[index] == value) return;
  color_[index] = value;
  NotifyChange(this);
}

void TGLColor::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TGLColor*>(source)) {
    color_ = other->color_;
    NotifyChange(this);
    return;
  }
  // A source that is not a TGLColor is handed to the base class's Assign.
  TGLUpdateAbleObject::Assign(source);
}

void TGLColor::DefineProperties(TFiler& filer) {
  TGLUpdateAbleObject::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Color",
      [this](TStream& stream) {
        // A stream of any other length is rejected before reading, so a short or foreign value
        // never partly overwrites the colour.
        if (stream.Size() != kColorSize) throw EReadError("Color must hold four singles");
        stream.Read(color_.data(), kColorSize);
      },
      [this](TStream& stream) { stream.Write(color_.data(), kColorSize); }, true);
}

void TGLColor::NotifyChange(TObject* sender) {
  // A colour without an owner sends no notice at all. A scene-node owner also gets its structure
  // marked changed before the usual notice.
  if (!Owner()) return;
  if (auto* node = dynamic_cast<TGLBaseSceneObject*>(Owner())) node->StructureChanged();
  TGLUpdateAbleObject::NotifyChange(sender);
}

// TGLFaceProperties ------------------------------------------------------------------

TGLFaceProperties::TGLFaceProperties(TPersistent* owner)
    : TGLUpdateAbleObject(owner),
      ambient_(std::make_unique<TGLColor>(this, kDefaultAmbient)),
      diffuse_(std::make_unique<TGLColor>(this, kDefaultDiffuse)),
      emission_(std::make_unique<TGLColor>(this, kOpaqueBlack)),
      specular_(std::make_unique<TGLColor>(this, kOpaqueBlack)) {}

void TGLFaceProperties::SetColor(TGLColor& own, TGLColor* given) {
  if (given) own.Initialize(given->Color());
  NotifyChange(this);
}

void TGLFaceProperties::SetShininess(uint8_t value) {
  // 128 is accepted and 129 throws EPropertyError; the range check comes first, so an out-of-range
  // value is never stored.
  if (value > kMaxShininess)
    throw EPropertyError("Shininess " + std::to_string(value) + " is outside 0.." + std::to_string(kMaxShininess));
  if (value == shininess_) return;
  shininess_ = value;
  NotifyChange(this);
}

void TGLFaceProperties::SetPolygonMode(TPolygonMode value) {
  if (value == polygonMode_) return;
  polygonMode_ = value;
  NotifyChange(this);
}

void TGLFaceProperties::Apply(GLenum face, bool lighting) {
  static constexpr GLenum kModes[] = {GL_FILL, GL_LINE, GL_POINT};
  // With lighting on, all four colours and the shininess go to the GL material; without lighting,
  // only the diffuse colour is used, as the current colour.
  if (lighting)
    SetGLMaterialColors(face, emission_->Color(), ambient_->Color(), diffuse_->Color(), specular_->Color(), shininess_);
  else
    GL.glColor4fv(diffuse_->AsAddress());
  // kModes is indexed by the polygon mode's ordinal, in the order fill, line, point.
  SetGLPolygonMode(face, kModes[polygonMode_]);
}

// A source of another type is ignored and never reaches the base class, unlike in
// TGLColor::Assign. One notice follows the whole copy.
void TGLFaceProperties::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TGLFaceProperties*>(source);
  if (!other) return;
  ambient_->Initialize(other->ambient_->Color());
  diffuse_->Initialize(other->diffuse_->Color());
  specular_->Initialize(other->specular_->Color());
  shininess_ = other->shininess_;
  polygonMode_ = other->polygonMode_;
  emission_->Initialize(other->emission_->Color());
  NotifyChange(this);
}

// TGLMaterial ----------------------------------------------------------------------------

TGLMaterial::TGLMaterial(TPersistent* owner)
    : TGLUpdateAbleObject(owner),
      front_(std::make_unique<TGLFaceProperties>(this)),
      texture_(std::make_unique<TGLTexture>(this)) {}

TGLMaterial::~TGLMaterial() {
  if (libMaterial_) libMaterial_->UnregisterUser(this);
  if (library_) library_->RemoveReferrer(this);
}

void TGLMaterial::SetMaterialLibrary(TGLMaterialLibrary* value) {
  if (value != library_) {
    if (library_) library_->RemoveReferrer(this);
    library_ = value;
    if (library_) library_->AddReferrer(this);
  }
  // The name is resolved again even when the library is unchanged, so an entry added since the
  // last call can be picked up.
  SetLibMaterialName(libMaterialName_);
}

void TGLMaterial::SetLibMaterialName(const std::string& value) {
  // An unknown name or a missing library gives no entry, and the material then draws with its own
  // properties.
  TGLLibMaterial* found = library_ ? library_->Materials()->GetLibMaterialByName(value) : nullptr;
  // A chain that comes back to a material it passed would recurse at the
  // first apply; it is refused here instead.
  TGLLibMaterial* step = found;
  // Walks the entries the chain would pass through, and a walk that reaches kMaxLibraryChain steps
  // is reported as a cycle. When the walk comes back to this material it follows the new name,
  // because libMaterialName_ still holds the old one.
  for (int steps = 0; step; ++steps) {
    if (steps == kMaxLibraryChain)
      AssertFailed("Error: Cyclic material reference detected!", kModule, kCyclicReferenceLine);
    TGLMaterial* next = step->Material();
    const std::string& nextName = next == this ? value : next->libMaterialName_;
    step = next->library_ ? next->library_->Materials()->GetLibMaterialByName(nextName) : nullptr;
  }
  libMaterialName_ = value;
  // If the name resolves to the same entry, only the name is updated; users and the texture map
  // get no notice.
  if (found == libMaterial_) return;
  if (libMaterial_) libMaterial_->UnregisterUser(this);
  libMaterial_ = found;
  if (libMaterial_) libMaterial_->RegisterUser(this);
  NotifyTexMapChange();
}

// Called when the named entry is destroyed. Every link to the library is dropped, without
// unregistering from the entry that is going away.
void TGLMaterial::NotifyLibMaterialDestruction() {
  if (library_) library_->RemoveReferrer(this);
  library_ = nullptr;
  libMaterialName_.clear();
  libMaterial_ = nullptr;
}

TGLFaceProperties* TGLMaterial::BackProperties() {
  // Created on first call, so even reading the back properties, as streaming does, allocates them.
  if (!back_) back_ = std::make_unique<TGLFaceProperties>(this);
  return back_.get();
}

void TGLMaterial::SetBackProperties(TGLFaceProperties* value) {
  BackProperties()->Assign(value);
  NotifyChange(this);
}

void TGLMaterial::SetFrontProperties(TGLFaceProperties* value) {
  front_->Assign(value);
  NotifyChange(this);
}

void TGLMaterial::SetBlendingMode(TBlendingMode value) {
  if (value == blendingMode_) return;
  blendingMode_ = value;
  NotifyChange(this);
}

void TGLMaterial::SetMaterialOptions(TMaterialOptions value) {
  if (value == options_) return;
  options_ = value;
  NotifyChange(this);
}

void TGLMaterial::SetTexture(TGLTexture* value) { texture_->Assign(value); }

void TGLMaterial::SetFaceCulling(TFaceCulling value) {
  if (value == faceCulling_) return;
  faceCulling_ = value;
  NotifyChange(this);
}

void TGLMaterial::Apply(TRenderContextInfo& rci) {
  if (libMaterial_) {
    libMaterial_->Apply(rci);
    return;
  }
  // Lighting is switched off only if it was on, and the counter records this for UnApply. With
  // nested moNoLighting materials, lighting comes back only when the last of them is unapplied.
  if (options_.Contains(moNoLighting) && rci.glStates.Contains(stLighting)) {
    UnSetGLState(rci.glStates, stLighting);
    ++rci.lightingDisabledCounter;
  }
  // The lighting state is read after the step above, so a moNoLighting material sets a plain
  // colour instead of material colours.
  front_->Apply(GL_FRONT, rci.glStates.Contains(stLighting));
  const bool culling = rci.glStates.Contains(stCullFace);
  switch (faceCulling_) {
    // fcBufferDefault follows the buffer's face-cull setting. Whenever faces are not culled, back
    // faces get their own properties, applied with lighting on.
    case fcBufferDefault:
      if (rci.bufferFaceCull) {
        if (!culling) SetGLState(rci.glStates, stCullFace);
      } else {
        if (culling) UnSetGLState(rci.glStates, stCullFace);
        BackProperties()->Apply(GL_BACK, true);
      }
      break;
    case fcCull:
      if (!culling) SetGLState(rci.glStates, stCullFace);
      break;
    case fcNoCull:
      if (culling) UnSetGLState(rci.glStates, stCullFace);
      BackProperties()->Apply(GL_BACK, true);
      break;
  }
  switch (blendingMode_) {
    case bmOpaque:
      UnSetGLState(rci.glStates, stBlend);
      break;
    case bmTransparency:
      SetGLState(rci.glStates, stBlend);
      GL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case bmAdditive:
      SetGLState(rci.glStates, stBlend);
      GL.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
  // Fog uses the same counter scheme as lighting.
  if (options_.Contains(moIgnoreFog) && rci.glStates.Contains(stFog)) {
    UnSetGLState(rci.glStates, stFog);
    ++rci.fogDisabledCounter;
  }
  texture_->Apply(rci);
}

bool TGLMaterial::UnApply(TRenderContextInfo& rci) {
  // The entry's result is passed through; the material's own path always returns false.
  if (libMaterial_) return libMaterial_->UnApply(rci);
  if (options_.Contains(moNoLighting) && rci.lightingDisabledCounter > 0) {
    if (--rci.lightingDisabledCounter == 0) SetGLState(rci.glStates, stLighting);
  }
  if (options_.Contains(moIgnoreFog) && rci.fogDisabledCounter > 0) {
    if (--rci.fogDisabledCounter == 0) SetGLState(rci.glStates, stFog);
  }
  if (!texture_->Disabled()) texture_->UnApply(rci);
  return false;
}

void TGLMaterial::DestroyHandles() { texture_->DestroyHandles(); }

void TGLMaterial::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TGLMaterial*>(source);
  if (!other) {
    TGLUpdateAbleObject::Assign(source);
    return;
  }
  // A source without back properties leaves this material without them too, and they are made
  // again on demand.
  if (other->back_)
    BackProperties()->Assign(other->back_.get());
  else
    back_.reset();
  front_->Assign(other->front_.get());
  blendingMode_ = other->blendingMode_;
  options_ = other->options_;
  texture_->Assign(other->texture_.get());
  // Referrer registration moves only when the library differs, so the material is never added to
  // the same library twice.
  if (other->library_ != library_) {
    if (library_) library_->RemoveReferrer(this);
    library_ = other->library_;
    if (library_) library_->AddReferrer(this);
  }
  // Resolving the name runs the cycle check and registers the material with the entry.
  SetLibMaterialName(other->libMaterialName_);
  NotifyChange(this);
}

// Owners other than a scene node or a library entry get no notice, and the base class's
// NotifyChange is not called.
void TGLMaterial::NotifyChange(TObject*) {
  if (auto* node = dynamic_cast<TGLBaseSceneObject*>(Owner()))
    node->NotifyChange(this);
  else if (auto* entry = dynamic_cast<TGLLibMaterial*>(Owner()))
    entry->NotifyUsers();
}

void TGLMaterial::NotifyTexMapChange() {
  if (auto* node = dynamic_cast<TGLBaseSceneObject*>(Owner()))
    node->StructureChanged();
  else if (auto* entry = dynamic_cast<TGLLibMaterial*>(Owner()))
    entry->NotifyUsersOfTexMapChange();
}

}  // namespace kx
