/*
 * Runs an OpenGL viewer on a form of its own that covers the screen. Startup finds a display mode
 * for Width, Height and ScreenDepth and creates a borderless form. It hooks the form's window
 * procedure and events, switches the display mode only when the screen differs, and then creates
 * the rendering context on the form's device context. Shutdown undoes these steps and is also the
 * cleanup path when Startup throws, so each of its steps checks what exists. Changing ScreenDepth
 * or StayOnTop while active restarts the viewer, while cursor and popup menu changes go straight
 * to the live form.
 */
#include "scene/GLWin32FullScreenViewer.h"

#include "framework/windows/Menus.h"
#include "scene/GLCrossPlatform.h"
#include "scene/GLScreen.h"
#include "scene/GLWin32Context.h"

namespace kx {

namespace {

// Module name and line number reported by the assertion in Startup.
constexpr const char* kModule = "GLWin32Viewer";
constexpr int kStartupLine = 663;
constexpr int kDefaultWidth = 800, kDefaultHeight = 600;

// The constructor of this namespace-scope object registers the class during static initialization.
struct FullScreenModule {
  FullScreenModule() { RegisterClasses({&TGLFullScreenViewer::StaticClass()}); }
};
FullScreenModule fullScreenModule;

}  // namespace

// The published defaults match what the constructor and member initializers set: 800 x 600,
// sd32bits, no stay-on-top, vsmSync and crDefault.
KX_PUBLISH(TGLFullScreenViewer) {
  using C = TGLFullScreenViewer;
  p.Property("Width", &C::Width, &C::SetWidth).Default(kDefaultWidth);
  p.Property("Height", &C::Height, &C::SetHeight).Default(kDefaultHeight);
  p.Property("ScreenDepth", &C::ScreenDepth, &C::SetScreenDepth).Default(sd32bits);
  p.Property("StayOnTop", &C::StayOnTop, &C::SetStayOnTop).Default(false);
  p.Property("VSync", &C::VSync, &C::SetVSync).Default(vsmSync);
  p.Property("Cursor", &C::Cursor, &C::SetCursor).Default(crDefault);
  p.Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
  p.Field("OnClose", &C::OnClose);
  p.Field("OnCloseQuery", &C::OnCloseQuery);
  p.Field("OnKeyDown", &C::OnKeyDown);
  p.Field("OnKeyUp", &C::OnKeyUp);
  p.Field("OnKeyPress", &C::OnKeyPress);
  p.Field("OnClick", &C::OnClick);
  p.Field("OnDblClick", &C::OnDblClick);
  p.Field("OnMouseDown", &C::OnMouseDown);
  p.Field("OnMouseUp", &C::OnMouseUp);
  p.Field("OnMouseMove", &C::OnMouseMove);
  p.Field("OnMouseWheel", &C::OnMouseWheel);
}

// The enum position indexes the table: sd8bits is 0 and gives 8, sd24bits is 2 and gives 24, so
// the table order must follow the enum order.
int ScreenDepthBits(TGLScreenDepth depth) {
  static constexpr int kBits[] = {8, 16, 24, 32};
  return kBits[depth];
}

TGLFullScreenViewer::TGLFullScreenViewer(TComponent* owner) : TGLNonVisualViewer(owner) {
  SetWidth(kDefaultWidth);
  SetHeight(kDefaultHeight);
  // VSync is applied from vSync_ before every frame, which is why SetVSync only stores the value
  // and needs no restart.
  Buffer()->BeforeRender = TNotifyEvent([this](TObject*) { SetupVSync(vSync_); });
}

// An active viewer is shut down here, restoring the display mode and releasing the form; an
// inactive one does nothing because SetActive ignores an unchanged value.
TGLFullScreenViewer::~TGLFullScreenViewer() { SetActive(false); }

void TGLFullScreenViewer::SetActive(bool value) {
  // Startup asserts that no form exists, so a repeated activation must stop here.
  if (value == active_) return;
  if (value)
    Startup();
  else
    Shutdown();
}

// A new depth needs a different display mode, so an active viewer restarts, but only when
// StoreChanged reports a change.
void TGLFullScreenViewer::SetScreenDepth(TGLScreenDepth value) {
  if (StoreChanged(screenDepth_, value)) DoBufferStructuralChange(this);
}

// Stay-on-top decides the form's style and bounds at Startup, so it too restarts an active viewer.
void TGLFullScreenViewer::SetStayOnTop(bool value) {
  if (StoreChanged(stayOnTop_, value)) DoBufferStructuralChange(this);
}

void TGLFullScreenViewer::SetCursor(TCursor value) {
  if (!StoreChanged(cursor_, value)) return;
  // Without a form the value takes effect at the next Startup, which applies cursor_.
  if (form_) form_->SetCursor(cursor_);
}

void TGLFullScreenViewer::SetPopupMenu(TPopupMenu* value) {
  if (value == popupMenu_) return;
  // Free notification moves from the old menu to the new one, so Notification can clear the
  // pointer if the menu is destroyed while referenced.
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = value;
  if (popupMenu_) popupMenu_->FreeNotification(this);
  if (form_) form_->SetPopupMenu(popupMenu_);
}

void TGLFullScreenViewer::Notification(TComponent* component, TOperation operation) {
  // A destroyed popup menu is dropped through SetPopupMenu, which also takes it off a live form
  // before the base class sees the notification.
  if (operation == opRemove && component && component == popupMenu_) SetPopupMenu(nullptr);
  TGLNonVisualViewer::Notification(component, operation);
}

void TGLFullScreenViewer::DoOnChange(TObject*) {
  // Invalidating makes the form repaint, and its OnPaint calls Render; no repaint is requested
  // while a frame is being rendered.
  if (form_ && !Buffer()->Rendering()) form_->Invalidate();
}

void TGLFullScreenViewer::DoBufferStructuralChange(TObject*) {
  // An inactive viewer picks up structural changes at its next Startup. If the restart throws,
  // Startup's own cleanup has run and the viewer stays inactive.
  if (!active_) return;
  Shutdown();
  Startup();
}

void TGLFullScreenViewer::Startup() {
  Assert(form_ == nullptr, "Assertion failure", kModule, kStartupLine);
  const int bits = ScreenDepthBits(screenDepth_);
  // A zero index means no mode fits, and it is rejected before the form exists, so there is
  // nothing to undo.
  const uint8_t index = GetIndexFromResolution(Width(), Height(), bits);
  if (index == 0) throw Exception("Unsupported video mode");
  form_ = new TForm(nullptr);
  try {
    // With stay-on-top the form is Width x Height at the origin; otherwise a maximized,
    // client-aligned form fills the screen.
    if (stayOnTop_) {
      form_->SetFormStyle(fsStayOnTop);
      form_->SetBounds(0, 0, Width(), Height());
    } else {
      form_->SetFormStyle(fsNormal);
      form_->SetWindowState(wsMaximized);
      form_->SetAlign(alClient);
    }
    form_->SetBorderStyle(bsNone);
    form_->SetCursor(cursor_);
    form_->SetPopupMenu(popupMenu_);
    BindFormEvents();
    // OpenGL covers every pixel: erasing first would only flicker.
    savedWindowProc_ = form_->WindowProc;
    form_->WindowProc = [this](TMessage& m) {
      if (m.Msg == WM_ERASEBKGND) {
        // A nonzero result tells Windows the background has been erased.
        m.Result = 1;
        return;
      }
      savedWindowProc_(m);
    };
    // The mode is only switched when size or color depth differs: a 1920 x 1080 32-bit screen is
    // switched for Width 800, Height 600, while an 800 x 600 32-bit one is left alone.
    const bool screenFits = GetSystemMetrics(SM_CXSCREEN) == Width() && GetSystemMetrics(SM_CYSCREEN) == Height() &&
                            GetCurrentColorDepth() == bits;
    if (!screenFits) {
      SetFullscreenMode(index);
      // Shutdown restores the default mode only when this flag says Startup changed it.
      switchedMode_ = true;
    }
    form_->Show();
    Buffer()->Resize(Width(), Height());
    // The device context stays held in formDC_ for the context's lifetime, and Render uses it to
    // recreate the context; Shutdown releases it.
    formDC_ = GetDC(form_->Handle());
    Buffer()->CreateRC(formDC_, false);
  } catch (...) {
    // Shutdown also undoes a partial Startup, since each of its steps checks whether the form,
    // device context, window procedure or mode switch exists.
    Shutdown();
    throw;
  }
  // active_ becomes true only after every step has succeeded.
  active_ = true;
}

void TGLFullScreenViewer::Shutdown() {
  // The rendering context goes first, while the device context it was made on is still held.
  Buffer()->DestroyRC();
  if (form_) {
    TForm* form = form_;
    // form_ is cleared before the teardown, so the paint and activation closures, which test
    // form_, do nothing if messages arrive meanwhile.
    form_ = nullptr;
    if (formDC_ && form->HandleAllocated()) ReleaseDC(form->Handle(), formDC_);
    formDC_ = nullptr;
    if (savedWindowProc_) form->WindowProc = std::move(savedWindowProc_);
    savedWindowProc_ = nullptr;
    UnbindFormEvents(*form);
    form->Hide();
    form->Release();
  }
  if (switchedMode_) RestoreDefaultMode();
  switchedMode_ = false;
  active_ = false;
}

void TGLFullScreenViewer::BindFormEvents() {
  // Each forwarding lambda reads the viewer's handler when the event fires, so handlers assigned
  // after Startup still take effect.
  form_->OnMouseDown = TMouseEvent([this](TObject* s, TMouseButton b, TShiftState st, int x, int y) {
    if (OnMouseDown) OnMouseDown(s, b, st, x, y);
  });
  form_->OnMouseUp = TMouseEvent([this](TObject* s, TMouseButton b, TShiftState st, int x, int y) {
    if (OnMouseUp) OnMouseUp(s, b, st, x, y);
  });
  form_->OnMouseMove = TMouseMoveEvent([this](TObject* s, TShiftState st, int x, int y) {
    if (OnMouseMove) OnMouseMove(s, st, x, y);
  });
  form_->OnMouseWheel = TMouseWheelEvent([this](TObject* s, TShiftState st, int delta, POINT at, bool& handled) {
    if (OnMouseWheel) OnMouseWheel(s, st, delta, at, handled);
  });
  form_->OnClick = TNotifyEvent([this](TObject* s) {
    if (OnClick) OnClick(s);
  });
  form_->OnDblClick = TNotifyEvent([this](TObject* s) {
    if (OnDblClick) OnDblClick(s);
  });
  form_->OnKeyDown = TKeyEvent([this](TObject* s, WORD& key, TShiftState st) {
    if (OnKeyDown) OnKeyDown(s, key, st);
  });
  form_->OnKeyUp = TKeyEvent([this](TObject* s, WORD& key, TShiftState st) {
    if (OnKeyUp) OnKeyUp(s, key, st);
  });
  form_->OnKeyPress = TKeyPressEvent([this](TObject* s, char& key) {
    if (OnKeyPress) OnKeyPress(s, key);
  });
  form_->OnCloseQuery = TCloseQueryEvent([this](TObject* s, bool& canClose) {
    if (OnCloseQuery) OnCloseQuery(s, canClose);
  });
  form_->OnPaint = TNotifyEvent([this](TObject*) {
    // Painting renders only while the form is still the viewer's.
    if (form_) Render();
  });
  form_->OnClose = TCloseEvent([this](TObject*, TCloseAction& action) { FormClose(action); });
  // The topmost style is held only while the form is the active window and is dropped while
  // another window is active.
  form_->OnActivate = TNotifyEvent([this](TObject*) {
    if (stayOnTop_ && form_) form_->SetFormStyle(fsStayOnTop);
  });
  form_->OnDeactivate = TNotifyEvent([this](TObject*) {
    if (stayOnTop_ && form_) form_->SetFormStyle(fsNormal);
  });
}

// The form's close handler may be what called this: its closure reads
// nothing of itself once the viewer has shut down.
void TGLFullScreenViewer::UnbindFormEvents(TForm& form) {
  form.OnMouseDown = {};
  form.OnMouseUp = {};
  form.OnMouseMove = {};
  form.OnMouseWheel = {};
  form.OnClick = {};
  form.OnDblClick = {};
  form.OnKeyDown = {};
  form.OnKeyUp = {};
  form.OnKeyPress = {};
  form.OnCloseQuery = {};
  form.OnPaint = {};
  form.OnClose = {};
  form.OnActivate = {};
  form.OnDeactivate = {};
}

void TGLFullScreenViewer::FormClose(TCloseAction& action) {
  // The user's OnClose may set action to caNone to keep the viewer running. Any other action shuts
  // it down, which unbinds the form's events while this handler is still running.
  if (OnClose) OnClose(this, action);
  if (action != caNone) Shutdown();
}

// The context goes on the form's own device context: there is no other
// device to draw on.
void TGLFullScreenViewer::Render() {
  if (!InitOpenGL()) throw EGLContext("The OpenGL libraries could not be loaded");
  // A missing context is created again on the device context Startup acquired; without that device
  // context the viewer is not active.
  if (!Buffer()->RenderingContext()) {
    if (!formDC_) throw EGLContext("The full-screen viewer is not active");
    Buffer()->CreateRC(formDC_, false);
  }
  Buffer()->Render();
}

}  // namespace kx
