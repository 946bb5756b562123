#include "project/project_options.h"

#include <utility>

#include "platform/files.h"
#include "project/options_files.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kProcedure = "pblOrganize";
// The run-time error number of a folder or file that cannot be created.
constexpr std::int32_t kPathFileAccessError = 75;

void ReportAccessError(const OrganizeContext& c, const std::string& path) {
    ReportError(c.ui, c.busy, kProcedure, kPathFileAccessError, "Path/File access error: " + path);
}

}  // namespace

int pblOrganize(const OrganizeContext& c, std::string& folder, std::string& baseName,
                std::string& label, bool createMode) {
    if (Trim(folder).empty() || Trim(baseName).empty()) return kOrganizeCancelled;
    const std::string given = WithSlash(folder);
    if (!createMode && !FileExists(given + baseName + ".frd")) return kOrganizeCancelled;

    OutputFolderNames names;
    ReadOutputFolderNames(c.orvaPath, names);
    OutputFolderTable table;
    if (createMode)
        DefaultOutputFolders(table, DefaultColumn::Beginner);
    else
        ReadOutputFolderList(given, baseName, table);

    ProjectOptionsDialog dialog(c.ui, c.versionTitle, c.projectsFolder);
    dialog.Load(given, baseName, label, createMode, std::move(names), std::move(table));

    // Declining a question shows the dialog again with everything as it was.
    std::string newFolder, newBase;
    for (;;) {
        dialog.closeRequested = false;
        c.form.ShowModal(dialog);
        if (dialog.cancelled) return kOrganizeCancelled;
        newFolder = dialog.chosenFolder();
        newBase = dialog.chosenBaseName();
        if (!FolderExists(newFolder)) {
            if (!AffirmShow(c.ui, c.versionTitle,
                            "Project Path does not exist! Do you want to create it?"))
                continue;
            if (!MakeFolders(newFolder)) {
                ReportAccessError(c, newFolder);
                return kOrganizeCancelled;
            }
        }
        // A new project never silently replaces an existing one, even under
        // the name it was offered.
        if ((createMode || dialog.locationChanged()) && FileExists(newFolder + newBase + ".frd") &&
            !AffirmShow(c.ui, c.versionTitle,
                        "Project file already exists! Do you want to overwrite it?"))
            continue;
        break;
    }

    int result = createMode || dialog.locationChanged() ? kOrganizeMoved : kOrganizeUnchanged;
    // Without its options file nothing of the dialog takes effect: no new
    // label, no move.
    if (!WriteOutputFolderList(newFolder, newBase, dialog.table)) {
        ReportAccessError(c, ProjectOptionsFile(newFolder, newBase));
        return kOrganizeCancelled;
    }
    if (!WriteOutputFolderNames(c.orvaPath, dialog.names))
        ReportAccessError(c, WithSlash(c.orvaPath) + kOutputFolderNamesFile);
    folder = newFolder;
    baseName = newBase;
    label = dialog.projectLabel;
    return result;
}

}  // namespace orva
