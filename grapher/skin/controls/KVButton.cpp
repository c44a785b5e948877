/*
 * Implements the skinned push buttons: publishing of their archived properties, placement of a
 * glyph beside a caption, and the shared button behaviour. TkvCustomButton paints into an
 * off-screen bitmap. PaintTo chooses one of four pictures by state through the virtual GetPic*
 * methods, lays down the background, then calls PaintPicture, PaintFocus and PaintCaption, which
 * the subclasses override. Mouse, keyboard and window messages set pressed_ and hover_, and each
 * change invalidates; a repeat timer fires OnMouseContinuouslyDown while the left button is held.
 * TkvButton reads named resources chosen by its style and may add a glyph, while TkvImageButton
 * holds four TPicture objects.
 */
#include "skin/controls/KVButton.h"

#include <algorithm>

#include "framework/windows/ActnList.h"
#include "skin/controls/KVThemesControls.h"
#include "skin/look/KVPublic.h"

namespace kx {

namespace {

// Reader for the archived ResHandle. It pairs with SetResHandleOf and SetResHandle, which map 0
// back to the program's module, so Default(0) keeps the usual case out of the archive.
int ResHandleOf(const TkvCustomButton& b) {
  // The program's own module is stored as 0: the value of one run means
  // nothing to the next.
  return b.ResHandle() == GetModuleHandleA(nullptr) ? 0 : static_cast<int>(reinterpret_cast<intptr_t>(b.ResHandle()));
}

// 0 becomes a null handle, which SetResHandle replaces with the program's own module.
void SetResHandleOf(TkvCustomButton& b, int module) {
  b.SetResHandle(reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(module)));
}

// True for an empty caption or one made only of spaces, in which case PaintTo draws no caption;
// for example "  " is blank and " a" is not.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

KX_PUBLISH(TkvCustomButton) {
  p.Property("UIStyle", &TkvCustomButton::UIStyle, &TkvCustomButton::SetUIStyle);
  p.Property("Caption", &TkvCustomButton::Caption, &TkvCustomButton::SetCaption);
  p.Property("AutoSize", &TkvCustomButton::AutoSize, &TkvCustomButton::SetAutoSize).Default(false);
  // The TabStop default of true matches the SetTabStop(true) call in the constructor, so an
  // unchanged button writes nothing for it.
  p.Property("TabStop", &TkvCustomButton::TabStop, &TkvCustomButton::SetTabStop).Default(true);
}

KX_PUBLISH(TkvButton) {
  p.Property("Cancel", &TkvButton::Cancel, &TkvButton::SetCancel).Default(false);
  p.Property("Default", &TkvButton::Default, &TkvButton::SetDefault).Default(false);
  p.Property("Transparent", &TkvButton::Transparent, &TkvButton::SetTransparent);
  p.Property("ModalResult", &TkvButton::ModalResult, &TkvButton::SetModalResult).Default(0);
  p.Property("Action", &TkvButton::Action, &TkvButton::SetAction);
  p.Property("Glyph", &TkvButton::Glyph, &TkvButton::SetGlyph);
  p.Property("Layout", &TkvButton::Layout, &TkvButton::SetLayout).Default(blGlyphLeft);
  p.Property("Spacing", &TkvButton::Spacing, &TkvButton::SetSpacing).Default(4);
  // ResHandle goes through the free functions above rather than member accessors, so the archive
  // holds a number with the same meaning from run to run.
  p.Property("ResHandle", &ResHandleOf, &SetResHandleOf).Default(0);
  // A name turns the button to the Custom style when it is read: only a
  // Custom button has names of its own to write.
  const auto custom = [](const TkvButton& b) { return b.UIStyle() == TkvUIStyle::Custom; };
  p.Property("PicNormalResName", &TkvButton::PicNormalResName, &TkvButton::SetPicNormalResName).StoredWhen(custom);
  p.Property("PicMouseDownResName", &TkvButton::PicMouseDownResName, &TkvButton::SetPicMouseDownResName)
      .StoredWhen(custom);
  p.Property("PicMouseOnResName", &TkvButton::PicMouseOnResName, &TkvButton::SetPicMouseOnResName).StoredWhen(custom);
  p.Property("MouseContinuouslyDownInterval", &TkvButton::MouseContinuouslyDownInterval,
             &TkvButton::SetMouseContinuouslyDownInterval)
      .Default(100);
  p.Field("OnMouseExit", static_cast<TNotifyEvent TkvButton::*>(&TkvButton::OnMouseExit));
  p.Field("OnMouseContinuouslyDown", static_cast<TNotifyEvent TkvButton::*>(&TkvButton::OnMouseContinuouslyDown));
}

KX_PUBLISH(TkvImageButton) {
  p.Property("PicNormal", &TkvImageButton::PicNormal, &TkvImageButton::SetPicNormal);
  p.Property("PicMouseOn", &TkvImageButton::PicMouseOn, &TkvImageButton::SetPicMouseOn);
  p.Property("PicMouseDown", &TkvImageButton::PicMouseDown, &TkvImageButton::SetPicMouseDown);
  p.Property("PicDisabled", &TkvImageButton::PicDisabled, &TkvImageButton::SetPicDisabled);
  p.Property("Stretch", &TkvImageButton::Stretch, &TkvImageButton::SetStretch).Default(false);
  p.Property("Action", &TkvImageButton::Action, &TkvImageButton::SetAction);
  p.Property("Cancel", &TkvImageButton::Cancel, &TkvImageButton::SetCancel).Default(false);
  p.Property("Default", &TkvImageButton::Default, &TkvImageButton::SetDefault).Default(false);
  p.Property("MouseContinuouslyDownInterval", &TkvImageButton::MouseContinuouslyDownInterval,
             &TkvImageButton::SetMouseContinuouslyDownInterval)
      .Default(100);
  p.Property("Transparent", &TkvImageButton::Transparent, &TkvImageButton::SetTransparent);
  p.Property("ModalResult", &TkvImageButton::ModalResult, &TkvImageButton::SetModalResult).Default(0);
  p.Field("OnMouseExit", static_cast<TNotifyEvent TkvImageButton::*>(&TkvImageButton::OnMouseExit));
  p.Field("OnMouseContinuouslyDown",
          static_cast<TNotifyEvent TkvImageButton::*>(&TkvImageButton::OnMouseContinuouslyDown));
}

// ---------------------------------------------------------------------------
// Glyph layout

TGlyphPlace GlyphLayout(TButtonLayout layout, int width, int height, SIZE text, SIZE glyph, int spacing, bool pressed) {
  TGlyphPlace place;
  int gw = glyph.cx;
  const int gh = glyph.cy;
  // A glyph twice as wide as it is high holds two square cells side by side, and only one cell's
  // width counts for the layout; for example, a 32x16 glyph gives a 16x16 cell.
  place.TwoState = gw == 2 * gh;
  if (place.TwoState) gw = gh;
  place.Cell = SIZE{gw, gh};
  const int tw = text.cx, th = text.cy, w = width, h = height, sp = spacing;
  POINT& g = place.Glyph;
  POINT& c = place.Caption;
  switch (layout) {
    case blGlyphLeft:
      // Glyph, spacing and caption are centred as one horizontal block, and each is centred
      // vertically. For example, with w=80, tw=30, gw=16 and sp=4, the block is 50 wide, so the
      // glyph sits at x=15 and the caption at x=35.
      g = POINT{(w - (tw + gw + sp)) / 2, (h - gh) / 2};
      c = POINT{g.x + gw + sp, (h - th) / 2};
      break;
    case blGlyphRight:
      // The glyph sits at the block's right end. With the same numbers, (80+30+4-16)/2 gives 49,
      // so the glyph ends at 65 and the caption starts at 49-30-4=15.
      g = POINT{(w + tw + sp - gw) / 2, (h - gh) / 2};
      c = POINT{g.x - tw - sp, (h - th) / 2};
      break;
    case blGlyphTop:
      // Stacked vertically with the same centring on y; the caption goes below the glyph here and
      // above it in the bottom layout.
      g = POINT{(w - gw) / 2, (h - (th + gh + sp)) / 2};
      c = POINT{(w - tw) / 2, g.y + gh + sp};
      break;
    case blGlyphBottom:
      g = POINT{(w - gw) / 2, (h + th + sp - gh) / 2};
      c = POINT{(w - tw) / 2, g.y - th - sp};
      break;
  }
  // A pressed button moves glyph and caption one pixel right and down, the same sunken offset
  // PaintCaption uses for a caption without a glyph.
  if (pressed) {
    ++g.x, ++g.y;
    ++c.x, ++c.y;
  }
  return place;
}

// ---------------------------------------------------------------------------
// TkvCustomButton

TkvCustomButton::TkvCustomButton(TComponent* owner) : TCustomControl(owner), resHandle_(GetModuleHandleA(nullptr)) {
  // No children; a quick second click is a second click, not a double click.
  controlStyle_ = controlStyle_ - TControlStyle{csAcceptsControls, csDoubleClicks, csSetCaption};
  SetTabStop(true);
  InstallButtonKeyRouting();
}

// The timer's handler captures this, so the timer is stopped and freed before the button is
// destroyed.
TkvCustomButton::~TkvCustomButton() { StopRepeatTimer(); }

void TkvCustomButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  CaptionChanged();
  Invalidate();
}

