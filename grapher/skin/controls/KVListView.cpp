/*
 * Publishes the bordered list view's properties and registers its class when the program starts.
 */
#include "skin/controls/KVListView.h"

namespace kx {

KX_PUBLISH(TkvListView) {
  PublishBorderedView(p);
  PublishListView(p);
}

namespace {

struct ListViewModule {
  ListViewModule() { RegisterClasses({&TkvListView::StaticClass()}); }
} module;

}  // namespace

}  // namespace kx
