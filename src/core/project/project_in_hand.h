#pragma once
// The project in hand and the commands that move it: new, open, save, save
// as, close, the recent projects and OrvaMain.ini. A project is never edited
// where it lives: opening copies its file set into a numbered working
// folder, the modules work on that copy, and saving copies it back.
#include <string>

#include "app/toolbar_layout.h"
#include "libraries/reference_mode.h"
#include "platform/folder_lock.h"
#include "project/main_ini.h"

namespace orva {

class MainModule;

struct ProjectInHand {
    std::string ProjectPath;  // with a trailing '/'; empty for an unsaved project
    std::string ProjectFile;  // base name without extension
    std::string WorkPath;     // the working copy's folder ("Dir$NNNN.or$/")
    std::string WorkFile;     // the working copy's base name
    bool ProjectLoaded = false;
    bool ProjectChanged = false;
    // The in-use mark of the working folder, held for as long as it is the
    // working folder, so that no other program offers it as a leftover.
    FolderLock workLock;
    // The mark of a leftover working folder opened as the project: held
    // while the project lives there.
    FolderLock projectLock;
};

class ProjectCommands {
  public:
    // Registers the menu commands and the start-up and shut-down steps it owns.
    explicit ProjectCommands(MainModule& m);

    void Project_New_Click();
    void Project_Open_Click();
    void Project_Save_Click();
    bool Project_SaveAs_Click();
    void Project_Close_Click();
    void Project_Exit_Click();
    void File_Path_Click(int index);
    void Edit_ProjectOptions_Click();

    // False only when the user cancelled (or chose to save and the save failed).
    bool CloseThisProject();
    void StartNewProject(const std::string& label, const std::string& folder,
                         const std::string& baseName, bool closeOnly);
    // False when nothing was opened (the message has been shown). A room data
    // file that cannot be read opens nothing and leaves the project in hand.
    bool OpenProject(const std::string& folder, const std::string& baseName);
    // A packed or foreign file turned into a project by the import module.
    bool OpenImportFileAs(std::string& folder, std::string& file);
    // Reads the working copy; true when reading changed (repaired) the data.
    // References to databases found nowhere are kept as they are.
    bool ReadProject();
    // The reference check of the project in hand against the databases
    // under the data folder, with its log; true when it changed anything.
    bool CheckBooks(ReferenceMode mode);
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
    std::string ProjectsFolder();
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
    MainModule& m_;
};

}  // namespace orva
