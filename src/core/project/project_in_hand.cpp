/*
 * Binds the project menu commands and the main module's steps to the methods of ProjectCommands
 * and runs the life of a project: new, open, import, save, save as, close, options and data check.
 * The project in hand is edited in a numbered working folder. Opening copies the stored file set
 * into a new working folder, saving copies it back, and save as writes to the new place before
 * making a fresh working folder from the saved files. The methods share m_.project (paths, locks,
 * loaded and changed flags), `ini` with its recent list, and the work place in m_.settings. Long
 * operations run between the beginBusy and endBusy steps.
 */
#include "project/project_in_hand.h"

#include "app/folders.h"
#include "app/main_menu.h"
#include "app/main_module.h"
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

// Matches the project extension .frd and every extension IsImportExtension hands to the import
// step.
constexpr const char* kOpenFilter = "*.frd;*.zip;*.ppj;*.shp;*.roo;*.job";
constexpr const char* kOpenDescription = "Project File (*.frd;*.zip;*.ppj;*.shp;*.roo;*.job)";
constexpr const char* kNewProjectName = "Project1";

std::string Title() {
    return MainModule::VersionTitle();
}

bool IsImportExtension(const std::string& ext) {
    return ext == ".zip" || ext == ".shp" || ext == ".ppj" || ext == ".roo" || ext == ".job";
}

std::string LastFour(const std::string& name) {
    // Lower-cased last four characters: "Hall.FRD" gives ".frd"; a name shorter than four is taken
    // whole and matches no extension.
    return LowerCase(name.size() >= 4 ? name.substr(name.size() - 4) : name);
}

}  // namespace

// Each lambda holds `this`, so the registered commands and steps call into this object for as long
// as they stay in the module's tables.
ProjectCommands::ProjectCommands(MainModule& m) : m_(m) {
    m.commands["Project_New"] = [this] { Project_New_Click(); };
    m.commands["Project_Open"] = [this] { Project_Open_Click(); };
    m.commands["Project_Save"] = [this] { Project_Save_Click(); };
    m.commands["Project_SaveAs"] = [this] { Project_SaveAs_Click(); };
    m.commands["Project_Close"] = [this] { Project_Close_Click(); };
    m.commands["Project_Exit"] = [this] { Project_Exit_Click(); };
    m.commands["Edit_ProjectOptions"] = [this] { Edit_ProjectOptions_Click(); };
    m.commands["Edit_Check"] = [this] { Edit_Check_Click(); };
    for (int i = 1; i <= kRecentItems; ++i)
        m.commands[RecentItemName(i)] = [this, i] { File_Path_Click(i); };
    m.steps.closeThisProject = [this] { return CloseThisProject(); };
    m.steps.iniRead = [this] { IniRead(); };
    m.steps.iniSave = [this] { IniSave(); };
    m.steps.removeWorkFolder = [this] { RemoveWorkFolder(m_.project.WorkPath); };
    m.steps.openProject = [this](const std::string& folder, const std::string& name) {
        OpenProject(folder, name);
    };
    // The import step may change the folder and name it is given, so copies are passed and the
    // project is opened under what the import left in them.
    m.steps.openImportFile = [this](const std::string& folder, const std::string& name) {
        if (!m_.tools.MemoryCheck()) return;
        std::string f = folder, n = name;
        if (OpenImportFileAs(f, n)) OpenProject(f, n);
    };
}

// ---------------------------------------------------------------- helpers

void ProjectCommands::ShowNavigator() {
    // Every UI helper here returns early without a view, so the commands also run with no window.
    if (!m_.view) return;
    m_.view->setTitlePictureVisible(false);
    m_.view->setNavigatorVisible(true);
}

bool ProjectCommands::Progress(const std::string& text, double fraction) {
    return m_.ports.busy.BUSY(text, fraction, 0);
}

bool ProjectCommands::MakeWorkFolder() {
    ProjectInHand& p = m_.project;
    // NewWorkFolder also takes the work lock; an empty path means failure, reported once here so
    // callers only check the result.
    p.WorkPath = NewWorkFolder(m_.settings.OrvaPath, p.workLock);
    if (!p.WorkPath.empty()) return true;
    UserErrorShow(m_.ports.ui, Title(),
                  "Could not create a working folder in " + m_.settings.OrvaPath);
    return false;
}

