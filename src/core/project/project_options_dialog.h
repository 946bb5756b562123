#pragma once
// The project options dialog without its widgets: what its controls show and
// what each of their events does. The form (Qt, or a script in tests)
// forwards every user event here and shows the state afterwards.
#include <string>
#include <vector>

#include "project/output_folders.h"

namespace orva {

class Ui;

// Colours of the path box, as indices into the standard 16-colour palette.
inline constexpr int kPathColourExists = 0;    // black
inline constexpr int kPathColourMissing = 12;  // light red

class ProjectOptionsDialog {
  public:
    // `projectsFolder` is where Browse starts when the path box names no
    // existing folder.
    ProjectOptionsDialog(Ui& ui, std::string versionTitle, std::string projectsFolder);

    // Fills the dialog (quietly, with the loading flag set). `folder` is
    // remembered with a trailing '/'. Every table entry joins the name list.
    void Load(const std::string& folder, const std::string& baseName, const std::string& label,
              bool createMode, OutputFolderNames names, OutputFolderTable table);

    // Control events.
    void ProjectPath_Change(const std::string& text);
    void ProjectFile_Change(const std::string& text);
    void ProjectLabel_Change(const std::string& text);
    void File_Lbx_Click(int type);
    void OutputFolder_Cbx_Click(int index);
    void AddFolder_Cbt_Click();
    void DefaultBeginner_Cbt_Click();
    void DefaultAdvanced_Cbt_Click();
    void Browse_Cbt_Click();
    void Ok_Cbt_Click();
    void Cancel_Cbt_Click();
    // Closing the window counts as Cancel.
    void Form_QueryUnload();

    // The folder of the path box (trimmed, with a trailing '/') and the base
    // name (trimmed) as they would be taken on confirming.
    std::string chosenFolder() const;
    std::string chosenBaseName() const;
    // Folder or base name differ from those given (without regard to case).
    bool locationChanged() const;

    // What the controls show.
    std::string caption;      // the window's title
    std::string projectPath;  // ProjectPath_Tbx
    int projectPathColour = kPathColourExists;
    std::string projectFile;             // ProjectFile_Tbx
    std::string projectLabel;            // ProjectLabel_Tbx
    std::string okCaption;               // Ok_Cbt: "OK", "Save" or "Create"
    bool okEnabled = true;               // false while path or base name is blank
    std::vector<std::string> fileLines;  // File_Lbx, one line per file type
    int selectedType = -1;               // File_Lbx
    int selectedName = -1;               // OutputFolder_Cbx
    std::string description;             // Descr_Tbx

    // The dialog's data.
    OutputFolderNames names;  // OutputFolder_Cbx's list
    OutputFolderTable table;
    std::string givenFolder;
    std::string givenBaseName;
    std::string givenLabel;
    bool createMode = false;
    bool cancelled = true;
    bool loading = false;
    // Set by Ok, Cancel and closing; the form hides itself when it sees it.
    bool closeRequested = false;

  private:
    void UpdatePathState();
    void UpdateOkCaption();
    void ShowSelectedType();
    void FillDefaults(DefaultColumn column);

    Ui& ui_;
    std::string versionTitle_;
    std::string projectsFolder_;
};

}  // namespace orva
