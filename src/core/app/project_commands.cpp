/*
 * The project commands of the main window: new, open, save, save as, close, exit, the project
 * options, the data check and the recent-project items. A project is never edited where it lies:
 * opening copies its file set into a fresh numbered working folder, reading and editing use that
 * copy, and saving copies the working set back to the project's folder. The methods share the
 * project in hand (paths, locks, changed and loaded flags, the data check), the ini record with
 * the recent list and toolbar layout, and the settings' WorkPath and WorkFile. Long steps run
 * through c_.aside.Run while an operation token is held, and BeginBusy is matched by EndBusy on
 * the returns that follow it.
 */
#include "app/project_commands.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include "app/folders.h"
#include "app/main_menu.h"
#include "app/version.h"
#include "data/base_lists.h"
#include "data/book_read.h"
#include "data/case_geometry.h"
#include "data/data_check.h"
#include "data/file_header.h"
#include "data/kinds.h"
#include "data/project_files.h"
#include "libraries/reference_check.h"
#include "platform/files.h"
#include "project/file_set.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// The open dialog's pattern: the project's own .frd files plus the import formats that
// IsImportExtension accepts.
constexpr const char* kOpenFilter = "*.frd;*.zip;*.ppj;*.shp;*.roo;*.job";
constexpr const char* kOpenDescription = "Project File (*.frd;*.zip;*.ppj;*.shp;*.roo;*.job)";
// Used as label and base name for a new project, and passed by Project_Close before the closed
// state clears the name.
constexpr const char* kNewProjectName = "Project1";

std::string Title() {
    return VersionTitle();
}

// The comparison includes the dot, matching what LastFour returns: "Hall.ZIP" gives ".zip" and is
// treated as an import.
bool IsImportExtension(const std::string& ext) {
    return ext == ".zip" || ext == ".shp" || ext == ".ppj" || ext == ".roo" || ext == ".job";
}

// A name shorter than four characters is lower-cased whole, so "ab" matches no extension and
// Project_Open does nothing with it.
std::string LastFour(const std::string& name) {
    return LowerCase(name.size() >= 4 ? name.substr(name.size() - 4) : name);
}

}  // namespace

// The recent items are bound to File_Path_Click with their 1-based position; an item beyond the
// current recent list is ignored there.
void ProjectCommands::AddCommands(std::map<std::string, std::function<void()>>& commands) {
    commands["Project_New"] = [this] { Project_New_Click(); };
    commands["Project_Open"] = [this] { Project_Open_Click(); };
    commands["Project_Save"] = [this] { Project_Save_Click(); };
    commands["Project_SaveAs"] = [this] { Project_SaveAs_Click(); };
    commands["Project_Close"] = [this] { Project_Close_Click(); };
    commands["Project_Exit"] = [this] { Project_Exit_Click(); };
    commands["Edit_ProjectOptions"] = [this] { Edit_ProjectOptions_Click(); };
    commands["Edit_Check"] = [this] { Edit_Check_Click(); };
    commands["Project_Ship"] = [this] { Project_Ship_Click(); };
    commands["Project_Install"] = [this] { Project_Install_Click(); };
    commands["File_LocalizeBase"] = [this] { File_LocalizeBase_Click(); };
    // `i` is captured by value, so each recent item keeps its own position after the loop ends.
    for (int i = 1; i <= kRecentItems; ++i)
        commands[RecentItemName(i)] = [this, i] { File_Path_Click(i); };
}

// ---------------------------------------------------------------- helpers

void ProjectCommands::ShowNavigator() {
    // Without a main view nothing is shown; the project steps that call this go on regardless.
    if (!c_.shell.mainView()) return;
    c_.shell.mainView()->setTitlePictureVisible(false);
    c_.shell.mainView()->setNavigatorVisible(true);
}

bool ProjectCommands::Progress(const std::string& text, double fraction) {
    return c_.aside.Progress(text, fraction);
}

// The new folder is held by the project's workLock; on failure WorkPath is left empty, which later
// steps test before writing.
bool ProjectCommands::MakeWorkFolder() {
    ProjectInHand& p = c_.project;
    p.WorkPath = NewWorkFolder(c_.settings.OrvaPath, p.workLock);
    if (!p.WorkPath.empty()) return true;
    UserErrorShow(c_.ui, Title(), "Could not create a working folder in " + c_.settings.OrvaPath);
    return false;
}

// Copies the working place into the program settings, so that they record where the working copy
// lives.
void ProjectCommands::StoreWorkPlace() {
    c_.settings.WorkPath = c_.project.WorkPath;
    c_.settings.WorkFile = c_.project.WorkFile;
}

// The database folder of type 0 when it is set; a blank or all-space entry falls back to the
// settings' WorkPath. The flags value is not used.
std::string ProjectCommands::ProjectsFolder() {
    std::int32_t flags = 0;
    std::string folder = GetDatabaseFolder(c_.folders, 0, flags);
    return Trim(folder).empty() ? c_.settings.WorkPath : WithSlash(folder);
}