void TkvCustomButton::SetAutoSize(bool on) {
  autoSize_ = on;
  AutoSizeToPicture();
  Invalidate();
}

void TkvCustomButton::SetTransparent(bool on) {
  transparent_ = on;
  TransparentChanged();
  Invalidate();
}

void TkvCustomButton::SetUIStyle(TkvUIStyle style) {
  uiStyle_ = style;
  LoadStylePictures(style);
  UIStyleChanged();
  Invalidate();
}

void TkvCustomButton::SetDefault(bool on) {
  default_ = on;
  // The form looks again for the button Enter clicks.
  if (!HandleAllocated()) return;
  if (TCustomForm* form = GetParentForm(this))
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

// A null module means the program's own, which ResHandleOf archives as 0.
void TkvCustomButton::SetResHandle(HINSTANCE module) { resHandle_ = module ? module : GetModuleHandleA(nullptr); }

void TkvCustomButton::SetPicNormalResName(const std::string& name) {
  picNormalResName_ = name;
  AutoSizeToPicture();
  Invalidate();
}

void TkvCustomButton::SetPicMouseOnResName(const std::string& name) {
  picMouseOnResName_ = name;
  Invalidate();
}

void TkvCustomButton::SetPicMouseDownResName(const std::string& name) {
  picMouseDownResName_ = name;
  Invalidate();
}

void TkvCustomButton::SetEnabled(bool enabled) {
  TCustomControl::SetEnabled(enabled);
  if (!enabled) EndPress();
  EnabledChanged();
  Invalidate();
}

void TkvCustomButton::AutoSizeToPicture() {
  // Acts only with AutoSize on and a normal picture named; the button then takes that picture's
  // height and width.
  if (!autoSize_ || picNormalResName_.empty()) return;
  TBitmap picture;
  try {
    LoadResourcePicture(picture, picNormalResName_);
  } catch (const std::exception&) {
    return;  // a name without a picture leaves the size alone
  }
  SetHeight(picture.Height());
  SetWidth(picture.Width());
}

void TkvCustomButton::FontChanged() {
  TCustomControl::FontChanged();
  Canvas()->Font()->Assign(Font());
  Invalidate();
}

void TkvCustomButton::TransparentChanged() {
  pictureTransparent_ = transparent_;
  Invalidate();
}

void TkvCustomButton::UIStyleChanged() {
  // The Custom style turns AutoSize on, and SetAutoSize at once sizes the button to its normal
  // picture.
  if (uiStyle_ == TkvUIStyle::Custom) SetAutoSize(true);
}

void TkvCustomButton::LoadResourcePicture(TBitmap& bitmap, const std::string& name) const {
  bitmap.LoadFromResourceName(resHandle_, name);
}

void TkvCustomButton::GetPicNormal(TBitmap& bitmap) { LoadResourcePicture(bitmap, picNormalResName_); }
void TkvCustomButton::GetPicMouseOn(TBitmap& bitmap) { LoadResourcePicture(bitmap, picMouseOnResName_); }
void TkvCustomButton::GetPicMouseDown(TBitmap& bitmap) { LoadResourcePicture(bitmap, picMouseDownResName_); }
// The disabled state reuses the normal picture; PaintPicture greys it through the image list.
void TkvCustomButton::GetPicDisabled(TBitmap& bitmap) { LoadResourcePicture(bitmap, picNormalResName_); }

// ---------------------------------------------------------------------------
// Paint

void TkvCustomButton::PaintTo(TBitmap& b) {
  TBitmap picture;
  try {
    // Checked in this order, so a button that takes no input shows its disabled picture even while
    // pressed or hovered, and pressed wins over hover.
    if (!TakesInput())
      GetPicDisabled(picture);
    else if (pressed_)
      GetPicMouseDown(picture);
    else if (!hover_)
      GetPicNormal(picture);
    else
      GetPicMouseOn(picture);
  } catch (const std::exception&) {
    // A missing or unnamed picture: paint goes on with a blank one.
    picture.SetSize(74, 21);
    picture.Canvas()->Brush()->SetColor(Color());
    picture.Canvas()->FillRect(RECT{0, 0, 74, 21});
  }
  // pictureTransparent_ is copied from Transparent in TransparentChanged; PaintPicture masks with
  // it.
  picture.SetTransparent(pictureTransparent_);
  b.SetSize(Width(), Height());
  TCanvas& c = *b.Canvas();
  const RECT client = ClientRect();
  // A transparent button copies the parent's background under itself; otherwise the client area is
  // filled with the control colour.
  if (transparent_) {
    PaintParentBackground(c, *this);
  } else {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(Color());
    c.FillRect(client);
  }
  PaintPicture(c, picture);
  // PaintFocus runs before PaintCaption because TkvButton's override may set boldCaption_, which
  // PaintCaption reads.
  if (Focused() && TabStop()) PaintFocus(c);
  c.Font()->Assign(Font());
  Canvas()->Font()->Assign(Font());
  if (!IsBlank(caption_)) PaintCaption(c, caption_);
}

void TkvCustomButton::Paint() {
  // A bitmap of no area cannot be drawn, so painting waits until the control has a size. The whole
  // frame is built off screen and copied in one Draw.
  if (Width() <= 0 || Height() <= 0) return;
  TBitmap b;
  PaintTo(b);
  Canvas()->Draw(0, 0, &b);
}

void TkvCustomButton::PaintPicture(TCanvas& canvas, TBitmap& picture) {
  if (picture.Width() == 0 || picture.Height() == 0) return;
  TImageList list(nullptr, picture.Width(), picture.Height());
  list.SetMasked(pictureTransparent_);
  // The picture's top-left pixel colour is the mask colour, so that colour shows through where
  // masking is on.
  list.AddMasked(&picture, picture.Canvas()->Pixel(0, 0));
  // The image list greys the picture of a button that takes no input.
  list.Draw(canvas, 0, 0, 0, TakesInput());
}

void TkvCustomButton::PaintCaption(TCanvas& canvas, const std::string& text) {
  canvas.Brush()->SetStyle(bsClear);
  RECT r = ClientRect();
  canvas.Font()->Assign(Font());
  // boldCaption_ holds for one paint only: it is cleared at the end of this method, so a later
  // paint without focus draws normal text.
  if (boldCaption_) canvas.Font()->SetStyle(canvas.Font()->Style() + TFontStyles{fsBold});
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  // A button that takes no input gets an embossed caption, drawn in white one pixel down and
  // right, then in grey at the normal place.
  if (!TakesInput()) {
    RECT shadow{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    canvas.Font()->SetColor(clWhite);
    canvas.TextRect(shadow, text, format);
    canvas.Font()->SetColor(clGray);
  } else if (pressed_) {
    OffsetRect(&r, 1, 1);
  }
  canvas.TextRect(r, text, format);
  boldCaption_ = false;
}

void TkvCustomButton::PaintFocus(TCanvas& canvas) {
  canvas.Brush()->SetStyle(bsSolid);
  const RECT r{2, 2, ClientWidth() - 2, ClientHeight() - 2};
  DrawFocusRect(canvas.Handle(), &r);
}

// ---------------------------------------------------------------------------
// Click, mouse and keyboard

void TkvCustomButton::ButtonClick() {
  // Focus is taken only when takesFocus_ is set and the control can really be focused.
  if (takesFocus_ && CanFocus() && Enabled() && HandleAllocated()) SetFocus();
  // Before OnClick, so a handler that sets the form's result has the last word.
  if (Parent())
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
  TCustomControl::Click();
}

void TkvCustomButton::Click() { ButtonClick(); }

void TkvCustomButton::ActionChange(TBasicAction* action, bool checkDefaults) {
  TCustomControl::ActionChange(action, checkDefaults);
  // The action may have changed the control's caption; copying it into caption_ keeps the painted
  // text in step.
  SetCaption(TControl::Caption());
}

void TkvCustomButton::StopRepeatTimer() {
  // Does nothing when no timer exists; disabling the timer before freeing it stops any further
  // tick.
  if (repeatTimer_) repeatTimer_->SetEnabled(false);
  repeatTimer_.reset();
}

void TkvCustomButton::EndPress() {
  StopRepeatTimer();
  // The framework forgets the capture and the pending click; the window
  // gives up the capture only when it still holds it.
  if (MouseCapture()) Perform(WM_CANCELMODE);
  clicked_ = false;
  // Invalidates only when the look changes.
  if (!pressed_) return;
  pressed_ = false;
  Invalidate();
}

void TkvCustomButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    pressed_ = true;
    // A timer is created only if none exists, so a second press while one is held starts no other.
    // A negative interval is clamped to 0.
    if (!repeatTimer_) {
      repeatTimer_ = std::make_unique<TTimer>(nullptr);
      repeatTimer_->SetInterval(static_cast<unsigned>(std::max(repeatInterval_, 0)));
      repeatTimer_->OnTimer = TNotifyEvent([this](TObject*) { OnMouseContinuouslyDown(this); });
      repeatTimer_->SetEnabled(true);
    }
    Invalidate();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TkvCustomButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    StopRepeatTimer();
    pressed_ = false;
    Invalidate();
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TkvCustomButton::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  // The bounds test is inclusive, so x equal to Width still counts as inside. Clearing pressed_
  // here also stops a later key release from clicking.
  if (x < 0 || x > Width() || y < 0 || y > Height()) {
    // Out of the button the picture is normal; the timer runs until release.
    hover_ = false;
    pressed_ = false;
    Invalidate();
  }
}

void TkvCustomButton::KeyDown(WORD& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // Ctrl+Enter and Alt+Space are no presses of a button.
  if ((key == VK_SPACE || key == VK_RETURN) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && Focused() &&
      TakesInput()) {
    pressed_ = true;
    Invalidate();
  }
}

void TkvCustomButton::KeyUp(WORD& key, TShiftState shift) {
  TCustomControl::KeyUp(key, shift);
  // A click needs pressed_ still set, so the press must have begun on this focused button and must
  // not have been cancelled by the mouse leaving or by EndPress.
  if ((key == VK_SPACE || key == VK_RETURN) && Focused() && TakesInput() && pressed_) {
    pressed_ = false;
    Invalidate();
    Click();
  }
}

bool TkvCustomButton::DialogKey(WORD key) {
  // Enter reaches a Default button and Escape a Cancel one. Any other key, or a held modifier, is
  // left to the form; a true result makes WndProc mark the message handled.
  if (!((key == VK_RETURN && default_) || (key == VK_ESCAPE && cancel_))) return false;
  const TShiftState shift = KeyboardState();
  if (shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt) || !CanFocus()) return false;
  Click();
  return true;
}

