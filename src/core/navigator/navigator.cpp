/*
 * Drives the navigator: a catalogue of entries is shown as a tree and a list in a MainView, keyed
 * "C" + id for containers, "L" + id for actions and "T" + number for table rows. Leave_Init (or
 * MakeTree, which calls it) must come first, since it stores the view and builds the catalogue;
 * most methods return early while no view is set. A click lists a container's children through
 * ShowLeafContents, which then hands the entry to pblLeaf_Clicked. That dispatches by id through
 * the tables here to desk and entry tables, menu commands, modules, file dialogs and programs,
 * while desktop links go through Desktops.
 */
#include "navigator/navigator.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "data/book_files.h"
#include "data/item_access.h"
#include "data/kinds.h"
#include "modules/module_list.h"
#include "modules/tools.h"
#include "navigator/desktops.h"
#include "platform/main_view.h"
#include "platform/program_folders.h"
#include "report/messages.h"
#include "text/text.h"

namespace orva {
namespace {

// Builds keys such as "C12" or "L402"; the letter tells container, action or table row apart, and
// ParseKey reverses it.
std::string Key(char prefix, std::int32_t id) {
    return std::string(1, prefix) + std::to_string(id);
}

// A key's letter and the number after it; false when there is no number.
bool ParseKey(const std::string& key, char& prefix, std::int32_t& number) {
    // Needs a letter and at least one more character, and the whole rest must parse as a number:
    // "C12x" and "C" fail, while "T-3" gives -3.
    if (key.size() < 2) return false;
    prefix = key[0];
    const char* end = key.data() + key.size();
    auto [at, error] = std::from_chars(key.data() + 1, end, number);
    return error == std::errc() && at == end;
}

bool Between(std::int32_t id, std::int32_t first, std::int32_t last) {
    return id >= first && id <= last;
}

// Entries whose contents are a table in the list's report view.
bool IsTableEntry(std::int32_t id) {
    // 2 and 81 are the program and project desktops (see pblLeaf_ShowTable) and 70 the recent
    // projects; the ranges are exactly those of IsItemEntry.
    return id == 2 || id == 81 || id == 70 || Between(id, 92, 105) || Between(id, 161, 164) ||
           Between(id, 171, 174) || Between(id, 181, 184);
}

// Entries that stand for the items of one kind.
bool IsItemEntry(std::int32_t id) {
    // GetLeafInfo counts the items of KindOfLeaf for these and disables the entry when there are
    // none.
    return Between(id, 92, 105) || Between(id, 161, 164) || Between(id, 171, 174) ||
           Between(id, 181, 184);
}

// Output file types (indices into OutputFileTypes) the dialogs start in.
constexpr int kImpactFiles = 3;
constexpr int kResponseFiles = 4;
constexpr int kBirFiles = 5;

// Entries that run a menu command.
struct MenuEntry {
    std::int32_t id;
    const char* item;
};
// Looked up in pblLeaf_Clicked after the table entries; each runs its command through MenuCommand,
// so nothing happens while the item is hidden or disabled. Entries 541 and 543 share one command.
constexpr MenuEntry kMenuEntries[] = {
    {4, "Project_New"},
    {151, "Edit_Check"},
    {152, "Room_EditRoom"},
    {186, "View_Vision"},
    {270, "Project_Ship"},
    {271, "Project_Save"},
    {361, "Calc_Probe"},
    {381, "Calc_AuralFilter"},
    {382, "Calc_Aural"},
    {451, "View_OpenGLFile"},
    {453, "Help_Memory"},
    {501, "Project_WallBase"},
    {511, "File_MainDB_SpeakerBase"},
    {521, "File_MainDB_Bulb"},
    {531, "File_MainDB_Tape"},
    {541, "Project_IRBase"},
    {543, "Project_IRBase"},
    {551, "Help_Info"},
    {552, "Help_Topics"},
};

// Entries that open a program of the installation's folders.
struct ProgramEntry {
    std::int32_t id;
    const char* program;
    int folder;
};
constexpr ProgramEntry kProgramEntries[] = {
    {452, "OrvaHwSw.exe", kToolsFolder},  {454, "i_view32.exe", kToolsFolder},
    {455, "ZudUrez.exe", kProgramFolder}, {456, "orvapad.exe", kProgramFolder},
    {457, "ogltest.exe", kToolsFolder},
};

// Entries of a book kind: the pages that select the project's entries
// (401..406) and the choice of a database file (502 .. 544).
struct BookEntryLeaf {
    std::int32_t id;
    int kind;
};
// A select page opens its kind through EditPage with 0 and -1, the same call RowAction makes with
// a row for entries 92..99.
constexpr BookEntryLeaf kSelectPages[] = {{401, kKindHornBook},     {402, kKindBulbBook},
                                          {403, kKindWallBook},     {404, kKindTapeBook},
                                          {405, kKindRadiatorBook}, {406, kKindModulatorBook}};
// Each entry asks ChooseDatabaseFile for a file of its kind; the order differs from kSelectPages,
// which is harmless because lookup is by id.
constexpr BookEntryLeaf kDatabaseFiles[] = {{502, kKindWallBook},     {512, kKindHornBook},
                                            {522, kKindBulbBook},     {532, kKindTapeBook},
                                            {542, kKindRadiatorBook}, {544, kKindModulatorBook}};

// The mapping, echo, viewer and ray-tracing leaves: the module each starts
// and the "DirectAccess" it then sends.
enum class Start { Maps, Eyes, Rays };
// first and action are the two numbers sent with DirectAccess; for a mapping quantity, first is
// the quantity and action is 1.
struct Calculation {
    Start start;
    bool call;  // false: the module is only started
    std::int32_t first;
    std::int32_t action;
};

// The 2D leaf of each mapping quantity 1..17; its 3D leaf is the next id.
constexpr std::int32_t kQuantityLeaf2D[] = {0,   228, 230, 206, 208, 210, 201, 203, 192,
                                            194, 196, 198, 218, 220, 222, 224, 213, 215};

// Calculation leaves outside the quantity pairs, found by exact id; entries 175..178 only start
// their module, with no call.
struct SpecialCalculation {
    std::int32_t id;
    Calculation calculation;
};
constexpr SpecialCalculation kSpecialCalculations[] = {
    {227, {Start::Maps, true, 0, 2}},  {226, {Start::Maps, true, 0, 3}},
    {252, {Start::Maps, true, 0, 4}},  {251, {Start::Maps, true, 0, 5}},
    {232, {Start::Eyes, true, -1, 3}}, {253, {Start::Eyes, true, -2, 4}},
    {254, {Start::Eyes, true, -3, 5}}, {175, {Start::Eyes, false, 0, 0}},
    {176, {Start::Eyes, false, 0, 0}}, {177, {Start::Eyes, false, 0, 0}},
    {178, {Start::Eyes, false, 0, 0}}, {261, {Start::Rays, true, 0, 1}},
    {262, {Start::Rays, true, 0, 3}},  {263, {Start::Rays, true, 0, 2}},
};

std::optional<Calculation> FindCalculation(std::int32_t id) {
    // Quantity pairs are checked first: id 228 gives Maps with quantity 1, and 229 gives Eyes with
    // quantity 1. Index 0 of the table is never read.
    for (std::int32_t quantity = 1; quantity <= 17; ++quantity) {
        if (id == kQuantityLeaf2D[quantity]) return Calculation{Start::Maps, true, quantity, 1};
        if (id == kQuantityLeaf2D[quantity] + 1) return Calculation{Start::Eyes, true, quantity, 1};
    }
    for (const auto& s : kSpecialCalculations)
        if (s.id == id) return s.calculation;
    return std::nullopt;
}

// Returns a pointer into the static table, or null when no element has the id.
template <class Table>
auto FindEntry(const Table& table, std::int32_t id) -> decltype(&table[0]) {
    for (const auto& e : table)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

Navigator::Navigator(const ProjectData& data, ModuleList& modules, Tools& tools, Ui& ui, Busy& busy,
                     Libraries& libraries, Desktops& desks, NavigatorHost& host)
    : data_(data),
      modules_(modules),
      tools_(tools),
      ui_(ui),
      busy_(busy),
      libraries_(libraries),
      desks_(desks),
      host_(host) {}

bool Navigator::ProjectLoaded() const {
    return UpperBound(data_.set(0), kKindRoom) >= 1;
}

// The data-checked state is read back from the menu's check mark, which SetMenu keeps; it is false
// without a view.
bool Navigator::DataChecked() const {
    return view_ != nullptr && view_->menuChecked("Edit_Check");
}

void Navigator::MenuCommand(const std::string& name) {
    // A command runs only while its menu item is both enabled and visible, so catalogue entries
    // obey the same states as the menus.
    if (view_ && view_->menuEnabled(name) && view_->menuVisible(name)) host_.runMenuCommand(name);
}

// ---------------------------------------------------------------- catalogue

void Navigator::Leave_Init(MainView& view) {
    // Stores the view, reads the program desktop, and builds the catalogue from the host's trimmed
    // title text.
    view_ = &view;
    desks_.ReadProgramDesk();
    catalogue_ = Catalogue(Trim(host_.titleText()));
}

LeafInfo Navigator::GetLeafInfo(std::int32_t id) const {
    LeafInfo info;
    const Leaf* leaf = catalogue_.find(id);
    if (leaf == nullptr) return info;
    info.image = leaf->Image;
    info.text = leaf->Text;
    info.enabled = true;
    const bool loaded = ProjectLoaded();
    const bool checked = DataChecked();
    // The check-data entry switches its picture between images 5 and 6 with the data-check mark.
    if (id == kLeafCheckData) info.image = checked ? 6 : 5;
    if (id == kLeafCurrentProject) {
        if (loaded) {
            // The current-project entry is named after the last room's hall name; without a
            // project it is disabled, and so left out of the tree and the list.
            info.text = Trim(data_.set(0).rooms.back().hallName.str());
        } else {
            info.text = "[No Project Loaded]";
            info.enabled = false;
        }
    }
    if (IsItemEntry(id)) {
        // Negative counts are clamped to 0. For example, entry 93 with 12 items gets " (12)"
        // appended, while item entries above 105 keep their plain text.
        std::int32_t count = std::max(ITEM_Count_ID(data_, KindOfLeaf(id)), 0);
        info.enabled = count >= 1;
        if (Between(id, 92, 105)) info.text += " (" + std::to_string(count) + ")";
    }
    // Ghosted entries still show, greyed; an entry that needs checked data is ghosted only while a
    // project is loaded.
    if (leaf->NeedsProject && !loaded) info.ghosted = true;
    if (loaded && leaf->NeedsCheckedData && !checked) info.ghosted = true;
    return info;
}

// ---------------------------------------------------------------- tree

void Navigator::MakeTree(MainView& view) {
    // Initialises, builds the tree from the root and lists the root; that listing ends in
    // RefreshProjectNodes, which adds the project's nodes.
    Leave_Init(view);
    BuildTree();
    view_->treeSelect(Key('C', kLeafRoot));
    // Listing the root ends with the project's nodes.
    MainTree_NodeClick(Key('C', kLeafRoot));
}

void Navigator::Leave_Show(int mode) {
    if (view_ == nullptr) return;
    // Modes other than 1 and 2 redisplay the current container; modes 1 and 2 jump to the
    // current-project or room-edit entry and expand its node.
    if (mode != 1 && mode != 2) {
        ShowLeafContents(catalogue_.LeafIndex(CurrentLeafId), false);
        // A container that left the tree with the project (closed, or
        // without the items of a table) leaves the list too: both show the
        // root then, and the tree marks what the list shows.
        if (!view_->treeHas(Key('C', CurrentLeafId))) {
            CurrentLeafId = kLeafRoot;
            ShowLeafContents(catalogue_.LeafIndex(CurrentLeafId), false);
        }
        view_->treeSelect(Key('C', CurrentLeafId));
        return;
    }
    CurrentLeafId = mode == 1 ? kLeafCurrentProject : kLeafRoomEdit;
    ShowLeafContents(catalogue_.LeafIndex(CurrentLeafId), false);
    view_->treeSetExpanded(Key('C', CurrentLeafId), true);
    view_->treeSelect(Key('C', CurrentLeafId));
}

void Navigator::ReleaseTable() {
    if (view_ == nullptr) return;
    // Clears the pick strip together with the list, since the strip may name an entry of the list
    // being emptied.
    view_->setPickLeaf(0, "");
    view_->listClear();
}

void Navigator::BuildTree() {
    if (view_ == nullptr) return;
    view_->treeClear();
    const std::string root = Key('C', kLeafRoot);
    // The root node comes from catalogue record 0 and is expanded; AddChildNodes then adds the
    // browsable, enabled entries beneath it, recursively.
    view_->treeAdd("", root, catalogue_.record(0).Text, catalogue_.record(0).Image);
    view_->treeSetExpanded(root, true);
    AddChildNodes(kLeafRoot);
}

void Navigator::AddChildNodes(std::int32_t id) {
    const Leaf* leaf = catalogue_.find(id);
    if (leaf == nullptr || view_ == nullptr) return;
    for (std::int32_t c : leaf->Children) {
        // Action entries never get tree nodes, and a disabled entry is skipped along with its
        // whole subtree.
        if (!catalogue_.find(c)->Browsable) continue;
        LeafInfo info = GetLeafInfo(c);
        if (!info.enabled) continue;
        view_->treeAdd(Key('C', id), Key('C', c), info.text, info.image);
        AddChildNodes(c);
    }
}

void Navigator::RefreshProjectNodes() {
    if (view_ == nullptr) return;
    LeafInfo info = GetLeafInfo(kLeafCurrentProject);
    const std::string key = Key('C', kLeafCurrentProject);
    // The project node is added, renamed or removed according to GetLeafInfo, so the tree follows
    // opening and closing a project without a full rebuild.
    if (!view_->treeHas(key)) {
        if (info.enabled) {
            // In its catalogue place: before the next of the root's entries
            // that has a node.
            std::string before;
            bool past = false;
            // With root children A, current project, B and C, where B has no node, the new node is
            // placed before C.
            for (std::int32_t c : catalogue_.record(0).Children) {
                if (past && view_->treeHas(Key('C', c))) {
                    before = Key('C', c);
                    break;
                }
                past = past || c == kLeafCurrentProject;
            }
            view_->treeAdd(Key('C', kLeafRoot), key, info.text, info.image, before);
            AddChildNodes(kLeafCurrentProject);
        }
    } else if (info.enabled) {
        view_->treeSetText(key, info.text);
    } else {
        view_->treeRemove(key);
    }
    // Each of these groups is rebuilt so that its entries follow the current item counts.
    for (std::int32_t group : {90, 160, 170, 180}) RefreshGroupNodes(group);
}

void Navigator::RefreshGroupNodes(std::int32_t group) {
    if (view_ == nullptr || !view_->treeHas(Key('C', group))) return;
    // The selection is remembered by key and restored only if its node survived the rebuild.
    const std::string selected = view_->treeSelected();
    // Only browsable entries have nodes, so the entries that stand for a
    // kind without items are gone once the children are added again.
    for (std::int32_t c : catalogue_.find(group)->Children) view_->treeRemove(Key('C', c));
    AddChildNodes(group);
    if (!selected.empty() && view_->treeHas(selected)) view_->treeSelect(selected);
}

// ---------------------------------------------------------------- list

void Navigator::PrepareList() {
    // The strip named an entry of the list that goes now.
    view_->setPickLeaf(0, "");
    // Resets the list to a white background before filling; desktop tables set their own
    // background afterwards.
    view_->listSetBackground(0xFFFFFF);
    view_->listSetVisible(false);
    // The list goes at once, whatever its size; the busy window hears of it
    // only when there was something to clear.
    if (view_->listCount() > 0) {
        busy_.BUSY("Clearing List", 0, 0);
        view_->listClear();
        busy_.BUSY("Clearing List", 1, 0);
    } else {
        view_->listClear();
    }
    view_->listSetMode(ListMode::Icons);
}

// number is a catalogue index when isRow is false and a table row otherwise; only containers are
// listed here, and both cases then go to pblLeaf_Clicked.
void Navigator::ShowLeafContents(int number, bool isRow) {
    if (view_ == nullptr) return;
    if (!isRow) {
        if (number < 0 || number >= catalogue_.size()) return;
        const Leaf& leaf = catalogue_.record(number);
        if (leaf.Browsable) {
            PrepareList();
            for (std::int32_t c : leaf.Children) {
                LeafInfo info = GetLeafInfo(c);
                if (!info.enabled) continue;
                // Children get "C" keys when browsable and "L" keys otherwise; MainView_DblClick
                // reads that letter to choose between browsing and running.
                char prefix = catalogue_.find(c)->Browsable ? 'C' : 'L';
                view_->listAddIcon(Key(prefix, c), info.text, info.image, info.ghosted);
            }
        }
    }
    pblLeaf_Clicked(number, isRow);
    view_->listSetVisible(true);
    // Runs after every display, so the project node and the item groups match the entries' current
    // state.
    RefreshProjectNodes();
}

void Navigator::pblLeaf_ShowTable(std::int32_t entry) {
    if (view_ == nullptr) return;
    view_->listSetVisible(false);
    view_->listClear();
    view_->listSetMode(ListMode::Report);
    // Desktop entries take their list from Desktops; the rest build TableSources from the host and
    // go to EntryTable, and a null table leaves the list empty.
    if (entry == 2 || entry == 81) {
        ShowDeskTable(entry == 2 ? desks_.ProgramDesk : desks_.ProjectDesk);
        view_->listSetVisible(true);
        return;
    }
    TableSources sources{.data = data_,
                         .lengthFactor = host_.lengthFactor(),
                         .libraries = &libraries_,
                         .recent = host_.recentProjects(),
                         .busy = &busy_,
                         .textWidth = ListTextWidth()};
    if (auto table = EntryTable(sources, entry)) view_->listShowTable(std::move(table));
    view_->listSetVisible(true);
}

void Navigator::ShowDeskTable(const DeskList& list) {
    if (view_ == nullptr) return;
    view_->listSetBackground(kDeskBackground);
    view_->listSetMode(ListMode::Report);
    view_->listShowTable(DeskTable(list, *this, ListTextWidth()));
}

TextWidth Navigator::ListTextWidth() const {
    // Measured in the list's own font where the view can; estimated otherwise.
    if (view_ == nullptr || view_->listTextWidth("Wg") <= 0) return {};
    return [view = view_](const std::string& text) { return view->listTextWidth(text); };
}

// ---------------------------------------------------------------- actions

std::int32_t Navigator::RoomModule() {
    // Uses the room module already open when there is one, and otherwise starts one with -1.
    std::int32_t n = modules_.pblRoomModule();
    return n != 0 ? n : modules_.ShowModule_Room(-1);
}

void Navigator::StartCalculation(std::int32_t id) {
    std::optional<Calculation> c = FindCalculation(id);
    if (!c) return;
    // The module is always started; DirectAccess is sent with first and action only when a number
    // above 0 comes back and call is set.
    std::int32_t n = c->start == Start::Maps   ? modules_.ShowModule_Maps()
                     : c->start == Start::Eyes ? modules_.ShowModule_Eyes(0, 0)
                                               : modules_.ShowModule_Rays();
    if (n > 0 && c->call) modules_.Call(n, "DirectAccess", {c->first, c->action});
}

void Navigator::pblLeaf_Clicked(int number, bool isRow) {
    if (view_ == nullptr) return;
    if (isRow) {
        RowAction(number);
        return;
    }
    if (number < 0 || number >= catalogue_.size()) return;
    const Leaf& leaf = catalogue_.record(number);
    const std::int32_t id = leaf.Id;
    // Dispatch by id: tables first, then menu entries, prototypes 41..58 as kinds 1..18, and room
    // pages 131..138 as 1..8. Anything unmatched goes to StartCalculation, which ignores unknown
    // ids.
    if (IsTableEntry(id)) {
        pblLeaf_ShowTable(id);
    } else if (const MenuEntry* m = FindEntry(kMenuEntries, id)) {
        MenuCommand(m->item);
    } else if (Between(id, 41, 58)) {
        host_.newPrototype(leaf.Text, id - 40);
    } else if (Between(id, 131, 138)) {
        modules_.ShowModule_Room(static_cast<std::int16_t>(id - 130));
    } else if (id == 362 || id == 363) {
        // 362 asks for an impact file and 363 for a response file.
        ChooseProbeFile(id == 362 ? 1 : 0);
    } else if (id == 384 || id == 385) {
        // 384 asks for a response file and 385 for a BIR file.
        ChooseAuralFile(id == 384 ? 0 : 1);
    } else if (const BookEntryLeaf* page = FindEntry(kSelectPages, id)) {
        modules_.EditPage(static_cast<std::int16_t>(page->kind), 0, -1);
    } else if (const BookEntryLeaf* base = FindEntry(kDatabaseFiles, id)) {
        ChooseDatabaseFile(base->kind);
    } else if (const ProgramEntry* program = FindEntry(kProgramEntries, id)) {
        tools_.StartNamedProgram(program->program, program->folder);
    } else {
        StartCalculation(id);
    }
    // The header above the list names the current container.
    LeafInfo current = GetLeafInfo(CurrentLeafId);
    // The header is refreshed after every action and is taken from CurrentLeafId, not from the
    // clicked entry.
    view_->setCurrentLeaf(current.image, current.text);
}

void Navigator::RowAction(int row) {
    // Rows are read against the current container, so CurrentLeafId must name the table the list
    // shows.
    const std::int32_t entry = CurrentLeafId;
    const int kind = KindOfLeaf(entry);
    if (entry == 70) {
        // Only rows 1..kMaxRecentProjects open a project.
        if (Between(row, 1, kMaxRecentProjects)) host_.openRecentProject(row);
    } else if (Between(entry, 92, 99)) {
        modules_.EditPage(static_cast<std::int16_t>(kind), row, -1);
    } else if (Between(entry, 100, 105)) {
        tools_.OpenBookEntry(kind, row);
    } else if (Between(entry, 161, 164)) {
        std::int32_t n = RoomModule();
        // Entries 161..164 send offsets 3..6 as the second number; for example, 162 sends {row,
        // 4}.
        if (n > 0) modules_.Call(n, "DirectAccess", {row, entry - 158});
    } else if (entry == 171 || entry == 172 || entry == 174) {
        modules_.ShowModule_Eyes(static_cast<std::int16_t>(kind), row);
    } else if (Between(entry, 181, 184)) {
        std::int32_t n = modules_.ShowModule_Visi();
        // As above, but through the module from ShowModule_Visi, with offsets 1..4.
        if (n > 0) modules_.Call(n, "DirectAccess", {row, entry - 180});
    }
}

// ---------------------------------------------------------------- file choices

std::string Navigator::OutputFolder(int fileType) const {
    return host_.outputFolder(fileType);
}

bool Navigator::ChooseOutputFile(int fileType, const std::string& extension,
                                 const std::string& description, std::string& folder,
                                 std::string& file) {
    // Stops before any dialog when the memory check fails.
    if (!tools_.MemoryCheck()) return false;
    folder = OutputFolder(fileType);
    file.clear();
    if (!OpenFile(ui_, folder, file, "*." + extension, description + " (*." + extension + ")"))
        return false;
    // The folder as the dialog left it, given a trailing slash so it can be joined with the file
    // name.
    folder = WithSlash(folder);
    return true;
}

void Navigator::ChooseProbeFile(int kind) {
    std::string folder, file;
    // Kind 1 picks impact files (.mpc) and 0 response files (.rsp); OleProbeInit receives kind +
    // 1, so 2 or 1.
    bool chosen = kind == 1
                      ? ChooseOutputFile(kImpactFiles, "mpc", "Impact File", folder, file)
                      : ChooseOutputFile(kResponseFiles, "rsp", "Response File", folder, file);
    if (chosen) modules_.OleProbeInit(static_cast<std::int16_t>(kind + 1), folder, file);
}

void Navigator::ChooseAuralFile(int kind) {
    std::string folder, file;
    bool chosen = kind == 1
                      ? ChooseOutputFile(kBirFiles, "bir", "BIR File", folder, file)
                      : ChooseOutputFile(kResponseFiles, "rsp", "Response File", folder, file);
    if (chosen) modules_.OpenAuralFile(static_cast<std::int16_t>(kind + 1), folder, file);
}

void Navigator::ChooseDatabaseFile(int bookKind) {
    // Book kinds without a main-part extension have no database file to choose.
    const std::string extension = BaseFileExtension(bookKind, kPartMain);
    if (extension.empty()) return;
    std::string folder = host_.databaseFolder(bookKind), file;
    if (!OpenFile(ui_, folder, file, "*." + extension,
                  KindLabel(bookKind, false, false) + " (*." + extension + ")"))
        return;
    tools_.OpenDatabaseFile(bookKind, WithSlash(folder) + file);
}

// ---------------------------------------------------------------- events

void Navigator::MainTree_NodeClick(const std::string& key) {
    char prefix = 0;
    std::int32_t id = 0;
    // Only container keys list anything; a malformed key or an unknown id leaves CurrentLeafId as
    // it was.
    if (!ParseKey(key, prefix, id) || prefix != 'C') return;
    int number = catalogue_.LeafIndex(id);
    if (number < 0) return;
    CurrentLeafId = id;
    ShowLeafContents(number, false);
}

void Navigator::MainView_DblClick() {
    if (view_ == nullptr) return;
    const std::string key = view_->listSelected();
    char prefix = 0;
    std::int32_t n = 0;
    if (!ParseKey(key, prefix, n)) return;
    if (prefix == 'C') {
        const Leaf* leaf = catalogue_.find(n);
        // A container is browsed only when it has a tree node, so the list and the tree stay in
        // step; the node is selected after it is listed.
        if (leaf == nullptr || !leaf->Browsable || !view_->treeHas(key)) return;
        CurrentLeafId = n;
        MainTree_NodeClick(key);
        view_->treeSelect(key);
    } else if (prefix == 'L') {
        // Action keys go through ShowLeafContents, which lists nothing for a non-browsable entry
        // and then runs it in pblLeaf_Clicked.
        int number = catalogue_.LeafIndex(n);
        if (number >= 0) ShowLeafContents(number, false);
    } else if (prefix == 'T') {
        // The number from a "T" key, which is negative for a twin in item tables, is passed on as
        // the row.
        ShowLeafContents(n, true);
    }
}

std::int32_t Navigator::SelectedEntry() const {
    char prefix = 0;
    std::int32_t id = 0;
    if (view_ == nullptr || !ParseKey(view_->listSelected(), prefix, id)) return -1;
    // Only entry keys count; table rows and unparsable keys give -1.
    return prefix == 'C' || prefix == 'L' ? id : -1;
}

void Navigator::MainView_RightButtonUp() {
    const std::int32_t id = SelectedEntry();
    if (id < 0) return;
    std::vector<MenuChoice> items;
    // With add and remove false the call only asks whether the link exists, and the answer chooses
    // the menu text.
    items.push_back({"RMB_LinkDesktop", desks_.ProgramDeskLink(id, false, false)
                                            ? "Remove Link from Desktop"
                                            : "Add Link to Desktop"});
    if (ProjectLoaded())
        items.push_back({"RMB_LinkProject", desks_.ProjectDeskLink(id, false, false)
                                                ? "Remove Link from Project Desktop"
                                                : "Add Link to Project Desktop"});
    const std::string chosen = view_->listPopupMenu("RMB_Menu", items);
    if (chosen == "RMB_LinkDesktop") RMB_LinkDesktop_Click();
    if (chosen == "RMB_LinkProject") RMB_LinkProject_Click();
}

void Navigator::RMB_LinkDesktop_Click() {
    const std::int32_t id = SelectedEntry();
    if (id < 0) return;
    // Toggles the link; Leave_Show(0) then redisplays the current container, so an open desktop
    // table shows the change.
    desks_.ProgramDeskLink(id, true, true);
    Leave_Show(0);
}

void Navigator::RMB_LinkProject_Click() {
    const std::int32_t id = SelectedEntry();
    if (id < 0 || !ProjectLoaded()) return;
    desks_.ProjectDeskLink(id, true, true);
    host_.projectChanged();
    Leave_Show(0);
}

void Navigator::MainView_MouseMove(bool overItem, int image, const std::string& text) {
    if (view_ == nullptr) return;
    // Only items with a picture above 0 name themselves in the pick strip; anything else clears
    // it.
    if (overItem && image > 0)
        view_->setPickLeaf(image, "Double-Click to use: " + text);
    else
        view_->setPickLeaf(0, "");
}

}  // namespace orva
