/*
 * Keeps the project options dialog's state and reacts to each control event. Load fills everything
 * with the loading flag set. Path and name edits then recompute the path colour, the OK caption
 * and whether OK is enabled. The file-type list selects an index into `table`, and the combo box
 * writes the chosen folder name into that entry. Ok and Cancel only set `cancelled` and
 * `closeRequested`, which pblOrganize reads after the form returns.
 */
#include "project/project_options_dialog.h"

#include <algorithm>
#include <utility>

#include "project/select_path.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// A label as a folder name: trimmed, with no separator of either system.
std::string LabelFolderName(std::string_view label) {
    std::string name = Trim(label);
    std::replace(name.begin(), name.end(), '\\', '_');
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace

ProjectOptionsDialog::ProjectOptionsDialog(Ui& ui, std::string versionTitle,
                                           std::string projectsFolder)
    : ui_(ui), versionTitle_(std::move(versionTitle)), projectsFolder_(std::move(projectsFolder)) {}

void ProjectOptionsDialog::Load(const std::string& folder, const std::string& baseName,
                                const std::string& label, bool create, OutputFolderNames knownNames,
                                OutputFolderTable folderTable) {
    // Set for the whole fill: the path, file, label and output-folder handlers return early while
    // it is set.
    loading = true;
    createMode = create;
    givenFolder = WithSlash(folder);
    givenBaseName = baseName;
    givenLabel = label;
    // Cancelled until Ok says otherwise, so any other way out of the dialog counts as cancelling.
    cancelled = true;
    closeRequested = false;
    caption = Trim(versionTitle_) + " Project Options";
    okCaption = createMode ? "Create" : "OK";
    projectPath = givenFolder;
    projectFile = baseName;
    projectLabel = label;

    table = std::move(folderTable);
    // A short stored table keeps its own entries and gets the rest from the Beginner defaults. A
    // table of 3 keeps entries 0 to 2 and takes the defaults from index 3 onward.
    if (table.size() < static_cast<size_t>(kOutputFileTypes)) {
        OutputFolderTable beginner;
        DefaultOutputFolders(beginner, DefaultColumn::Beginner);
        for (size_t i = table.size(); i < beginner.size(); ++i) table.push_back(beginner[i]);
    }
    // The list is kept trimmed and unique even when the stored one was not.
    names.clear();
    for (const auto& n : knownNames) AddUniqueName(names, n);
    // Adding every table entry lets the combo box show the current folder of any file type.
    for (const auto& entry : table) AddUniqueName(names, entry);

    fileLines.clear();
    for (int t = 0; t < kOutputFileTypes; ++t) fileLines.push_back(FileTypeLine(t));
    // Runs before a type is shown; in edit mode the location is still the given one, so the
    // caption starts as "OK".
    UpdatePathState();
    selectedType = 0;
    ShowSelectedType();
    loading = false;
}

std::string ProjectOptionsDialog::chosenFolder() const {
    return WithSlash(Trim(projectPath));
}

std::string ProjectOptionsDialog::chosenBaseName() const {
    return Trim(projectFile);
}

// The comparison ignores case and trimming. Given "D:/Proj/" and "Book", a path box of " d:/proj"
// and a name of "book " count as unchanged.
bool ProjectOptionsDialog::locationChanged() const {
    return !EqualsNoCase(chosenFolder(), givenFolder) ||
           !EqualsNoCase(chosenBaseName(), Trim(givenBaseName));
}

void ProjectOptionsDialog::UpdatePathState() {
    projectPathColour = FolderExists(chosenFolder()) ? kPathColourExists : kPathColourMissing;
    UpdateOkCaption();
}

void ProjectOptionsDialog::UpdateOkCaption() {
    // In create mode the caption set by Load stays "Create"; in edit mode it is "Save" only when
    // the location changed.
    if (!createMode) okCaption = locationChanged() ? "Save" : "OK";
    // Ok_Cbt_Click ignores clicks while this is false.
    okEnabled = !chosenFolder().empty() && !chosenBaseName().empty();
}

void ProjectOptionsDialog::ProjectPath_Change(const std::string& text) {
    // The text is stored even while loading; only the recomputation is skipped.
    projectPath = text;
    if (loading) return;
    UpdatePathState();
}

void ProjectOptionsDialog::ProjectFile_Change(const std::string& text) {
    projectFile = text;
    if (loading) return;
    UpdateOkCaption();
}

void ProjectOptionsDialog::ProjectLabel_Change(const std::string& text) {
    projectLabel = text;
    // Only a new project's label proposes its folder: in edit mode a new
    // label must not move the project.
    if (loading || !createMode) return;
    // A path the user moved outside the given folder is left alone. Once a proposal has been made
    // the path still starts with givenFolder, so later label edits keep replacing it.
    if (!StartsWithNoCase(projectPath, givenFolder)) return;
    // givenFolder ends in '/', so the part up to its last '/' is the folder
    // itself and the proposal is a sub-folder of it.
    std::string parent = givenFolder.substr(0, givenFolder.rfind('/') + 1);
    std::string name = LabelFolderName(text);
    // With givenFolder "D:/Projects/" and label " My/Book ", the path becomes
    // "D:/Projects/My_Book/". A blank label sets it back to "D:/Projects/". Going through
    // ProjectPath_Change recomputes the colour and the caption.
    ProjectPath_Change(name.empty() ? parent : parent + name + "/");
}

void ProjectOptionsDialog::ShowSelectedType() {
    if (selectedType < 0 || selectedType >= kOutputFileTypes) return;
    // The combo box shows the position FindName gives for this type's folder in the name list.
    selectedName = FindName(names, table[static_cast<size_t>(selectedType)]);
    description = fileLines[static_cast<size_t>(selectedType)];
}

void ProjectOptionsDialog::File_Lbx_Click(int type) {
    // A click outside the known file types changes nothing.
    if (type < 0 || type >= kOutputFileTypes) return;
    selectedType = type;
    ShowSelectedType();
}

void ProjectOptionsDialog::OutputFolder_Cbx_Click(int index) {
    if (loading) return;
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return;
    selectedName = index;
    if (selectedType < 0 || selectedType >= kOutputFileTypes) return;
    // The choice is stored only for a valid selected type; otherwise just the combo selection
    // moves.
    table[static_cast<size_t>(selectedType)] = names[static_cast<size_t>(index)];
}

void ProjectOptionsDialog::AddFolder_Cbt_Click() {
    std::string answer;
    if (!InputShow(ui_, versionTitle_, "Enter new output folder name", answer)) return;
    // Only a non-negative index from AddUniqueName selects the name.
    int index = AddUniqueName(names, answer);
    // Selecting the name in the combo box gives it to the selected file type,
    // as choosing it there would.
    if (index >= 0) OutputFolder_Cbx_Click(index);
}

void ProjectOptionsDialog::FillDefaults(DefaultColumn column) {
    OutputFolderTable defaults;
    DefaultOutputFolders(defaults, column);
    // Entries past the known file types are not the defaults' business.
    std::copy(defaults.begin(), defaults.end(), table.begin());
    // New default names join the list so the combo box can show them.
    for (const auto& entry : defaults) AddUniqueName(names, entry);
    // Refreshes the combo box and description for the type still selected.
    ShowSelectedType();
}

void ProjectOptionsDialog::DefaultBeginner_Cbt_Click() {
    FillDefaults(DefaultColumn::Beginner);
}

void ProjectOptionsDialog::DefaultAdvanced_Cbt_Click() {
    FillDefaults(DefaultColumn::Advanced);
}

void ProjectOptionsDialog::Browse_Cbt_Click() {
    std::string folder = chosenFolder();
    // Browse starts at the projects folder when the box names no existing folder.
    if (!FolderExists(folder)) folder = projectsFolder_;
    pblSelectPath(ui_, folder);
    // The picker passes back "" on cancel, so cancelling leaves the path box as it was.
    if (!folder.empty()) ProjectPath_Change(folder);
}

void ProjectOptionsDialog::Ok_Cbt_Click() {
    // While OK is disabled the click does nothing and the dialog stays open.
    if (!okEnabled) return;
    cancelled = false;
    closeRequested = true;
}

void ProjectOptionsDialog::Cancel_Cbt_Click() {
    cancelled = true;
    closeRequested = true;
}

void ProjectOptionsDialog::Form_QueryUnload() {
    Cancel_Cbt_Click();
}

}  // namespace orva