void ProjectCommands::StoreWorkPlace() {
    m_.settings.WorkPath = m_.project.WorkPath;
    m_.settings.WorkFile = m_.project.WorkFile;
}

std::string ProjectCommands::ProjectsFolder() {
    std::int32_t flags = 0;
    std::string folder = GetDatabaseFolder(m_.folders, 0, flags);
    // A blank database folder falls back to settings.WorkPath, which OpenProject and SaveProjectAs
    // set to the last project folder.
    return Trim(folder).empty() ? m_.settings.WorkPath : WithSlash(folder);
}

bool ProjectCommands::HasRoomData() const {
    // Entry 0 is the default room and StartNewProject pushes the project's room after it, so a
    // project has at least two and its room is the last.
    return m_.data.set(0).rooms.size() >= 2;
}

void ProjectCommands::RemoveWorkFolder(const std::string& folder) {
    // Only numbered working folders, and never the project's own folder.
    if (folder.empty() || !IsWorkFolder(folder) || !FolderExists(folder)) return;
    // Paths are resolved, slash-terminated and compared without case, so "C:/P" and "c:/p/" count
    // as the project's own folder.
    if (!m_.project.ProjectPath.empty() &&
        EqualsNoCase(WithSlash(ResolveNoCase(folder)),
                     WithSlash(ResolveNoCase(m_.project.ProjectPath))))
        return;
    // Choice 0 asks before deleting, choice 1 deletes without asking, any other value keeps the
    // folder.
    switch (m_.settings.Choices[4]) {
        case 0:
            if (!YesOrNoShow(m_.ports.ui, Title(), "Delete " + folder)) return;
            break;
        case 1:
            break;
        default:
            return;
    }
    RemoveTree(ResolveNoCase(folder));
    // The lock is released only when the folder is really gone and the lock belongs to it.
    if (!FolderExists(folder) && m_.project.workLock.isFor(folder)) m_.project.workLock.Release();
}

// ---------------------------------------------------------------- OrvaMain.ini

void ProjectCommands::IniRead() {
    const std::string& orva = m_.settings.OrvaPath;
    // Reset first, so a missing OrvaMain.ini leaves every setting at its default.
    ini = {};
    if (auto bytes = ReadWholeFile(orva + "OrvaMain.ini", 1 << 20)) ini = DecodeMainIni(*bytes);
    // A layout file that is damaged leaves the default layout.
    toolbarLayout = DefaultToolbarLayout();
    // A stored layout is used only when its version matches; otherwise the version is set to the
    // current one so that IniSave records it with the default layout.
    if (ini.toolbarVersion == kToolbarLayoutVersion && FileExists(orva + kToolbarLayoutFile)) {
        if (auto layout = ReadToolbarLayout(orva + kToolbarLayoutFile)) toolbarLayout = *layout;
    } else {
        ini.toolbarVersion = kToolbarLayoutVersion;
    }
    if (m_.view) m_.view->setToolbarLayout(toolbarLayout);
    if (Trim(ini.projectsFolder).empty()) {
        if (auto dir = ReadWholeFile(orva + "OrvaPro.dir", 1 << 16)) {
            // Only the first line of OrvaPro.dir counts, up to the first CR or LF.
            std::string first = dir->substr(0, dir->find_first_of("\r\n"));
            ini.projectsFolder = FolderFromStored(CleanText(AnsiToUtf8(first)));
        }
        // Also reached when OrvaPro.dir is missing: the program folder then serves as projects
        // folder.
        if (!FolderExists(ini.projectsFolder)) ini.projectsFolder = orva;
    }
    MakePathMenu();
}

void ProjectCommands::IniSave() {
    const std::string& orva = m_.settings.OrvaPath;
    // Without a program folder nothing is written; the results of both writes are not checked.
    if (orva.empty()) return;
    WriteFileAtomic(orva + "OrvaMain.ini", EncodeMainIni(ini));
    WriteToolbarLayout(orva + kToolbarLayoutFile, toolbarLayout);
}

void ProjectCommands::MakePathMenu() {
    if (!m_.view) return;
    for (int i = 1; i <= kRecentItems; ++i) {
        std::string item = RecentItemName(i);
        // Items past the end of the recent list are hidden, as is "File_s6" when the list is
        // empty.
        bool used = i <= static_cast<int>(ini.recent.size());
        if (used) {
            const auto& e = ini.recent[i - 1];
            m_.view->setMenuCaption(item, "#&" + std::to_string(i) + " " + e.folder + e.name);
        }
        m_.view->setMenuVisible(item, used);
    }
    m_.view->setMenuVisible("File_s6", !ini.recent.empty());
}

