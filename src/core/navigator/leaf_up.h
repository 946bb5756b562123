#pragma once
// Up one level in the navigator's list (Backspace, Alt+Up).
#include "navigator/navigator.h"
#include "platform/navigator_view.h"

namespace orva {

// Lists the container of the entry the list shows, as a click on its tree
// node would, and selects that node. Nothing at the root, or when the
// container has no node in `view`'s tree.
void ListParentLeaf(Navigator& navigator, NavigatorView& view);

}  // namespace orva
