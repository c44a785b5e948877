/*
 * Implements the control base: bounds and size limits, visibility, inheritance of font, colour and
 * hints, mouse handling, and canvases for controls that draw on a parent. Inter-control
 * notifications (CM_*) go through Perform, so a replaced WindowProc sees them. Raw mouse messages
 * become MouseDown, Click, DblClick, MouseMove and MouseUp calls. TFreedWatch lets that code stop
 * once a handler frees the control. Three globals are shared: the capturing control, the control
 * under the mouse, and the list of canvases holding a window device context.
 * FreeControlCanvasContexts empties that list.
 */
#include "framework/windows/Controls.h"

#include <windowsx.h>

#include <algorithm>
#include <cctype>
#include "framework/windows/ActnList.h"
#include "framework/windows/ControlsDetail.h"
#include "framework/windows/Forms.h"
#include "framework/windows/Menus.h"

namespace kx {
namespace controls_detail {

// Set and cleared by SetMouseCapture; the destructor clears both pointers so neither outlives its
// control.
TControl* g_captureControl = nullptr;
TControl* g_mouseControl = nullptr;

// The global changes before the notifications go out, so handlers of CM_MOUSELEAVE and
// CM_MOUSEENTER already read the new control; the leave is sent before the enter.
void SetMouseControl(TControl* control) {
  if (control == g_mouseControl) return;
  TControl* old = g_mouseControl;
  g_mouseControl = control;
  if (old) old->Perform(CM_MOUSELEAVE);
  if (control) control->Perform(CM_MOUSEENTER);
  if (ControlHooks().MouseControlChanged) ControlHooks().MouseControlChanged(control);
}

}  // namespace controls_detail

namespace {

// Canvases whose CreateHandle took a window context; FreeContext removes each one.
std::vector<TControlCanvas*> g_canvasesWithContext;

// Every framework window gets double-click messages; a control without the
// double-click style takes a quick second press as a plain one.
UINT AsPlainPress(UINT msg) {
  // Used by HandleMouseMessage only for controls without csDoubleClicks.
  switch (msg) {
    case WM_LBUTTONDBLCLK:
      return WM_LBUTTONDOWN;
    case WM_RBUTTONDBLCLK:
      return WM_RBUTTONDOWN;
    case WM_MBUTTONDBLCLK:
      return WM_MBUTTONDOWN;
    default:
      return msg;
  }
}

}  // namespace

using namespace controls_detail;

// A function-local static, built on first call and shared by every control.
TControlHooks& ControlHooks() {
  static TControlHooks hooks;
  return hooks;
}

// With no HandleException hook, only a std::exception is shown; any other exception rethrown here
// falls to the outer catch and is dropped.
void GuardWindowsCallback(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    std::exception_ptr error = std::current_exception();
    try {
      if (ControlHooks().HandleException) {
        ControlHooks().HandleException(error);
      } else {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          MessageBoxA(nullptr, e.what(), "Error", MB_OK | MB_ICONSTOP);
        }
      }
    } catch (...) {
      // The handler itself failed: nothing more can be shown safely.
    }
  }
}

