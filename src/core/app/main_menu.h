#pragma once
// The main window's menu bar, declared once: the GUI builds its menus from
// this table and the in-memory view of the tests knows the same items.
#include <span>
#include <string>

namespace orva {

struct MenuItemDef {
    const char* name;      // control name
    const char* parent;    // "" for a menu of the menu bar
    const char* caption;   // "&" marks the accelerator; "-" is a separator
    const char* shortcut;  // a key sequence in portable text ("Ctrl+O"), or ""
    bool visible = true;   // at start
    bool checkable = false;
};

// In menu order; a parent always comes before its items.
std::span<const MenuItemDef> MainMenuItems();

// The toolbar's buttons, by key. A guarded button runs its command only while
// the command's menu item is enabled and visible.
struct ToolbarButtonDef {
    const char* key;
    const char* item;
    bool guarded;
    const char* toolTip;
    const char* icon;  // a freedesktop icon name; "" where none means the command
};
std::span<const ToolbarButtonDef> ToolbarButtons();

// "File_Path1" .. "File_Path10": the recent-project items.
std::string RecentItemName(int index);
inline constexpr int kRecentItems = 10;

}  // namespace orva
