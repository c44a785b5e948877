/*
 * Defines the image sources a texture can draw pixels from: a blank bitmap of a given size, a
 * picture kept in memory, a picture loaded on demand by file name, and a set of cube-map face
 * pictures. It also keeps a registry that finds an image class by name. Each image builds a
 * TGLBitmap32 when GetBitmap32 is called and caches it until Invalidate releases it through
 * ReleaseBitmap32 and tells the owning texture through ImageChanged. Picture-backed images turn a
 * picture's change event into Invalidate, so their own writes to a picture run with that event
 * detached by DetachedPictureEvents, which keeps a bitmap build from invalidating itself. File
 * names pass through NeededFileName, which lets the texture's OnTextureNeeded handler rewrite them
 * before any load.
 */
#include "scene/GLTextureImages.h"

#include "framework/core/SysUtils.h"
#include "scene/GLCrossPlatform.h"
#include "scene/GLMisc.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace kx {

namespace {

constexpr const char* kModule = "GLTexture";
// Passed with kModule to AssertFailed when a named file is missing: the first for blank-image
// loads, the second for picture-file loads.
constexpr int kBlankImageFileLine = 1867, kPicFileLine = 2145;
// A file this small may hold the name of the picture it stands for.
constexpr int64_t kRedirectionFileLimit = 512;
// A blank image's description is a few short lines.
constexpr int64_t kBlankImageFileLimit = 64 * 1024;

// The vector is a function-local static, so registration from ImagesModule's constructor during
// static initialisation finds it already constructed, whatever order translation units initialise
// in.
std::vector<const TGLTextureImageClass*>& ImageClasses() {
  static std::vector<const TGLTextureImageClass*> classes;
  return classes;
}

// True only for an existing path that is not a directory; INVALID_FILE_ATTRIBUTES covers missing
// paths and failed lookups alike.
bool FileExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string CouldNotOpen(const std::string& name) { return "Could not open file: " + name; }

// Strips spaces, tabs, CR and LF at both ends, so "  12 " becomes "12"; an empty or all-whitespace
// string gives an empty result.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The value of `key` among name=value lines, empty when absent.
std::string ValueOf(const std::string& text, const std::string& key) {
  // Scans line by line, and the first line whose trimmed text before '=' matches key by SameText
  // wins, so "Width=3" followed by "Width=5" gives "3". The CR left by CRLF endings is removed by
  // Trim.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    if (equals != std::string::npos && SameText(Trim(line.substr(0, equals)), key))
      return Trim(line.substr(equals + 1));
    // After the last line, end is size, so start becomes size plus one and the loop ends.
    start = end + 1;
  }
  return {};
}

// A picture's change event, detached for one scope.
class DetachedPictureEvents {
 public:
  // Saves the picture's handler and installs an empty one; the destructor puts the saved handler
  // back, even when the guarded code throws.
  explicit DetachedPictureEvents(TPicture& picture) : picture_(picture), saved_(picture.OnChange) {
    picture.OnChange = TNotifyEvent();
  }
  ~DetachedPictureEvents() { picture_.OnChange = saved_; }
  // Copying is deleted so the saved handler is restored exactly once.
  DetachedPictureEvents(const DetachedPictureEvents&) = delete;
  DetachedPictureEvents& operator=(const DetachedPictureEvents&) = delete;

 private:
  TPicture& picture_;
  TNotifyEvent saved_;
};

// Its global instance registers four image kinds when the module initialises, so
// FindGLTextureImageClass can resolve them by name; TGLPictureImage is not among them.
struct ImagesModule {
  ImagesModule() {
    RegisterGLTextureImageClass(TextureImageClassOf<TGLBlankImage>());
    RegisterGLTextureImageClass(TextureImageClassOf<TGLPersistentImage>());
    RegisterGLTextureImageClass(TextureImageClassOf<TGLPicFileImage>());
    RegisterGLTextureImageClass(TextureImageClassOf<TGLCubeMapImage>());
  }
};
ImagesModule imagesModule;

}  // namespace

KX_PUBLISH(TGLTextureImage) {}
KX_PUBLISH(TGLBlankImage) {
  // Both sides default to 256, the same fallback Edit uses for a side it cannot parse.
  p.Property("Width", &TGLBlankImage::ImageWidth, &TGLBlankImage::SetWidth).Default(256);
  p.Property("Height", &TGLBlankImage::ImageHeight, &TGLBlankImage::SetHeight).Default(256);
}
KX_PUBLISH(TGLPictureImage) {}
KX_PUBLISH(TGLPersistentImage) {
  // The getter casts away const because Picture creates the picture on first access.
  p.Property(
      "Picture", [](const TGLPersistentImage& image) { return const_cast<TGLPersistentImage&>(image).Picture(); },
      &TGLPersistentImage::SetPicture);
}
KX_PUBLISH(TGLPicFileImage) {
  p.Property("PictureFileName", &TGLPicFileImage::PictureFileName, &TGLPicFileImage::SetPictureFileName);
}
KX_PUBLISH(TGLCubeMapImage) {}

