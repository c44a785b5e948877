// The list view with a thin skinned frame (KVBorderedView.h).
#pragma once

#include "skin/controls/KVBorderedView.h"

namespace kx {

class TkvListView : public TkvBorderedView<TCustomListView> {
  KX_CLASS(TkvListView, TCustomListView)
 public:
  using TkvBorderedView::TkvBorderedView;
};

}  // namespace kx
