/*
 * Swaps the main window's caption for menu help texts while the menus are open, keeping the first
 * caption in an optional and putting it back once they close.
 */
#include "navigator/menu_help.h"

namespace orva {

void MenuHelp::MenuSelect(MainView& view, const std::string& path) {
    if (!saved_) saved_ = view.caption();
    if (path.empty() || helpOff_) {
        view.setCaption(*saved_);
        saved_.reset();
        return;
    }
    view.setCaption(HelpText(path));
}

std::string MenuHelp::HelpText(const std::string& path) const {
    if (path.empty() || helpOff_) return "";
    std::string clean;
    // Only the text before the first tab is looked up, without "&": "&Open\tCtrl+O" gives the key
    // "Open".
    for (char c : path.substr(0, path.find('\t')))
        if (c != '&') clean.push_back(c);
    return texts_.GetString(kMenuTextSection, clean);
}

std::string MenuHelp::MenuPath(const std::vector<std::string>& texts) {
    std::string path;
    for (const auto& text : texts) path += (path.empty() ? "" : "\\") + text;
    return path;
}

}  // namespace orva