bool TkvCustomButton::DialogChar(char ch) {
  // Only a button one can see and use: not one on a hidden page or panel.
  if (!IsAccel(static_cast<unsigned char>(ch), caption_) || !CanFocus() || !Showing()) return false;
  if (HandleAllocated()) SetFocus();
  Click();
  return true;
}

void TkvCustomButton::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_ERASEBKGND:
      m.Result = 1;  // the paint covers every pixel
      return;
    case CM_MOUSEENTER:
      // In the designer, hover neither changes the look nor fires OnMouseEnter.
      if (!ComponentState().Contains(csDesigning)) {
        hover_ = true;
        Invalidate();
        OnMouseEnter(this);
      }
      return;
    case CM_MOUSELEAVE:
      // The framework sees the leave first. Then the look resets and the repeat timer stops, so
      // leaving while the button is held ends the repeats.
      TCustomControl::WndProc(m);
      hover_ = false;
      pressed_ = false;
      StopRepeatTimer();
      Invalidate();
      OnMouseExit(this);
      return;
    case CM_DIALOGKEY:
      if (DialogKey(static_cast<WORD>(m.WParam))) {
        m.Result = 1;
        return;
      }
      break;
    case CM_VISIBLECHANGED:
      TCustomControl::WndProc(m);
      // A button hidden mid-press releases its capture and timer; otherwise no mouse-up would
      // reach it.
      if (!Visible()) EndPress();
      return;
    case WM_CAPTURECHANGED:
      // Capture taken by another window while the framework still counts it
      // ours: no mouse-up will come.
      if (MouseCapture() && reinterpret_cast<HWND>(m.LParam) != Handle()) EndPress();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_FOCUSCHANGED:
      TCustomControl::WndProc(m);
      Invalidate();  // the focus cue follows
      return;
    default:
      break;
  }
  TCustomControl::WndProc(m);
}

