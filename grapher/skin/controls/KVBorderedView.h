// The list view and the tree view with a thin skinned frame: the framework's
// view with its native border taken away, a band of two pixels kept round
// the client area and, after every paint, a frame in BorderColor drawn over
// the band. A form resource may give the native border back (BorderStyle
// bsSingle) and set the band's width.
#pragma once

#include "framework/windows/Forms.h"
#include "framework/windows/ListViews.h"

namespace kx {

// View: TCustomListView or TCustomTreeView (both made in KVBorderedView.cpp).
template <class View>
class TkvBorderedView : public View {
 public:
  explicit TkvBorderedView(TComponent* owner);

  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor color);
  // bsNone (the skin's thin frame alone) or bsSingle (the native edge too).
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowHandle(const TCreateParams& params) override;
  void WndProc(TMessage& m) override;

 private:
  TColor borderColor_ = clBlack;
  TFormBorderStyle borderStyle_ = bsNone;
  int borderWidth_ = 2;
};

extern template class TkvBorderedView<TCustomListView>;
extern template class TkvBorderedView<TCustomTreeView>;

// The frame's members, published before the view's own.
template <class C>
void PublishBorderedView(TPublisher<C>& p) {
  p.Color("BorderColor", &C::BorderColor, &C::SetBorderColor);
  p.Property("BorderStyle", &C::BorderStyle, &C::SetBorderStyle).Default(bsNone);
  p.Property("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(2);
}

}  // namespace kx
