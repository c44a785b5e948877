// Forms: TCustomForm and TForm.
#include "framework/windows/Forms.h"

#include <algorithm>

namespace kx {

TCustomForm* GetParentForm(const TControl* control) {
  while (control && control->Parent()) control = control->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

// ---------------------------------------------------------------------------
// TCustomForm

KX_PUBLISH(TCustomForm) {
  p.Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  p.Property("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll);
  p.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons);
  p.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle);
  p.Property("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight);
  p.Property("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth);
  p.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle);
  p.Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview);
  p.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition);
  p.Property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled);
  p.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState);
  p.Field("OnActivate", &TCustomForm::OnActivate);
  p.Field("OnClose", &TCustomForm::OnClose);
  p.Field("OnCloseQuery", &TCustomForm::OnCloseQuery);
  p.Field("OnCreate", &TCustomForm::OnCreate);
  p.Field("OnDeactivate", &TCustomForm::OnDeactivate);
  p.Field("OnDestroy", &TCustomForm::OnDestroy);
  p.Field("OnHide", &TCustomForm::OnHide);
  p.Field("OnPaint", &TCustomForm::OnPaint);
  p.Field("OnShow", &TCustomForm::OnShow);
}

// The canvas is built over this form before the body runs. The form starts hidden through the
// qualified TControl::SetVisible, so the overridden SetVisible and its showing steps do not run.
// It then registers in Screen's list, so FormCount and Forms see it from construction on.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>(*this)) {
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  Screen->forms_.push_back(this);
}

// OnDestroy fires at most once. BeforeDestruction does nothing when the owner or Release already
// raised it, or when creation never completed. The form then leaves Screen's list and its
// active-form slot, so neither keeps a pointer to freed memory.
TCustomForm::~TCustomForm() {
  BeforeDestruction();
  auto& forms = Screen->forms_;
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
  // The program ends with its main form; one whose creation failed never was
  // the program's.
  if (created_ && Application->MainForm() == this) Application->Terminate();
}

// created_ keeps a form whose AfterConstruction threw from getting OnDestroy. destroyRaised_ makes
// a second call, such as the destructor's after the owner's, a no-op.
void TCustomForm::BeforeDestruction() {
  if (!created_ || destroyRaised_) return;
  destroyRaised_ = true;
  GuardWindowsCallback([this] { OnDestroy(this); });
}

// created_ is set before OnCreate runs. If the handler throws, CompleteCreation clears it again.
void TCustomForm::AfterConstruction() {
  created_ = true;
  OnCreate(this);
}