// ---------------------------------------------------------------------------
// TkvButton

TkvButton::TkvButton(TComponent* owner) : TkvCustomButton(owner), glyph_(std::make_unique<TBitmap>()) {
  // Keeps the position and sets the size to 80x27; SetUIStyle then loads the form's skin pictures
  // and runs UIStyleChanged.
  SetBounds(Left(), Top(), 80, 27);
  SetUIStyle(FormSkinStyle(owner));
}

TkvButton::~TkvButton() = default;

void TkvButton::SetGlyph(TBitmap* glyph) {
  glyph_->Assign(glyph);
  Invalidate();
}

void TkvButton::ActionChange(TBasicAction* action, bool checkDefaults) {
  TkvCustomButton::ActionChange(action, checkDefaults);
  auto* a = dynamic_cast<TCustomAction*>(action);
  // An action's image is used only when no glyph is set yet, so a glyph set directly is never
  // replaced. An ImageIndex out of range leaves the glyph empty.
  if (!a || !glyph_->Empty() || !a->ActionList()) return;
  TImageList* images = a->ActionList()->Images();
  if (!images || a->ImageIndex() < 0 || a->ImageIndex() >= images->Count()) return;
  images->GetBitmap(a->ImageIndex(), *glyph_);
  Invalidate();
}

