/*
 * Builds the bordered list and tree views. Each setter stores its value and then repaints,
 * re-creates the window or remeasures the frame, depending on what that value changes.
 * CreateParams removes the native border when the style is bsNone. CreateWindowHandle remeasures
 * the frame once the window exists. WndProc first offers each message to kvborder::HandleMessage,
 * passing the band width, a callback that runs the view's own handler and a callback that draws
 * the frame.
 */
#include "skin/controls/KVBorderedView.h"

#include "skin/controls/KVBorders.h"
#include "skin/controls/KVThemesControls.h"
#include "skin/look/KVPublic.h"

namespace kx {

template <class View>
TkvBorderedView<View>::TkvBorderedView(TComponent* owner) : View(owner) {
  this->controlStyle_ = this->controlStyle_ + TControlStyle{csOpaque};
  borderColor_ = FormSkinBorderColor(owner);
}

template <class View>
void TkvBorderedView<View>::SetBorderColor(TColor color) {
  borderColor_ = color;
  this->Repaint();
}

template <class View>
void TkvBorderedView<View>::SetBorderStyle(TFormBorderStyle style) {
  // Only the two edges a view can have.
  style = style == bsNone ? bsNone : bsSingle;
  if (style == borderStyle_) return;
  borderStyle_ = style;
  // The border style is a creation parameter, so a live window has to be rebuilt; before a handle
  // exists, CreateParams picks the new style up.
  if (this->HandleAllocated()) this->RecreateWnd();
}

template <class View>
void TkvBorderedView<View>::SetBorderWidth(int width) {
  width = std::max(0, width);
  if (width == borderWidth_) return;
  borderWidth_ = width;
  kvborder::RemeasureFrame(*this);
  this->Invalidate();
}

template <class View>
void TkvBorderedView<View>::CreateParams(TCreateParams& params) {
  View::CreateParams(params);
  if (borderStyle_ == bsNone) kvborder::RemoveNativeBorder(params);
}

template <class View>
void TkvBorderedView<View>::CreateWindowHandle(const TCreateParams& params) {
  View::CreateWindowHandle(params);
  kvborder::RemeasureFrame(*this);
}

template <class View>
void TkvBorderedView<View>::WndProc(TMessage& m) {
  if (kvborder::HandleMessage(
          m, borderWidth_, [&] { View::WndProc(m); }, [&] { FrameControlWindow(*this, borderColor_, this->Color()); }))
    return;
  View::WndProc(m);
}

template class TkvBorderedView<TCustomListView>;
template class TkvBorderedView<TCustomTreeView>;

}  // namespace kx