// GetKeyState's result is negative while the key is down.
TShiftState KeyboardState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// The message's key flags carry no Alt bit, so Alt is read from the keyboard state.
TShiftState MouseShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// ---------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::Assign(TPersistent* source) {
  // All four limits are copied, then Changed fires once, where the four setters would fire it four
  // times.
  if (auto* c = dynamic_cast<TSizeConstraints*>(source)) {
    minWidth_ = c->minWidth_;
    minHeight_ = c->minHeight_;
    maxWidth_ = c->maxWidth_;
    maxHeight_ = c->maxHeight_;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// The maximum is applied first, so the minimum wins on a clash: min 100, max 50, width 80 gives
// 50, then 100. A zero maximum sets no limit.
void TSizeConstraints::Apply(int& width, int& height) const {
  if (maxWidth_ > 0) width = std::min(width, maxWidth_);
  if (maxHeight_ > 0) height = std::min(height, maxHeight_);
  width = std::max(width, minWidth_);
  height = std::max(height, minHeight_);
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner)
    : TComponent(owner), font_(std::make_unique<TFont>()), constraints_(std::make_unique<TSizeConstraints>()) {
  // The default procedure; Perform always goes through WindowProc, so a replacement sees every
  // notification.
  WindowProc = [this](TMessage& m) { WndProc(m); };
  // Any font change not made by parent inheritance ends it; CM_PARENTFONTCHANGED raises
  // settingParentFont_ around its Assign.
  font_->OnChange = TNotifyEvent([this](TObject*) {
    if (!settingParentFont_) parentFont_ = false;
    FontChanged();
    Perform(CM_FONTCHANGED);
  });
  // Re-sets the current bounds so ConstrainedResize clamps them to the new limits.
  constraints_->OnChange = TNotifyEvent([this](TObject*) { SetBounds(left_, top_, width_, height_); });
}

// Out of line: the compiler cannot tell that a watch is unlinked or its
// control freed before the watch goes, and would warn of a dangling pointer.
TControl::TFreedWatch::TFreedWatch(TControl& c) : control(c), outer(c.freedWatch_) { c.freedWatch_ = this; }

TControl::~TControl() {
  // Every nested watch learns of the free, so code after a handler returns skips this control, and
  // each watch's destructor leaves the freed control alone.
  for (TFreedWatch* watch = freedWatch_; watch; watch = watch->outer) watch->freed = true;
  if (g_captureControl == this) g_captureControl = nullptr;
  if (g_mouseControl == this) {
    g_mouseControl = nullptr;
    if (ControlHooks().MouseControlChanged) ControlHooks().MouseControlChanged(nullptr);
  }
  // Clearing both drops this control from the menu's and the action's notifications before it
  // goes.
  SetPopupMenu(nullptr);
  SetAction(nullptr);
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParentComponent(TComponent* parent) {
  // A parent that is not a TWinControl is ignored.
  if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Rejected before anything is detached, so the control stays where it was.
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

LRESULT TControl::Perform(UINT msg, WPARAM wp, LPARAM lp) {
  // Result starts at 0; a handler that sets nothing leaves it there.
  TMessage m{msg, wp, lp, 0};
  WindowProc(m);
  return m.Result;
}

// Only the first single ampersand decides: for "Save && &Exit" the pair is skipped and 'E' is
// compared. A trailing ampersand marks nothing.
bool IsAccel(unsigned key, const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;  // "&&" is a plain ampersand
      continue;
    }
    return toupper(static_cast<unsigned char>(caption[i + 1])) == static_cast<int>(toupper(key & 0xFF));
  }
  return false;
}

bool TControl::CanResize(int& width, int& height) {
  // The request stands unless an OnCanResize handler clears resize; a handler may also change the
  // size.
  bool resize = true;
  OnCanResize(this, width, height, resize);
  return resize;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Asked only when the size changes; a refused size keeps the old one while the move still goes
  // ahead.
  if ((width != width_ || height != height_) && !CanResize(width, height)) {
    width = width_;
    height = height_;
  }
  // Example: MaxWidth 200 and SetWidth(300) store 200.
  ConstrainedResize(width, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool resized = width != width_ || height != height_;
  // The old area and then the new one are invalidated, so a graphic control vanishes from its old
  // place.
  InvalidateControl(visible_);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  InvalidateControl(visible_);
  UpdateAnchorRules();
  if (align_ != alNone) RequestAlign();
  // Resize fires only when width or height changed, not on a plain move.
  if (resized) Resize();
}

// The window has already moved itself, so CanResize, constraints and invalidation are skipped; a
// windowed control realigns its own children on a change of size.
void TControl::UpdateBoundsRect(const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const bool resized = w != width_ || h != height_;
  left_ = r.left;
  top_ = r.top;
  width_ = w;
  height_ = h;
  UpdateAnchorRules();
  if (resized) {
    if (auto* self = dynamic_cast<TWinControl*>(this)) self->Realign();
    Resize();
  }
}

void TControl::Resize() { OnResize(this); }

POINT TControl::ClientToScreen(POINT p) const {
  if (auto* w = dynamic_cast<const TWinControl*>(this); w && w->HandleAllocated()) {
    ::ClientToScreen(const_cast<TWinControl*>(w)->Handle(), &p);
    return p;
  }
  // Each graphic level adds its own offset until a windowed ancestor with a window converts; a
  // control with no parent and no window returns p unchanged.
  if (!parent_) return p;
  return parent_->ClientToScreen(POINT{p.x + left_, p.y + top_});
}

POINT TControl::ScreenToClient(POINT p) const {
  if (auto* w = dynamic_cast<const TWinControl*>(this); w && w->HandleAllocated()) {
    ::ScreenToClient(const_cast<TWinControl*>(w)->Handle(), &p);
    return p;
  }
  if (!parent_) return p;
  // The reverse walk: convert in the parent, then subtract this control's offset.
  POINT q = parent_->ScreenToClient(p);
  return POINT{q.x - left_, q.y - top_};
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  RequestAlign();
}

void TControl::RequestAlign() {
  // The whole parent lays out again, not just this control.
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  // InvalidateControl(true) repaints the current area for hiding and showing alike.
  InvalidateControl(true);
  visible_ = visible;
  // WParam carries the new state.
  Perform(CM_VISIBLECHANGED, visible);
  if (align_ != alNone) RequestAlign();
}

bool TControl::Showing() const {
  // Any hidden control up the chain ends the walk; the topmost must be a windowed control whose
  // window exists and is visible.
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
    if (!c->parent_) {
      auto* w = dynamic_cast<const TWinControl*>(c);
      return w && w->HandleAllocated() && IsWindowVisible(const_cast<TWinControl*>(w)->Handle());
    }
  }
  return false;
}

bool TControl::TakesInput() const {
  // The walk stops at the first form, and that form's own enabled state is not consulted.
  for (const TControl* c = this; c && !dynamic_cast<const TCustomForm*>(c); c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Perform(CM_ENABLEDCHANGED);
  Invalidate();
}

void TControl::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Perform(CM_TEXTCHANGED);
  Invalidate();
}

void TControl::SetParentFont(bool on) {
  // Turning inheritance on takes the parent's font at once; turning it off keeps the current font.
  if (on == parentFont_) return;
  parentFont_ = on;
  if (on && parent_) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetColor(TColor color) {
  if (color != color_) {
    color_ = color;
    ColorChanged();
    Perform(CM_COLORCHANGED);
  }
  // Cleared even when the colour is unchanged, so CM_PARENTCOLORCHANGED sets the flag again after
  // its SetColor.
  parentColor_ = false;
}

void TControl::SetParentColor(bool on) {
  if (on == parentColor_) return;
  parentColor_ = on;
  if (on && parent_) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetShowHint(bool on) {
  showHint_ = on;
  // Writing a value ends inheritance of the parent's setting.
  parentShowHint_ = false;
  Perform(CM_SHOWHINTCHANGED);
  // The controls inside that follow their parent's hints follow this one.
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->Broadcast(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool on) {
  parentShowHint_ = on;
  // Turning inheritance on takes the parent's value now; turning it off keeps the current one.
  if (on && parent_) showHint_ = parent_->ShowHint();
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (menu == popupMenu_) return;
  // Free notification makes Notification clear popupMenu_ when the menu is freed.
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = menu;
  if (menu) menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == popupMenu_) popupMenu_ = nullptr;
  if (component == static_cast<TComponent*>(action_)) action_ = nullptr;
}

void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }

void TControl::InvalidateControl(bool wasVisible) {
  // Only a graphic control invalidates part of its parent's window; a windowed control repaints
  // its own. The background is erased unless csOpaque is set.
  if (!wasVisible || !parent_ || !parent_->HandleAllocated() || dynamic_cast<TWinControl*>(this)) return;
  RECT r = BoundsRect();
  InvalidateRect(parent_->Handle(), &r, !controlStyle_.Contains(csOpaque));
}

void TControl::Invalidate() { InvalidateControl(visible_); }

void TControl::Update() {
  // A graphic control is painted by its parent, so the parent's window updates.
  if (parent_) parent_->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Show() {
  if (Parent()) Parent()->ShowControl(this);
  SetVisible(true);
}

void TControl::BringToFront() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  // Expects this control in its parent's list; the list order is the paint order of graphic
  // children, and a windowed child is also moved in the system's z-order.
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TControl::Click() {
  // The action runs only when OnClick is empty; otherwise OnClick runs and the action does not.
  if (!OnClick && action_)
    action_->Execute();
  else
    OnClick(this);
}
void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { OnMouseUp(this, button, shift, x, y); }

bool TControl::MouseCapture() const { return g_captureControl == this; }

void TControl::SetMouseCapture(bool on) {
  if (on == MouseCapture()) return;
  if (on) {
    g_captureControl = this;
    TWinControl* owner = dynamic_cast<TWinControl*>(this);
    // A graphic control has no window, so it captures through its parent's.
    if (!owner) owner = parent_;
    if (owner && owner->HandleAllocated()) SetCapture(owner->Handle());
  } else {
    g_captureControl = nullptr;
    ReleaseCapture();
  }
}

void TControl::HandleMouseMessage(TMessage& m) {
  // Native behaviour first, then the framework's events.
  DefaultHandler(m);
  if (!enabled_) return;
  // GET_X_LPARAM keeps the sign, so positions left of or above the control arrive negative while
  // the mouse is captured.
  const int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
  const TShiftState shift = MouseShiftState(m.WParam);
  switch (controlStyle_.Contains(csDoubleClicks) ? m.Msg : AsPlainPress(m.Msg)) {
    case WM_LBUTTONDOWN:
      if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
      if (controlStyle_.Contains(csClickEvents)) clicked_ = true;
      MouseDown(mbLeft, shift, x, y);
      break;
    case WM_LBUTTONDBLCLK: {
      if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
      TFreedWatch watch(*this);
      DblClick();
      // Skipped when DblClick freed the control; the press carries ssDouble.
      if (!watch.freed) MouseDown(mbLeft, shift + TShiftState{ssDouble}, x, y);
      break;
    }
    case WM_LBUTTONUP: {
      if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(false);
      // The click comes after the release and before OnMouseUp.
      TFreedWatch watch(*this);
      if (clicked_) {
        clicked_ = false;
        const RECT client = ClientRect();
        // Press at (5,5), drag and release at (-3,5): x < client.left, so no Click; clicked_ is
        // cleared either way.
        if (x >= client.left && x < client.right && y >= client.top && y < client.bottom) Click();
      }
      if (!watch.freed) MouseUp(mbLeft, shift, x, y);
      break;
    }
    case WM_RBUTTONDOWN:
    // Right and middle double-clicks raise a plain MouseDown without ssDouble.
    case WM_RBUTTONDBLCLK:
      MouseDown(mbRight, shift, x, y);
      break;
    case WM_RBUTTONUP:
      MouseUp(mbRight, shift, x, y);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      MouseDown(mbMiddle, shift, x, y);
      break;
    case WM_MBUTTONUP:
      MouseUp(mbMiddle, shift, x, y);
      break;
    case WM_MOUSEMOVE:
      MouseMove(shift, x, y);
      break;
    default:
      break;
  }
}

void TControl::WndProc(TMessage& m) {
  // The wheel goes to DefaultHandler instead of the mouse path.
  if (IsMouseMessage(m.Msg) && m.Msg != WM_MOUSEWHEEL) {
    HandleMouseMessage(m);
    return;
  }
  switch (m.Msg) {
    case CM_MOUSEENTER:
      OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      OnMouseLeave(this);
      return;
    case CM_PARENTFONTCHANGED:
      if (parentFont_ && parent_) {
        settingParentFont_ = true;
        font_->Assign(parent_->Font());
        settingParentFont_ = false;
      }
      return;
    case CM_PARENTCOLORCHANGED:
      if (parentColor_ && parent_) {
        SetColor(parent_->Color());
        // SetColor cleared the flag; inheritance must stay on.
        parentColor_ = true;
      }
      return;
    case CM_SHOWHINTCHANGED:
      if (parentShowHint_ && parent_) showHint_ = parent_->ShowHint();
      return;
    case CM_PARENTBIDIMODECHANGED:
    case CM_PARENTCTL3DCHANGED:
      InheritMode(m.Msg);
      return;
    case CM_BIDIMODECHANGED:
    case CM_CTL3DCHANGED:
      ModeChanged(m.Msg);
      return;
    default:
      DefaultHandler(m);
  }
}

// The base procedure ends here and does nothing.
void TControl::DefaultHandler(TMessage&) {}

void TControl::Loaded() {
  TComponent::Loaded();
  // Each inherited value is taken once loading finishes, and only while its Parent flag is set.
  if (parent_) {
    if (parentFont_) Perform(CM_PARENTFONTCHANGED);
    if (parentColor_) Perform(CM_PARENTCOLORCHANGED);
    if (parentShowHint_) Perform(CM_SHOWHINTCHANGED);
    if (parentBiDiMode_) Perform(CM_PARENTBIDIMODECHANGED);
    if (parentCtl3D_) Perform(CM_PARENTCTL3DCHANGED);
  }
  if (align_ != alNone) RequestAlign();
}

// ---------------------------------------------------------------------------
// TGraphicControl

KX_PUBLISH(TGraphicControl) {}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TControlCanvas>(*this)) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& m) {
  if (m.Msg == WM_PAINT) {
    // The parent hands its device context, origin moved to this control.
    static_cast<TControlCanvas*>(canvas_.get())->FreeContext();
    TCanvasOnDC paintOn(*canvas_, reinterpret_cast<HDC>(m.WParam));
    Paint();
    return;
  }
  TControl::WndProc(m);
}

// ---------------------------------------------------------------------------
// TControlCanvas

TControlCanvas::~TControlCanvas() { FreeContext(); }

void TControlCanvas::CreateHandle() {
  HWND wnd = nullptr;
  POINT origin{0, 0};
  // The clip is in the control's own coordinates: a graphic control at (10,20) sized 50x30 gets
  // origin (10,20) and clip 0..50 by 0..30.
  RECT clip{0, 0, control_.Width(), control_.Height()};
  if (auto* w = dynamic_cast<TWinControl*>(&control_)) {
    wnd = w->Handle();
  } else if (control_.Parent()) {
    wnd = control_.Parent()->Handle();
    origin = POINT{control_.Left(), control_.Top()};
  }
  // With neither a window of its own nor a parent, no context is taken and the handle stays unset.
  if (!wnd) return;
  ownDc_ = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  ownWnd_ = wnd;
  SetViewportOrgEx(ownDc_, origin.x, origin.y, nullptr);
  IntersectClipRect(ownDc_, 0, 0, clip.right, clip.bottom);
  SetHandle(ownDc_);
  // Registered so FreeContext or FreeControlCanvasContexts gives the context back.
  g_canvasesWithContext.push_back(this);
}

void TControlCanvas::FreeContext() {
  // Without a context of its own, the canvas keeps whatever handle a paint handler bound.
  if (!ownDc_) return;
  // The canvas lets go of the handle before the context is released.
  SetHandle(nullptr);
  ReleaseDC(ownWnd_, ownDc_);
  ownDc_ = nullptr;
  ownWnd_ = nullptr;
  g_canvasesWithContext.erase(std::remove(g_canvasesWithContext.begin(), g_canvasesWithContext.end(), this),
                              g_canvasesWithContext.end());
}

// Each FreeContext removes its canvas from the list, so the loop ends once every context is back.
void FreeControlCanvasContexts() {
  while (!g_canvasesWithContext.empty()) g_canvasesWithContext.back()->FreeContext();
}

}  // namespace kx