// A prefix match excludes the program folder and everything below it: with program "/opt/orva/",
// "/opt/orva/Samples/" gives false even when writable. Any other folder counts when the process
// may write to it.
bool ProjectCommands::KeepsProjects(const std::string& folder) {
    // The installation's own folders (the samples among them) are read-only
    // places: a project opened there is saved elsewhere.
    const std::string program = c_.folders.GetProgramFolder(kProgramFolder);
    if (folder.empty() || (!program.empty() && folder.rfind(program, 0) == 0)) return false;
    return ::access(folder.c_str(), W_OK) == 0;
}

// The first room record is the default one and the project's room follows it, so a loaded project
// needs at least two records.
bool ProjectCommands::HasRoomData() const {
    return c_.data.set(0).rooms.size() >= 2;
}

void ProjectCommands::RemoveWorkFolder(const std::string& folder) {
    // Only numbered working folders, and never the project's own folder.
    if (folder.empty() || !IsWorkFolder(folder) || !FolderExists(folder)) return;
    if (!c_.project.ProjectPath.empty() &&
        EqualsNoCase(WithSlash(ResolveNoCase(folder)),
                     WithSlash(ResolveNoCase(c_.project.ProjectPath))))
        return;
    // Choices[4] decides: 0 asks before deleting, 1 deletes without asking, any other value keeps
    // the folder.
    switch (c_.settings.Choices[4]) {
        case 0:
            if (!YesOrNoShow(c_.ui, Title(), "Delete " + folder)) return;
            break;
        case 1:
            break;
        default:
            return;
    }
    RemoveTree(ResolveNoCase(folder));
    // The lock is released only when the folder is really gone and the lock was for that folder; a
    // folder that survived removal stays marked in use.
    if (!FolderExists(folder) && c_.project.workLock.isFor(folder)) c_.project.workLock.Release();
}

// ---------------------------------------------------------------- OrvaMain.ini

void ProjectCommands::IniRead() {
    const std::string& orva = c_.settings.OrvaPath;
    // Reset first, so that values from an earlier read do not survive when the file is missing or
    // unreadable; the read is capped at 1 MiB.
    ini = {};
    if (auto bytes = ReadWholeFile(orva + "OrvaMain.ini", 1 << 20)) ini = DecodeMainIni(*bytes);
    // A layout file that is damaged leaves the default layout.
    toolbarLayout = DefaultToolbarLayout();
    // The stored layout is taken only when its version matches the current one; otherwise the
    // version is set current, so that IniSave writes the default layout under it.
    if (ini.toolbarVersion == kToolbarLayoutVersion && FileExists(orva + kToolbarLayoutFile)) {
        if (auto layout = ReadToolbarLayout(orva + kToolbarLayoutFile)) toolbarLayout = *layout;
    } else {
        ini.toolbarVersion = kToolbarLayoutVersion;
    }
    if (c_.shell.mainView()) c_.shell.mainView()->setToolbarLayout(toolbarLayout);
    // A blank projects folder is taken from the first line of OrvaPro.dir (up to the first CR or
    // LF, converted from ANSI), and the program's own path is used when that folder does not
    // exist.
    if (Trim(ini.projectsFolder).empty()) {
        if (auto dir = ReadWholeFile(orva + "OrvaPro.dir", 1 << 16)) {
            std::string first = dir->substr(0, dir->find_first_of("\r\n"));
            ini.projectsFolder = FolderFromStored(CleanText(AnsiToUtf8(first)));
        }
        if (!FolderExists(ini.projectsFolder)) ini.projectsFolder = orva;
    }
    MakePathMenu();
}

void ProjectCommands::IniSave() {
    const std::string& orva = c_.settings.OrvaPath;
    // Without a program path there is nowhere to write; the results of both writes are not
    // checked.
    if (orva.empty()) return;
    WriteFileAtomic(orva + "OrvaMain.ini", EncodeMainIni(ini));
    WriteToolbarLayout(orva + kToolbarLayoutFile, toolbarLayout);
}

// Item i is shown when the recent list has at least i entries: entry 2 with folder "/p/" and name
// "Hall" gets the caption "#&2 /p/Hall". Hidden items keep their old caption.
void ProjectCommands::MakePathMenu() {
    if (!c_.shell.mainView()) return;
    for (int i = 1; i <= kRecentItems; ++i) {
        std::string item = RecentItemName(i);
        bool used = i <= static_cast<int>(ini.recent.size());
        if (used) {
            const auto& e = ini.recent[i - 1];
            c_.shell.mainView()->setMenuCaption(item,
                                                "#&" + std::to_string(i) + " " + e.folder + e.name);
        }
        c_.shell.mainView()->setMenuVisible(item, used);
    }
    // "File_s6" is shown only while the recent list has any entry.
    c_.shell.mainView()->setMenuVisible("File_s6", !ini.recent.empty());
}

