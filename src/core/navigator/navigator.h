#pragma once
// The project navigator: the catalogue shown in the tree and as icons, the
// tables of the list view and the action behind every entry and row.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "navigator/catalogue.h"
#include "navigator/tables.h"

namespace orva {

class ModuleList;
class Tools;
class Ui;
class Busy;
class MainView;
struct Libraries;

// What the navigator needs from the program above it.
class NavigatorHost {
  public:
    virtual ~NavigatorHost() = default;
    // Runs the handler of a menu item (the navigator has already checked
    // that the item is enabled and visible).
    virtual void runMenuCommand(const std::string& name) = 0;
    // File_Path_Click(position) and NewProject_Prototype(text, number).
    virtual void openRecentProject(int position) = 0;
    virtual void newPrototype(const std::string& text, int number) = 0;
    // The program's title and version text (the caption's).
    virtual std::string titleText() const = 0;
    virtual float lengthFactor() const = 0;
    virtual std::vector<RecentProject> recentProjects() const = 0;
    // The project's output folder for a kind of output file ("Response",
    // "Impact", "BIR" ...), with a trailing '/'; empty when none is set.
    virtual std::string outputFolder(const std::string& kind) const = 0;
    virtual std::string workFolder() const = 0;
};

}  // namespace orva
