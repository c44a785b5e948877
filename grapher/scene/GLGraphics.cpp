/*
 * Holds a picture as a flat RGBA byte buffer and moves it between the framework's graphics and
 * OpenGL. Assign and AssignFromBitmap bring pictures in, reordering rows and swapping blue and
 * red. The SetAlpha methods rewrite only the alpha byte of every pixel, through ForEachPixel.
 * RegisterAsOpenGLTexture rescales the buffer to sides OpenGL accepts and uploads it. Buffer sizes
 * go through RGBABufferSize, so a size that overflows or cannot be allocated ends in the
 * framework's out-of-memory error.
 */
#include "scene/GLGraphics.h"

#include "framework/core/SysUtils.h"
#include "scene/GLMisc.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace kx {

KX_PUBLISH(TGLBitmap32) {}

namespace {

// The texture parameter of the GL_SGIS_generate_mipmap extension that makes the driver build the
// mipmap levels whenever level 0 is uploaded.
constexpr GLenum GL_GENERATE_MIPMAP_SGIS = 0x8191;

constexpr const char* kModule = "GLGraphics";
constexpr int kWidthLine = 550, kHeightLine = 562;
// The conversions of 24-bit and of 32-bit bitmaps: the pixel format, then the width.
constexpr int k24BitsFormatLine = 388, k24BitsWidthLine = 389;
constexpr int k32BitsFormatLine = 456, k32BitsWidthLine = 457;

// Rounds a width up to the next multiple of 4: 5 gives (5 & ~3) + 4 = 8, and 8 stays 8.
int RoundUpToMultipleOf4(int width) { return width % 4 == 0 ? width : (width & ~3) + 4; }

// Only miNearest and miLinear sample a single level; every other filter needs mipmap levels.
bool IsMipmapFilter(TGLMinFilter filter) { return filter != miNearest && filter != miLinear; }

}  // namespace

size_t RGBABufferSize(int width, int height) {
  // Multiplied in 64 bits, so 23171 × 23171 × 4 = 2 147 580 964 is seen to exceed the int32 limit
  // of 2 147 483 647 instead of wrapping to a small size.
  const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
  // The buffer's size is a 32-bit signed figure, as its data size is.
  if (width < 0 || height < 0 || bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) OutOfMemoryError();
  return static_cast<size_t>(bytes);
}

void TGLBitmap32::Resize(int width, int height) {
  // A picture too large to address is refused before anything is allocated.
  const size_t bytes = RGBABufferSize(width, height);
  try {
    // Vector resize keeps bytes by index, not by row, so a width change shifts every later row;
    // shrink_to_fit returns memory after a shrink.
    data_.resize(bytes);
    data_.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    OutOfMemoryError();
  }
  // The sizes are written only after the buffer has its new length.
  width_ = width;
  height_ = height;
}

void TGLBitmap32::SetWidth(int width) {
  // Rounding happens before the comparison, so asking for 5 when the width is already 8 does
  // nothing.
  width = RoundUpToMultipleOf4(width);
  if (width == width_) return;
  Assert(width >= 0, "Assertion failure", kModule, kWidthLine);
  Resize(width, height_);
}

void TGLBitmap32::SetHeight(int height) {
  if (height == height_) return;
  Assert(height >= 0, "Assertion failure", kModule, kHeightLine);
  Resize(width_, height);
}

void TGLBitmap32::Assign(TPersistent* source) {
  if (!source) {
    Resize(0, 0);
    return;
  }
  if (auto* other = dynamic_cast<TGLBitmap32*>(source)) {
    if (other == this) return;
    data_ = other->data_;
    width_ = other->width_;
    height_ = other->height_;
    return;
  }
  // Only 24- and 32-bit bitmaps whose width is divisible by 4 pass AssignFromBitmap's asserts, so
  // only they take the direct path.
  if (auto* bitmap = dynamic_cast<TBitmap*>(source);
      bitmap && (bitmap->PixelFormat() == pf24bit || bitmap->PixelFormat() == pf32bit) && bitmap->Width() % 4 == 0) {
    AssignFromBitmap(*bitmap);
    return;
  }
  if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
    TBitmap temporary;
    temporary.SetPixelFormat(pf24bit);
    // A graphic 10 pixels wide gets a 12-pixel bitmap and is stretched across it; one 12 pixels
    // wide is drawn unscaled.
    const int width = RoundUpToMultipleOf4(graphic->Width());
    temporary.SetSize(width, graphic->Height());
    // An empty bitmap is not drawn into but is still converted, so the buffer takes its size.
    if (!temporary.Empty()) {
      if (width == graphic->Width())
        temporary.Canvas()->Draw(0, 0, graphic);
      else
        temporary.Canvas()->StretchDraw(RECT{0, 0, width, graphic->Height()}, graphic);
    }
    AssignFromBitmap(temporary);
    return;
  }
  TPersistent::Assign(source);
}