// With a project loaded, a names68[0] of "Stage" and hall "Hall A" give "Stage of Hall A - "
// before the title; an empty names68[0] leaves just the hall. A leading "*" marks unsaved changes.
void ProjectCommands::UpdateCaption() {
    if (!c_.shell.mainView()) return;
    std::string caption = Trim(Title());
    if (HasRoomData()) {
        const RoomRecord& room = c_.data.set(0).rooms.back();
        std::string third = Trim(room.names68[0].str());
        caption = (third.empty() ? "" : third + " of ") + room.hallName.str() + " - " + caption;
    }
    c_.shell.mainView()->setCaption((c_.project.ProjectChanged ? "*" : "") + caption);
}

// Keeps the caption's "*" in step with the flag.
void ProjectCommands::SetChanged(bool changed) {
    c_.project.ProjectChanged = changed;
    UpdateCaption();
}

// ---------------------------------------------------------------- closing

bool ProjectCommands::CloseThisProject() {
    // True means the caller may go on: nothing changed, the user declined to save, or the save
    // succeeded.
    if (!c_.project.ProjectChanged) return true;
    switch (YesNoCancelShow(c_.ui, Title() + " - Close Project",
                            "Project Data has changed. Do you want to save it now?")) {
        // Code -1 saves, 0 goes on without saving, any other code cancels.
        case -1:
            // A save that failed keeps the project open, so nothing is lost.
            return SaveProject();
        case 0:
            return true;
        default:
            return false;
    }
}

void ProjectCommands::Project_Close_Click() {
    if (!CloseThisProject()) return;
    // The closed state is built like a new project but with closeOnly, which leaves no name, no
    // path and no room record.
    StartNewProject(kNewProjectName, "", kNewProjectName, true);
    SetChanged(false);
}

void ProjectCommands::Project_Exit_Click() {
    if (!CloseThisProject()) return;
    c_.shell.ShutDown();
}

// ---------------------------------------------------------------- new

void ProjectCommands::StartNewProject(const std::string& label, const std::string& folder,
                                      const std::string& baseName, bool closeOnly) {
    // The order matters: the old working folder goes and the modules stop before the name and path
    // change, so that nothing works on the old project under the new name.
    ProjectInHand& p = c_.project;
    ShowNavigator();
    RemoveWorkFolder(p.WorkPath);
    p.ProjectLoaded = false;
    c_.modules.ShutDownModules();

    p.ProjectFile = BaseNameOf(baseName);
    p.ProjectPath = WithSlash(folder);
    // The project lock is kept only when it already covers the new path.
    if (!p.projectLock.isFor(p.ProjectPath)) p.projectLock.Release();
    c_.share.PublishNewProject(p.ProjectPath, p.ProjectFile);
    c_.shell.BeginBusy();
    p.WorkFile = p.ProjectFile;
    // The result is kept: without a working folder the default project is built in memory but not
    // written.
    bool haveWork = MakeWorkFolder();
    StoreWorkPlace();

    ItemSet& set = c_.data.set(0);
    c_.libraries.speaker.ReleaseAll();
    // All 17 kinds are reset to their defaults before anything of the new project is set.
    for (int kind = 1; kind <= 17; ++kind) DefineKind(set, kind, c_.data.defaults);
    c_.data.unreadFiles = {};

    // Closing clears the name and path again, so that the caption and menus show no project, and
    // stops at navigator page 0.
    if (closeOnly) {
        p.ProjectFile.clear();
        p.ProjectPath.clear();
        UpdateCaption();
        c_.navigator.Leave_Show(0);
        c_.shell.SetMenu();
        c_.shell.EndBusy();
        return;
    }
    // The new room starts as a copy of the default record (or a blank one) and is appended after
    // it, so HasRoomData becomes true.
    RoomRecord room = set.rooms.empty() ? RoomRecord{} : set.rooms[0];
    room.hallName = label;
    room.townName = "ORVA Town";
    room.names68[1] = c_.settings.UserName;  // the author
    set.rooms.resize(1);
    set.rooms.push_back(room);
    for (int kind = 1; kind <= 17; ++kind) WriteDefaultEntry(set, kind, c_.data.defaults);
    c_.desks.ClearProjectDesk();
    UpdateCaption();
    c_.navigator.Leave_Show(2);
    // Written only when a working folder exists; UpdateCaption is called again after the save.
    if (haveWork) SaveWorkingCopy();
    UpdateCaption();
    c_.shell.SetMenu();
    c_.shell.EndBusy();
}

void ProjectCommands::Project_New_Click() {
    if (!CloseThisProject()) return;
    std::string folder = ProjectsFolder(), base = kNewProjectName, label = kNewProjectName;
    // A negative result means the dialog was cancelled; otherwise folder, base and label hold the
    // user's choice.
    if (c_.shell.OrganizeProject(folder, base, label, true) < 0) return;
    StartNewProject(label, folder, base, false);
    // The new project is saved at once, so that it exists in its folder; the options file is not
    // copied.
    SaveProjectAs(folder, base, false);
}