void ProjectCommands::UpdateCaption() {
    if (!m_.view) return;
    std::string caption = Trim(Title());
    if (HasRoomData()) {
        const RoomRecord& room = m_.data.set(0).rooms.back();
        std::string third = Trim(room.names68[0].str());
        // For hall "Concert Hall" with "Stage" in names68[0] and unsaved changes, the caption
        // reads "*Stage of Concert Hall - " followed by the title; a blank names68[0] drops the
        // "Stage of " part.
        caption = (third.empty() ? "" : third + " of ") + room.hallName.str() + " - " + caption;
    }
    m_.view->setCaption((m_.project.ProjectChanged ? "*" : "") + caption);
}

void ProjectCommands::SetChanged(bool changed) {
    // Keeps the flag and the caption's leading "*" in step; code that sets ProjectChanged directly
    // has to call UpdateCaption itself.
    m_.project.ProjectChanged = changed;
    UpdateCaption();
}

// ---------------------------------------------------------------- closing

bool ProjectCommands::CloseThisProject() {
    if (!m_.project.ProjectChanged) return true;
    // Yes (-1) saves, No (0) discards, anything else (Cancel) keeps the project in hand.
    switch (YesNoCancelShow(m_.ports.ui, Title() + " - Close Project",
                            "Project Data has changed. Do you want to save it now?")) {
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
    // closeOnly leaves an empty project with no file or path, so the next Save goes through Save
    // As.
    StartNewProject(kNewProjectName, "", kNewProjectName, true);
    SetChanged(false);
}

void ProjectCommands::Project_Exit_Click() {
    if (!CloseThisProject()) return;
    m_.ShutDown();
}

// ---------------------------------------------------------------- new

void ProjectCommands::StartNewProject(const std::string& label, const std::string& folder,
                                      const std::string& baseName, bool closeOnly) {
    ProjectInHand& p = m_.project;
    ShowNavigator();
    // The old working folder goes before the modules are shut down and before the new working
    // folder is made.
    RemoveWorkFolder(p.WorkPath);
    p.ProjectLoaded = false;
    m_.modules->ShutDownModules();

    p.ProjectFile = BaseNameOf(baseName);
    p.ProjectPath = WithSlash(folder);
    // The project lock is kept only when it already belongs to the new path.
    if (!p.projectLock.isFor(p.ProjectPath)) p.projectLock.Release();
    m_.share.PublishNewProject(p.ProjectPath, p.ProjectFile);
    RunStep(m_.steps.beginBusy);
    p.WorkFile = p.ProjectFile;
    bool haveWork = MakeWorkFolder();
    StoreWorkPlace();

    ItemSet& set = m_.data.set(0);
    m_.libraries.speaker.ReleaseAll();
    // Redefining kinds 1..17 from the defaults drops every item of the previous project.
    for (int kind = 1; kind <= 17; ++kind) DefineKind(set, kind, m_.data.defaults);
    m_.data.unreadFiles = {};

    if (closeOnly) {
        p.ProjectFile.clear();
        p.ProjectPath.clear();
        UpdateCaption();
        m_.navigator->Leave_Show(0);
        m_.SetMenu();
        RunStep(m_.steps.endBusy);
        return;
    }
    // The room starts as a copy of default entry 0 (or a blank room); after resize(1) and
    // push_back it becomes rooms[1], the last room HasRoomData and UpdateCaption rely on.
    RoomRecord room = set.rooms.empty() ? RoomRecord{} : set.rooms[0];
    room.hallName = label;
    room.townName = "ORVA Town";
    room.names68[1] = m_.settings.UserName;  // the author
    set.rooms.resize(1);
    set.rooms.push_back(room);
    for (int kind = 1; kind <= 17; ++kind) WriteDefaultEntry(set, kind, m_.data.defaults);
    m_.desks.ClearProjectDesk();
    UpdateCaption();
    m_.navigator->Leave_Show(2);
    // Without a working folder the new project exists only in memory until it is saved.
    if (haveWork) SaveOrvaProject(m_.data, m_.report, {p.WorkPath, p.WorkFile});
    UpdateCaption();
    m_.SetMenu();
    RunStep(m_.steps.endBusy);
}

void ProjectCommands::Project_New_Click() {
    if (!CloseThisProject()) return;
    std::string folder = ProjectsFolder(), base = kNewProjectName, label = kNewProjectName;
    // A missing or cancelled organize dialog returns here, after CloseThisProject, so the project
    // in hand stays loaded.
    if (!m_.steps.organizeProject || m_.steps.organizeProject(folder, base, label, true) < 0)
        return;
    StartNewProject(label, folder, base, false);
    // copyOptions false: a new project has no options file to carry over.
    SaveProjectAs(folder, base, false);
}

std::string ProjectCommands::SampleFile(int number) const {
    std::string samples = m_.folders.GetProgramFolder(kProgramFolder) + "Samples/";
    std::string file = samples + "sample" + ZeroPad(number, 2) + ".frd";
    // Empty when the sample is not installed, which NewProject_Prototype takes as no sample.
    return FileExists(file) ? ResolveNoCase(file) : std::string();
}

void ProjectCommands::NewProject_Prototype(const std::string& text, int number) {
    if (!CloseThisProject()) return;
    std::string folder = ProjectsFolder(), label = text;
    std::string base = MakeValidFileName(text, 255);
    if (!m_.steps.organizeProject || m_.steps.organizeProject(folder, base, label, true) < 0)
        return;
    StartNewProject(label, folder, base, false);
    std::string sample = SampleFile(number);
    if (!sample.empty()) {
        // The sample's files become the new project's working copy.
        std::string sampleFolder, sampleName;
        SplitPath(sample, sampleFolder, sampleName);
        const ProjectInHand& p = m_.project;
        // The fresh project's kind files are removed first, so no file of it is left among the
        // sample's copied files.
        for (int kind = 1; kind <= 17; ++kind)
            RemoveFile(KindFileName(p.WorkPath, p.WorkFile, kind));
        std::string error;
        if (!CopyFileSetIn(sampleFolder, BaseNameOf(sampleName), p.WorkPath, p.WorkFile, &error))
            UserErrorShow(m_.ports.ui, Title(), "The sample could not be copied: " + error);
        Progress("New Project", 0);
        ReadProject();
        // The sample's desktop came along with its files.
        m_.desks.ReadProjectDesk();
        Progress("New Project", 1);
    }
    // Runs whether or not a sample was copied, so the new project is always written to its chosen
    // place.
    SaveProjectAs(folder, base, false);
}

// ---------------------------------------------------------------- open

void ProjectCommands::Project_Open_Click() {
    if (!CloseThisProject()) return;
    std::string folder = ProjectsFolder(), file;
    if (!OpenFile(m_.ports.ui, folder, file, kOpenFilter, kOpenDescription)) return;
    // The chosen folder becomes slot 0 of the database folders, which ProjectsFolder reads next
    // time.
    SetDatabaseFolder(m_.folders, 0, 0, folder);
    std::string ext = LastFour(file);
    if (ext == ".frd") {
        if (!OpenProject(folder, file)) return;
    } else if (IsImportExtension(ext)) {
        if (!m_.tools.MemoryCheck()) return;
        if (!OpenImportFileAs(folder, file)) return;
        if (!OpenProject(folder, file)) return;
    } else {
        return;
    }
    // Offered only when loading produced room data; other extensions returned above without
    // opening anything.
    if (HasRoomData() && YesOrNoShow(m_.ports.ui, "Open Project", "Loading Complete. Draw Room"))
        m_.MenuCommand("Room_EditRoom");
}

bool ProjectCommands::OpenImportFileAs(std::string& folder, std::string& file) {
    // False when no import step is installed.
    return m_.steps.importFile && m_.steps.importFile(folder, file);
}

std::string ProjectCommands::RoomFileProblem(const std::string& folder,
                                             const std::string& baseName) {
    // Quietly: the one message is the caller's.
    QuietReport quiet;
    std::vector<RoomRecord> rooms;
    std::int32_t flags = 0;
    std::int32_t code = i_GetFileRoom(quiet, folder, baseName, rooms, flags);
    // Code 0 means the room file read; any other code becomes "<resolved room file>: <reason>".
    if (code == 0) return "";
    std::string file = ResolveNoCase(KindFileName(folder, ProjectBaseName(baseName), kKindRoom));
    return file + ": " + ReadFailureReason(file, kKindRoom, code);
}

void ProjectCommands::AbandonOpen(const std::string& message) {
    ProjectInHand& p = m_.project;
    // Reached after the previous project is already gone, so the state is reset to no project
    // rather than restored; the message is shown last, after the busy state ends.
    if (IsWorkFolder(p.WorkPath)) RemoveTree(p.WorkPath);
    p = {};
    m_.settings.WorkFile.clear();
    m_.libraries.speaker.ReleaseAll();
    for (int kind = 1; kind <= 17; ++kind) DefineKind(m_.data.set(0), kind, m_.data.defaults);
    m_.data.unreadFiles = {};
    UpdateCaption();
    m_.navigator->Leave_Show(0);
    m_.SetMenu();
    Progress("Open Project", 1);
    RunStep(m_.steps.endBusy);
    UserErrorShow(m_.ports.ui, "Open Project", "The project could not be opened: " + message);
}

bool ProjectCommands::OpenProject(const std::string& folder, const std::string& baseName) {
    ProjectInHand& p = m_.project;
    // A save that was killed in that folder is finished or undone first, so
    // that what is read is one whole set.
    std::string problem;
    if (!RecoverFolder(WithSlash(folder), &problem)) {
        UserErrorShow(m_.ports.ui, "Open Project", "The project could not be opened: " + problem);
        return false;
    }
    // A file that is no project opens nothing: the project in hand and the
    // recent list stay as they are.
    const std::string name = BaseNameOf(baseName);
    problem = RoomFileProblem(WithSlash(folder), name);
    if (!problem.empty()) {
        UserErrorShow(m_.ports.ui, "Open Project", "The project could not be opened: " + problem);
        return false;
    }

    // The working folder of the project now in hand, removed below.
    const std::string previousWork = p.WorkPath;
    RunStep(m_.steps.beginBusy);
    Progress("Open Project", 0);
    // Settings are stored before anything of the current project is removed.
    IniSave();
    m_.settings.WorkPath = WithSlash(folder);
    SaveProgramSettings(m_.settings);
    ShowNavigator();
    RemoveWorkFolder(previousWork);

    p.ProjectFile = name;
    p.ProjectPath = WithSlash(folder);
    if (!p.projectLock.isFor(p.ProjectPath)) p.projectLock.Release();
    m_.share.PublishProject(p.ProjectPath, p.ProjectFile);
    // The recent list is updated before the copy, so a project whose copy then fails still appears
    // in it.
    UpdateRecentProjects(ini.recent, p.ProjectPath, p.ProjectFile);
    MakePathMenu();

    p.WorkFile = p.ProjectFile;
    if (!MakeWorkFolder()) {
        // Nothing to read from: the project stays closed.
        for (int kind = 1; kind <= 17; ++kind) DefineKind(m_.data.set(0), kind, m_.data.defaults);
        m_.data.unreadFiles = {};
        p.ProjectLoaded = false;
        p.ProjectChanged = false;
        UpdateCaption();
        Progress("Open Project", 1);
        RunStep(m_.steps.endBusy);
        return false;
    }
    std::string error;
    if (!CopyFileSetIn(p.ProjectPath, p.ProjectFile, p.WorkPath, p.WorkFile, &error)) {
        // The new working folder is already made, so AbandonOpen removes it and resets everything.
        AbandonOpen(error);
        return false;
    }
    // The files may have changed since they were checked.
    problem = RoomFileProblem(p.WorkPath, p.WorkFile);
    if (!problem.empty()) {
        AbandonOpen(problem);
        return false;
    }
    StoreWorkPlace();
    Progress("Open Project", 0.3);
    // True when the reference check repaired data or a base fell back; SetChanged below then marks
    // the project so closing asks to save.
    bool changed = ReadProject();
    m_.desks.ReadProjectDesk();

    IniSave();
    // The data as read and completed is written into the working copy, so the working files match
    // memory from the start.
    SaveOrvaProject(m_.data, m_.report, {p.WorkPath, p.WorkFile});
    m_.modules->ShutDownModules();
    // The modules started from now on find the project's room and active
    // loudspeakers and audience areas on the share channels.
    m_.share.Rm_WriteDefaultRoom(m_.data);
    m_.share.Rm_WriteDefaultItemOn(m_.data, kKindLoudspeaker);
    m_.share.Rm_WriteDefaultItemOn(m_.data, kKindArea);
    p.ProjectLoaded = true;
    SetChanged(changed);
    m_.SetMenu();
    Progress("Open Project", 1);
    RunStep(m_.steps.endBusy);
    return true;
}

bool ProjectCommands::ReadProject() {
    const ProjectInHand& p = m_.project;
    std::int32_t mask = 0;
    // Every kind from 1 to 17 except kKindBond is asked for.
    for (int kind = 1; kind <= 17; ++kind)
        if (kind != kKindBond) mask |= BitValue[kind];
    m_.libraries.speaker.ReleaseAll();
    // The books are completed from the databases after the reference check
    // has repaired (and logged) what it could: a base it could not find is
    // then no surprise, so the completion asks for no file.
    BaseContext bases{m_.data, m_.report, m_.ports.ui, [this](int kind) {
                          return BaseSearchFolders(m_.settings.OrvaPath, kind, m_.baseLists);
                      }};
    bases.silent = true;
    bases.keepMissing = true;
    bool changed = false;
    ProjectReadHooks hooks = MakeProjectReadHooks(bases);
    // Captures `changed` by reference; the hook runs inside i_ReadOrvaProject below, while this
    // function is still running.
    hooks.beforeBooks = [&] { changed = CheckBooks(ReferenceMode::RepairOnly); };
    i_ReadOrvaProject(m_.data, m_.report, {p.WorkPath, p.WorkFile, p.ProjectPath, p.ProjectFile},
                      mask, kCompleteBooks | kCompleteUsed, hooks);
    if (bases.fellBack > 0) changed = true;
    // The generated cases stand behind the project's own items and are never saved.
    ReadLoudspeakerCases(bases, m_.libraries.speaker.CaseSource());
    ReadSharedValues();
    m_.logs.FlushErrorText("ReadProject");
    ItemSet& set = m_.data.set(0);
    for (int kind = 1; kind <= 17; ++kind) {
        WriteDefaultEntry(set, kind, m_.data.defaults);
        // Progress runs from 0.335 after kind 1 to 0.9 after kind 17.
        Progress("Read Project", 0.3 + 0.6 * kind / 17.0);
    }
    UpdateCaption();
    m_.SetMenu();
    m_.navigator->Leave_Show(1);
    return changed;
}

void ProjectCommands::ReadSharedValues() {
    ProjectInHand& p = m_.project;
    // A module may have moved the project: the folder on the string channel
    // is where it lives now. One that no longer exists is not taken.
    std::string folder;
    if (m_.share.ProjectFolder(folder)) {
        folder = CleanText(folder);
        if (!folder.empty() && FolderExists(folder)) {
            p.ProjectPath = WithSlash(folder);
            if (!p.projectLock.isFor(p.ProjectPath)) p.projectLock.Release();
        }
    }
    m_.share.Rm_ReadShareRoom(m_.data);
}

bool ProjectCommands::CheckBooks(ReferenceMode mode) {
    // Without a host the name "orva" is used; the result is true when the check changed the data.
    std::string program = m_.host ? m_.host->executableName() : std::string("orva");
    ReferenceCheckSetup setup{m_.settings.OrvaPath, MainModule::VersionTitle() + program,
                              m_.settings.LengthUnitFactor};
    return RunReferenceCheck(m_.data, m_.libraries.speaker, setup, mode, m_.settings.OrvaPath,
                             m_.settings.OrvaPath, m_.ports.ui, m_.ports.launcher, Title());
}

void ProjectCommands::Edit_Check_Click() {
    // The room module checks the data where one is installed.
    if (m_.modules->host().registered(kRoomClass)) {
        m_.modules->Edit_Check_Click();
        return;
    }
    ProjectInHand& p = m_.project;
    if (!HasRoomData()) {
        InformationShow(m_.ports.ui, Title(), "Please load project first!");
        return;
    }
    RunStep(m_.steps.beginBusy);
    // Only when repairs were made is the working copy rewritten and the project marked changed;
    // DataCheck reads those files after the busy state ends.
    if (CheckBooks(ReferenceMode::RepairAndReplace)) {
        // The data check reads the working copy: it gets the repaired books.
        SaveOrvaProject(m_.data, m_.report, {p.WorkPath, p.WorkFile});
        SetChanged(true);
    }
    RunStep(m_.steps.endBusy);
    DataCheck(m_.ports.ui, p.WorkPath, p.WorkFile);
    m_.SetMenu();
}

void ProjectCommands::File_Path_Click(int index) {
    // Index is 1-based; an index with no recent entry does nothing.
    if (index < 1 || index > static_cast<int>(ini.recent.size())) return;
    // A copy, because OpenProject updates ini.recent while this entry is still in use.
    RecentProject entry = ini.recent[index - 1];
    std::string frd = entry.folder + entry.name + ".frd";
    // The file is checked before CloseThisProject, so a missing project never prompts to save the
    // current one.
    if (!FileExists(frd)) {
        WarningShow(m_.ports.ui, Title(), "File not found: " + frd);
        return;
    }
    if (!CloseThisProject()) return;
    OpenProject(Trim(entry.folder), Trim(entry.name));
}

// ---------------------------------------------------------------- save

void ProjectCommands::Project_Save_Click() {
    // With a view, a disabled or hidden Save item makes the command do nothing.
    if (m_.view && (!m_.view->menuEnabled("Project_Save") || !m_.view->menuVisible("Project_Save")))
        return;
    SaveProject();
}

bool ProjectCommands::SaveProject() {
    ProjectInHand& p = m_.project;
    // A project that was never loaded or saved has no stored place, so the Save As dialog is shown
    // instead.
    if (!p.ProjectLoaded) return Project_SaveAs_Click();
    ShowNavigator();
    RunStep(m_.steps.beginBusy);
    OpenedKindFile stored;
    if (i_GetFileHeader(m_.report, p.ProjectPath, p.ProjectFile, kKindRoom, stored) == 0) {
        // The stored room file counts as older when its format version is below the current one or
        // its code starts "rm"; declining the update writes nothing.
        bool older = stored.header.formatVersion < CurrentVersion(kKindRoom) ||
                     (stored.header.code[0] == 'r' && stored.header.code[1] == 'm');
        // The opened stream is let go before the file set is copied back over the stored files.
        stored.stream.reset();
        if (older &&
            !YesOrNoShow(
                m_.ports.ui, Title(),
                "Project already exists in an older format! Do you want to update the "
                "files?\rOlder versions of ORVA may not be able to read the new format.")) {
            RunStep(m_.steps.endBusy);
            return false;
        }
    }
    Progress("Save Project", 0);
    std::string error;
    bool saved = CopyFileSetBack(p.WorkPath, p.WorkFile, p.ProjectPath, p.ProjectFile, error);
    Progress("Save Project", 1);
    // On failure ProjectChanged stays set, so closing still asks to save.
    if (!saved) {
        UserErrorShow(m_.ports.ui, "Save Project",
                      "The project could not be saved: " + (error.empty() ? p.ProjectPath : error) +
                          "\rThe stored project files were left as they were.");
    } else {
        SetChanged(false);
    }
    RunStep(m_.steps.endBusy);
    return saved;
}

bool ProjectCommands::Project_SaveAs_Click() {
    const ProjectInHand& p = m_.project;
    std::string proposal = p.ProjectFile;
    if (HasRoomData()) {
        std::string third = Trim(m_.data.set(0).rooms.back().names68[0].str());
        // File "Hall" with names68[0] "Stage" proposes "Hall_Stage"; a name that already contains
        // "Stage" is left as it is.
        if (!third.empty() && proposal.find(third) == std::string::npos) proposal += "_" + third;
    }
    proposal = MakeValidFileName(proposal, 255);
    std::string folder = p.ProjectPath, file = proposal;
    if (!SaveFile(m_.ports.ui, folder, file, "*.frd", "Project File (*.frd)")) return false;
    SetDatabaseFolder(m_.folders, 0, 0, folder);
    return SaveProjectAs(folder, file, true);
}

bool ProjectCommands::SaveProjectAs(const std::string& folderArg, const std::string& baseName,
                                    bool copyOptions) {
    ProjectInHand& p = m_.project;
    std::string folder = WithSlash(folderArg);
    std::string name = BaseNameOf(baseName);
    // The folder is stored as the work place even when the name is empty and nothing is saved.
    m_.settings.WorkPath = folder;
    SaveProgramSettings(m_.settings);
    if (name.empty()) return false;
    // A project whose name differs only in case would be overwritten (the
    // project in hand saved where it lies is no other project).
    std::string clash = ProjectNameClash(
        folder, name,
        p.ProjectPath.empty() ? "" : KindFileName(p.ProjectPath, p.ProjectFile, kKindRoom));
    if (!clash.empty()) {
        UserErrorShow(m_.ports.ui, "Save Project", clash);
        return false;
    }
    ShowNavigator();

    // The options file, named as ProjectOptionsFile names it, goes along when it exists and its
    // new path resolves to another file.
    if (copyOptions) {
        std::string oldOptions = p.ProjectPath + p.ProjectFile + ".ini";
        std::string newOptions = folder + name + ".ini";
        if (!p.ProjectPath.empty() && FileExists(oldOptions) &&
            ResolveNoCase(oldOptions) != ResolveNoCase(newOptions))
            CopyFileAtomic(oldOptions, newOptions);
    }
    RunStep(m_.steps.beginBusy);
    Progress("Save Project", 0);

    // The working copy goes to the new place before the project takes that
    // place, so a failure leaves the project in hand where it was.
    std::string error;
    if (!CopyFileSetBack(p.WorkPath, p.WorkFile, folder, name, error)) {
        UserErrorShow(m_.ports.ui, "Save Project",
                      "The project could not be saved: " + (error.empty() ? folder : error));
        Progress("Save Project", 1);
        RunStep(m_.steps.endBusy);
        return false;
    }
    p.ProjectFile = name;
    p.ProjectPath = folder;
    if (!p.projectLock.isFor(p.ProjectPath)) p.projectLock.Release();
    m_.share.PublishProject(p.ProjectPath, p.ProjectFile);
    UpdateRecentProjects(ini.recent, p.ProjectPath, p.ProjectFile);
    MakePathMenu();
    // Removed after ProjectPath has moved, so RemoveWorkFolder's guard compares against the new
    // project folder.
    RemoveWorkFolder(p.WorkPath);

    p.WorkFile = p.ProjectFile;
    // The new working folder is filled from the files just saved; without one, WorkPath is empty
    // and the working-copy save below is skipped.
    if (MakeWorkFolder()) {
        if (CopyFileSetIn(p.ProjectPath, p.ProjectFile, p.WorkPath, p.WorkFile, &error))
            MoveUnreadFiles(m_.data, {p.WorkPath, p.WorkFile});
        else
            UserErrorShow(m_.ports.ui, "Save Project",
                          "The saved project could not be copied to its working folder: " + error);
    }
    StoreWorkPlace();

    // Modules learn the new working path and file.
    m_.modules->BroadcastPathFile(p.WorkPath, p.WorkFile, 1);
    UpdateCaption();
    m_.navigator->Leave_Show(0);
    if (!p.WorkPath.empty()) SaveOrvaProject(m_.data, m_.report, {p.WorkPath, p.WorkFile});
    p.ProjectLoaded = true;
    SetChanged(false);
    m_.SetMenu();
    Progress("Save Project", 1);
    RunStep(m_.steps.endBusy);
    return true;
}

// ---------------------------------------------------------------- project options

void ProjectCommands::Edit_ProjectOptions_Click() {
    ProjectInHand& p = m_.project;
    if (!HasRoomData()) {
        InformationShow(m_.ports.ui, Title(), "Please load project first!");
        return;
    }
    RoomRecord& room = m_.data.set(0).rooms.back();
    std::string folder = p.ProjectPath, base = p.ProjectFile, label = room.hallName.str();
    const std::string oldLabel = label;
    int result =
        m_.steps.organizeProject ? m_.steps.organizeProject(folder, base, label, false) : -1;
    // A negative result cancels; 1 asks for the project to be saved under the returned folder and
    // base name.
    if (result < 0) return;
    if (result == 1 || label != oldLabel) {
        // The working copy carries the new name, so that saving keeps it.
        room.hallName = label;
        SaveProjectFile(m_.data, m_.report, {p.WorkPath, p.WorkFile}, kKindRoom);
    }
    if (result == 1)
        SaveProjectAs(folder, base, false);
    else if (label != oldLabel)
        p.ProjectChanged = true;
    UpdateCaption();
    m_.navigator->Leave_Show(0);
}

}  // namespace orva
