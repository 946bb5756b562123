/*
 * Moves the list up one level: the shown entry's parent is listed through a tree-node click, then
 * selected, when its node exists.
 */
#include "leaf_up.h"

#include <string>

namespace orva {

void ListParentLeaf(Navigator& navigator, NavigatorView& view) {
    const Leaf* leaf = navigator.catalogue().find(navigator.CurrentLeafId);
    if (leaf == nullptr || leaf->ParentId < 0) return;
    const std::string key = "C" + std::to_string(leaf->ParentId);
    if (!view.treeHas(key)) return;
    navigator.MainTree_NodeClick(key);
    view.treeSelect(key);
}

}  // namespace orva