std::string ProjectCommands::SampleFile(int number) const {
    std::string samples = c_.folders.GetProgramFolder(kProgramFolder) + "Samples/";
    // Number 3 gives "Samples/sample03.frd" in the program folder; "" when that file is missing.
    std::string file = samples + "sample" + ZeroPad(number, 2) + ".frd";
    return FileExists(file) ? ResolveNoCase(file) : std::string();
}

void ProjectCommands::NewProject_Prototype(const std::string& text, int number) {
    if (!CloseThisProject()) return;
    std::string folder = ProjectsFolder(), label = text;
    // The label is also turned into a file name of at most 255 characters to propose as the base
    // name.
    std::string base = MakeValidFileName(text, 255);
    if (c_.shell.OrganizeProject(folder, base, label, true) < 0) return;
    StartNewProject(label, folder, base, false);
    std::string sample = SampleFile(number);
    if (!sample.empty()) {
        // The sample's files become the new project's working copy.
        std::string sampleFolder, sampleName;
        SplitPath(sample, sampleFolder, sampleName);
        const ProjectInHand& p = c_.project;
        // The default files just written are removed, so that the working copy holds only the
        // sample's files.
        for (int kind = 1; kind <= 17; ++kind)
            RemoveFile(KindFileName(p.WorkPath, p.WorkFile, kind));
        std::string error;
        if (!CopyFileSetIn(sampleFolder, BaseNameOf(sampleName), p.WorkPath, p.WorkFile, &error))
            UserErrorShow(c_.ui, Title(), "The sample could not be copied: " + error);
        Progress("New Project", 0);
        ReadProject();
        // The sample's desktop came along with its files.
        c_.desks.ReadProjectDesk();
        Progress("New Project", 1);
    }
    // Saved even when the sample is missing, and then as the plain new project.
    SaveProjectAs(folder, base, false);
}

// ---------------------------------------------------------------- open

void ProjectCommands::Project_Open_Click() {
    if (!CloseThisProject()) return;
    std::string folder = ProjectsFolder(), file;
    if (!OpenFile(c_.ui, folder, file, kOpenFilter, kOpenDescription)) return;
    // Only a folder where projects may be kept is remembered as the next dialog's start.
    if (KeepsProjects(folder)) SetDatabaseFolder(c_.folders, 0, 0, folder);
    std::string ext = LastFour(file);
    if (ext == ".frd") {
        if (!OpenProject(folder, file)) return;
    } else if (IsImportExtension(ext)) {
        // An import is converted first and then opened like a project file; it is refused when the
        // memory check fails.
        if (!c_.tools.MemoryCheck()) return;
        if (!OpenImportFileAs(folder, file)) return;
        if (!OpenProject(folder, file)) return;
    } else {
        return;
    }
    // The offer to draw the room comes only when the open left a room record.
    if (HasRoomData() && YesOrNoShow(c_.ui, "Open Project", "Loading Complete. Draw Room"))
        c_.shell.MenuCommand("Room_EditRoom");
}

std::string ProjectCommands::RoomFileProblem(const std::string& folder,
                                             const std::string& baseName) {
    // Quietly: the one message is the caller's.
    QuietReport quiet;
    std::vector<RoomRecord> rooms;
    std::int32_t flags = 0;
    std::int32_t code = i_GetFileRoom(quiet, folder, baseName, rooms, flags);
    // Code 0 is a readable room file; any other code gives the resolved file path and the read's
    // reason.
    if (code == 0) return "";
    std::string file = ResolveNoCase(KindFileName(folder, ProjectBaseName(baseName), kKindRoom));
    return file + ": " + ReadFailureReason(file, kKindRoom, code);
}

void ProjectCommands::AbandonOpen(const std::string& message) {
    ProjectInHand& p = c_.project;
    // Only a numbered working folder is removed, then the project in hand is reset to its
    // defaults.
    if (IsWorkFolder(p.WorkPath)) RemoveTree(p.WorkPath);
    p = {};
    c_.settings.WorkFile.clear();
    c_.libraries.speaker.ReleaseAll();
    for (int kind = 1; kind <= 17; ++kind) DefineKind(c_.data.set(0), kind, c_.data.defaults);
    c_.data.unreadFiles = {};
    UpdateCaption();
    c_.navigator.Leave_Show(0);
    c_.shell.SetMenu();
    Progress("Open Project", 1);
    // Ends the busy state that OpenProject began, before the error is shown.
    c_.shell.EndBusy();
    UserErrorShow(c_.ui, "Open Project", "The project could not be opened: " + message);
}