void TGLBitmap32::AssignFromBitmap(TBitmap& bitmap) {
  const bool wide = bitmap.PixelFormat() == pf32bit;
  Assert(bitmap.PixelFormat() == pf24bit || wide, "Assertion failure", kModule,
         wide ? k32BitsFormatLine : k24BitsFormatLine);
  Assert(bitmap.Width() % 4 == 0, "Assertion failure", kModule, wide ? k32BitsWidthLine : k24BitsWidthLine);
  Resize(bitmap.Width(), bitmap.Height());
  for (int row = 0; row < height_; ++row) {
    // With RowReversal off, target row 0 takes the bitmap's last row, so the picture's bottom row
    // comes first, where texture t = 0 lies.
    const auto* source = static_cast<const uint8_t*>(bitmap.ScanLine(rowReversal_ ? row : height_ - 1 - row));
    TGLPixel32* target = ScanLine(row);
    for (int x = 0; x < width_; ++x) {
      // B, G, R (and A) in the framework's bitmap; exactly the row's bytes are read.
      const uint8_t* p = wide ? source + 4 * x : source + 3 * x;
      // The bitmap's B, G, R bytes are written out as R, G, B; 24-bit pixels get an opaque alpha
      // of 255.
      target[x] = {p[2], p[1], p[0], wide ? p[3] : uint8_t{255}};
    }
  }
}

template <class F>
void TGLBitmap32::ForEachPixel(F f) {
  TGLPixel32* pixel = Data();
  // One pixel per 4 bytes of the buffer, so each of these passes covers width × height pixels.
  for (size_t i = 0, n = data_.size() / 4; i < n; ++i) f(pixel[i]);
}

void TGLBitmap32::SetAlphaFromIntensity() {
  // The mean of the three channels is at most 765 / 3 = 255 and fits a byte; for example (30, 60,
  // 90) gives alpha 60.
  ForEachPixel([](TGLPixel32& p) { p.a = static_cast<uint8_t>((p.r + p.g + p.b) / 3); });
}

void TGLBitmap32::SetAlphaTransparentForColor(TColor color) {
  // The lowest byte of the colour value is read as red, the next as green and the third as blue;
  // the top byte is dropped, and the alpha given is never compared.
  const auto value = static_cast<uint32_t>(color);
  SetAlphaTransparentForColor(TGLPixel32{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                         static_cast<uint8_t>(value >> 16), 0});
}

void TGLBitmap32::SetAlphaTransparentForColor(TGLPixel32 color) {
  ForEachPixel([color](TGLPixel32& p) {
    p.a = (p.r == color.r && p.g == color.g && p.b == color.b) ? 0 : 255;
  });
}

void TGLBitmap32::SetAlphaToValue(uint8_t value) {
  ForEachPixel([value](TGLPixel32& p) { p.a = value; });
}

void TGLBitmap32::SetAlphaFromSqrtIntensity() {
  const uint8_t* table = GetSqrt255Table();
  // The mean channel value, 0 to 255, is the index, so the table needs 256 entries.
  ForEachPixel([table](TGLPixel32& p) { p.a = table[(p.r + p.g + p.b) / 3]; });
}

void TGLBitmap32::RegisterAsOpenGLTexture(GLenum target, TGLMinFilter minFilter, GLint internalFormat,
                                          int& textureWidth, int& textureHeight) {
  if (data_.empty()) return;
  // Each side is raised to a power of two, so 100 × 60 becomes 128 × 64, and is then capped at the
  // driver's GL_MAX_TEXTURE_SIZE.
  int w2 = RoundUpToPowerOf2(width_), h2 = RoundUpToPowerOf2(height_);
  GLint maxSize = 0;
  GL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // A driver that answers nothing sensible must not shrink the picture to nothing.
  if (maxSize > 0) {
    w2 = std::min(w2, static_cast<int>(maxSize));
    h2 = std::min(h2, static_cast<int>(maxSize));
  }
  // The sides reported are those of the uploaded image, which may differ from Width and Height.
  textureWidth = w2;
  textureHeight = h2;
  std::vector<uint8_t> scaled;
  const void* pixels = data_.data();
  // A picture already at the target size is uploaded straight from data_. Otherwise gluScaleImage
  // fills a separate buffer, whose size also goes through RGBABufferSize, so an oversized target
  // is refused as well.
  if (w2 != width_ || h2 != height_) {
    const size_t bytes = RGBABufferSize(w2, h2);
    try {
      scaled.resize(bytes);
    } catch (const std::bad_alloc&) {
      OutOfMemoryError();
    }
    GL.gluScaleImage(GL_RGBA, width_, height_, GL_UNSIGNED_BYTE, data_.data(), w2, h2, GL_UNSIGNED_BYTE,
                     scaled.data());
    pixels = scaled.data();
  }
  if (!IsMipmapFilter(minFilter)) {
    GL.glTexImage2D(target, 0, internalFormat, w2, h2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  } else if (GLCaps.GL_SGIS_generate_mipmap && target == GL_TEXTURE_2D) {
    GL.glTexParameteri(target, GL_GENERATE_MIPMAP_SGIS, 1);
    GL.glTexImage2D(target, 0, internalFormat, w2, h2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  } else {
    GL.gluBuild2DMipmaps(target, internalFormat, w2, h2, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
}

}  // namespace kx
