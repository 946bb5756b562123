#pragma once
// The states of the main window's menu items after every change of the
// project in hand: what is visible, what is enabled, the check mark of the
// data check, the project's place in the status bar, and the separators
// that frame a group only while something of the group shows.
#include <span>
#include <string>

#include "data/item_set.h"
#include "platform/main_view.h"
#include "project/project_in_hand.h"

namespace orva {

// A separator of the menus and the items whose visibility it follows.
struct MenuSeparatorGroup {
    const char* separator;
    std::span<const char* const> items;
};
std::span<const MenuSeparatorGroup> MenuSeparatorGroups();

// Recomputes the menu states. A project counts as loaded while its room
// data is present. The check mark of "Edit_Check" is the data check's answer
// for the working copy.
void SetMenu(MainView& view, const ProjectData& data, const ProjectInHand& project);

// Each separator visible when at least one item of its group is visible.
void SetMenuSeparators(MainView& view);

}  // namespace orva