void TkvButton::SetLayout(TButtonLayout layout) {
  layout_ = layout;
  Invalidate();
}

void TkvButton::SetSpacing(int spacing) {
  spacing_ = spacing;
  Invalidate();
}

std::string TkvButton::PicNormalResName() const {
  // Outside the Custom style these read as empty, so names filled in by LoadStylePictures never
  // reach the archive.
  return uiStyle_ == TkvUIStyle::Custom ? picNormalResName_ : std::string();
}
std::string TkvButton::PicMouseOnResName() const {
  return uiStyle_ == TkvUIStyle::Custom ? picMouseOnResName_ : std::string();
}
std::string TkvButton::PicMouseDownResName() const {
  return uiStyle_ == TkvUIStyle::Custom ? picMouseDownResName_ : std::string();
}

void TkvButton::SetPicNormalResName(const std::string& name) {
  // The style switches to Custom before the name is stored; Custom leaves names alone in
  // LoadStylePictures, so the new name survives.
  SetUIStyle(TkvUIStyle::Custom);
  TkvCustomButton::SetPicNormalResName(name);
}
void TkvButton::SetPicMouseOnResName(const std::string& name) {
  SetUIStyle(TkvUIStyle::Custom);
  TkvCustomButton::SetPicMouseOnResName(name);
}
void TkvButton::SetPicMouseDownResName(const std::string& name) {
  SetUIStyle(TkvUIStyle::Custom);
  TkvCustomButton::SetPicMouseDownResName(name);
}

