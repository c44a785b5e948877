// Native styles of the list and tree views that form resources set: style
// bits that remake the window, extended list-view styles and the tree's
// indent, which change in place.
#include "framework/windows/ListViews.h"

#include <commctrl.h>

#include <algorithm>

namespace kx {

// Every flag setter below that changes a creation style comes through here. An unchanged value
// does nothing; otherwise the flag is stored and the window is remade, so the new style bits are
// read when the window is created again.
void TCustomItemsView::SetStyleFlag(bool& flag, bool on) {
  if (on == flag) return;
  flag = on;
  RecreateWnd();
}

void TCustomItemsView::SetReadOnly(bool on) { SetStyleFlag(readOnly_, on); }
void TCustomItemsView::SetHideSelection(bool on) { SetStyleFlag(hideSelection_, on); }

// Several bits are set when a flag is off, because the native style names the opposite case:
// multiSelect_ false gives LVS_SINGLESEL, and hidden column headers give LVS_NOCOLUMNHEADER.
DWORD TCustomListView::ListStyle() const {
  DWORD style = 0;
  if (!HideSelection()) style |= LVS_SHOWSELALWAYS;
  if (!multiSelect_) style |= LVS_SINGLESEL;
  if (!showColumnHeaders_) style |= LVS_NOCOLUMNHEADER;
  return style;
}

// Checkboxes and hot tracking are extended list-view styles, so they are applied to the existing
// window instead of remaking it.
void TCustomListView::SetCheckboxes(bool on) {
  checkboxes_ = on;
  ApplyExtendedStyle();
}

void TCustomListView::SetHotTrack(bool on) {
  hotTrack_ = on;
  ApplyExtendedStyle();
}

void TCustomListView::SetMultiSelect(bool on) { SetStyleFlag(multiSelect_, on); }
void TCustomListView::SetShowColumnHeaders(bool on) { SetStyleFlag(showColumnHeaders_, on); }

// For example, toolTips_ false adds TVS_NOTOOLTIPS, and autoExpand_ maps to TVS_SINGLEEXPAND.
DWORD TCustomTreeView::TreeStyle() const {
  DWORD style = 0;
  if (!HideSelection()) style |= TVS_SHOWSELALWAYS;
  if (autoExpand_) style |= TVS_SINGLEEXPAND;
  if (hotTrack_) style |= TVS_TRACKSELECT;
  if (rowSelect_) style |= TVS_FULLROWSELECT;
  if (!toolTips_) style |= TVS_NOTOOLTIPS;
  return style;
}

void TCustomTreeView::SetAutoExpand(bool on) { SetStyleFlag(autoExpand_, on); }
void TCustomTreeView::SetHotTrack(bool on) { SetStyleFlag(hotTrack_, on); }
void TCustomTreeView::SetRowSelect(bool on) { SetStyleFlag(rowSelect_, on); }
void TCustomTreeView::SetToolTips(bool on) { SetStyleFlag(toolTips_, on); }
void TCustomTreeView::SetShowLines(bool on) { SetStyleFlag(showLines_, on); }
void TCustomTreeView::SetShowButtons(bool on) { SetStyleFlag(showButtons_, on); }
void TCustomTreeView::SetShowRoot(bool on) { SetStyleFlag(showRoot_, on); }

// A negative indent is stored as 0. A zero indent is kept but never sent to the window, and
// nothing is sent while there is no handle.
void TCustomTreeView::SetIndent(int pixels) {
  indent_ = std::max(0, pixels);
  if (HandleAllocated() && indent_ > 0) SendMessageA(Handle(), TVM_SETINDENT, WPARAM(indent_), 0);
}

}  // namespace kx
