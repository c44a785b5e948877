// The memory and full-screen viewers under Wine: a frame rendered off
// screen and copied into a texture that another scene then shows, read
// back; and the full-screen form at the desktop's own mode, its closing,
// and the display-mode switch it asks for, through stand-ins of the
// platform's mode calls so that the real display never changes.
#include "framework/core/FormResources.h"
#include "framework/windows/Forms.h"
#include "scene/GLCrossPlatform.h"
#include "scene/GLObjectsFlat.h"
#include "scene/GLScreen.h"
#include "scene/GLStageViewers.h"
#include "scene/GLWin32FullScreenViewer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace kx;

namespace {

using Pixel = std::array<uint8_t, 4>;

// The pixel at (x, y) of the current context's frame, y from the bottom.
Pixel ReadPixel(int x, int y) {
  // Zero-initialised, so a read that writes nothing yields black instead of stack garbage.
  Pixel pixel{};
  GL.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

// A tolerance of 8 per channel absorbs rounding in the framebuffer's colour conversion. Alpha is
// not compared.
bool Near(const Pixel& p, int r, int g, int b) {
  return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
}

// On the Z axis, far enough to be beyond the near plane of a small view.
TGLCamera* AddCamera(TGLStage& scene) {
  // The stages are owned by the test's owner component, so the camera lives as long as its stage.
  auto* camera = scene.CameraRoot()->AddNewChild<TGLCamera>();
  camera->Position()->SetPoint(0, 0, 20);
  return camera;
}

// Renders one stage off screen into a red frame and copies it into a plane's texture. A second
// stage then draws that plane on blue, and the pixels are read back.
TEST(MemoryViewer, AFrameCopiedIntoATextureIsShownByAnotherSceneAndReadBack) {
  ASSERT_TRUE(InitOpenGL());
  TComponent owner(nullptr);
  auto* source = new TGLStage(&owner);
  auto* shown = new TGLStage(&owner);
  TGLCamera* sourceCamera = AddCamera(*source);
  TGLCamera* shownCamera = AddCamera(*shown);
  auto* plane = shown->Objects()->AddNewChild<TPlane>();
  plane->SetWidth(1);
  plane->SetHeight(1);
  TGLTexture* texture = plane->Material()->Texture();
  // Nearest filtering and tmReplace make the plane show the copied texels unchanged, so its centre
  // must come out as pure red.
  texture->SetMinFilter(miNearest);
  texture->SetMagFilter(maNearest);
  texture->SetTextureMode(tmReplace);
  texture->SetDisabled(false);

  TGLMemoryViewer viewer(&owner);
  viewer.SetWidth(64);
  viewer.SetHeight(64);
  viewer.Buffer()->SetContextOptions({});
  viewer.Buffer()->SetBackgroundColor(TColor(0x0000FF));  // red
  viewer.SetCamera(sourceCamera);
  try {
    viewer.Render();
  } catch (const Exception& e) {
    // Without pixel buffers the viewer must say so, not crash; any other
    // failure is one.
    EXPECT_EQ(viewer.Buffer()->RenderingContext(), nullptr);
    const std::string message = e.what();
    ASSERT_NE(message.find("pbuffer"), std::string::npos) << message;
    GTEST_SKIP() << "no pixel buffers here: " << message;
  }
  viewer.CopyToTexture(texture);
  // True because this first copy had to allocate the texture's storage.
  EXPECT_TRUE(viewer.CreateTexture());
  ASSERT_TRUE(texture->IsHandleAllocated());

  // The same context now draws the other scene, whose plane wears the copy.
  viewer.Buffer()->SetBackgroundColor(TColor(0xFF0000));  // blue
  viewer.SetCamera(shownCamera);
  Pixel centre{}, corner{};
  // The read happens inside PostRender because ReadPixel reads whichever context is current, and
  // only during the frame is it this viewer's.
  viewer.Buffer()->PostRender = TNotifyEvent([&](TObject*) {
    // Pixel 32,32 is the centre of the 64 by 64 frame. The expectations take the unit plane to
    // cover the centre but not the corner at 1,1.
    centre = ReadPixel(32, 32);
    corner = ReadPixel(1, 1);
  });
  viewer.Render();
  EXPECT_TRUE(Near(centre, 255, 0, 0)) << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
  EXPECT_TRUE(Near(corner, 0, 0, 255)) << int(corner[0]) << "," << int(corner[1]) << "," << int(corner[2]);
  // Detaches the camera before owner's destructor frees the stages.
  viewer.SetCamera(nullptr);
}

// Forwards the tests of a mode to the real display and records every
// switch without passing it on.
std::vector<std::string>* Switches = nullptr;
// Mode tests (CDS_TEST) are answered by the real display. Real switches are only recorded, as
// "WxHxBits" or as "registry" for the null mode that restores the default, and success is returned
// without applying them.
LONG WINAPI RecordingChange(DEVMODEA* mode, DWORD flags) {
  if (flags & CDS_TEST) return ChangeDisplaySettingsA(mode, flags);
  Switches->push_back(mode ? std::to_string(mode->dmPelsWidth) + "x" + std::to_string(mode->dmPelsHeight) + "x" +
                                 std::to_string(mode->dmBitsPerPel)
                           : "registry");
  return DISP_CHANGE_SUCCESSFUL;
}

// ENUM_CURRENT_SETTINGS still reaches the real display. Numbered indices walk the offered list,
// and FALSE past its end stops the enumeration.
std::vector<DEVMODEA>* OfferedModes = nullptr;
BOOL WINAPI OfferedEnum(LPCSTR device, DWORD index, DEVMODEA* mode) {
  if (index == ENUM_CURRENT_SETTINGS) return EnumDisplaySettingsA(device, index, mode);
  if (index >= OfferedModes->size()) return FALSE;
  *mode = (*OfferedModes)[index];
  return TRUE;
}

// Accepts every mode offered and records the switches.
LONG WINAPI AcceptingChange(DEVMODEA* mode, DWORD flags) {
  // Answers mode tests itself, so the offered modes pass even if the real display cannot show
  // them.
  if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
  return RecordingChange(mode, flags);
}

// Any bit count other than 8, 16 or 24, including 32, maps to sd32bits.
TGLScreenDepth DepthOf(int bits) {
  switch (bits) {
    case 8:
      return sd8bits;
    case 16:
      return sd16bits;
    case 24:
      return sd24bits;
    default:
      return sd32bits;
  }
}

// dmSize must be set before EnumDisplaySettingsA. If the call fails, the fields stay zero.
DEVMODEA CurrentMode() {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  return mode;
}

// Every test runs with mode switches captured, and TearDown checks that the real display mode is
// the same afterwards.
class FullScreenViewer : public ::testing::Test {
 protected:
  // The real settings calls are saved before RecordingChange replaces them, so any switch the
  // viewer makes is recorded instead of applied. before_ holds the mode that TearDown compares
  // against.
  void SetUp() override {
    ASSERT_TRUE(InitOpenGL());
    saved_ = DisplaySettingsCalls;
    Switches = &switches_;
    DisplaySettingsCalls.ChangeSettings = RecordingChange;
    before_ = CurrentMode();
    camera_ = AddCamera(*scene_);
    viewer_.SetCamera(camera_);
    viewer_.Buffer()->SetBackgroundColor(TColor(0x00FF00));  // green
    // Each frame bumps frames_ and samples the centre pixel while the form's context is current.
    viewer_.SetPostRender(TNotifyEvent([this](TObject*) {
      ++frames_;
      centre_ = ReadPixel(viewer_.Width() / 2, viewer_.Height() / 2);
    }));
  }
  // The viewer is deactivated first, so any restore it makes still goes through the stub. Only
  // then are the real calls put back.
  void TearDown() override {
    viewer_.SetActive(false);
    viewer_.SetCamera(nullptr);
    DisplaySettingsCalls = saved_;
    if (OfferedModes) {
      OfferedModes = nullptr;
      // Rebuilds the list after the real calls are restored, so later tests see the display's own
      // modes rather than the offered ones.
      BuildDisplayModeList();
    }
    Switches = nullptr;
    const DEVMODEA after = CurrentMode();
    EXPECT_EQ(after.dmPelsWidth, before_.dmPelsWidth);
    EXPECT_EQ(after.dmPelsHeight, before_.dmPelsHeight);
    EXPECT_EQ(after.dmBitsPerPel, before_.dmBitsPerPel);
  }
  void AtDesktopMode() { AtDesktopMode(viewer_); }
  // Asks for the desktop's own size and depth, so opening the viewer needs no mode switch.
  static void AtDesktopMode(TGLFullScreenViewer& viewer) {
    viewer.SetWidth(GetSystemMetrics(SM_CXSCREEN));
    viewer.SetHeight(GetSystemMetrics(SM_CYSCREEN));
    viewer.SetScreenDepth(DepthOf(GetCurrentColorDepth()));
  }

  TComponent owner_{nullptr};
  TGLStage* scene_ = new TGLStage(&owner_);
  TGLCamera* camera_ = nullptr;
  // Destroyed before owner_, which was handed scene_ and is the only thing that releases it.
  TGLFullScreenViewer viewer_{nullptr};
  std::vector<std::string> switches_;
  DEVMODEA before_{};
  int frames_ = 0;
  Pixel centre_{};

 private:
  // The display-settings table as it was before SetUp, put back in TearDown.
  TDisplaySettingsCalls saved_;
};

TEST_F(FullScreenViewer, OpensAtTheDesktopsModeWithoutSwitchingAndClosesLeavingItAlone) {
  AtDesktopMode();
  viewer_.SetActive(true);
  ASSERT_TRUE(viewer_.Active());
  ASSERT_NE(viewer_.Form(), nullptr);
  EXPECT_FALSE(viewer_.SwitchedMode());
  EXPECT_EQ(viewer_.Form()->BorderStyle(), bsNone);
  EXPECT_NE(viewer_.Buffer()->RenderingContext(), nullptr) << "made on the form's own device context";
  HWND form = viewer_.Form()->Handle();
  // Pumps messages for up to 10 s until the form's first paint has rendered a frame.
  EXPECT_TRUE(testsupport::PumpUntil([&] { return frames_ > 0; }, 10000)) << "the form's paint renders";
  // A direct render refreshes centre_ here so that the colour check does not depend on paint
  // timing.
  viewer_.Render();
  EXPECT_TRUE(Near(centre_, 0, 255, 0)) << int(centre_[0]) << "," << int(centre_[1]) << "," << int(centre_[2]);
  RECT bounds{};
  GetWindowRect(form, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(bounds.bottom - bounds.top, GetSystemMetrics(SM_CYSCREEN));
  testsupport::SavePng(testsupport::CaptureWindow(form), "scene_fullscreen.png");

  // Closing the form deactivates the viewer at once: the form reference and the context are both
  // gone right after Close returns.
  viewer_.Form()->Close();
  EXPECT_FALSE(viewer_.Active());
  EXPECT_EQ(viewer_.Form(), nullptr);
  EXPECT_EQ(viewer_.Buffer()->RenderingContext(), nullptr);
  // The window itself is released later, so messages are pumped until it disappears.
  testsupport::PumpUntil([&] { return !IsWindow(form); }, 5000);
  EXPECT_FALSE(IsWindow(form)) << "the form is released";
  // gtest streams the message only when the check fails, so front() is read only when the vector
  // is non-empty.
  EXPECT_TRUE(switches_.empty()) << switches_.front();
}

TEST_F(FullScreenViewer, AClosingHandlerThatRefusesKeepsTheViewerActive) {
  AtDesktopMode();
  // caNone refuses the close, so the form stays and the viewer stays active.
  viewer_.OnClose = TCloseEvent([](TObject*, TCloseAction& action) { action = caNone; });
  viewer_.SetActive(true);
  viewer_.Form()->Close();
  EXPECT_TRUE(viewer_.Active());
  EXPECT_NE(viewer_.Form(), nullptr);
  // With the handler cleared, the default close goes through.
  viewer_.OnClose = TCloseEvent();
  viewer_.Form()->Close();
  EXPECT_FALSE(viewer_.Active());
}

// Two fake modes are offered and 600 by 400 is asked at 16 bits. The smallest mode that holds it,
// 640x480, is used at its listed 32 bits. Deactivating then restores with a null mode, recorded as
// "registry".
TEST_F(FullScreenViewer, AnotherSizeSwitchesToTheListedModeAndRestoresTheDefaultAtTheEnd) {
  std::vector<DEVMODEA> offered(2);
  offered[0].dmPelsWidth = 1024, offered[0].dmPelsHeight = 768, offered[0].dmBitsPerPel = 32;
  offered[1].dmPelsWidth = 640, offered[1].dmPelsHeight = 480, offered[1].dmBitsPerPel = 32;
  OfferedModes = &offered;
  // Both stubs are in place before BuildDisplayModeList, so the list is built from the offered
  // modes.
  DisplaySettingsCalls.EnumSettings = OfferedEnum;
  DisplaySettingsCalls.ChangeSettings = AcceptingChange;
  BuildDisplayModeList();
  viewer_.SetWidth(600);
  viewer_.SetHeight(400);
  viewer_.SetScreenDepth(sd16bits);
  viewer_.SetActive(true);
  EXPECT_TRUE(viewer_.SwitchedMode());
  EXPECT_EQ(switches_, std::vector<std::string>{"640x480x32"}) << "the smallest listed mode that holds the size";
  viewer_.SetActive(false);
  EXPECT_EQ(switches_, (std::vector<std::string>{"640x480x32", "registry"}));
}

// A form's root that answers the full-screen viewer's wheel.
class TWheelRoot : public TComponent {
  // Registers TWheelRoot with the framework's class system, so component text can create it by
  // name.
  KX_CLASS(TWheelRoot, TComponent)
 public:
  using TComponent::TComponent;
  void FullWheel(TObject*, TShiftState, int delta, POINT, bool& handled) {
    deltas.push_back(delta);
    handled = true;
  }
  std::vector<int> deltas;
};
// Publishes FullWheel under its name, so the resource text's OnMouseWheel line can bind to it.
KX_PUBLISH(TWheelRoot) { p.Handler("FullWheel", &TWheelRoot::FullWheel); }

TEST_F(FullScreenViewer, AWheelTurnedOnItsFormReachesTheHandlerItsResourceNames) {
  // TWheelRoot must be registered before the text that names it is read.
  RegisterClasses({&TWheelRoot::StaticClass()});
  TWheelRoot root(nullptr);
  // The text creates the child viewer "Full" and binds its wheel event to the root's published
  // handler.
  ReadComponentText(
      root, "object Root: TWheelRoot\n  object Full: TGLFullScreenViewer\n    OnMouseWheel = FullWheel\n  end\nend\n",
      "wheel.kxf");
  auto* viewer = As<TGLFullScreenViewer>(root.FindComponent("Full"));
  AtDesktopMode(*viewer);
  viewer->SetActive(true);
  ASSERT_NE(viewer->Form(), nullptr);
  const HWND form = viewer->Form()->Handle();
  // The wheel delta travels in the high word of wParam and the cursor position in lParam.
  SendMessageA(form, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(40, 30));
  // -240 is cast to WORD to fit the high word. The expected deltas show that the handler receives
  // the sign back.
  SendMessageA(form, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), MAKELPARAM(40, 30));
  EXPECT_EQ(root.deltas, (std::vector<int>{WHEEL_DELTA, -2 * WHEEL_DELTA}));
  viewer->SetActive(false);
  // Waits for the form's release, so the window does not outlive the test.
  testsupport::PumpUntil([&] { return !IsWindow(form); }, 5000);
}

// The form outlives a viewer destroyed while active until its release
// message comes: what it receives meanwhile must not reach the viewer.
TEST_F(FullScreenViewer, AViewerDestroyedWhileActiveHearsNothingFromItsForm) {
  // The viewer lives in storage of the test's own, so that a call into it
  // after its end is counted instead of reading freed memory.
  alignas(TGLFullScreenViewer) unsigned char storage[sizeof(TGLFullScreenViewer)];
  // Placement new into the test's own array, so the destructor can run without the memory being
  // freed.
  auto* viewer = new (storage) TGLFullScreenViewer(nullptr);
  int heard = 0;
  // Every event the form could forward bumps one shared counter, so any call that reaches the
  // destroyed viewer is counted.
  viewer->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { ++heard; });
  viewer->OnMouseUp = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { ++heard; });
  viewer->OnMouseMove = TMouseMoveEvent([&](TObject*, TShiftState, int, int) { ++heard; });
  viewer->OnMouseWheel = TMouseWheelEvent([&](TObject*, TShiftState, int, POINT, bool&) { ++heard; });
  viewer->OnClick = TNotifyEvent([&](TObject*) { ++heard; });
  viewer->OnKeyDown = TKeyEvent([&](TObject*, WORD&, TShiftState) { ++heard; });
  viewer->OnKeyUp = TKeyEvent([&](TObject*, WORD&, TShiftState) { ++heard; });
  viewer->OnKeyPress = TKeyPressEvent([&](TObject*, char&) { ++heard; });
  viewer->OnCloseQuery = TCloseQueryEvent([&](TObject*, bool&) { ++heard; });
  viewer->OnClose = TCloseEvent([&](TObject*, TCloseAction&) { ++heard; });
  AtDesktopMode(*viewer);
  viewer->SetActive(true);
  ASSERT_NE(viewer->Form(), nullptr);
  const HWND form = viewer->Form()->Handle();
  // Destroyed while still active, with its form still open.
  viewer->~TGLFullScreenViewer();

