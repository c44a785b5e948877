// Viewers without a window through the recorder: their size, the memory
// viewer's context and what copying a frame into a texture sends to GL.
#include "SceneFixture.h"
#include "framework/core/SysUtils.h"
#include "scene/GLStageViewers.h"
#include "scene/GLTextureImages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace kx;

namespace {

// The one texture name the stubbed glGenTextures hands out, so every texture allocated in these
// tests gets this name.
constexpr GLuint kTextureName = 11;
// Writes only the first slot of the array, which is enough for callers that ask for a single name.
void APIENTRY GenTextures(GLsizei, GLuint* names) { names[0] = kTextureName; }

// A memory viewer sized 64 by 32 that watches a camera in a fresh stage, plus a material with no
// owner whose texture receives the copies.
class NonVisualViewer : public SceneRecorderTest {
 protected:
  // Members are built in declaration order (owner_, scene_, viewer_), so the stage and the viewer
  // both have their owner. glGenTextures is replaced before any copy can ask for a name.
  NonVisualViewer() : owner_(nullptr), scene_(new TGLStage(&owner_)), viewer_(&owner_) {
    GL.glGenTextures = &GenTextures;
    camera_ = scene_->CameraRoot()->AddNewChild<TGLCamera>();
    viewer_.SetCamera(camera_);
    viewer_.SetWidth(64);
    viewer_.SetHeight(32);
  }
  // The camera is detached before the stage that holds it is deleted, and the memory context is
  // torn down explicitly.
  ~NonVisualViewer() override {
    viewer_.SetCamera(nullptr);
    viewer_.Buffer()->DestroyRC();
    delete scene_;
  }

  TComponent owner_;
  TGLStage* scene_;
  TGLMemoryViewer viewer_;
  TGLCamera* camera_ = nullptr;
  TGLMaterial material_{nullptr};
};

// Both 0 and -5 are clamped up to 1 rather than stored as given.
TEST_F(NonVisualViewer, SizesStartAt256AndNeverGoBelowOne) {
  TGLMemoryViewer fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 256);
  EXPECT_EQ(fresh.Height(), 256);
  for (int value : {0, -5}) {
    fresh.SetWidth(value);
    fresh.SetHeight(value);
    EXPECT_EQ(fresh.Width(), 1) << value;
    EXPECT_EQ(fresh.Height(), 1) << value;
  }
}

// No context exists until the first Render. It then survives further frames, is dropped as soon as
// the height changes, and the next Render rebuilds it at the new size, 64 by 48.
TEST_F(NonVisualViewer, TheMemoryContextIsMadeOnTheFirstFrameAndKeptUntilTheSizeChanges) {
  EXPECT_EQ(viewer_.Buffer()->RenderingContext(), nullptr);
  viewer_.Render();
  TGLContext* first = viewer_.Buffer()->RenderingContext();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(viewer_.Buffer()->ViewPort().Width, 64);
  EXPECT_EQ(viewer_.Buffer()->ViewPort().Height, 32);
  viewer_.Render();
  EXPECT_EQ(viewer_.Buffer()->RenderingContext(), first) << "kept between frames";
  viewer_.SetHeight(48);
  EXPECT_EQ(viewer_.Buffer()->RenderingContext(), nullptr) << "a new size needs a new surface";
  viewer_.Render();
  EXPECT_NE(viewer_.Buffer()->RenderingContext(), nullptr);
  EXPECT_EQ(viewer_.Buffer()->ViewPort().Height, 48);
}

// camera_ dangles after this, but the fixture reaches the camera only through the viewer, which
// the test shows has let go of it.
TEST_F(NonVisualViewer, RemovingTheCameraLeavesTheViewerWithoutOne) {
  delete camera_;
  EXPECT_EQ(viewer_.Camera(), nullptr);
}

// The copy comes before any Render, so no context exists: nothing reaches GL and no name is taken.
TEST_F(NonVisualViewer, WithoutAContextACopyDoesNothing) {
  recorder.Clear();
  viewer_.CopyToTexture(material_.Texture());
  EXPECT_TRUE(recorder.Calls().empty());
  EXPECT_FALSE(material_.Texture()->IsHandleAllocated());
}