// Appends without checking for duplicates; FindGLTextureImageClass returns the first match, so an
// earlier registration of a name shadows later ones.
void RegisterGLTextureImageClass(const TGLTextureImageClass& cls) { ImageClasses().push_back(&cls); }

const TGLTextureImageClass* FindGLTextureImageClass(const std::string& name) {
  // Linear search with exact string comparison; an unknown name gives nullptr.
  for (const TGLTextureImageClass* cls : ImageClasses())
    if (cls->Name == name) return cls;
  return nullptr;
}

// TGLTextureImage ---------------------------------------------------------------------------

TGLTextureImage::TGLTextureImage(TPersistent* owner) : TGLUpdateAbleObject(As<TGLTexture>(owner)) {}

// Every change an image reports goes to its owning texture, which marks its image as needing
// upload.
void TGLTextureImage::NotifyChange(TObject*) { OwnerTexture().ImageChanged(this); }

std::string TGLTextureImage::NeededFileName(const std::string& fileName) {
  std::string name = fileName;
  // The handler may replace name in place; whatever it leaves there is returned.
  OnTextureNeeded(this, name);
  return name;
}

void TGLTextureImage::LoadFromFile(const std::string& fileName) { NeededFileName(fileName); }

void TGLTextureImage::Invalidate() {
  // The cached bitmap is dropped before the texture is told, so the next GetBitmap32 during upload
  // rebuilds it from current data.
  ReleaseBitmap32();
  NotifyChange(this);
}

// TGLBlankImage -----------------------------------------------------------------------------

void TGLBlankImage::SetWidth(int value) {
  // Sizes below 1 are raised to 1, so 0 or -5 become 1; an unchanged value skips Invalidate.
  value = std::max(value, 1);
  if (value == width_) return;
  width_ = value;
  Invalidate();
}

void TGLBlankImage::SetHeight(int value) {
  value = std::max(value, 1);
  if (value == height_) return;
  height_ = value;
  Invalidate();
}

TGLBitmap32* TGLBlankImage::GetBitmap32(GLenum) {
  // Built once from the current size and kept until Invalidate releases it; the target argument is
  // ignored.
  if (!bitmap_) {
    auto bitmap = std::make_unique<TGLBitmap32>();
    bitmap->SetWidth(width_);
    bitmap->SetHeight(height_);
    bitmap_ = std::move(bitmap);
  }
  return bitmap_.get();
}

bool TGLBlankImage::Edit() {
  const std::string text =
      InputDlg("Blank Image", "Enter size", std::to_string(width_) + " x " + std::to_string(height_));
  // Splits at the first 'x', so "128 x 64" gives width 128 and height 64; a side that does not
  // parse falls back to 256, and the setters then raise anything below 1.
  const size_t x = text.find('x');
  if (x == std::string::npos) {
    InformationDlg("Invalid size");
    return false;
  }
  SetWidth(StrToIntDef(Trim(text.substr(0, x)), 256));
  SetHeight(StrToIntDef(Trim(text.substr(x + 1)), 256));
  return true;
}

void TGLBlankImage::SaveToFile(const std::string& fileName) {
  // Writes the name=value description that LoadFromFile reads back through ValueOf.
  SaveStringToFile(fileName,
                   "[BlankImage]\r\nWidth=" + std::to_string(width_) + "\r\nHeight=" + std::to_string(height_));
}

void TGLBlankImage::LoadFromFile(const std::string& fileName) {
  const std::string name = NeededFileName(fileName);
  // The message names the requested file, not the name the handler may have substituted.
  if (!FileExists(name)) AssertFailed(CouldNotOpen(fileName), kModule, kBlankImageFileLine);
  // The size is checked before reading, so a large file is never loaded into memory as text.
  if (SizeOfFile(name) > kBlankImageFileLimit) throw ETexture("Not a blank image description: " + name);
  const std::string text = LoadStringFromFile(name);
  // StrToInt has no default here, unlike the StrToIntDef fallback in Edit.
  const int width = StrToInt(ValueOf(text, "Width")), height = StrToInt(ValueOf(text, "Height"));
  // Kept to at least one pixel a side, as the setters keep them.
  width_ = std::max(width, 1);
  // Fields are set directly, so no Invalidate or change notification follows the load.
  height_ = std::max(height, 1);
}