void TkvButton::LoadStylePictures(TkvUIStyle style) {
  // Custom keeps the names it has. Every other style reads the three state pictures from the
  // program's own module under its theme names.
  if (style == TkvUIStyle::Custom) return;
  SetResHandle(nullptr);
  picNormalResName_ = ThemeResourceName(style, 24);
  picMouseOnResName_ = ThemeResourceName(style, 25);
  picMouseDownResName_ = ThemeResourceName(style, 26);
}

// MacOS and BlueGlass pictures are drawn transparent over the parent's background; every other
// style fills with the control colour.
void TkvButton::UIStyleChanged() { SetTransparent(uiStyle_ == TkvUIStyle::MacOS || uiStyle_ == TkvUIStyle::BlueGlass); }

void TkvButton::PaintFocus(TCanvas& canvas) {
  // For these two styles the focus cue is a bold caption instead of a dotted rectangle.
  if (uiStyle_ == TkvUIStyle::MacOS || uiStyle_ == TkvUIStyle::BlueGlass)
    boldCaption_ = true;
  else
    TkvCustomButton::PaintFocus(canvas);
}

void TkvButton::PaintPicture(TCanvas& canvas, TBitmap& picture) {
  canvas.Font()->Assign(Font());
  if (uiStyle_ == TkvUIStyle::Custom)
    TkvCustomButton::PaintPicture(canvas, picture);
  else
    StretchSkinBitmap(picture, canvas, ClientRect(), pictureTransparent_);
  if (glyph_->Empty()) return;
  const TGlyphPlace place = GlyphLayout(layout_, Width(), Height(), canvas.TextExtent(Caption()),
                                        SIZE{glyph_->Width(), glyph_->Height()}, spacing_, Pressed());
  // Stored for PaintCaption, which PaintTo calls after PaintPicture.
  captionPos_ = place.Caption;
  // A pressed button that takes no input undoes the one-pixel press offset from GlyphLayout.
  if (Pressed() && !TakesInput()) captionPos_ = POINT{captionPos_.x - 1, captionPos_.y - 1};
  TImageList list(nullptr, place.Cell.cx, place.Cell.cy);
  list.AddMasked(glyph_.get(), glyph_->Canvas()->Pixel(0, 0));
  // A two-cell glyph shows cell 0 when the button takes input and cell 1 otherwise, drawn as is; a
  // single cell is greyed by the image list instead.
  if (place.TwoState)
    list.Draw(canvas, place.Glyph.x, place.Glyph.y, TakesInput() ? 0 : 1, true);
  else
    list.Draw(canvas, place.Glyph.x, place.Glyph.y, 0, TakesInput());
}