bool ProjectCommands::OpenProject(const std::string& folder, const std::string& baseName) {
    // The operation token is held until the function returns, across both aside jobs.
    auto operation = c_.aside.operation();
    ProjectInHand& p = c_.project;
    // A save that was killed in that folder is finished or undone first, so
    // that what is read is one whole set.
    std::string problem;
    if (!RecoverFolder(WithSlash(folder), &problem)) {
        UserErrorShow(c_.ui, "Open Project", "The project could not be opened: " + problem);
        return false;
    }
    // A file that is no project opens nothing: the project in hand and the
    // recent list stay as they are.
    const std::string name = BaseNameOf(baseName);
    problem = RoomFileProblem(WithSlash(folder), name);
    if (!problem.empty()) {
        UserErrorShow(c_.ui, "Open Project", "The project could not be opened: " + problem);
        return false;
    }

    // The working folder of the project now in hand, removed below.
    const std::string previousWork = p.WorkPath;
    c_.shell.BeginBusy();
    Progress("Open Project", 0);
    // The current ini is written before anything switches to the new project.
    IniSave();
    c_.settings.WorkPath = WithSlash(folder);
    SaveProgramSettings(c_.settings);
    ShowNavigator();
    // The previous project's working folder goes only after both checks passed, so a file that is
    // no project leaves it in place.
    RemoveWorkFolder(previousWork);

    p.ProjectFile = name;
    p.ProjectPath = WithSlash(folder);
    if (!p.projectLock.isFor(p.ProjectPath)) p.projectLock.Release();
    c_.share.PublishProject(p.ProjectPath, p.ProjectFile);
    // The recent list takes the project before the copy, so it stays listed even when the copy
    // below fails.
    UpdateRecentProjects(ini.recent, p.ProjectPath, p.ProjectFile);
    MakePathMenu();

    p.WorkFile = p.ProjectFile;
    // Without a working folder the data are reset to defaults and the open ends as failed, with no
    // message here beyond MakeWorkFolder's.
    if (!MakeWorkFolder()) {
        // Nothing to read from: the project stays closed.
        for (int kind = 1; kind <= 17; ++kind) DefineKind(c_.data.set(0), kind, c_.data.defaults);
        c_.data.unreadFiles = {};
        p.ProjectLoaded = false;
        p.ProjectChanged = false;
        UpdateCaption();
        Progress("Open Project", 1);
        c_.shell.EndBusy();
        return false;
    }
    std::string error;
    bool copied = false;
    c_.aside.Run([&] {
        copied = CopyFileSetIn(p.ProjectPath, p.ProjectFile, p.WorkPath, p.WorkFile, &error);
        // The files may have changed since they were checked.
        if (copied) problem = RoomFileProblem(p.WorkPath, p.WorkFile);
    });
    // Either the copy's error or the room-file reason goes to AbandonOpen, which clears the
    // project.
    if (!copied || !problem.empty()) {
        AbandonOpen(copied ? problem : error);
        return false;
    }
    StoreWorkPlace();
    Progress("Open Project", 0.3);
    // The menu follows once the working copy is written below.
    bool changed = ReadProject(false);
    c_.desks.ReadProjectDesk();

    IniSave();
    SaveWorkingCopy();
    // The modules are stopped before the share channels are rewritten for the newly opened
    // project.
    c_.modules.ShutDownModules();
    // The modules started from now on find the project's room and active
    // loudspeakers and audience areas on the share channels. Each channel
    // is flushed to disk, behind the working copy just written: aside.
    c_.aside.Run([&] {
        c_.share.Rm_WriteDefaultRoom(c_.data);
        c_.share.Rm_WriteDefaultItemOn(c_.data, kKindLoudspeaker);
        c_.share.Rm_WriteDefaultItemOn(c_.data, kKindArea);
    });
    p.ProjectLoaded = true;
    // A read that repaired something leaves the project marked changed.
    SetChanged(changed);
    c_.shell.SetMenu();
    Progress("Open Project", 1);
    c_.shell.EndBusy();
    return true;
}

bool ProjectCommands::ReadProject(bool showMenu) {
    auto operation = c_.aside.operation();
    // The known data-check answer is dropped, since the data are about to be replaced.
    c_.project.dataCheck.Renew();
    // The list's table reads the data as it paints: it goes while the data
    // is read aside.
    c_.navigator.ReleaseTable();
    bool changed = false;
    c_.aside.Run([&] {
        changed = ReadProjectFiles();
        // Read unchanged, memory holds what the working copy holds; a read
        // that repaired something differs from it until it is written.
        if (showMenu && !changed)
            c_.project.dataCheck.Know(c_.data, c_.project.WorkPath, c_.project.WorkFile);
        else if (showMenu)
            KnowDataCheck();
    });
    UpdateCaption();
    if (showMenu) c_.shell.SetMenu();
    // Page 1 of the navigator is shown after every read, including those from OpenProject and the
    // sample.
    c_.navigator.Leave_Show(1);
    return changed;
}

void ProjectCommands::KnowDataCheck() {
    const ProjectInHand& p = c_.project;
    // The menu's check mark asks whether the working copy passes the data
    // check, here read from its files: asked in the job, so that the menu
    // finds the answer kept and the windows do not wait for the reads.
    (void)p.dataCheck.IsDataChecked(p.WorkPath, p.WorkFile);
}