void TGLBlankImage::Assign(TPersistent* source) {
  // A same-kind source copies both sides and invalidates once for the pair; any other source goes
  // to the base class.
  if (auto* other = dynamic_cast<TGLBlankImage*>(source)) {
    width_ = other->width_;
    height_ = other->height_;
    Invalidate();
    return;
  }
  TGLTextureImage::Assign(source);
}

// TGLPictureImage ---------------------------------------------------------------------------

TGLPictureImage::~TGLPictureImage() = default;

// Created lazily, with its change event wired to Invalidate, so any edit to the picture drops the
// cached bitmap and notifies the texture.
TPicture* TGLPictureImage::Picture() {
  if (!picture_) {
    picture_ = std::make_unique<TPicture>();
    picture_->OnChange = TNotifyEvent([this](TObject*) { Invalidate(); });
  }
  return picture_.get();
}

void TGLPictureImage::WithoutPictureEvents(const std::function<void()>& change) {
  // The guard lives until change returns or throws, and the previous handler is then back in
  // place.
  const DetachedPictureEvents detached(*Picture());
  change();
}

TGLBitmap32* TGLPictureImage::GetBitmap32(GLenum) {
  if (!bitmap_) {
    auto bitmap = std::make_unique<TGLBitmap32>();
    // Assigning the graphic may touch the picture; with its events detached, this cannot trigger
    // Invalidate in the middle of a build.
    WithoutPictureEvents([&] { bitmap->Assign(Picture()->Graphic()); });
    bitmap_ = std::move(bitmap);
  }
  return bitmap_.get();
}

void TGLPictureImage::Assign(TPersistent* source) {
  // A TGLPersistentImage source copies its picture, and self-assignment does nothing. Graphics and
  // pictures load straight into the picture, whose change event then invalidates.
  if (auto* other = dynamic_cast<TGLPersistentImage*>(source)) {
    if (other != this) Picture()->Assign(other->Picture());
  } else if (dynamic_cast<TGraphic*>(source) || dynamic_cast<TPicture*>(source)) {
    Picture()->Assign(source);
  } else {
    TGLTextureImage::Assign(source);
  }
}

// TGLPersistentImage ------------------------------------------------------------------------

std::string TGLPersistentImage::FriendlyDescription() const {
  return "Image data is stored in its original format with other form resources,ie. in the DFM at design-time, and "
         "embedded in the EXE at run-time.";
}

bool TGLPersistentImage::Edit() {
  std::string fileName;
  // A cancelled dialog leaves the image unchanged and returns false.
  if (!OpenPictureDlg(fileName, {})) return false;
  LoadFromFile(fileName);
  NotifyChange(this);
  return true;
}

void TGLPersistentImage::SaveToFile(const std::string& fileName) {
  TGraphic* graphic = Picture()->Graphic();
  // With no graphic an empty file is written; otherwise the graphic's own encoded bytes are
  // written, copied into a string.
  const std::vector<uint8_t> bytes = graphic ? graphic->SaveToBytes() : std::vector<uint8_t>{};
  SaveStringToFile(fileName, std::string(bytes.begin(), bytes.end()));
}

void TGLPersistentImage::LoadFromFile(const std::string& fileName) {
  const std::string name = NeededFileName(fileName);
  if (!FileExists(name)) {
    // The picture is cleared before throwing, so a failed load leaves no stale image; the clear
    // fires the change event and invalidates.
    Picture()->Assign(nullptr);
    throw ETexture(CouldNotOpen(fileName));
  }
  Picture()->LoadFromFile(name);
}

// TGLPicFileImage ---------------------------------------------------------------------------

void TGLPicFileImage::SetPictureFileName(const std::string& value) {
  // Only a different name invalidates. That clears the picture, so GetBitmap32 reloads from the
  // new name.
  if (value == pictureFileName_) return;
  pictureFileName_ = value;
  Invalidate();
}

void TGLPicFileImage::Invalidate() {
  // Clearing with events detached keeps the picture's own handler from running a second
  // invalidation.
  WithoutPictureEvents([this] { Picture()->Assign(nullptr); });
  TGLPictureImage::Invalidate();
}