void TkvButton::PaintCaption(TCanvas& canvas, const std::string& text) {
  // Without a glyph, the caption is centred as in the base class, with its bold focus cue.
  if (glyph_->Empty()) {
    TkvCustomButton::PaintCaption(canvas, text);
    return;
  }
  // Beside a glyph the caption has no bold focus cue.
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->Assign(Font());
  const int w = Width(), h = Height();
  const POINT at = captionPos_;
  if (!TakesInput()) {
    // The same embossed look as the base class, but placed at the position GlyphLayout gave.
    RECT shadow{at.x + 1, at.y + 1, w, h};
    canvas.Font()->SetColor(clWhite);
    canvas.TextRect(shadow, text, DT_SINGLELINE);
    canvas.Font()->SetColor(clGray);
  }
  RECT r{at.x, at.y, w, h};
  canvas.TextRect(r, text, DT_SINGLELINE);
}

// ---------------------------------------------------------------------------
// TkvImageButton

TkvImageButton::TkvImageButton(TComponent* owner) : TkvCustomButton(owner) {
  // The slots hold the normal, mouse-on, mouse-down and disabled pictures, in that order.
  for (auto& picture : pictures_) picture = std::make_unique<TPicture>();
}

TkvImageButton::~TkvImageButton() = default;

void TkvImageButton::SetPictureOf(int index, TPicture* picture) {
  pictures_[index]->Assign(picture);
  AutoSizeToPicture();
  Invalidate();
}