bool ProjectCommands::ReadProjectFiles() {
    const ProjectInHand& p = c_.project;
    std::int32_t mask = 0;
    // Every kind from 1 to 17 is read except kKindBond.
    for (int kind = 1; kind <= 17; ++kind)
        if (kind != kKindBond) mask |= BitValue[kind];
    c_.libraries.speaker.ReleaseAll();
    // The books are completed from the databases after the reference check
    // has repaired (and logged) what it could: a base it could not find is
    // then no surprise, so the completion asks for no file.
    BaseContext bases{c_.data, c_.report, c_.ui, [this](int kind) {
                          return BaseSearchFolders(c_.settings.OrvaPath, kind, c_.baseLists);
                      }};
    bases.silent = true;
    bases.keepMissing = true;
    bool changed = false;
    ProjectReadHooks hooks = MakeProjectReadHooks(bases);
    // The busy window moves with the bytes of each kind read (30 to 70 %)
    // and with each pair of the reference check (70 to 90 %).
    std::array<std::int64_t, 18> bytes{};
    std::int64_t total = 0, read = 0;
    // A missing file, whose size is negative, counts as 0 bytes.
    for (int kind = 1; kind <= 17; ++kind)
        total += bytes[static_cast<size_t>(kind)] =
            std::max<std::int64_t>(0, FileSizeOf(KindFileName(p.WorkPath, p.WorkFile, kind)));
    hooks.kindRead = [&](int kind) {
        read += bytes[static_cast<size_t>(kind)];
        // With 1000 bytes in all, after kinds totalling 250 bytes the bar stands at 0.3 + 0.4 ×
        // 0.25 = 0.4; the max with 1 keeps the division defined when no file exists.
        Progress("Read Project", 0.3 + 0.4 * static_cast<double>(read) /
                                           static_cast<double>(std::max<std::int64_t>(total, 1)));
    };
    hooks.beforeBooks = [&] {
        changed = CheckBooks(ReferenceMode::RepairOnly, [this](int done, int pairs) {
            // After 5 of 10 pairs the bar stands at 0.7 + 0.2 × 5 / 10 = 0.8.
            Progress("Check References", 0.7 + 0.2 * done / pairs);
        });
    };
    i_ReadOrvaProject(c_.data, c_.report, {p.WorkPath, p.WorkFile, p.ProjectPath, p.ProjectFile},
                      mask, kCompleteBooks | kCompleteUsed, hooks);
    // A base taken from a fallback place counts as a change, so the project is offered for saving.
    if (bases.fellBack > 0) changed = true;
    // The generated cases stand behind the project's own items and are never saved.
    ReadLoudspeakerCases(bases, c_.libraries.speaker.CaseSource());
    ReadSharedValues();
    c_.logs.FlushErrorText("ReadProject");
    ItemSet& set = c_.data.set(0);
    // The default entries of each kind are written back after the read.
    for (int kind = 1; kind <= 17; ++kind) WriteDefaultEntry(set, kind, c_.data.defaults);
    Progress("Read Project", 0.9);
    return changed;
}

void ProjectCommands::ReadSharedValues() {
    ProjectInHand& p = c_.project;
    // A module may have moved the project: the folder on the string channel
    // is where it lives now. One that no longer exists is not taken.
    std::string folder;
    // The folder is taken only when it names an existing folder; the project lock is kept only if
    // it already covers it.
    if (c_.share.ProjectFolder(folder)) {
        folder = CleanText(folder);
        if (!folder.empty() && FolderExists(folder)) {
            p.ProjectPath = WithSlash(folder);
            if (!p.projectLock.isFor(p.ProjectPath)) p.projectLock.Release();
        }
    }
    c_.share.Rm_ReadShareRoom(c_.data);
}

void ProjectCommands::SaveWorkingCopy() {
    ProjectInHand& p = c_.project;
    // Runs aside; on a successful write the data check is taken from the records in memory.
    c_.aside.Run([&] {
        // Once written, the working copy is what memory holds: the menu's
        // check mark is taken from the records instead of reading them back.
        if (SaveOrvaProject(c_.data, c_.report, {p.WorkPath, p.WorkFile}) == 0) {
            p.dataCheck.Know(c_.data, p.WorkPath, p.WorkFile);
            return;
        }
        // After a failed write the working files may not match memory, so the answer is dropped
        // and read from the files.
        p.dataCheck.Renew();
        KnowDataCheck();
    });
}

bool ProjectCommands::CheckBooks(ReferenceMode mode,
                                 const std::function<void(int, int)>& pairChecked) {
    // The reference check's title joins the version title with the program name; the result is
    // whether anything was repaired.
    std::string program = c_.shell.programName();
    ReferenceCheckSetup setup{c_.settings.OrvaPath, VersionTitle() + program,
                              c_.settings.LengthUnitFactor, pairChecked};
    return RunReferenceCheck(c_.data, c_.libraries.speaker, setup, mode, c_.settings.OrvaPath,
                             c_.settings.OrvaPath, c_.ui, c_.launcher, Title());
}

