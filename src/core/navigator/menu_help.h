#pragma once
// Menu help: while the user moves through the menus, the main window's
// caption shows the help text of the highlighted item; when the menus close
// the caption the window had before comes back.
#include <optional>
#include <string>
#include <vector>

#include "libraries/menu_texts.h"
#include "platform/main_view.h"

namespace orva {

// The section of the menu texts that holds every item.
inline constexpr const char* kMenuTextSection = "All";

class MenuHelp {
  public:
    // `helpOff` is the program setting that switches menu help off; it is
    // read at every selection.
    MenuHelp(const MenuTexts& texts, const bool& helpOff) : texts_(texts), helpOff_(helpOff) {}

    // The item at `path` is highlighted: its help text becomes the caption.
    // The first selection keeps the caption to restore. An empty path (the
    // menus closed) or menu help switched off restores it.
    void MenuSelect(MainView& view, const std::string& path);
    // The menus closed without a choice or with one.
    void MenuClosed(MainView& view) { MenuSelect(view, ""); }

    // The help text of a menu path: the path is cut at its first tab (the
    // shortcut's text) and loses every "&". "" for an empty path, with menu
    // help off, or when the texts hold none.
    std::string HelpText(const std::string& path) const;

    // The menu path of the texts of the menu-bar item, the popup items on
    // the way, and the highlighted item: "File\Databases\Speaker Base".
    static std::string MenuPath(const std::vector<std::string>& texts);

  private:
    const MenuTexts& texts_;
    const bool& helpOff_;
    // The caption while a menu is open.
    std::optional<std::string> saved_;
};

}  // namespace orva
