#pragma once
// The project navigator: the catalogue shown in the tree and as icons, the
// tables of the list view and the action behind every entry and row.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/item_set.h"
#include "navigator/catalogue.h"
#include "navigator/desk_file.h"
#include "navigator/stored_table.h"
#include "navigator/tables.h"

namespace orva {

class Desktops;
class ModuleList;
class Tools;
class Ui;
class Busy;
class MainView;
struct Libraries;

// What the navigator needs from the program above it.
class NavigatorHost {
  public:
    virtual ~NavigatorHost() = default;
    // Runs the handler of a menu item (the navigator has already checked
    // that the item is enabled and visible).
    virtual void runMenuCommand(const std::string& name) = 0;
    // File_Path_Click(position) and NewProject_Prototype(text, number).
    virtual void openRecentProject(int position) = 0;
    virtual void newPrototype(const std::string& text, int number) = 0;
    // The program's title and version text (the caption's).
    virtual std::string titleText() const = 0;
    virtual float lengthFactor() const = 0;
    virtual std::vector<RecentProject> recentProjects() const = 0;
    // Where a file dialog for an output file type starts (the index into
    // OutputFileTypes: 3 impact, 4 response, 5 BIR files ...), with a
    // trailing '/': the folder the modules are given for it.
    virtual std::string outputFolder(int fileType) const = 0;
    // The database folder of a book kind (1 speaker models, 2 light sources,
    // 3 wall materials, 4 textures, 15 modulators, 16 radiators), with a
    // trailing '/'; empty when none is known.
    virtual std::string databaseFolder(int bookKind) const = 0;
    // The project in hand was changed here (its desktop): the caption
    // shows that it awaits saving.
    virtual void projectChanged() = 0;
};

// How an entry shows at the moment.
struct LeafInfo {
    int image = 0;
    std::string text;
    // Listed greyed (it still reacts to a double-click).
    bool ghosted = false;
    // Neither listed nor put into the tree when false.
    bool enabled = false;
};

class Navigator {
  public:
    Navigator(const ProjectData& data, ModuleList& modules, Tools& tools, Ui& ui, Busy& busy,
              Libraries& libraries, Desktops& desks, NavigatorHost& host);

    // Remembers the window's tree and list, reads the program desktop and
    // builds the catalogue.
    void Leave_Init(MainView& view);
    // Leave_Init, the tree with the root selected and listed, and the
    // project's nodes. Called once, while the main window loads.
    void MakeTree(MainView& view);
    // 1: list "[Current Project]" and select its node (after a project was
    // read); 2: the same for "Room Edit" (after a new project was begun);
    // any other mode: list the current container again. Nothing before the
    // tree was made.
    void Leave_Show(int mode);
    // Lets go of the table the list shows (its cells read the project data
    // when painted), so that the data can change while the windows paint;
    // the list stays empty until an entry is shown again.
    void ReleaseTable();

    LeafInfo GetLeafInfo(std::int32_t id) const;

    // The whole tree again from the root, and the browsable, enabled
    // children of an entry below its node.
    void BuildTree();
    void AddChildNodes(std::int32_t id);
    // Adds, renames or removes "[Current Project]" and rebuilds the groups
    // whose entries depend on the project's items.
    void RefreshProjectNodes();
    void RefreshGroupNodes(std::int32_t group);

    // isRow false: `number` is a record; a browsable entry is listed, an
    // action leaf run. isRow true: `number` is a row of the current table.
    void ShowLeafContents(int number, bool isRow);
    // The action of a record (isRow false) or of a row of the current table.
    void pblLeaf_Clicked(int number, bool isRow);
    // Shows the table of a table entry in the list's report view.
    void pblLeaf_ShowTable(std::int32_t entry);
    // The desktop table of a link list (entries 2 and 81).
    void ShowDeskTable(const DeskList& list);
    // The view's text measure for table columns; empty where it has none.
    TextWidth ListTextWidth() const;

    // The open-file dialogs that hand a chosen file to the probe (kind 0
    // response file, 1 impact file) or the auralisation module (kind 0
    // response file, 1 BIR file).
    void ChooseProbeFile(int kind);
    void ChooseAuralFile(int kind);
    // The open-file dialog for a database file of a book kind, opened in the
    // kind's editing program.
    void ChooseDatabaseFile(int bookKind);

    // Events of the window's tree and list.
    void MainTree_NodeClick(const std::string& key);
    void MainView_DblClick();
    void MainView_MouseMove(bool overItem, int image, const std::string& text);
    // The right button released over the list: for a selected catalogue
    // item the context menu RMB_Menu, whose two commands add or remove the
    // item's link on the program desktop (RMB_LinkDesktop) and, while a
    // project is loaded, on the project desktop (RMB_LinkProject).
    void MainView_RightButtonUp();
    void RMB_LinkDesktop_Click();
    void RMB_LinkProject_Click();

    std::int32_t CurrentLeafId = kLeafRoot;
    const Catalogue& catalogue() const { return catalogue_; }

  private:
    bool ProjectLoaded() const;
    bool DataChecked() const;
    // The entry id of the selected list item when it is a catalogue item
    // ("C" or "L" key); -1 otherwise.
    std::int32_t SelectedEntry() const;
    // Runs the handler of a menu item while the item is enabled and visible.
    void MenuCommand(const std::string& name);
    void PrepareList();
    // The room module that is open, or a new one; 0 or less when none.
    std::int32_t RoomModule();
    void RowAction(int row);
    // A mapping, echo, viewer or ray-tracing leaf; nothing for any other entry.
    void StartCalculation(std::int32_t id);
    // The folder an open-file dialog for an output file type starts in.
    std::string OutputFolder(int fileType) const;
    // The memory check, then the open-file dialog for a file of an output
    // file type ("*." + extension, described as description + " (*.ext)");
    // false when either was declined.
    bool ChooseOutputFile(int fileType, const std::string& extension,
                          const std::string& description, std::string& folder, std::string& file);

    const ProjectData& data_;
    ModuleList& modules_;
    Tools& tools_;
    Ui& ui_;
    Busy& busy_;
    Libraries& libraries_;
    Desktops& desks_;
    NavigatorHost& host_;
    MainView* view_ = nullptr;
    Catalogue catalogue_;
};

}  // namespace orva