void ProjectCommands::Edit_Check_Click() {
    // The room module checks the data where one is installed.
    if (c_.modules.host().registered(kRoomClass)) {
        c_.modules.Edit_Check_Click();
        return;
    }
    ProjectInHand& p = c_.project;
    if (!HasRoomData()) {
        InformationShow(c_.ui, Title(), "Please load project first!");
        return;
    }
    // The check walks every item and the data check reads the working copy:
    // both run aside, and commands that arrive meanwhile wait.
    DataCheckResult result;
    {
        // The token lives in this block only, so the operation has ended before the result is
        // shown.
        auto operation = c_.aside.operation();
        c_.shell.BeginBusy();
        bool repaired = false;
        c_.aside.Run([&] {
            repaired = CheckBooks(ReferenceMode::RepairAndReplace);
            // The data check reads the working copy: it gets the repaired books.
            if (repaired) SaveOrvaProject(c_.data, c_.report, {p.WorkPath, p.WorkFile});
            // The explicit check looks at the files again, so that bases
            // installed since count; the menu's mark keeps its answer.
            result = p.dataCheck.CheckAgain(p.WorkPath, p.WorkFile);
        });
        // The changed mark is set on the command's thread, after the aside job.
        if (repaired) SetChanged(true);
        c_.shell.EndBusy();
    }
    ShowDataCheck(c_.ui, result);
    c_.shell.SetMenu();
}

void ProjectCommands::File_Path_Click(int index) {
    // Positions outside the current recent list are ignored.
    if (index < 1 || index > static_cast<int>(ini.recent.size())) return;
    // A copy, because OpenProject rewrites the recent list while the entry is still used.
    RecentProject entry = ini.recent[index - 1];
    std::string frd = entry.folder + entry.name + ".frd";
    // Checked before asking to close, so that a missing file never closes the project in hand.
    if (!FileExists(frd)) {
        WarningShow(c_.ui, Title(), "File not found: " + frd);
        return;
    }
    if (!CloseThisProject()) return;
    OpenProject(Trim(entry.folder), Trim(entry.name));
}

// ---------------------------------------------------------------- save

void ProjectCommands::Project_Save_Click() {
    // A disabled or hidden Save item ignores the command, for example from a shortcut; without a
    // main view the project is saved.
    if (c_.shell.mainView() && (!c_.shell.mainView()->menuEnabled("Project_Save") ||
                                !c_.shell.mainView()->menuVisible("Project_Save")))
        return;
    SaveProject();
}

bool ProjectCommands::SaveProject() {
    auto operation = c_.aside.operation();
    ProjectInHand& p = c_.project;
    // A project that is not loaded, or lies where projects are not kept, goes through Save As
    // instead.
    if (!p.ProjectLoaded || !KeepsProjects(p.ProjectPath)) return Project_SaveAs_Click();
    ShowNavigator();
    c_.shell.BeginBusy();
    OpenedKindFile stored;
    if (i_GetFileHeader(c_.report, p.ProjectPath, p.ProjectFile, kKindRoom, stored) == 0) {
        // The stored room file counts as older when its format version is below the current one or
        // its code begins with the characters 'r' and 'm'.
        bool older = stored.header.formatVersion < CurrentVersion(kKindRoom) ||
                     (stored.header.code[0] == 'r' && stored.header.code[1] == 'm');
        // The stream is closed before the file set is copied over it.
        stored.stream.reset();
        if (older &&
            !YesOrNoShow(
                c_.ui, Title(),
                "Project already exists in an older format! Do you want to update the "
                "files?\rOlder versions of ORVA may not be able to read the new format.")) {
            c_.shell.EndBusy();
            return false;
        }
    }
    Progress("Save Project", 0);
    std::string error;
    bool saved = false;
    c_.aside.Run([&] {
        saved = CopyFileSetBack(p.WorkPath, p.WorkFile, p.ProjectPath, p.ProjectFile, error);
    });
    Progress("Save Project", 1);
    // Without an error text the message names the project folder; the changed flag stays set after
    // a failure.
    if (!saved) {
        UserErrorShow(c_.ui, "Save Project",
                      "The project could not be saved: " + (error.empty() ? p.ProjectPath : error) +
                          "\rThe stored project files were left as they were.");
    } else {
        SetChanged(false);
    }
    c_.shell.EndBusy();
    return saved;
}

bool ProjectCommands::Project_SaveAs_Click() {
    const ProjectInHand& p = c_.project;
    std::string proposal = p.ProjectFile;
    // The proposal gets "_" plus the room's names68[0] unless already in it: "Hall" with "Stage"
    // gives "Hall_Stage".
    if (HasRoomData()) {
        std::string third = Trim(c_.data.set(0).rooms.back().names68[0].str());
        if (!third.empty() && proposal.find(third) == std::string::npos) proposal += "_" + third;
    }
    proposal = MakeValidFileName(proposal, 255);
    std::string folder = KeepsProjects(p.ProjectPath) ? p.ProjectPath : ProjectsFolder(),
                file = proposal;
    if (!SaveFile(c_.ui, folder, file, "*.frd", "Project File (*.frd)")) return false;
    // The chosen folder becomes the next dialog's start, even when it is not one where projects
    // are kept.
    SetDatabaseFolder(c_.folders, 0, 0, folder);
    return SaveProjectAs(folder, file, true);
}

