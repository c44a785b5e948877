/*
 * Provides an edit box that drops its native border and paints its own frame in BorderColor, which
 * starts as the owner form's skin border colour. CreateParams removes the border before the window
 * exists, and CreateWindowHandle re-measures the frame once it does. WndProc lets kvborder claim
 * frame messages, giving it the edit's own handling and the frame painting as callbacks.
 */
#include "skin/controls/KVEdit.h"

#include "skin/controls/KVBorders.h"
#include "skin/controls/KVThemesControls.h"
#include "skin/look/KVPublic.h"

namespace kx {

KX_PUBLISH(TkvEdit) { p.Color("BorderColor", &TkvEdit::BorderColor, &TkvEdit::SetBorderColor); }

namespace {

struct EditModule {
  EditModule() { RegisterClasses({&TkvEdit::StaticClass()}); }
} editModule;

}  // namespace

TkvEdit::TkvEdit(TComponent* owner) : TCustomEdit(owner) {
  controlStyle_ = controlStyle_ + TControlStyle{csOpaque};
  borderColor_ = FormSkinBorderColor(owner);
}

void TkvEdit::SetBorderColor(TColor color) {
  borderColor_ = color;
  Repaint();
}

void TkvEdit::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  kvborder::RemoveNativeBorder(params);
}

void TkvEdit::CreateWindowHandle(const TCreateParams& params) {
  TCustomEdit::CreateWindowHandle(params);
  kvborder::RemeasureFrame(*this);
}

void TkvEdit::WndProc(TMessage& m) {
  // A true result means kvborder finished the message itself, so the default handling below is
  // skipped.
  if (kvborder::HandleMessage(
          m, BorderWidth, [&] { TCustomEdit::WndProc(m); }, [&] { FrameControlWindow(*this, borderColor_, FaceColor()); }))
    return;
  TCustomEdit::WndProc(m);
}

}  // namespace kx
