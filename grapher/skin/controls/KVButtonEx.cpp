// Check boxes and radio buttons: the checked state, its pictures and the
// picture-and-caption layout.
#include <algorithm>
#include <map>

#include "skin/controls/KVButton.h"
#include "skin/controls/KVThemesControls.h"

namespace kx {

// Checked is loaded through SetChecked, so a stored true value reloads the state pictures and
// fires no event; Transparent has no stored default.
KX_PUBLISH(TkvCustomButtonEx) {
  p.Property("Checked", &TkvCustomButtonEx::Checked, &TkvCustomButtonEx::SetChecked).Default(false);
  p.Property("Transparent", &TkvCustomButtonEx::Transparent, &TkvCustomButtonEx::SetTransparent);
}

KX_PUBLISH(TkvCheckBox) {}

KX_PUBLISH(TkvRadioButton) {
  p.Property("GroupIndex", &TkvRadioButton::GroupIndex, &TkvRadioButton::SetGroupIndex).Default(0);
}

namespace {

// The static instance below registers all four button classes, including the push and image
// buttons, when it is constructed.
struct ButtonModule {
  ButtonModule() {
    RegisterClasses({&TkvButton::StaticClass(), &TkvImageButton::StaticClass(), &TkvCheckBox::StaticClass(),
                     &TkvRadioButton::StaticClass()});
  }
} buttonModule;

// The size of a picture of the program's own resources; every check box of a
// window asks for the same few, at every paint.
SIZE ResourcePictureSize(const std::string& name) {
  // Sizes are cached by name for the life of the process. A failed load is not cached, so a
  // missing name is tried again on every call; an empty name returns 0 x 0 without loading.
  static std::map<std::string, SIZE> sizes;
  if (name.empty()) return SIZE{0, 0};
  auto it = sizes.find(name);
  if (it != sizes.end()) return it->second;
  TBitmap picture;
  try {
    picture.LoadFromResourceName(GetModuleHandleA(nullptr), name);
  } catch (const std::exception&) {
    return SIZE{0, 0};
  }
  return sizes[name] = SIZE{picture.Width(), picture.Height()};
}

}  // namespace

// ---------------------------------------------------------------------------
// Layout

TCheckPlace CheckLayout(int width, int height, int pictureWidth, int pictureHeight, int fontHeight) {
  TCheckPlace place;
  // The picture sits at x = 1, centred vertically. Example: with height 17 and a picture 13 high,
  // y = 2. With font height -11, the caption line is 13 high, so its y = 2, its left = 17, and the
  // focus left = 16.
  place.Picture = POINT{1, (height - pictureHeight) / 2};
  const int textHeight = std::abs(fontHeight) + 2;
  const int y = (height - textHeight) / 2;
  place.Caption = RECT{pictureWidth + 4, y, width, height};
  place.Focus = RECT{pictureWidth + 3, y, width, height};
  return place;
}

SIZE CheckAutoSize(int pictureWidth, int pictureHeight, int fontHeight, int textWidth) {
  // Example: a 13 x 13 picture, font height -11 and text 60 wide give 13 + 8 + 60 = 81 by max(13,
  // 13) + 4 = 17.
  return SIZE{pictureWidth + 8 + textWidth, std::max(std::abs(fontHeight) + 2, pictureHeight) + 4};
}

// ---------------------------------------------------------------------------
// TkvCustomButtonEx

TkvCustomButtonEx::TkvCustomButtonEx(TComponent* owner) : TkvCustomButton(owner) {
  SetParentColor(true);
  // The pictures come when the concrete class applies the style.
  uiStyle_ = FormSkinStyle(owner);
  SetWidth(93);
}

void TkvCustomButtonEx::SetChecked(bool checked) {
  // Writing the current value returns here, so it neither reloads pictures nor repaints.
  if (checked == checked_) return;
  checked_ = checked;
  CheckedChanged();
  Invalidate();
}

void TkvCustomButtonEx::Click() {
  // The order is focus, then Toggle, then ButtonClick. OnClick therefore already sees the new
  // Checked value.
  if (CanFocus() && Enabled() && HandleAllocated()) SetFocus();
  Toggle();
  ButtonClick();
}

void TkvCustomButtonEx::SizeToText() {
  // Setting the client size below calls Resize, which calls back here; sizing_ stops that from
  // recursing.
  if (!AutoSize() || sizing_) return;
  sizing_ = true;
  TBitmap measure;
  // A 1 x 1 bitmap gives a canvas with the control's font to measure the caption, without drawing
  // on the control.
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->Assign(Font());
  const SIZE size =
      CheckAutoSize(PictureWidth(), PictureHeight(), Font()->Height(), measure.Canvas()->TextWidth(Caption()));
  SetClientHeight(size.cy);
  SetClientWidth(size.cx);
  sizing_ = false;
}

void TkvCustomButtonEx::AutoSizeToPicture() { SizeToText(); }

void TkvCustomButtonEx::CaptionChanged() { SizeToText(); }

void TkvCustomButtonEx::FontChanged() {
  TkvCustomButton::FontChanged();
  SizeToText();
}

void TkvCustomButtonEx::Resize() {
  TkvCustomButton::Resize();
  SizeToText();
}

void TkvCustomButtonEx::PaintPicture(TCanvas& canvas, TBitmap& picture) {
  // A picture with zero width or height draws nothing.
  if (picture.Width() == 0 || picture.Height() == 0) return;
  const TCheckPlace place = CheckLayout(Width(), ClientHeight(), PictureWidth(), PictureHeight(), Font()->Height());
  TImageList list(nullptr, picture.Width(), picture.Height());
  // When pictureTransparent_ is set, the colour of the picture's top-left pixel becomes the mask.
  // Otherwise the picture is drawn opaque.
  list.SetMasked(pictureTransparent_);
  list.AddMasked(&picture, picture.Canvas()->Pixel(0, 0));
  // A disabled state has pictures of its own: never greyed.
  list.Draw(canvas, place.Picture.x, place.Picture.y, 0, true);
}

void TkvCustomButtonEx::PaintCaption(TCanvas& canvas, const std::string& text) {
  const TCheckPlace place = CheckLayout(Width(), ClientHeight(), PictureWidth(), PictureHeight(), Font()->Height());
  canvas.Font()->Assign(Font());
  if (!TakesInput()) canvas.Font()->SetColor(clGray);
  canvas.Brush()->SetStyle(bsClear);
  // This is kept for CaptionRect and is refreshed at every paint.
  captionRect_ = place.Caption;
  RECT r = captionRect_;
  canvas.TextRect(r, text, DT_SINGLELINE);
}

void TkvCustomButtonEx::PaintFocus(TCanvas& canvas) {
  const TCheckPlace place = CheckLayout(Width(), ClientHeight(), PictureWidth(), PictureHeight(), Font()->Height());
  canvas.Brush()->SetStyle(bsSolid);
  DrawFocusRect(canvas.Handle(), &place.Focus);
}

// ---------------------------------------------------------------------------
// TkvCheckBox

TkvCheckBox::TkvCheckBox(TComponent* owner) : TkvCustomButtonEx(owner) {
  pictureTransparent_ = false;
  SetCaption("kvCheckBox");
  SetHeight(17);
  // Applying the style here, not in the base constructor, makes the calls dispatch to the check
  // box's own overrides.
  SetUIStyle(uiStyle_);
}

// Both sizes come from style entry 30. A radio button inherits this, so it is measured with the
// check-box picture.
int TkvCheckBox::PictureWidth() const { return ResourcePictureSize(ThemeResourceName(uiStyle_, 30)).cx; }
int TkvCheckBox::PictureHeight() const { return ResourcePictureSize(ThemeResourceName(uiStyle_, 30)).cy; }

// A check box's picture is always drawn opaque, whatever Transparent says.
void TkvCheckBox::TransparentChanged() {
  pictureTransparent_ = false;
  Invalidate();
}

// The normal picture's entry depends on Enabled, so enabling or disabling reloads the pictures.
void TkvCheckBox::EnabledChanged() { LoadStylePictures(uiStyle_); }

void TkvCheckBox::UIStyleChanged() {
  LoadStylePictures(uiStyle_);
  // MacOS and Protein turn Transparent on, while WinXP, DeepBlue and BlueGlass turn it off. Custom
  // leaves it as it is.
  switch (uiStyle_) {
    case TkvUIStyle::MacOS:
    case TkvUIStyle::Protein:
      SetTransparent(true);
      break;
    case TkvUIStyle::WinXP:
    case TkvUIStyle::DeepBlue:
    case TkvUIStyle::BlueGlass:
      SetTransparent(false);
      break;
    case TkvUIStyle::Custom:
      break;
  }
}

void TkvCheckBox::LoadStatePictures(TkvUIStyle style, int firstEntry) {
  // Nil selects the program's own module, the same one ResourcePictureSize loads from.
  SetResHandle(nullptr);
  // Example: a checked check box (27) uses disabled 27, normal 29 (27 when disabled), hover 31 and
  // pressed 33. An unchecked one uses 28, 30, 32 and 34.
  const int first = firstEntry + (Checked() ? 0 : 1);
  disabledPicture_ = ThemeResourceName(style, first);
  SetPicNormalResName(ThemeResourceName(style, Enabled() ? first + 2 : first));
  SetPicMouseOnResName(ThemeResourceName(style, first + 4));
  SetPicMouseDownResName(ThemeResourceName(style, first + 6));
}

void TkvCheckBox::GetPicDisabled(TBitmap& bitmap) { LoadResourcePicture(bitmap, disabledPicture_); }

void TkvCheckBox::LoadStylePictures(TkvUIStyle style) { LoadStatePictures(style, 27); }

void TkvCheckBox::Toggle() {
  SetChecked(!Checked());
  Toggled();
}

// The entries depend on Checked, so a new value reloads the pictures.
void TkvCheckBox::CheckedChanged() { LoadStylePictures(uiStyle_); }

// ---------------------------------------------------------------------------
// TkvRadioButton

TkvRadioButton::TkvRadioButton(TComponent* owner) : TkvCheckBox(owner) {
  pictureTransparent_ = true;
  SetCaption("kvRadioButton");
  SetHeight(17);
  // This is applied again because, during TkvCheckBox's constructor, the calls dispatch to the
  // check-box versions and entry 27.
  SetUIStyle(uiStyle_);
}

// A radio button's picture is always keyed on its top-left pixel.
void TkvRadioButton::TransparentChanged() {
  pictureTransparent_ = true;
  Invalidate();
}

void TkvRadioButton::LoadStylePictures(TkvUIStyle style) {
  LoadStatePictures(style, 35);
  Invalidate();
}

void TkvRadioButton::Toggle() {
  // Clicking a checked radio button leaves it checked.
  if (!Checked()) SetChecked(true);  // a checked radio button stays checked
}

void TkvRadioButton::CheckedChanged() {
  // The siblings are unchecked first. Their own CheckedChanged sees false, so it does not recurse
  // back into a group pass.
  if (Checked()) UncheckGroup();
  TkvCheckBox::CheckedChanged();
}

void TkvRadioButton::UncheckGroup() {
  TWinControl* parent = Parent();
  if (!parent) return;
  // Only direct children of the same parent are examined. Buttons left at the default GroupIndex 0
  // also form one group.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* other = dynamic_cast<TkvRadioButton*>(parent->Controls(i));
    if (other && other != this && other->GroupIndex() == groupIndex_) other->SetChecked(false);
  }
}

}  // namespace kx