bool ProjectCommands::SaveProjectAs(const std::string& folderArg, const std::string& baseName,
                                    bool copyOptions) {
    auto operation = c_.aside.operation();
    ProjectInHand& p = c_.project;
    std::string folder = WithSlash(folderArg);
    std::string name = BaseNameOf(baseName);
    // The settings take the target folder before the name is checked.
    c_.settings.WorkPath = folder;
    SaveProgramSettings(c_.settings);
    if (name.empty()) return false;
    // A project whose name differs only in case would be overwritten (the
    // project in hand saved where it lies is no other project).
    std::string clash = ProjectNameClash(
        folder, name,
        p.ProjectPath.empty() ? "" : KindFileName(p.ProjectPath, p.ProjectFile, kKindRoom));
    if (!clash.empty()) {
        UserErrorShow(c_.ui, "Save Project", clash);
        return false;
    }
    ShowNavigator();

    // The options file follows only under Save As, and only when old and new paths differ.
    if (copyOptions) {
        std::string oldOptions = p.ProjectPath + p.ProjectFile + ".ini";
        std::string newOptions = folder + name + ".ini";
        if (!p.ProjectPath.empty() && FileExists(oldOptions) &&
            ResolveNoCase(oldOptions) != ResolveNoCase(newOptions))
            CopyFileAtomic(oldOptions, newOptions);
    }
    c_.shell.BeginBusy();
    Progress("Save Project", 0);

    // The working copy goes to the new place before the project takes that
    // place, so a failure leaves the project in hand where it was.
    std::string error;
    bool saved = false;
    c_.aside.Run([&] { saved = CopyFileSetBack(p.WorkPath, p.WorkFile, folder, name, error); });
    if (!saved) {
        UserErrorShow(c_.ui, "Save Project",
                      "The project could not be saved: " + (error.empty() ? folder : error));
        Progress("Save Project", 1);
        c_.shell.EndBusy();
        return false;
    }
    // Only after the copy succeeded do name, path, lock, published project and recent list move to
    // the new place.
    p.ProjectFile = name;
    p.ProjectPath = folder;
    if (!p.projectLock.isFor(p.ProjectPath)) p.projectLock.Release();
    c_.share.PublishProject(p.ProjectPath, p.ProjectFile);
    UpdateRecentProjects(ini.recent, p.ProjectPath, p.ProjectFile);
    MakePathMenu();
    // The old working folder goes and a new one is made under the new name, filled from the saved
    // files.
    RemoveWorkFolder(p.WorkPath);

    p.WorkFile = p.ProjectFile;
    if (MakeWorkFolder()) {
        bool copied = false;
        c_.aside.Run([&] {
            copied = CopyFileSetIn(p.ProjectPath, p.ProjectFile, p.WorkPath, p.WorkFile, &error);
        });
        // Without a working folder or after a failed copy the project is still recorded as saved
        // at its new place.
        if (copied)
            MoveUnreadFiles(c_.data, {p.WorkPath, p.WorkFile});
        else
            UserErrorShow(c_.ui, "Save Project",
                          "The saved project could not be copied to its working folder: " + error);
    }
    StoreWorkPlace();

    c_.modules.BroadcastPathFile(p.WorkPath, p.WorkFile, 1);
    UpdateCaption();
    c_.navigator.Leave_Show(0);
    // Written only when a working folder exists, which also records the data check.
    if (!p.WorkPath.empty()) SaveWorkingCopy();
    p.ProjectLoaded = true;
    SetChanged(false);
    c_.shell.SetMenu();
    Progress("Save Project", 1);
    c_.shell.EndBusy();
    return true;
}

// ---------------------------------------------------------------- project options

void ProjectCommands::Edit_ProjectOptions_Click() {
    ProjectInHand& p = c_.project;
    if (!HasRoomData()) {
        InformationShow(c_.ui, Title(), "Please load project first!");
        return;
    }
    RoomRecord& room = c_.data.set(0).rooms.back();
    std::string folder = p.ProjectPath, base = p.ProjectFile, label = room.hallName.str();
    const std::string oldLabel = label;
    // A negative result is cancel; 1 asks for the project to be saved under the returned folder
    // and base name.
    int result = c_.shell.OrganizeProject(folder, base, label, false);
    if (result < 0) return;
    if (result == 1 || label != oldLabel) {
        // The working copy carries the new name, so that saving keeps it.
        room.hallName = label;
        // Only the room file of the working copy is rewritten; the data check answer is dropped
        // since that copy changed.
        SaveProjectFile(c_.data, c_.report, {p.WorkPath, p.WorkFile}, kKindRoom);
        p.dataCheck.Renew();
    }
    if (result == 1)
        SaveProjectAs(folder, base, false);
    else if (label != oldLabel)
        p.ProjectChanged = true;
    UpdateCaption();
    c_.navigator.Leave_Show(0);
}

}  // namespace orva
