/*
 * Publishes the bordered tree view's properties and registers its class when the program starts.
 */
#include "skin/controls/KVTreeView.h"

namespace kx {

KX_PUBLISH(TkvTreeView) {
  PublishBorderedView(p);
  PublishTreeView(p);
}

namespace {

struct TreeViewModule {
  TreeViewModule() { RegisterClasses({&TkvTreeView::StaticClass()}); }
} module;

}  // namespace

}  // namespace kx
