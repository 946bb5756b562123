#include "navigator/desktops.h"

#include <algorithm>

#include "navigator/navigator.h"
#include "project/file_set.h"
#include "project/project_in_hand.h"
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

}  // namespace

Desktops::Desktops(ProjectInHand& project, const std::string& orvaPath)
    : project_(project), orvaPath_(orvaPath) {}

std::string Desktops::ProgramDeskFile() const {
    return WithSlash(orvaPath_) + kProgramDeskFile;
}

std::string Desktops::ProjectDeskFile() const {
    if (Trim(project_.WorkPath).empty()) return "";
    return WithSlash(project_.WorkPath) + BaseNameOf(project_.WorkFile) + ".edk";
}

void Desktops::ReadProgramDesk() {
    programDeskKept_ = false;
    if (Trim(orvaPath_).empty()) {
        ProgramDesk.assign(1, DeskLink{});
    } else if (!ReadDeskFile(ProgramDeskFile(), ProgramDesk)) {
        ProgramDesk.assign(1, DeskLink{});
        programDeskKept_ = FileExists(ProgramDeskFile());
    }
}

void Desktops::ReadProjectDesk() {
    const std::string file = ProjectDeskFile();
    if (file.empty() || !ReadDeskFile(file, ProjectDesk)) {
        ClearProjectDesk();
        projectDeskKept_ = !file.empty() && FileExists(file);
    }
}

void Desktops::ClearProjectDesk() {
    ProjectDesk.assign(1, DeskLink{});
    projectDeskKept_ = false;
}

bool Desktops::ProgramDeskLink(std::int32_t id, bool add, bool remove) {
    bool changed = false;
    const bool present = Toggle(ProgramDesk, id, add, remove, changed);
    // Errors while writing are not reported: the desktop stays in memory.
    if (!Trim(orvaPath_).empty() && !programDeskKept_)
        WriteDeskFile(ProgramDeskFile(), ProgramDesk);
    return present;
}

bool Desktops::ProjectDeskLink(std::int32_t id, bool add, bool remove) {
    bool changed = false;
    const bool present = Toggle(ProjectDesk, id, add, remove, changed);
    if (changed && !projectDeskKept_) {
        const std::string file = ProjectDeskFile();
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