// The first copy of the whole 64 by 32 frame reads its pixels and uploads them as fresh storage. A
// second copy of a sub-rectangle goes straight into the existing texture with no read-back.
TEST_F(NonVisualViewer, TheFirstCopyReadsTheFrameIntoNewStorageAndLaterOnesCopyInPlace) {
  TGLTexture* texture = material_.Texture();
  texture->SetMinFilter(miNearest);
  viewer_.Render();
  recorder.Clear();
  viewer_.CopyToTexture(texture);
  // CreateTexture reports whether the last copy allocated storage: true here and false after the
  // in-place copy.
  EXPECT_TRUE(viewer_.CreateTexture());
  EXPECT_TRUE(texture->IsHandleAllocated());
  EXPECT_EQ(recorder.CallsTo("glReadPixels").size(), 1u);
  // rfind at position 0 matches only a prefix, because the pointer argument that ends the recorded
  // call differs on each run.
  EXPECT_EQ(recorder.CallsTo("glReadPixels")[0].rfind("glReadPixels(0,0,64,32,6408,5121,", 0), 0u);
  ASSERT_EQ(recorder.CallsTo("glTexImage2D").size(), 1u);
  // The internal format is taken from the texture itself, so this expectation follows whatever
  // format the texture reports.
  const std::string upload =
      "glTexImage2D(3553,0," + std::to_string(texture->OpenGLTextureFormat()) + ",64,32,0,6408,5121,";
  EXPECT_EQ(recorder.CallsTo("glTexImage2D")[0].rfind(upload, 0), 0u) << recorder.CallsTo("glTexImage2D")[0];
  EXPECT_EQ(recorder.Count("glCopyTexSubImage2D"), 0);

  recorder.Clear();
  // Source 4,2 with size 16 by 8, written at offset 1,3: the recorded call lists the offset first,
  // then the source corner, then the size.
  viewer_.CopyToTexture(texture, 4, 2, 16, 8, 1, 3);
  EXPECT_FALSE(viewer_.CreateTexture());
  EXPECT_EQ(recorder.CallsTo("glCopyTexSubImage2D"),
            std::vector<std::string>{"glCopyTexSubImage2D(3553,0,1,3,4,2,16,8)"});
  EXPECT_EQ(recorder.Count("glReadPixels"), 0);
  EXPECT_EQ(recorder.Count("glTexImage2D"), 0);
}

// A rectangle of no pixels copies nothing; one whose copy this process
// cannot hold is out of memory before the texture takes a name (on 32 bits
// 32768 x 32768 x 4 bytes wrap to none at all).
TEST_F(NonVisualViewer, ACopyOfNoPixelsOrOfTooManyLeavesTheTextureAsItWas) {
  TGLTexture* texture = material_.Texture();
  viewer_.Render();
  // The last entry is INT_MIN, spelled this way because the literal 2147483648 does not fit in
  // int.
  const std::pair<int, int> empty[] = {{0, 32}, {64, 0}, {-1, 32}, {64, -4}, {-1, -4}, {-2147483647 - 1, 1}};
  for (const auto& [width, height] : empty) {
    recorder.Clear();
    EXPECT_NO_THROW(viewer_.CopyToTexture(texture, 0, 0, width, height, 0, 0)) << width << " x " << height;
    EXPECT_TRUE(recorder.Calls().empty()) << width << " x " << height;
    EXPECT_FALSE(texture->IsHandleAllocated()) << width << " x " << height;
  }
  // Each product overflows the 32-bit address space: 32768 x 32768 x 4 is 2^32 bytes, 65536 x
  // 65536 x 4 is 2^34, and 2147483647 x 2 x 4 is about 2^34.
  for (const auto& [width, height] : {std::pair{32768, 32768}, std::pair{65536, 65536}, std::pair{2147483647, 2}}) {
    recorder.Clear();
    EXPECT_THROW(viewer_.CopyToTexture(texture, 0, 0, width, height, 0, 0), EOutOfMemory) << width << " x " << height;
    EXPECT_EQ(recorder.Count("glReadPixels"), 0) << width << " x " << height;
    EXPECT_FALSE(texture->IsHandleAllocated()) << width << " x " << height;
  }
  // Once storage exists, the same empty rectangles must also skip the in-place copy.
  viewer_.CopyToTexture(texture);
  ASSERT_TRUE(texture->IsHandleAllocated());
  for (const auto& [width, height] : empty) {
    recorder.Clear();
    viewer_.CopyToTexture(texture, 0, 0, width, height, 0, 0);
    EXPECT_EQ(recorder.Count("glCopyTexSubImage2D"), 0) << width << " x " << height;
  }
}

// With the generate-mipmap extension flagged, the driver builds the levels after a single
// glTexImage2D. Without it, gluBuild2DMipmaps replaces that upload.
TEST_F(NonVisualViewer, AMipmappedTextureIsFilledByTheDriverOrByGlu) {
  viewer_.Render();
  // GLCaps is shared state, and this test leaves the flag false when it ends.
  GLCaps.GL_SGIS_generate_mipmap = true;
  TGLMaterial withExtension(nullptr);
  recorder.Clear();
  viewer_.CopyToTexture(withExtension.Texture());
  EXPECT_EQ(recorder.CallsTo("glTexParameteri").back(), "glTexParameteri(3553,33169,1)");
  EXPECT_EQ(recorder.Count("glTexImage2D"), 1);
  EXPECT_EQ(recorder.Count("gluBuild2DMipmaps"), 0);

  GLCaps.GL_SGIS_generate_mipmap = false;
  TGLMaterial withoutExtension(nullptr);
  recorder.Clear();
  viewer_.CopyToTexture(withoutExtension.Texture());
  EXPECT_EQ(recorder.Count("glTexImage2D"), 0);
  EXPECT_EQ(recorder.Count("gluBuild2DMipmaps"), 1);
}

}  // namespace
