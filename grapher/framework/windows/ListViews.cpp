/*
 * Publishes the properties of list columns, list items and tree nodes, implements those item
 * classes, and mirrors the collections into the native list and tree controls. Item setters call
 * Changed(false). TViewCollection::Update runs the callback its holder gave: the views pass Fill,
 * while a node passes its own Changed, so a change deep in the tree climbs to the view. Fill
 * clears the native control and rebuilds it from the collections with drawing held, and sets
 * filling_ so the notifications the rebuild raises fire no user events. Native notifications come
 * through WndProc as CN_NOTIFY and go to each view's ItemNotify, which maps native rows and items
 * back to the framework's objects.
 */
#include "framework/windows/ListViews.h"

#include <commctrl.h>

#include <utility>

namespace kx {

KX_PUBLISH(TListColumn) {
  p.Property("Caption", &TListColumn::Caption, &TListColumn::SetCaption);
  // The published default must equal width_'s initial value in the header, or a fresh column would
  // be streamed as changed.
  p.Property("Width", &TListColumn::Width, &TListColumn::SetWidth).Default(50);
}

KX_PUBLISH(TListItem) {
  p.Property("Caption", &TListItem::Caption, &TListItem::SetCaption);
  // Same rule: -1 is imageIndex_'s initial value.
  p.Property("ImageIndex", &TListItem::ImageIndex, &TListItem::SetImageIndex).Default(-1);
  p.Property("SubItems", &TListItem::SubItems, &TListItem::SetSubItems);
}

KX_PUBLISH(TViewCollection) {}

KX_PUBLISH(TCustomItemsView) {}

KX_PUBLISH(TCustomListView) {}

KX_PUBLISH(TTreeNode) {
  p.Property("Text", &TTreeNode::Text, &TTreeNode::SetText);
  p.Property("ImageIndex", &TTreeNode::ImageIndex, &TTreeNode::SetImageIndex).Default(-1);
  p.Property("SelectedIndex", &TTreeNode::SelectedIndex, &TTreeNode::SetSelectedIndex).Default(-1);
  p.Property("Expanded", &TTreeNode::Expanded, &TTreeNode::SetExpanded).Default(false);
  p.Property("Nodes", &TTreeNode::Nodes, &TTreeNode::SetNodes);
}

KX_PUBLISH(TCustomTreeView) {}

// The bases publish nothing of their own; the concrete views publish through the shared templates,
// which skinned classes can also use.
KX_PUBLISH(TListView) { PublishListView(p); }

KX_PUBLISH(TTreeView) { PublishTreeView(p); }

// ---------------------------------------------------------------------------
// Items of the views

TViewCollection::TViewCollection(TPersistent* owner, TItemFactory factory, std::function<void()> changed)
    : TCollection(owner, std::move(factory)), changed_(std::move(changed)) {}

// Which item changed is ignored: every change, even a caption edit, rebuilds the whole window.
// After Detach, changed_ is empty and nothing happens.
void TViewCollection::Update(TCollectionItem*) {
  if (changed_) changed_();
}

TListColumn::TListColumn(TCollection* collection) : TCollectionItem(collection) {}

void TListColumn::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed(false);
}

void TListColumn::SetWidth(int width) {
  width_ = width;
  Changed(false);
}