void TkvImageButton::SetStretch(bool on) {
  stretch_ = on;
  Invalidate();
}

void TkvImageButton::AutoSizeToPicture() {
  // Sizing needs a parent, AutoSize on and a normal picture with content.
  if (!Parent() || !AutoSize() || !pictures_[0]->Graphic() || pictures_[0]->Graphic()->Empty()) return;
  SetHeight(pictures_[0]->Height());
  SetWidth(pictures_[0]->Width());
}

void TkvImageButton::CopyPicture(int index, TBitmap& bitmap) {
  auto holds = [](const TPicture& p) { return p.Graphic() && !p.Graphic()->Empty(); };
  // A state without a picture borrows the normal one. If that is empty too, the bitmap is left as
  // it was and PaintPicture draws nothing for an empty one.
  TPicture& source = holds(*pictures_[index]) ? *pictures_[index] : *pictures_[0];
  if (holds(source)) bitmap.Assign(source.Bitmap());
}

void TkvImageButton::GetPicNormal(TBitmap& bitmap) { CopyPicture(0, bitmap); }
void TkvImageButton::GetPicMouseOn(TBitmap& bitmap) { CopyPicture(1, bitmap); }
void TkvImageButton::GetPicMouseDown(TBitmap& bitmap) { CopyPicture(2, bitmap); }
void TkvImageButton::GetPicDisabled(TBitmap& bitmap) { CopyPicture(3, bitmap); }

void TkvImageButton::PaintPicture(TCanvas& canvas, TBitmap& picture) {
  if (picture.Width() == 0 || picture.Height() == 0) return;
  // The top-left pixel's colour becomes the transparent colour; the picture is drawn at its own
  // size unless Stretch is on.
  picture.SetTransparentColor(picture.Canvas()->Pixel(0, 0));
  if (stretch_)
    canvas.StretchDraw(RECT{0, 0, Width(), Height()}, &picture);
  else
    canvas.Draw(0, 0, &picture);
}

}  // namespace kx
