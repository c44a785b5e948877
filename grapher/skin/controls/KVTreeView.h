// The tree view with a thin skinned frame (KVBorderedView.h).
#pragma once

#include "skin/controls/KVBorderedView.h"

namespace kx {

class TkvTreeView : public TkvBorderedView<TCustomTreeView> {
  KX_CLASS(TkvTreeView, TCustomTreeView)
 public:
  using TkvBorderedView::TkvBorderedView;
};

}  // namespace kx