void TListColumn::Assign(TPersistent* source) {
  if (auto* c = dynamic_cast<TListColumn*>(source)) {
    caption_ = c->caption_;
    width_ = c->width_;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

TListItem::TListItem(TCollection* collection)
    : TCollectionItem(collection), subItems_(std::make_unique<TStringList>()) {
  // Edits to the sub-item strings count as a change of the item, so the row's other columns are
  // refilled too.
  subItems_->OnChange = TNotifyEvent([this](TObject*) { Changed(false); });
}

// Cleared before subItems_ is freed, so nothing the list does while it is freed calls Changed on
// an item being destroyed.
TListItem::~TListItem() { subItems_->OnChange = TNotifyEvent(); }

void TListItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed(false);
}

void TListItem::SetImageIndex(int index) {
  imageIndex_ = index;
  Changed(false);
}

void TListItem::Assign(TPersistent* source) {
  if (auto* i = dynamic_cast<TListItem*>(source)) {
    caption_ = i->caption_;
    imageIndex_ = i->imageIndex_;
    subItems_->Assign(i->subItems_.get());
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

// ---------------------------------------------------------------------------
// TCustomItemsView

TCustomItemsView::TCustomItemsView(TComponent* owner, TCollection::TItemFactory items, TNativeClass native)
    : TWinControl(owner),
      items_(std::make_unique<TViewCollection>(this, std::move(items), [this] { Fill(); })),
      native_(native) {
  SetColor(clWindow);
  SetTabStop(true);
}

TCustomItemsView::~TCustomItemsView() {
  // Members are freed after this body, so Detach first keeps the freeing of the items from calling
  // Fill on a view being torn down.
  items_->Detach();
  // Image lists that outlive the view must not notify it later.
  for (TImageList* images : images_)
    if (images) images->RemoveFreeNotification(this);
}

void TCustomItemsView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // Registers the control's window class before WinClassName is used to make the window; this is
  // done on each CreateParams.
  INITCOMMONCONTROLSEX classes{sizeof classes, native_.CommonClasses};
  InitCommonControlsEx(&classes);
  params.WinClassName = native_.Name;
  params.Style |= WS_TABSTOP;
  if (!readOnly_) params.Style |= native_.EditLabels;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Fill skips its work while IsLoading holds, so the items a resource listed reach the window only
// through this call.
void TCustomItemsView::Loaded() {
  TWinControl::Loaded();
  Fill();  // what the resource listed
}

// Without a window nothing is done; CreateWnd calls Fill again once the window exists.
void TCustomItemsView::Fill() {
  if (!HandleAllocated() || IsLoading()) return;
  filling_ = true;
  const HWND wnd = Handle();
  // With redraw off, each deleted and inserted row is not painted. Turning it back on does not
  // repaint by itself, so InvalidateRect then repaints the control once.
  SendMessageA(wnd, WM_SETREDRAW, FALSE, 0);
  FillWindow(wnd);
  SendMessageA(wnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(wnd, nullptr, TRUE);
  filling_ = false;
}

void TCustomItemsView::SetImageList(int slot, TImageList* images) {
  // A reference into the array, so the assignment below updates the slot. The slot must be 0 or 1,
  // since the array holds two lists.
  TImageList*& held = images_[slot];
  if (images == held) return;
  if (held) held->RemoveFreeNotification(this);
  held = images;
  if (images) images->FreeNotification(this);
  ApplyImages();
}

LPARAM TCustomItemsView::ImageListParam(int slot) const {
  // An empty slot gives 0, which takes the image list off the control.
  return reinterpret_cast<LPARAM>(images_[slot] ? images_[slot]->Handle() : nullptr);
}

void TCustomItemsView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  // One list may fill both slots, so every matching slot is cleared. SetImageList also drops the
  // free notification and updates the window.
  for (int slot = 0; slot < int(images_.size()); ++slot)
    if (component == images_[slot]) SetImageList(slot, nullptr);
}

void TCustomItemsView::WndProc(TMessage& m) {
  if (m.Msg == CN_NOTIFY) {
    // The reflected WM_NOTIFY: LParam points at the control's NMHDR.
    const NMHDR& header = *reinterpret_cast<const NMHDR*>(m.LParam);
    // The view's own notifications come first. The list view claims LVN_ITEMCHANGED and
    // LVN_COLUMNCLICK, and neither reaches Click.
    if (ItemNotify(header)) return;
    if (header.code == NM_CLICK) {
      Click();
      return;
    }
    if (header.code == NM_DBLCLK) {
      DblClick();
      return;
    }
  }
  TWinControl::WndProc(m);
}

// ---------------------------------------------------------------------------
// TCustomListView

TCustomListView::TCustomListView(TComponent* owner)
    : TCustomItemsView(owner, TCollection::ItemsOf<TListItem>(), {WC_LISTVIEWA, ICC_LISTVIEW_CLASSES, LVS_EDITLABELS}),
      columns_(std::make_unique<TViewCollection>(this, TCollection::ItemsOf<TListColumn>(), [this] { Fill(); })) {
  SetBounds(0, 0, 250, 150);
}

TCustomListView::~TCustomListView() { columns_->Detach(); }

void TCustomListView::CreateParams(TCreateParams& params) {
  TCustomItemsView::CreateParams(params);
  // Indexed by viewStyle_, in the order of TViewStyle (vsIcon, vsSmallIcon, vsList, vsReport); a
  // new enum value needs an entry here.
  static constexpr DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  // LVS_SHAREIMAGELISTS keeps the control from destroying the image lists with its window; they
  // belong to the TImageList components.
  params.Style |= LVS_SHAREIMAGELISTS | kViews[viewStyle_] | ListStyle();
}

void TCustomListView::CreateWnd() {
  // Once the window exists, ItemIndex() asks the window, and a new window has no selection, so the
  // index kept by ItemNotify is read before CreateWnd.
  const int wanted = itemIndex_;  // the window made anew shows the selection kept
  TCustomItemsView::CreateWnd();
  // A new window starts with no extended styles, image lists or rows, so each is pushed again
  // before the selection is restored.
  ApplyExtendedStyle();
  ApplyImages();
  Fill();
  if (wanted >= 0) SetItemIndex(wanted);
}

void TCustomListView::ApplyExtendedStyle() {
  if (!HandleAllocated()) return;
  // The mask covers all four flags, so a flag turned off is cleared; extended styles outside the
  // mask are left as they are.
  const DWORD mask = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_TRACKSELECT;
  const DWORD bits = (rowSelect_ ? LVS_EX_FULLROWSELECT : 0) | (gridLines_ ? LVS_EX_GRIDLINES : 0) |
                     (checkboxes_ ? LVS_EX_CHECKBOXES : 0) | (hotTrack_ ? LVS_EX_TRACKSELECT : 0);
  SendMessageA(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, mask, bits);
}

void TCustomListView::ApplyImages() {
  if (!HandleAllocated()) return;
  SendMessageA(Handle(), LVM_SETIMAGELIST, LVSIL_NORMAL, ImageListParam(kLargeImages));
  SendMessageA(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, ImageListParam(kSmallImages));
}

void TCustomListView::FillWindow(HWND wnd) {
  // Read from the window before it is emptied; afterwards the window would report -1.
  const int keep = ItemIndex();
  SendMessageA(wnd, LVM_DELETEALLITEMS, 0, 0);
  // Deleting column 0 returns FALSE once no column is left, which ends the loop.
  while (SendMessageA(wnd, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (int i = 0; i < columns_->Count(); ++i) {
    const TListColumn& c = *columns_->ItemAs<TListColumn>(i);
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    // The control copies the text during the call, so the pointer into the column's string only
    // needs to live for this call.
    col.pszText = const_cast<char*>(c.Caption().c_str());
    col.cx = c.Width();
    // Column i shows sub-item i: column 0 holds the captions, and column k shows SubItems index
    // k-1 (see below).
    col.iSubItem = i;
    SendMessageA(wnd, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
  }
  for (int i = 0; i < Items()->Count(); ++i) {
    TListItem& item = *Item(i);
    LVITEMA row{};
    row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    row.iItem = i;
    row.pszText = const_cast<char*>(item.Caption().c_str());
    row.iImage = item.ImageIndex();
    // Stores the item's address with the row; the item's own index is what ItemNotify uses.
    row.lParam = reinterpret_cast<LPARAM>(&item);
    SendMessageA(wnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row));
    for (int k = 0; k < item.SubItems()->Count(); ++k) {
      const std::string text = item.SubItems()->Strings(k);
      LVITEMA sub{};
      // SubItems index k goes to column k+1; for example, sub-items {"a","b"} show in columns 1
      // and 2.
      sub.iSubItem = k + 1;
      sub.pszText = const_cast<char*>(text.c_str());
      SendMessageA(wnd, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&sub));
    }
  }
  // A kept index past the new end selects nothing. For example, with item 4 selected and the items
  // cut to 3, no row is selected.
  if (keep >= 0 && keep < Items()->Count()) SetItemIndex(keep);
}

void TCustomListView::SetViewStyle(TViewStyle style) {
  if (style == viewStyle_) return;
  viewStyle_ = style;
  // The view style is a window style, so it takes a new window; CreateWnd restores the selection.
  RecreateWnd();
}

void TCustomListView::SetRowSelect(bool on) {
  rowSelect_ = on;
  ApplyExtendedStyle();
}

void TCustomListView::SetGridLines(bool on) {
  gridLines_ = on;
  ApplyExtendedStyle();
}

int TCustomListView::ItemIndex() const {
  // Handle() is not const. The HandleAllocated check before it means it only returns the existing
  // window.
  auto* self = const_cast<TCustomListView*>(this);
  if (!self->HandleAllocated()) return itemIndex_;
  // Searching from -1 gives the first selected row, or -1 if none; with several rows selected,
  // only the first is reported.
  return int(SendMessageA(self->Handle(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
}

void TCustomListView::SetItemIndex(int index) {
  // Stored even when a window exists, so a later CreateWnd restores it; out-of-range values are
  // stored too.
  itemIndex_ = index;
  if (!HandleAllocated()) return;
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = 0;
  // Index -1 clears selection and focus on every row first, so only the new row ends up selected.
  SendMessageA(Handle(), LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
  // -1 or an index past the end just leaves nothing selected.
  if (index < 0 || index >= Items()->Count()) return;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(Handle(), LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
  // FALSE asks for the row to be made wholly visible.
  SendMessageA(Handle(), LVM_ENSUREVISIBLE, index, FALSE);
}

TListItem* TCustomListView::Selected() const {
  const int index = ItemIndex();
  return index >= 0 && index < Items()->Count() ? Item(index) : nullptr;
}

bool TCustomListView::ItemNotify(const NMHDR& header) {
  switch (header.code) {
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      const bool was = change.uOldState & LVIS_SELECTED, now = change.uNewState & LVIS_SELECTED;
      // Kept up to date even while filling, so itemIndex_ follows the window for CreateWnd to
      // restore.
      if (was != now) itemIndex_ = ItemIndex();
      // The user's event fires only outside a refill, only for a state change that flipped
      // selection, and only for a real row, since iItem -1 stands for all rows.
      if (!filling_ && (change.uChanged & LVIF_STATE) && was != now && change.iItem >= 0 &&
          change.iItem < Items()->Count())
        OnSelectItem(this, Item(change.iItem), now);
      return true;
    }
    case LVN_COLUMNCLICK: {
      const auto& click = reinterpret_cast<const NMLISTVIEW&>(header);
      // Columns were inserted at their collection index, so iSubItem maps straight back to the
      // column.
      if (click.iSubItem >= 0 && click.iSubItem < columns_->Count())
        OnColumnClick(this, columns_->ItemAs<TListColumn>(click.iSubItem));
      return true;
    }
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// TTreeNode

TTreeNode::TTreeNode(TCollection* collection)
    : TCollectionItem(collection),
      nodes_(std::make_unique<TViewCollection>(this, TCollection::ItemsOf<TTreeNode>(), [this] { Changed(false); })) {}

// As with the view: the child nodes are freed after this body and must not call Changed on this
// node.
TTreeNode::~TTreeNode() { nodes_->Detach(); }

void TTreeNode::SetText(const std::string& text) {
  text_ = text;
  Changed(false);
}

void TTreeNode::SetImageIndex(int index) {
  imageIndex_ = index;
  Changed(false);
}

void TTreeNode::SetSelectedIndex(int index) {
  selectedIndex_ = index;
  Changed(false);
}

void TTreeNode::SetExpanded(bool on) {
  // Skips the no-op, which would otherwise rebuild the whole tree.
  if (on == expanded_) return;
  expanded_ = on;
  Changed(false);
}

TTreeNode* TTreeNode::ParentNode() const {
  // A top-level node's collection is owned by the view, not by a node, so the cast gives nullptr
  // there.
  return Collection() ? dynamic_cast<TTreeNode*>(Collection()->GetOwner()) : nullptr;
}

// Counts the parents: a top-level node is 0, its child is 1, and its grandchild is 2.
int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* up = ParentNode(); up; up = up->ParentNode()) ++level;
  return level;
}

void TTreeNode::Assign(TPersistent* source) {
  if (auto* n = dynamic_cast<TTreeNode*>(source)) {
    text_ = n->text_;
    imageIndex_ = n->imageIndex_;
    selectedIndex_ = n->selectedIndex_;
    expanded_ = n->expanded_;
    nodes_->Assign(n->nodes_.get());
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

// ---------------------------------------------------------------------------
// TCustomTreeView

TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TCustomItemsView(owner, TCollection::ItemsOf<TTreeNode>(), {WC_TREEVIEWA, ICC_TREEVIEW_CLASSES, TVS_EDITLABELS}) {
  SetBounds(0, 0, 121, 97);
}

void TCustomTreeView::CreateParams(TCreateParams& params) {
  TCustomItemsView::CreateParams(params);
  params.Style |= TreeStyle();
  if (showLines_) params.Style |= TVS_HASLINES;
  if (showButtons_) params.Style |= TVS_HASBUTTONS;
  if (showRoot_) params.Style |= TVS_LINESATROOT;
}

void TCustomTreeView::CreateWnd() {
  TCustomItemsView::CreateWnd();
  // With 0, the native default indent stays.
  if (indent_ > 0) SendMessageA(Handle(), TVM_SETINDENT, WPARAM(indent_), 0);
  ApplyImages();
  Fill();
}

void TCustomTreeView::ApplyImages() {
  if (!HandleAllocated()) return;
  // The tree view uses only slot 0.
  SendMessageA(Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL, ImageListParam(0));
}

void TCustomTreeView::FillWindow(HWND wnd) {
  // Deleting TVI_ROOT removes every item, which also makes every node's old handle_ stale.
  SendMessageA(wnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  bool selectedFound = false;
  // Rebuilds depth first, setting handle_ anew, and reports whether selected_ is still in the
  // tree.
  Insert(*Items(), TVI_ROOT, selectedFound);
  // The selected node may have gone with its branch.
  if (!selectedFound) selected_ = nullptr;
  // Selects by the new handle; the TVN_SELCHANGED this raises arrives while filling_ is set and is
  // ignored.
  if (selected_) SendMessageA(wnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected_->handle_));
}

// Each node goes in before its children, so they have its handle as their parent.
void TCustomTreeView::Insert(TCollection& nodes, void* parent, bool& selectedFound) {
  for (int i = 0; i < nodes.Count(); ++i) {
    TTreeNode& node = *nodes.ItemAs<TTreeNode>(i);
    TVINSERTSTRUCTA insert{};
    insert.hParent = static_cast<HTREEITEM>(parent);
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(node.Text().c_str());
    insert.item.iImage = node.ImageIndex();
    insert.item.iSelectedImage = node.SelectedIndex();
    insert.item.lParam = reinterpret_cast<LPARAM>(&node);
    node.handle_ =
        reinterpret_cast<void*>(SendMessageA(Handle(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    if (&node == selected_) selectedFound = true;
    // Children go in before TVM_EXPAND, so the node has something to open.
    Insert(*node.Nodes(), node.handle_, selectedFound);
    if (node.Expanded()) SendMessageA(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node.handle_));
  }
}

// Reads back the node's address stored in lParam at insertion; a null item or a failed query gives
// nullptr.
TTreeNode* TCustomTreeView::NodeOf(void* item) const {
  if (!item) return nullptr;
  TVITEMA query{};
  query.mask = TVIF_PARAM;
  query.hItem = static_cast<HTREEITEM>(item);
  auto* self = const_cast<TCustomTreeView*>(this);
  if (!SendMessageA(self->Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query))) return nullptr;
  return reinterpret_cast<TTreeNode*>(query.lParam);
}

void TCustomTreeView::SetSelected(TTreeNode* node) {
  // Kept even without a window; the next fill selects it, or drops it if it is no longer in the
  // tree.
  selected_ = node;
  if (HandleAllocated())
    SendMessageA(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node ? node->handle_ : nullptr));
}

bool TCustomTreeView::ItemNotify(const NMHDR& header) {
  switch (header.code) {
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW: {
      const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
      // A refill's own selection changes leave selected_ as it is and fire nothing.
      if (filling_) return true;
      // Both the A and W codes are read as NMTREEVIEWA; only itemNew.hItem and action are used.
      selected_ = NodeOf(change.itemNew.hItem);
      OnChange(this, selected_);
      return true;
    }
    case TVN_ITEMEXPANDEDA:
    case TVN_ITEMEXPANDEDW: {
      const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
      TTreeNode* node = NodeOf(change.itemNew.hItem);
      // Items that cannot be mapped back to a node, and changes during a refill, are claimed but
      // not reported.
      if (!node || filling_) return true;
      const bool open = change.action == TVE_EXPAND;
      node->expanded_ = open;  // the window shows it already: no filling anew
      if (open)
        OnExpanded(this, node);
      else
        OnCollapsed(this, node);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kx
