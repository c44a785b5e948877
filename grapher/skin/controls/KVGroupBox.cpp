/*
 * Provides a group box drawn as a panel: a one-pixel frame in BorderColor whose top edge sits at
 * half the font height and breaks for the caption. Caption, colour and font changes only
 * invalidate, and PaintTo redraws the whole box into a bitmap, over the parent's background when
 * Transparent. Disabling the box disables each direct child too, and a style is passed on to the
 * children.
 */
#include "skin/controls/KVGroupBox.h"

#include <cstdlib>

#include "skin/controls/KVThemesControls.h"

namespace kx {

KX_PUBLISH(TkvCustomGroupBox) {
  p.Property("Caption", &TkvCustomGroupBox::Caption, &TkvCustomGroupBox::SetCaption);
  p.Property("Transparent", &TkvCustomGroupBox::Transparent, &TkvCustomGroupBox::SetTransparent).Default(false);
}

KX_PUBLISH(TkvGroupBox) { p.Color("BorderColor", &TkvGroupBox::BorderColor, &TkvGroupBox::SetBorderColor); }

namespace {

struct GroupBoxModule {
  GroupBoxModule() { RegisterClasses({&TkvGroupBox::StaticClass()}); }
} groupBoxModule;

}  // namespace

TkvCustomGroupBox::TkvCustomGroupBox(TComponent* owner) : TkvCustomPanel(owner) {
  TControl::SetText(" ");
  SetBounds(Left(), Top(), 185, 105);
  SetParentColor(true);
  SetTransparent(false);
  const TkvUIStyle style = FormSkinStyle(owner);
  // The initial border and caption colours are entries 8 and 10 of the owner form's style.
  borderColor_ = ThemeColor(style, 8);
  Font()->SetColor(ThemeColor(style, 10));
}

void TkvCustomGroupBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void TkvCustomGroupBox::SetBorderColor(TColor color) {
  borderColor_ = color;
  Invalidate();
}

void TkvCustomGroupBox::SetEnabled(bool enabled) {
  TkvCustomPanel::SetEnabled(enabled);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetEnabled(enabled);
  Invalidate();
}

void TkvCustomGroupBox::ApplyUIStyle(TkvUIStyle style) { ApplyStyleToControls(*this, style); }

void TkvCustomGroupBox::FontChanged() {
  TkvCustomPanel::FontChanged();
  Invalidate();
}

RECT TkvCustomGroupBox::InnerRect() const {
  RECT r = ClientRect();
  r.left += 3;
  // The top is lowered by the full font height to clear the caption. Example: font height -13
  // gives top 13.
  r.top += std::abs(Font()->Height());
  r.right -= 2;
  r.bottom -= 2;
  return r;
}

void TkvCustomGroupBox::PaintTo(TBitmap& b) {
  const RECT r = ClientRect();
  if (Transparent()) {
    PaintPanel(b);  // the parent's background, and no text
  } else {
    b.SetSize(Width(), Height());
    b.Canvas()->Brush()->SetStyle(bsSolid);
    b.Canvas()->Brush()->SetColor(Color());
    b.Canvas()->FillRect(r);
  }
  TCanvas& c = *b.Canvas();
  c.Font()->Assign(Font());
  // Example: font height -12 and r.top 0 put the frame's top edge at y = 7.
  const int y = std::abs(Font()->Height()) / 2 + r.top + 1;
  c.Pen()->SetColor(borderColor_);
  c.MoveTo(r.left + 2, y);
  c.LineTo(r.left, y);
  c.LineTo(r.left, r.bottom - 1);
  c.LineTo(r.right - 1, r.bottom - 1);
  c.LineTo(r.right - 1, y);
  // The top line stops short of the caption, or closes the frame without one.
  c.LineTo(caption_.empty() ? r.left : r.left + c.TextWidth(caption_) + 6, y);
  if (!TakesInput()) c.Font()->SetColor(clGray);
  c.Brush()->SetStyle(bsClear);
  c.TextOut(5, 0, caption_);
}

}  // namespace kx
