#include "navigator/desktops.h"

#include <algorithm>
#include <chrono>

#include "navigator/navigator.h"
#include "data/kinds.h"
#include "platform/files.h"
#include "platform/system.h"
#include "project/file_set.h"
#include "project/project_in_hand.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// Finds, adds or removes the link to `id` among links 1..n. Returns whether
// it is present (only when it was neither added nor removed); `changed`
// tells whether the list changed.
bool Toggle(DeskList& list, std::int32_t id, bool add, bool remove, bool& changed) {
    changed = false;
    if (list.empty()) list.emplace_back();
    auto found = std::find_if(list.begin() + 1, list.end(),
                              [id](const DeskLink& l) { return l.LeafId == id; });
    if (found == list.end()) {
        if (add) {
            DeskLink link;
            link.LeafId = id;
            list.push_back(std::move(link));
            changed = true;
        }
        return false;
    }
    if (remove) {
        list.erase(found);
        changed = true;
        return false;
    }
    return true;
}

// An entry shows on a desktop when it and every entry above it are enabled
// now: the entries under "[Current Project]" go with the project, as they
// do from the tree and the icons.
bool Reachable(const Navigator& navigator, const Leaf& leaf) {
    for (const Leaf* l = &leaf; l != nullptr; l = navigator.catalogue().find(l->ParentId))
        if (!navigator.GetLeafInfo(l->Id).enabled) return false;
    return true;
}

// `named` + ".unreadable-YYYYMMDD-HHMMSS" in local time; a number follows
// when that name is taken (two desk files set aside within one second).
std::string AsideName(const std::string& named, const Clock& clock) {
    const std::string stamped =
        named + ".unreadable-" +
        LocalTimeText(std::chrono::system_clock::to_time_t(clock.now()), "%Y%m%d-%H%M%S");
    std::string name = stamped;
    for (int n = 2; FileExists(name) || FolderExists(name); ++n)
        name = stamped + "-" + std::to_string(n);
    return name;
}

}  // namespace

Desktops::Desktops(ProjectInHand& project, const std::string& orvaPath, Ui& ui,
                   const Clock& clock)
    : project_(project), orvaPath_(orvaPath), ui_(ui), clock_(clock) {}

bool Desktops::SetAside(Unreadable& state, const std::string& source, const std::string& named) {
    if (state == Unreadable::No) return true;
    if (state == Unreadable::Stuck) return false;
    const std::string aside = AsideName(named, clock_);
    // A copy rather than a rename: the working copy's file is kept beside
    // the project's, and the desk file itself is replaced by the next write.
    if (CopyFileAtomic(ResolveNoCase(source), aside)) {
        state = Unreadable::No;
        WarningShow(ui_, "Desktop",
                    "The desktop file " + named + " could not be read. It is kept as " + aside +
                        ", and the links are now stored in a new desktop file.");
        return true;
    }
    state = Unreadable::Stuck;
    WarningShow(ui_, "Desktop",
                "The desktop file " + named + " could not be read, and it could not be kept as " +
                    aside + ". Links added now are kept until the program ends.");
    return false;
}

std::string Desktops::ProgramDeskFile() const {
    return WithSlash(orvaPath_) + kProgramDeskFile;
}

std::string Desktops::ProjectDeskFile() const {
    if (Trim(project_.WorkPath).empty()) return "";
    return WithSlash(project_.WorkPath) + BaseNameOf(project_.WorkFile) + ".edk";
}

void Desktops::ReadProgramDesk() {
    programDesk_ = Unreadable::No;
    if (Trim(orvaPath_).empty()) {
        ProgramDesk.assign(1, DeskLink{});
    } else if (!ReadDeskFile(ProgramDeskFile(), ProgramDesk)) {
        ProgramDesk.assign(1, DeskLink{});
        if (FileExists(ProgramDeskFile())) programDesk_ = Unreadable::Standing;
    }
}

void Desktops::ReadProjectDesk() {
    const std::string file = ProjectDeskFile();
    if (file.empty() || !ReadDeskFile(file, ProjectDesk)) {
        ClearProjectDesk();
        if (!file.empty() && FileExists(file)) projectDesk_ = Unreadable::Standing;
    }
}

void Desktops::ClearProjectDesk() {
    ProjectDesk.assign(1, DeskLink{});
    projectDesk_ = Unreadable::No;
}

bool Desktops::ProgramDeskLink(std::int32_t id, bool add, bool remove) {
    bool changed = false;
    const bool present = Toggle(ProgramDesk, id, add, remove, changed);
    if (Trim(orvaPath_).empty()) return present;
    const std::string file = ProgramDeskFile();
    // Errors while writing are not reported: the desktop stays in memory.
    if (programDesk_ == Unreadable::No || (changed && SetAside(programDesk_, file, file)))
        WriteDeskFile(file, ProgramDesk);
    return present;
}

bool Desktops::ProjectDeskLink(std::int32_t id, bool add, bool remove) {
    bool changed = false;
    const bool present = Toggle(ProjectDesk, id, add, remove, changed);
    if (!changed) return present;
    const std::string file = ProjectDeskFile();
    // The user knows the project's own desk file; an unsaved project has
    // only the working copy's.
    const std::string named = Trim(project_.ProjectPath).empty()
                                  ? file
                                  : WithSlash(project_.ProjectPath) +
                                        NameInFolder(project_.ProjectPath,
                                                     BaseNameOf(project_.ProjectFile) + ".edk");
    if (file.empty() || SetAside(projectDesk_, file, named)) {
        if (!file.empty()) WriteDeskFile(file, ProjectDesk);
        // The next save copies the desk file to the project's folder.
        project_.ProjectChanged = true;
    }
    return present;
}

std::shared_ptr<const ListTable> DeskTable(const DeskList& list, const Navigator& navigator,
                                           const TextWidth& textWidth) {
    auto table = std::make_shared<StoredTable>(std::vector<std::string>{"Project", "Description"},
                                               textWidth);
    for (size_t i = 1; i < list.size(); ++i) {
        const DeskLink& link = list[i];
        const Leaf* leaf = navigator.catalogue().find(link.LeafId);
        if (leaf == nullptr || !Reachable(navigator, *leaf)) continue;
        const LeafInfo info = navigator.GetLeafInfo(link.LeafId);
        const char prefix = leaf->Browsable ? 'C' : 'L';
        table->addRow(std::string(1, prefix) + std::to_string(link.LeafId),
                      {Trim(info.text), link.Description.str()}, info.image, info.ghosted);
    }
    return table;
}

bool PutTempEDK(const std::string& projectFolder, const std::string& projectName,
                const std::string& workFolder, const std::string& workName) {
    return CopyDeskFile(projectFolder, projectName, workFolder, workName);
}

bool GetTempEDK(const std::string& projectFolder, const std::string& projectName,
                const std::string& workFolder, const std::string& workName) {
    return CopyDeskFile(workFolder, workName, projectFolder, projectName);
}

}  // namespace orva