TGLBitmap32* TGLPicFileImage::GetBitmap32(GLenum target) {
  // Loads only when the picture is empty and a name is set. After Invalidate, the first request
  // reads the file once and later requests reuse it.
  if (!Picture()->Graphic() && !pictureFileName_.empty()) {
    WithoutPictureEvents([this] {
      // The name is copied first because the failure branch clears pictureFileName_ while the
      // message still needs its value.
      const std::string asked = pictureFileName_;
      const std::string name = NeededFileName(asked);
      if (FileExists(name)) {
        Picture()->LoadFromFile(name);
      } else {
        Picture()->Assign(nullptr);
        // Clearing the name stops later requests from retrying the missing file, since loading
        // needs a non-empty name.
        pictureFileName_.clear();
        AssertFailed(CouldNotOpen(asked), kModule, kPicFileLine);
      }
    });
  }
  return TGLPictureImage::GetBitmap32(target);
}

bool TGLPicFileImage::Edit() {
  const std::string text = InputDlg("PicFile Image", "Enter filename", pictureFileName_);
  if (text == pictureFileName_) return false;
  SetPictureFileName(text);
  return true;
}

// Stores only the name, not the pixels; LoadFromFile reads such a small file back as a
// redirection.
void TGLPicFileImage::SaveToFile(const std::string& fileName) { SaveStringToFile(fileName, pictureFileName_); }

void TGLPicFileImage::LoadFromFile(const std::string& fileName) {
  const std::string name = NeededFileName(fileName);
  std::string chosen = name;
  // A file under 512 bytes with no NUL byte is taken as text naming the real picture, so a file
  // holding "wood.bmp" sets that name. A larger file, one containing a NUL, or a missing file is
  // used by its own name.
  if (FileExists(name) && SizeOfFile(name) < kRedirectionFileLimit) {
    const std::string text = LoadStringFromFile(name);
    if (text.find('\0') == std::string::npos) chosen = text;
  }
  SetPictureFileName(chosen);
}

void TGLPicFileImage::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TGLPicFileImage*>(source)) {
    // Copies only the name; no Invalidate or notification follows.
    pictureFileName_ = other->pictureFileName_;
    return;
  }
  TGLPictureImage::Assign(source);
}

// TGLCubeMapImage ---------------------------------------------------------------------------

TGLCubeMapImage::TGLCubeMapImage(TPersistent* owner) : TGLTextureImage(owner) {
  // Each face picture is created up front, unlike the lazy picture of TGLPictureImage, and a
  // change to any face invalidates the whole image.
  for (auto& picture : pictures_) {
    picture = std::make_unique<TPicture>();
    picture->OnChange = TNotifyEvent([this](TObject*) { Invalidate(); });
  }
}

TGLCubeMapImage::~TGLCubeMapImage() = default;

TGLBitmap32* TGLCubeMapImage::GetBitmap32(GLenum target) {
  // A cube-face target selects its picture by offset from POSITIVE_X, so NEGATIVE_X, the next
  // enum, picks index 1; any other target uses the first picture.
  const bool face = target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB;
  TPicture& picture = *pictures_[face ? target - GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB : 0];
  // The bitmap is rebuilt on every call because each face needs its own pixels, and the previous
  // face's bitmap is dropped first.
  bitmap_.reset();
  auto bitmap = std::make_unique<TGLBitmap32>();
  bitmap->SetRowReversal(true);  // a cube face's first row is its top
  // Detached so that reading the face's graphic cannot fire Invalidate during the build.
  const DetachedPictureEvents detached(picture);
  bitmap->Assign(picture.Graphic());
  bitmap_ = std::move(bitmap);
  return bitmap_.get();
}

bool TGLCubeMapImage::FacesFit() const {
  // Faces fit only when the first face has a positive width and every face, the first included, is
  // square at that size; five 256x256 faces and one 128x128 face fail.
  const int size = pictures_[0]->Width();
  if (size <= 0) return false;
  return std::all_of(pictures_.begin(), pictures_.end(),
                     [size](const auto& p) { return p->Width() == size && p->Height() == size; });
}

bool TGLCubeMapImage::Edit() {
  InformationDlg("Not supported... yet");
  return false;
}

void TGLCubeMapImage::SaveToFile(const std::string&) { InformationDlg("Not supported... yet"); }

void TGLCubeMapImage::LoadFromFile(const std::string&) { InformationDlg("Not supported... yet"); }

void TGLCubeMapImage::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TGLCubeMapImage*>(source)) {
    if (other == this) return;
    // Each face is copied with its event detached, and one Invalidate afterwards covers all faces
    // instead of one per face.
    for (size_t i = 0; i < pictures_.size(); ++i) {
      const DetachedPictureEvents detached(*pictures_[i]);
      pictures_[i]->Assign(other->pictures_[i].get());
    }
    Invalidate();
    return;
  }
  TGLTextureImage::Assign(source);
}

}  // namespace kx
