/*
 * Implements the navigator's host interface on top of MainModule. Each call forwards to the main
 * module, its project handler, its settings or its share channel, or reads the folder registry.
 * The only logic of its own maps a book kind to a database folder number for databaseFolder.
 */
#include "app/navigator_host.h"

#include "app/folders.h"
#include "app/main_module.h"
#include "data/kinds.h"

namespace orva {
namespace {

// The database folder file that names the folder of a book kind's bases.
int DatabaseKindOfBook(int bookKind) {
    // Modulator and radiator books share database folder 5. Any other unlisted kind gives -1,
    // which databaseFolder turns into an empty path.
    switch (bookKind) {
        case kKindHornBook:
            return 1;
        case kKindWallBook:
            return 2;
        case kKindBulbBook:
            return 3;
        case kKindTapeBook:
            return 4;
        case kKindModulatorBook:
        case kKindRadiatorBook:
            return 5;
        default:
            return -1;
    }
}

}  // namespace

void MainNavigatorHost::runMenuCommand(const std::string& name) {
    m_.MenuCommand(name);
}

void MainNavigatorHost::openRecentProject(int position) {
    m_.projects->File_Path_Click(position);
}

void MainNavigatorHost::newPrototype(const std::string& text, int number) {
    m_.projects->NewProject_Prototype(text, number);
}

std::string MainNavigatorHost::titleText() const {
    return MainModule::VersionTitle();
}

float MainNavigatorHost::lengthFactor() const {
    return m_.settings.LengthUnitFactor;
}

// Returned by value, so the navigator gets its own copy of the project ini's recent list.
std::vector<RecentProject> MainNavigatorHost::recentProjects() const {
    return m_.projects->ini.recent;
}

std::string MainNavigatorHost::outputFolder(int fileType) const {
    // The folder the modules see: the project published on the channel.
    return m_.share.OutputFolder(fileType);
}

std::string MainNavigatorHost::databaseFolder(int bookKind) const {
    int kind = DatabaseKindOfBook(bookKind);
    if (kind < 0) return "";
    // GetDatabaseFolder sets flags to the folder's flag bits; this caller ignores them.
    std::int32_t flags = 0;
    return GetDatabaseFolder(m_.folders, kind, flags);
}

void MainNavigatorHost::projectChanged() {
    // A project change only refreshes the caption.
    m_.projects->UpdateCaption();
}

}  // namespace orva