  // The form outlives the viewer until its posted release message is processed.
  ASSERT_TRUE(IsWindow(form)) << "released by a posted message";
  SendMessageA(form, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessageA(form, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(form, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  SendMessageA(form, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5));
  SendMessageA(form, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(form, WM_CHAR, ' ', 0);
  SendMessageA(form, WM_KEYUP, VK_SPACE, 0);
  RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Mouse, key, paint and activation messages, all sent straight to the form's window procedure.
  SendMessageA(form, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(heard, 0);
  // The close request itself must not reach OnCloseQuery or OnClose either.
  SendMessageA(form, WM_CLOSE, 0, 0);
  EXPECT_TRUE(testsupport::PumpUntil([&] { return !IsWindow(form); }, 5000)) << "the form is released";
  EXPECT_EQ(heard, 0);
}

// These are the defaults with no form. Render throws EGLContext instead of making a context.
TEST(FullScreenViewerAlone, StartsInactiveAt800By600AndRefusesAFrameWithoutItsForm) {
  TGLFullScreenViewer viewer(nullptr);
  EXPECT_EQ(viewer.Width(), 800);
  EXPECT_EQ(viewer.Height(), 600);
  EXPECT_EQ(viewer.ScreenDepth(), sd32bits);
  EXPECT_EQ(viewer.VSync(), vsmSync);
  EXPECT_FALSE(viewer.Active());
  EXPECT_THROW(viewer.Render(), EGLContext) << "no device to make a context on";
  EXPECT_EQ(viewer.Buffer()->RenderingContext(), nullptr);
}

// No mode can hold 100000 by 100000, so activation throws before any form is made or any switch is
// asked for.
TEST_F(FullScreenViewer, NoListedModeLargeEnoughIsRefusedWithoutAForm) {
  viewer_.SetWidth(100000);
  viewer_.SetHeight(100000);
  try {
    viewer_.SetActive(true);
    // Reached only if SetActive returns without throwing.
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unsupported video mode");
  }
  EXPECT_FALSE(viewer_.Active());
  EXPECT_EQ(viewer_.Form(), nullptr);
  EXPECT_TRUE(switches_.empty());
}

}  // namespace
