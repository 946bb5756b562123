// Packing, installing and localising the project through the import/export
// module, and opening packed or foreign files. The module does the packing
// and unpacking; the main module hands it a clean copy of the project in a
// fresh working folder and removes that folder afterwards.
#include "app/folders.h"
#include "app/project_commands.h"
#include "app/version.h"
#include "data/project_files.h"
#include "platform/files.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// The hourglass for the length of a command.
class BusyPointer {
  public:
    // The main view is taken once, at construction; a null view (before the main window is loaded)
    // leaves the pointer alone. Because the destructor restores it, every early return inside the
    // scope still ends the hourglass. Copying is deleted so the restore happens only once.
    explicit BusyPointer(ProjectShell& shell) : view_(shell.mainView()) {
        if (view_) view_->setBusyPointer(true);
    }
    ~BusyPointer() {
        if (view_) view_->setBusyPointer(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    MainView* view_;
};

// A 16-bit boolean as modules answer it: true, or any non-zero number.
bool IsTrue(const ModuleValue& v) {
    // Any other kind of answer, such as a string or null, counts as false.
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<std::int64_t>() != 0;
    return false;
}

// A by-reference argument the module left as a non-text value reads as "", which the callers then
// treat as blank.
std::string TextOf(const ModuleValue& v) {
    return v.is_string() ? v.get<std::string>() : std::string();
}

// Takes the last four characters, lowercased: "Plan.ZIP" gives ".zip". A name shorter than four
// characters comes back whole, so only three-letter extensions can match.
std::string LowerExtension(const std::string& name) {
    return LowerCase(name.size() >= 4 ? name.substr(name.size() - 4) : name);
}

}  // namespace

// The by-reference arguments are updated in `args` by CallByRef. `result` is written only on
// success. A failure is reported under `procedure` without ending the program, and the caller sees
// false.
bool ProjectCommands::CallImEx(std::int32_t index, const char* procedure, const std::string& member,
                               std::vector<ModuleValue>& args, ModuleValue* result) {
    ModuleValue value;
    ModuleError error;
    if (c_.modules.CallByRef(index, member, args, value, error)) {
        if (result) *result = std::move(value);
        return true;
    }
    ReportError(c_.ui, c_.busy, procedure, error.number, error.description, false);
    return false;
}

void ProjectCommands::OnModuleCopy(
    const std::function<void(std::int32_t module, const std::string& copy)>& calls) {
    // WorkPath is changed only after a copy was saved, so the early return for a dead module
    // leaves the setting untouched.
    const std::string rememberedWorkPath = c_.settings.WorkPath;
    {
        BusyPointer pointer(c_.shell);
        const std::int32_t n = c_.modules.OleImExInit();
        if (!c_.modules.IsModuleAlive(n)) return;
        FolderLock lock;
        // The new folder sits under OrvaPath and stays locked while the module works in it.
        std::string copy = NewWorkFolder(c_.settings.OrvaPath, lock);
        if (copy.empty()) {
            UserErrorShow(c_.ui, VersionTitle(),
                          "Could not create a working folder in " + c_.settings.OrvaPath);
        } else if (SaveOrvaProject(c_.data, c_.report, {copy, c_.project.WorkFile}) != 0) {
            // The save has reported what failed; the half-written copy goes.
            RemoveTree(copy);
            // The partly written copy is removed before its lock is released. Clearing `copy`
            // keeps the later cleanup from removing it again.
            lock.Release();
            copy.clear();
        } else {
            c_.settings.WorkPath = copy;
            calls(n, copy);
        }
        // The module is closed on every path after it was found alive, and before its copy is
        // removed.
        c_.modules.CloseModule(n);
        if (!copy.empty()) {
            RemoveWorkFolder(copy);
            // RemoveWorkFolder follows the removal rule and may keep the folder, so the lock is
            // released only when the folder is actually gone.
            if (!FolderExists(copy)) lock.Release();
        }
    }
    c_.settings.WorkPath = rememberedWorkPath;
}

void ProjectCommands::Project_Ship_Click() {
    if (!c_.tools.MemoryCheck()) return;
    // The desktop and the options file travel beside the kind files.
    const ProjectInHand& p = c_.project;
    // Both lists start with one empty entry and grow together, so entry i of `folders` pairs with
    // entry i of `files`. For example, Plan.edk in /p/ gives {"", "/p/"} and {"", "Plan.edk"}.
    std::vector<std::string> folders{""}, files{""};
    if (!p.ProjectPath.empty() && !p.ProjectFile.empty())
        for (const char* extension : {".edk", ".ini"}) {
            std::string file = ResolveNoCase(p.ProjectPath + p.ProjectFile + extension);
            if (!FileExists(file)) continue;
            std::string folder, name;
            SplitPath(file, folder, name);
            folders.push_back(folder);
            files.push_back(name);
        }
    // The module reads the project from the copy. The pack is made only when the extra files were
    // accepted.
    OnModuleCopy([&](std::int32_t n, const std::string& copy) {
        std::vector<ModuleValue> none;
        std::vector<ModuleValue> lists{folders, files};
        c_.modules.Set(n, "ReadFromPath", copy);
        c_.modules.Set(n, "ReadFromFile", p.WorkFile + ".frd");
        if (CallImEx(n, "Project_Ship", "IMEX_SetPackExtraFiles", lists))
            CallImEx(n, "Project_Ship", "ProjectCreateShip", none);
    });
}

void ProjectCommands::Project_Install_Click() {
    bool ok = false;
    std::string folder, file;
    {
        BusyPointer pointer(c_.shell);
        const std::int32_t n = c_.modules.OleImExInit();
        if (c_.modules.IsModuleAlive(n)) {
            // Two empty by-reference slots that the module fills with the installed project's
            // folder and file.
            std::vector<ModuleValue> args{"", ""};
            ModuleValue result;
            ok = CallImEx(n, "Project_Install", "ProjectInstallShip", args, &result) &&
                 IsTrue(result);
            folder = TextOf(args[0]);
            file = TextOf(args[1]);
            c_.modules.CloseModule(n);
        }
    }
    // Success needs a true answer and a non-blank folder and file. Every other outcome shows the
    // same message, even after CallImEx has reported an error. A close the user cancels ends the
    // command silently.
    if (ok && !Trim(folder).empty() && !Trim(file).empty()) {
        // The installed project replaces the one in hand, which is offered
        // for saving first as at every other open.
        if (!CloseThisProject()) return;
        OpenProject(WithSlash(folder), file);
        return;
    }
    PlainShow(c_.ui, VersionTitle(), "Install has failed");
}

void ProjectCommands::File_LocalizeBase_Click() {
    if (!c_.tools.MemoryCheck()) return;
    std::string target = c_.project.ProjectPath;
    std::string name;
    // The default name is the last room's hallName up to its first '.', so "Hall.frd" gives
    // "Hall". Without room data the name is blank.
    if (HasRoomData()) {
        name = c_.data.set(0).rooms.back().hallName.str();
        name = name.substr(0, name.find('.'));
    }
    if (!SaveFile(c_.ui, target, name, "*.frd", "Project File (*.frd)")) return;
    OnModuleCopy([&](std::int32_t n, const std::string& copy) {
        // The copy's folder, the working file's base name, and the folder chosen in the dialog.
        std::vector<ModuleValue> args{copy, c_.project.WorkFile, WithSlash(target)};
        CallImEx(n, "File_LocalizeBase", "IMEX_LocalizeProject", args);
    });
}

bool ProjectCommands::OpenImportFileAs(std::string& folder, std::string& file) {
    const std::string extension = LowerExtension(file);
    std::string member;
    std::vector<ModuleValue> args{WithSlash(folder), file};
    // The extension picks the module member. An unknown extension returns false before the module
    // is started.
    if (extension == ".zip" || extension == ".shp" || extension == ".ppj") {
        member = "ProjectInstallShipAs";
    } else if (extension == ".job") {
        member = "ImportCADP2JobAs";
    } else if (extension == ".roo") {
        member = "ImportRoom21As";
        bool main = YesOrNoShow(c_.ui, "Import 2.1 Room",
                                "Import Orva 2.1 Base Files into Main Database (Recommended) \r"
                                "To import Orva 2.1 Base Files into Local Database (Check Disk "
                                "Space) select No.");
        args.push_back(main);
    } else {
        return false;
    }
    const std::int32_t n = c_.modules.OleImExInit();
    if (!c_.modules.IsModuleAlive(n)) return false;
    ModuleValue result, path, name;
    const bool answered = CallImEx(n, "OpenImportFileAs", member, args, &result);
    // The result counts only if the module answered true and both SaveToPath and SaveToFile read
    // back non-blank.
    const bool ok = answered && IsTrue(result) && c_.modules.Get(n, "SaveToPath", path) &&
                    c_.modules.Get(n, "SaveToFile", name) && !Trim(TextOf(path)).empty() &&
                    !Trim(TextOf(name)).empty();
    // The module is done with either way; it is not left running.
    c_.modules.CloseModule(n);
    if (!ok) {
        // An error was reported already; a plain "no" still gets a word.
        if (answered)
            UserErrorShow(c_.ui, "Open Project",
                          WithSlash(folder) + file + " could not be opened: the import/export " +
                              "module made no project of it");
        return false;
    }
    // The caller's folder and file are replaced only on success, so they point at the project the
    // module made.
    folder = WithSlash(TextOf(path));
    file = TextOf(name);
    return true;
}

}  // namespace orva
