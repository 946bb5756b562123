#pragma once
// The commands that move the project in hand: new, open, save, save as,
// close, the recent projects and OrvaMain.ini, and packing, installing and
// localising it through the import/export module.
#include <functional>
#include <map>
#include <string>

#include "app/settings.h"
#include "app/toolbar_layout.h"
#include "data/base_lists.h"
#include "data/data_report.h"
#include "data/item_set.h"
#include "libraries/libraries.h"
#include "libraries/reference_mode.h"
#include "modules/module_list.h"
#include "modules/share_channels.h"
#include "modules/tools.h"
#include "navigator/desktops.h"
#include "navigator/navigator.h"
#include "platform/main_view.h"
#include "platform/program_folders.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/work_aside.h"
#include "project/main_ini.h"
#include "project/project_in_hand.h"
#include "report/logs.h"

namespace orva {

// What the project commands ask of the main window around them.
class ProjectShell {
  public:
    virtual ~ProjectShell() = default;
    // The main window; null before it is loaded.
    virtual MainView* mainView() = 0;
    // The name the program was started as ("orva").
    virtual std::string programName() const = 0;
    // The menu states for the project in hand.
    virtual void SetMenu() = 0;
    // Runs another menu command by its item name.
    virtual bool MenuCommand(const std::string& itemName) = 0;
    // Ends the program (the shut-down sequence).
    virtual void ShutDown() = 0;
    // The project options dialog: -1 cancelled, 0 unchanged but the label, 1 moved.
    virtual int OrganizeProject(std::string& folder, std::string& baseName, std::string& label,
                                bool createMode) = 0;
    // The suite's busy marking around a long change of the project.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

// Everything the project commands work with, owned by the main module.
struct ProjectContext {
    Ui& ui;
    Busy& busy;
    Launcher& launcher;
    ProgramFolders& folders;
    SettingsStore& settings;
    BaseFolderLists& baseLists;
    Libraries& libraries;
    Logs& logs;
    AppDataReport& report;
    ShareChannels& share;
    ProjectData& data;
    Tools& tools;
    ProjectInHand& project;
    Desktops& desks;
    ModuleList& modules;
    Navigator& navigator;
    ProjectShell& shell;
    // Where copying, reading and writing the project's files run while the
    // windows keep answering.
    WorkAside& aside;
};

class ProjectCommands final : public ProjectOpener {
  public:
    explicit ProjectCommands(ProjectContext context) : c_(context) {}
    // The menu commands, by item name.
    void AddCommands(std::map<std::string, std::function<void()>>& commands);

    void Project_New_Click();
    void Project_Open_Click();
    void Project_Save_Click();
    bool Project_SaveAs_Click();
    void Project_Close_Click();
    void Project_Exit_Click();
    void File_Path_Click(int index);
    void Edit_ProjectOptions_Click();
    // Packing, installing and localising through the import/export module,
    // which each command starts and shuts down again.
    void Project_Ship_Click();
    void Project_Install_Click();
    void File_LocalizeBase_Click();

    // False only when the user cancelled (or chose to save and the save failed).
    bool CloseThisProject() override;
    void StartNewProject(const std::string& label, const std::string& folder,
                         const std::string& baseName, bool closeOnly);
    // False when nothing was opened (the message has been shown). A room data
    // file that cannot be read opens nothing and leaves the project in hand.
    bool OpenProject(const std::string& folder, const std::string& baseName) override;
    // A packed or foreign file turned into a project by the import module.
    bool OpenImportFileAs(std::string& folder, std::string& file);
    // Reads the working copy; true when reading changed (repaired) the data.
    // References to databases found nowhere are kept as they are. Without
    // `showMenu` the menu is left for the caller to update.
    bool ReadProject(bool showMenu = true);
    // What ReadProject reads and repairs, without the windows: it runs aside.
    bool ReadProjectFiles();
    // The reference check of the project in hand against the databases
    // under the data folder, with its log; true when it changed anything.
    // `pairChecked` hears of each pair done, for a progress report.
    bool CheckBooks(ReferenceMode mode, const std::function<void(int, int)>& pairChecked = {});
    // Edit > Check: repairs the references, replacing those found nowhere by
    // their defaults, then shows what the data check of the working copy
    // still misses.
    void Edit_Check_Click();
    bool SaveProject();
    bool SaveProjectAs(const std::string& folder, const std::string& baseName, bool copyOptions);
    // A new project from the installation's sample `number` (1..18), or a
    // prototype named after the sample when none is installed.
    void NewProject_Prototype(const std::string& text, int number);

    void MakePathMenu();
    void IniRead();
    void IniSave();
    // The caption for the project in hand, marked with a leading "*" while
    // its data has changed since it was saved.
    void UpdateCaption();
    // Removes the working folder by the removal rule (ask, always, never).
    void RemoveWorkFolder(const std::string& folder);

    bool HasRoomData() const;
    // The projects folder (database folder of kind 0) where the project
    // dialogs start.
    std::string ProjectsFolder() override;
    // A folder projects may be saved in and the project dialogs may start
    // in: writable and not inside the installation's program folder.
    bool KeepsProjects(const std::string& folder);
    // The sample's first file, "" when the installation has none of that number.
    std::string SampleFile(int number) const;

    MainIni ini;
    // The toolbar's layout, from OrvaMain.tlb when that holds one.
    ToolbarLayout toolbarLayout = DefaultToolbarLayout();

  private:
    void ShowNavigator();
    // ProjectChanged, and the caption's mark with it.
    void SetChanged(bool changed);
    bool Progress(const std::string& text, double fraction);
    void StoreWorkPlace();
    // The project folder and the room values the modules share.
    void ReadSharedValues();
    // A fresh working folder for the project in hand; reports when none
    // could be made (WorkPath is then empty).
    bool MakeWorkFolder();
    // Why the room data file of folder + base name cannot be opened as a
    // project, "" when it can.
    std::string RoomFileProblem(const std::string& folder, const std::string& baseName);
    // Ends an open that failed after the project in hand was given up: the
    // new working folder goes and no project is in hand.
    void AbandonOpen(const std::string& message);
    // Starts the import/export module and, when it is alive, runs `calls`
    // on it with a fresh working folder holding the project in hand (made
    // the setting WorkPath meanwhile); then shuts the module down, removes
    // the folder and restores WorkPath.
    void OnModuleCopy(
        const std::function<void(std::int32_t module, const std::string& copy)>& calls);
    // A call on the import/export module whose error is reported under
    // `procedure`; the by-reference arguments come back in `args`.
    bool CallImEx(std::int32_t index, const char* procedure, const std::string& member,
                  std::vector<ModuleValue>& args, ModuleValue* result = nullptr);
    // Writes the project in hand to its working copy.
    void SaveWorkingCopy();
    // Runs the data check of the working copy for the menu's check mark and
    // keeps its answer (in the job that read or wrote the set).
    void KnowDataCheck();
    ProjectContext c_;
};

}  // namespace orva