// The form deletes itself on failure, so the caller must not use the pointer once the exception
// reaches it.
void TCustomForm::CompleteCreation() {
  try {
    AfterConstruction();
  } catch (...) {
    // created_ is cleared before the delete, so the destructor raises neither OnDestroy nor
    // Terminate for this form.
    created_ = false;
    delete this;
    throw;
  }
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // Style and ExStyle are assigned, not ORed, so whatever the base class put there is dropped and
  // the frame comes from borderStyle_ alone.
  params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  params.ExStyle = 0;
  switch (borderStyle_) {
    case bsNone:
      params.Style |= WS_POPUP;
      break;
    case bsSingle:
      params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
      params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION;
      params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      params.Style |= WS_CAPTION;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      params.Style |= WS_CAPTION | WS_THICKFRAME;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  // Border icons need a frame and the system menu. Minimize and maximize boxes are added only for
  // bsSingle and bsSizeable. For example, bsDialog with all three icons gets WS_SYSMENU but no
  // boxes.
  if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) {
    params.Style |= WS_SYSMENU;
    if (borderStyle_ == bsSingle || borderStyle_ == bsSizeable) {
      if (borderIcons_.Contains(biMinimize)) params.Style |= WS_MINIMIZEBOX;
      if (borderIcons_.Contains(biMaximize)) params.Style |= WS_MAXIMIZEBOX;
    }
  }
  if (!Enabled()) params.Style |= WS_DISABLED;
  if (formStyle_ == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
  // Forms belong to the application window: it stands for the program.
  // Measuring a form without a window asks for these parameters too: the
  // application window is made with the form's own (CreateWnd).
  params.WndParent = Application->Handle();
  // MDIChildParams runs last, so anything it changes overrides the values set above.
  if (formStyle_ == fsMDIChild) MDIChildParams(params);
}

void TCustomForm::CreateWnd() {
  // CreateParams names the application window as the owner, so that window must exist before this
  // form's window is made.
  if (!Application->Handle()) Application->Initialize();
  TWinControl::CreateWnd();
  // The MDI client is made once per frame window. If that fails, the frame window is destroyed as
  // well, and the error goes on to the caller.
  if (formStyle_ == fsMDIForm && !clientWnd_) {
    try {
      CreateMDIClient();
    } catch (...) {
      DestroyWnd();
      throw;
    }
  }
  // A form that is visible with a stored maximised state gets that state as soon as its window
  // exists.
  if (windowState_ == wsMaximized && Visible()) ShowWindow(Handle(), SW_MAXIMIZE);
}

// Does nothing before the window exists, since CreateWnd reads the current fields anyway.
void TCustomForm::ApplyFrameStyle() {
  if (!HandleAllocated()) return;
  TCreateParams params;
  CreateParams(params);
  // The visible and minimised/maximised bits are carried over from the live style, so changing the
  // border does not hide or restore the window.
  const LONG_PTR keep = GetWindowLongPtrA(Handle(), GWL_STYLE) & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  SetWindowLongPtrA(Handle(), GWL_STYLE, static_cast<LONG_PTR>(params.Style) | keep);
  SetWindowLongPtrA(Handle(), GWL_EXSTYLE, params.ExStyle);
  // SWP_FRAMECHANGED makes the system recompute the frame. The z-order argument adds or removes
  // topmost to match fsStayOnTop.
  SetWindowPos(Handle(), formStyle_ == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  ApplyFrameStyle();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
  if (icons == borderIcons_) return;
  borderIcons_ = icons;
  ApplyFrameStyle();
}

void TCustomForm::SetFormStyle(TFormStyle style) {
  if (style == formStyle_) return;
  formStyle_ = style;
  ApplyFrameStyle();
}

TWindowState TCustomForm::WindowState() const {
  // With a window, the live state wins, checked in the order maximised, then iconic, then visible.
  // A hidden window, or no window, falls back to the stored windowState_.
  if (auto* self = const_cast<TCustomForm*>(this); self->HandleAllocated()) {
    if (IsZoomed(self->Handle())) return wsMaximized;
    if (IsIconic(self->Handle())) return wsMinimized;
    if (IsWindowVisible(self->Handle())) return wsNormal;
  }
  return windowState_;
}

void TCustomForm::SetWindowState(TWindowState state) {
  // The request is always stored, so a hidden or windowless form applies it later in SetVisible or
  // CreateWnd.
  windowState_ = state;
  if (!HandleAllocated() || !Visible()) return;
  // An MDI child asking for wsMinimized skips this branch and is minimised through ShowWindow
  // below.
  if (formStyle_ == fsMDIChild && state != wsMinimized) {
    // The client keeps its children's maximised state in step with its menu.
    SendMessageA(GetParent(Handle()), state == wsMaximized ? WM_MDIMAXIMIZE : WM_MDIRESTORE,
                 reinterpret_cast<WPARAM>(Handle()), 0);
    return;
  }
  ShowWindow(Handle(), state == wsMaximized ? SW_MAXIMIZE : state == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == activeControl_) return;
  // Only a control whose topmost parent is this form is accepted; nullptr clears the active
  // control.
  if (control && GetParentForm(control) != this) throw EInvalidOperation("Invalid active control");
  activeControl_ = control;
  // Focus moves now only if this form is the active window and the control can take focus.
  // Otherwise the control waits for WM_ACTIVATE or SetVisible to focus it.
  if (control && HandleAllocated() && GetActiveWindow() == Handle() && control->CanFocus() && !control->Focused())
    control->SetFocus();
  // CM_FOCUSCHANGED is sent even when focus did not move; WndProc broadcasts it to the children.
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

void TCustomForm::CenterOn(const RECT& area) {
  // Example: an area 1920 wide and a form 320 wide give left = (1920 - 320) / 2 = 800. A form
  // wider than the area gets a negative offset and overhangs both sides equally.
  SetBounds(area.left + ((area.right - area.left) - Width()) / 2, area.top + ((area.bottom - area.top) - Height()) / 2,
            Width(), Height());
}

void TCustomForm::ApplyPosition() {
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
      CenterOn(Screen->WorkAreaRect());
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // Centring falls back to the work area when there is no such form, when it is this form, or
      // when it is hidden.
      TCustomForm* other =
          position_ == poMainFormCenter ? Application->MainForm() : dynamic_cast<TCustomForm*>(Owner());
      if (other && other != this && other->Visible())
        CenterOn(other->BoundsRect());
      else
        CenterOn(Screen->WorkAreaRect());
      break;
    }
    // poDesigned and the poDefault variants leave the bounds as they are.
    default:
      break;
  }
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  // A form resource that says Visible shows the form once it is complete.
  if (Visible() && !HandleAllocated()) {
    // Loading only recorded the flag. Clearing it and setting it again through the override runs
    // positioning, window creation, OnShow and ShowWindow. A form that already has a window is
    // left alone.
    TControl::SetVisible(false);
    SetVisible(true);
  }
}

void TCustomForm::SetVisible(bool visible) {
  if (IsLoading()) {
    TControl::SetVisible(visible);
    return;
  }
  // Showing a form that is already visible only raises it in z-order. Hiding a hidden form does
  // nothing.
  if (visible == Visible()) {
    if (visible && HandleAllocated()) SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  if (visible) {
    // The position is applied on the first show only, so later moves survive hiding and showing.
    if (!shownOnce_) {
      shownOnce_ = true;
      ApplyPosition();
    }
    // The flag is set before the window is made, so CreateWnd's maximise check sees the form as
    // visible.
    TControl::SetVisible(true);
    try {
      HandleNeeded();
    } catch (...) {
      // Not shown: showing it again tries anew.
      TControl::SetVisible(false);
      throw;
    }
    OnShow(this);
    ShowWindow(Handle(), windowState_ == wsMaximized   ? SW_SHOWMAXIMIZED
                         : windowState_ == wsMinimized ? SW_SHOWMINIMIZED
                                                       : SW_SHOW);
    if (formStyle_ == fsStayOnTop) SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (formStyle_ == fsMDIChild)
      SendMessageA(GetParent(Handle()), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Handle()), 0);
    // Focus goes to the stored active control when it can take it. Otherwise, if this form is
    // active, it goes to the first tab stop.
    if (activeControl_ && activeControl_->CanFocus())
      activeControl_->SetFocus();
    else if (GetActiveWindow() == Handle())
      SelectNext(nullptr, true);  // typing goes to the first field at once
  } else {
    // OnHide runs while the form still counts as visible.
    OnHide(this);
    TControl::SetVisible(false);
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  // A child comes forward inside its frame, the frame on the desktop.
  if (HandleAllocated()) SetForegroundWindow(formStyle_ == fsMDIChild ? GetAncestor(Handle(), GA_ROOT) : Handle());
}

TModalResult TCustomForm::ShowModal() {
  // Refuses a form that is already visible, disabled or already inside its modal loop.
  if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  // Mouse capture held elsewhere is cancelled, so a drag in another window does not carry on under
  // the modal form.
  if (GetCapture()) SendMessageA(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  Application->CancelHint();
  modal_ = true;
  HWND before = GetActiveWindow();
  // Every other window of the program waits while this one is up.
  std::vector<HWND> disabled;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    // Only form windows that are visible and enabled are disabled and recorded. Windows already
    // disabled stay disabled afterwards.
    if (f != this && f->HandleAllocated() && IsWindowVisible(f->Handle()) && IsWindowEnabled(f->Handle())) {
      EnableWindow(f->Handle(), FALSE);
      disabled.push_back(f->Handle());
    }
  }
  modalResult_ = mrNone;
  try {
    Show();
    // Each pass handles one message, waiting when there is none. A quit message ends the loop with
    // mrCancel. A result that has been set is confirmed through CloseQuery and OnClose. A veto or
    // caNone clears it and the loop goes on; any other action just ends the loop.
    do {
      Application->HandleMessage();
      if (Application->Terminated()) {
        modalResult_ = mrCancel;
      } else if (modalResult_ != mrNone) {
        TCloseAction action = caHide;
        if (CloseQuery()) {
          DoClose(action);
        } else {
          action = caNone;
        }
        if (action == caNone) modalResult_ = mrNone;
      }
    } while (modalResult_ == mrNone);
  } catch (...) {
    for (HWND w : disabled) EnableWindow(w, TRUE);
    modal_ = false;
    throw;
  }
  // IsWindow skips windows destroyed while the modal loop ran.
  for (HWND w : disabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  Hide();
  // Activation goes back to the window that was active before the form was shown.
  if (before && IsWindow(before)) SetActiveWindow(before);
  modal_ = false;
  return modalResult_;
}

bool TCustomForm::CloseQuery() {
  // Closing is allowed unless an OnCloseQuery handler sets canClose to false.
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) { OnClose(this, action); }

void TCustomForm::Close() {
  // Inside ShowModal, only the result is set here; the modal loop runs CloseQuery and OnClose
  // itself.
  if (modal_) {
    // Closing a modal form answers Cancel.
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form with any action but caNone ends the program, whatever that action was.
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

void TCustomForm::Release() {
  // A form never shown gets its window here, so that it is freed all the same.
  PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

namespace {

// Depth first in TabList order, with a container before its children. Children of a container that
// is not a tab stop are still collected.
void CollectTabStops(TWinControl* parent, std::vector<TWinControl*>& out) {
  for (TWinControl* c : parent->TabList()) {
    if (c->TabStop()) out.push_back(c);
    CollectTabStops(c, out);
  }
}

}  // namespace

void TCustomForm::SelectNext(TWinControl* current, bool forward) {
  std::vector<TWinControl*> order;
  CollectTabStops(this, order);
  if (order.empty()) return;
  const int n = static_cast<int>(order.size());
  int start = static_cast<int>(std::find(order.begin(), order.end(), current) - order.begin());
  // A control not in the list starts outside it. Moving forward starts at -1, so index 0 is tried
  // first; moving backward starts at n, so index n - 1 is tried first.
  if (start == n) start = forward ? -1 : n;
  for (int step = 1; step <= n; ++step) {
    // The double modulo keeps negative values in range. For example, n = 4, start 0, moving
    // backward at step 1 gives ((0 - 1) % 4 + 4) % 4 = 3. Each control is tried once, and the
    // current one is tried last, at step n.
    const int i = ((start + (forward ? step : -step)) % n + n) % n;
    if (order[i]->CanFocus()) {
      order[i]->SetFocus();
      return;
    }
  }
}

void TCustomForm::PaintWindow(HDC dc) {
  // A context the canvas still holds is freed first. The canvas then draws on the paint DC while
  // paintOn lives.
  static_cast<TControlCanvas*>(canvas_.get())->FreeContext();
  TCanvasOnDC paintOn(*canvas_, dc);
  Paint();
}

void TCustomForm::WndProc(TMessage& m) {
  switch (m.Msg) {
    // WM_CLOSE goes through Close, so the close events and the modal rule apply.
    case WM_CLOSE:
      Close();
      return;
    case CM_FOCUSCHANGED:
      Broadcast(CM_FOCUSCHANGED, m.WParam, m.LParam);
      return;
    case CM_DIALOGKEY:
      // Tab without Ctrl or Alt moves focus, and Shift+Tab moves backward. Result 1 tells IsKeyMsg
      // that the key was used. Other dialog keys return with Result unchanged and skip the base
      // handler.
      if (m.WParam == VK_TAB && !(KeyboardState().Contains(ssCtrl) || KeyboardState().Contains(ssAlt))) {
        SelectNext(activeControl_, !KeyboardState().Contains(ssShift));
        m.Result = 1;
      }
      return;
    case WM_GETMINMAXINFO: {
      // The default handler fills in the limits first. Each positive constraint then overrides its
      // limit; zero leaves the system value.
      DefaultHandler(m);
      auto* info = reinterpret_cast<MINMAXINFO*>(m.LParam);
      const TSizeConstraints* c = Constraints();
      if (c->MinWidth() > 0) info->ptMinTrackSize.x = c->MinWidth();
      if (c->MinHeight() > 0) info->ptMinTrackSize.y = c->MinHeight();
      if (c->MaxWidth() > 0) info->ptMaxTrackSize.x = c->MaxWidth();
      if (c->MaxHeight() > 0) info->ptMaxTrackSize.y = c->MaxHeight();
      return;
    }
    case WM_ACTIVATE:
      DefaultHandler(m);
      if (LOWORD(m.WParam) != WA_INACTIVE) {
        // The active form is recorded for ActivateTopForm, and focus returns to the stored active
        // control.
        Screen->activeForm_ = this;
        if (activeControl_ && activeControl_->CanFocus() && !activeControl_->Focused())
          ::SetFocus(activeControl_->Handle());
        OnActivate(this);
      } else {
        OnDeactivate(this);
      }
      return;
    case WM_DESTROY:
      clientWnd_ = nullptr;  // it goes with the frame's window
      // break rather than return, so the base handler still sees WM_DESTROY.
      break;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off, as the system uses them. This keeps
      // windowState_ in step with the caption buttons and the system menu, and the message still
      // goes on to the base handler.
      if ((m.WParam & 0xFFF0) == SC_MAXIMIZE)
        windowState_ = wsMaximized;
      else if ((m.WParam & 0xFFF0) == SC_RESTORE)
        windowState_ = wsNormal;
      break;
    default:
      break;
  }
  TWinControl::WndProc(m);
}

KX_PUBLISH(TForm) {}

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}

}  // namespace kx
