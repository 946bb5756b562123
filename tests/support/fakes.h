#pragma once
// Test doubles of the core's ports.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/main_module.h"
#include "platform/main_view.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/work_aside.h"
#include "windows/picture_view.h"
#include "windows/temp_path_view.h"

namespace orva {

// Rectangles in failure messages read as left, top, width, height.
inline void PrintTo(const TwipRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

}  // namespace orva

namespace orva::testing {

// Everything the program showed or asked, in order.
struct Shown {
    std::string kind;  // "message", "input", "open", "save", "font", "folder", "welcome", "choice"
    std::string title;
    std::string text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // File dialogs: the filter and its description (a list of types as
    // their patterns and descriptions joined with '|'), and the type chosen
    // first.
    std::string filter = {}, description = {};
    int filterIndex = 0;
    // The thread that asked.
    std::thread::id thread = std::this_thread::get_id();
};

// A Ui that answers from a script. Messages with only an OK button are
// recorded and answered without a script; every question (more than one
// button, an input, a dialog) must have been scripted, in order, or the test
// fails. Whatever remains scripted when it is destroyed fails the test too.
class ScriptedUi : public Ui {
  public:
    ~ScriptedUi() override;

    // A question whose text contains textPart.
    ScriptedUi& expectQuestion(std::string textPart, MsgAnswer answer);
    ScriptedUi& expectInput(std::string textPart, std::optional<std::string> answer);
    // The answer is a full path; nullopt cancels. A dialog with a list of
    // types answers the first type whose pattern the path's name matches.
    ScriptedUi& expectOpenFile(std::optional<std::string> path);
    ScriptedUi& expectSaveFile(std::optional<std::string> path);
    ScriptedUi& expectFolder(std::optional<std::string> folder);
    ScriptedUi& expectFont(std::optional<FontSpec> font);
    ScriptedUi& expectWelcome(std::string userName);
    // A pick from a list whose title contains titlePart; nullopt cancels.
    ScriptedUi& expectChoice(std::string titlePart, std::optional<int> index);

    std::vector<Shown> shown;
    // The texts of all messages shown, for quick checks.
    std::vector<std::string> texts() const;
    bool scriptDone() const { return script_.empty(); }

    MsgAnswer messageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                         const std::string& text) override;
    std::optional<std::string> inputBox(const std::string& title, const std::string& prompt,
                                        const std::string& defaultAnswer) override;
    bool openFile(FileDialogRequest& request) override;
    bool saveFile(FileDialogRequest& request) override;
    bool chooseFont(FontSpec& font) override;
    std::optional<std::string> selectFolder(const std::string& title,
                                            const std::string& start) override;
    void welcome(std::string& userName) override;
    std::optional<int> chooseItem(const std::string& title,
                                  const std::vector<std::string>& items) override;

  private:
    struct Step {
        std::string kind;
        std::string textPart;
        MsgAnswer answer = MsgAnswer::Ok;
        std::optional<std::string> text;
        std::optional<FontSpec> font;
    };
    std::optional<Step> next(const std::string& kind, const std::string& text);
    bool fileDialog(const std::string& kind, FileDialogRequest& request);
    std::deque<Step> script_;
};

class MapRegistry : public Registry {
  public:
    std::map<std::pair<std::string, std::string>, std::string> values;
    void put(const std::string& key, const std::string& name, const std::string& v) {
        values[{key, name}] = v;
    }
    std::optional<std::string> value(const std::string& key,
                                     const std::string& name) const override;
};

class MapUserSettings : public UserSettings {
  public:
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
    std::string get(const std::string& application, const std::string& section,
                    const std::string& key, const std::string& defaultValue) const override;
    void set(const std::string& application, const std::string& section, const std::string& key,
             const std::string& value) override;
};

class RecordingLauncher : public Launcher {
  public:
    std::vector<std::vector<std::string>> started;
    std::vector<std::string> opened;
    long nextPid = 4242;  // -1 makes every start fail
    int exitStatus = 0;
    long start(const std::vector<std::string>& argv) override;
    int startAndWait(const std::vector<std::string>& argv) override;
    bool open(const std::string& path) override;
};

class FixedClock : public Clock {
  public:
    double seconds = 12 * 3600.0;  // since midnight; tests move it
    std::chrono::system_clock::time_point now() const override;
    double secondsSinceMidnight() const override { return seconds; }
    std::string shortTime() const override;
};

class RecordingSound : public Sound {
  public:
    std::vector<std::string> played;
    void play(const std::string& path) override { played.push_back(path); }
};

// Records every report; answers BUSY with false while abortRequested is set.
// Runs each job on a thread of its own and turns `tick` on the calling
// thread meanwhile, as the window system's runner does.
class ThreadRunner : public WorkRunner {
  public:
    // The thread of each job run.
    std::vector<std::thread::id> jobThreads;
    void Run(const std::function<void()>& job, const std::function<void()>& tick) override;
};

class FakeBusy : public Busy {
  public:
    struct Call {
        std::string text;
        double fraction = 0;
        std::int32_t flags = 0;
        // The thread that reported: the windows' own in the program.
        std::thread::id thread = std::this_thread::get_id();
        bool operator==(const Call&) const = default;
    };
    bool isActive = false;
    bool abortRequested = false;
    std::vector<Call> calls;
    int breaks = 0;
    int restarts = 0;
    int aborts = 0;
    bool active() const override { return isActive; }
    bool BUSY(const std::string& text, double fraction, std::int32_t flags) override {
        calls.push_back({text, fraction, flags});
        return !abortRequested;
    }
    void Break() override { ++breaks; }
    void Restart() override { ++restarts; }
    void abortbusy() override { ++aborts; }
};

// An in-memory main window: every menu item known by name, caption, status
// panels and geometry, so tests can ask what a user would see.
class MemoryMainView : public MainView {
  public:
    struct Item {
        bool visible = true;
        bool enabled = true;
        bool checked = false;
        std::string caption;
    };
    MemoryMainView();

    std::map<std::string, Item> items;
    std::map<int, std::string> status;
    std::string captionText;
    std::vector<std::string> toolbar;
    bool titleVisible = true;
    CascadeFrame cascade;
    bool navVisible = false;
    WindowState state = WindowState::Normal;
    TwipRect rect{0, 0, 9000, 6000};
    TwipRect screenRect{0, 0, 28800, 16200};  // 1920 x 1080 pixels at 15 twips a pixel
    TwipRect workRect{0, 0, 28800, 15600};

    WindowState windowState() const override { return state; }
    void setWindowState(WindowState s) override { state = s; }
    TwipRect geometry() const override { return rect; }
    void setGeometry(const TwipRect& r) override { rect = r; }
    TwipRect screen() const override { return screenRect; }
    TwipRect virtualScreen() const override { return screenRect; }
    TwipRect workArea() const override { return workRect; }
    CascadeFrame cascadeFrame() const override { return cascade; }

    void setCaption(const std::string& c) override { captionText = c; }
    std::string caption() const override { return captionText; }
    bool hasMenuItem(const std::string& name) const override { return items.count(name) > 0; }
    void setMenuVisible(const std::string& name, bool v) override { item(name).visible = v; }
    bool menuVisible(const std::string& name) const override { return citem(name).visible; }
    void setMenuEnabled(const std::string& name, bool v) override { item(name).enabled = v; }
    bool menuEnabled(const std::string& name) const override { return citem(name).enabled; }
    void setMenuChecked(const std::string& name, bool v) override { item(name).checked = v; }
    bool menuChecked(const std::string& name) const override { return citem(name).checked; }
    void setMenuCaption(const std::string& name, const std::string& c) override {
        item(name).caption = c;
    }
    std::string menuCaption(const std::string& name) const override { return citem(name).caption; }
    void setToolbarLayout(const std::vector<std::string>& layout) override { toolbar = layout; }
    void setStatusText(int panel, const std::string& text) override { status[panel] = text; }
    std::string statusText(int panel) const override;
    void setTitlePictureVisible(bool v) override { titleVisible = v; }
    bool titlePictureVisible() const override { return titleVisible; }
    void setNavigatorVisible(bool v) override { navVisible = v; }
    bool navigatorVisible() const override { return navVisible; }

    // The navigator's controls.
    struct Node {
        std::string parent, text;
        int image = 0;
        bool expanded = false;
        std::vector<std::string> children;
    };
    struct Icon {
        std::string key, text;
        int image = 0;
        bool ghosted = false;
    };
    std::map<std::string, Node> nodes;
    std::vector<std::string> topNodes;
    std::string selectedNode;
    bool listVisible = true;
    ListMode mode = ListMode::Icons;
    std::vector<Icon> icons;
    std::shared_ptr<const ListTable> table;
    std::uint32_t background = 0xFFFFFF;
    std::string selectedItem;
    int currentImage = 0, pickImage = 0;
    std::string currentText, pickText;
    int listClears = 0;
    struct Popup {
        std::string menu;
        std::vector<MenuChoice> items;
    };
    std::vector<Popup> popups;
    std::string popupChoice;

    void treeClear() override;
    bool treeAdd(const std::string& parentKey, const std::string& key, const std::string& text,
                 int image, const std::string& before = {}) override;
    void treeRemove(const std::string& key) override;
    bool treeHas(const std::string& key) const override { return nodes.count(key) > 0; }
    std::string treeText(const std::string& key) const override;
    void treeSetText(const std::string& key, const std::string& text) override;
    void treeSetExpanded(const std::string& key, bool expanded) override;
    void treeSelect(const std::string& key) override;
    std::string treeSelected() const override { return selectedNode; }
    std::vector<std::string> treeChildren(const std::string& parentKey) const override;
    void listSetVisible(bool v) override { listVisible = v; }
    std::size_t listCount() const override;
    void listClear() override;
    void listSetMode(ListMode m) override { mode = m; }
    ListMode listMode() const override { return mode; }
    void listAddIcon(const std::string& key, const std::string& text, int image,
                     bool ghosted) override {
        icons.push_back({key, text, image, ghosted});
    }
    void listShowTable(std::shared_ptr<const ListTable> t) override { table = std::move(t); }
    void listSetBackground(std::uint32_t rgb) override { background = rgb; }
    std::string listSelected() const override { return selectedItem; }
    // Records the popup menus opened and answers with `popupChoice`.
    std::string listPopupMenu(const std::string& menuName,
                              const std::vector<MenuChoice>& items) override {
        popups.push_back({menuName, items});
        return popupChoice;
    }
    void setCurrentLeaf(int image, const std::string& text) override {
        currentImage = image;
        currentText = text;
    }
    void setPickLeaf(int image, const std::string& text) override {
        pickImage = image;
        pickText = text;
    }
    // The texts of the listed icons, in order.
    std::vector<std::string> iconTexts() const;
    const Icon* icon(const std::string& key) const;
    // The texts of the children of a node, in order.
    std::vector<std::string> childTexts(const std::string& parentKey) const;
    // The report's rows as tab-separated lines, the header line first.
    std::vector<std::string> tableLines() const;

  private:
    Item& item(const std::string& name);
    const Item& citem(const std::string& name) const;
};

// The organiser's window in memory. `whileShown` is what the user does while
// it is up (clicks through the organiser's events); showModal returns after it.
class MemoryTempPathView : public TempPathView {
  public:
    std::string searched;
    bool older = false;
    std::vector<TempPathLine> lines;
    int selected = -1;
    std::map<std::string, bool> enabled{
        {"Open_Cbt", true}, {"SaveAs_Cbt", true}, {"Delete_Cbt", true}};
    int shows = 0;
    bool open = false;  // between showModal and closeWindow
    std::function<void()> whileShown;

    void setSearchedFolder(const std::string& folder) override { searched = folder; }
    void setOlderTicked(bool ticked) override { older = ticked; }
    void setLines(const std::vector<TempPathLine>& l) override { lines = l; }
    void selectLine(int index) override { selected = index; }
    void setButtonEnabled(const std::string& name, bool on) override;
    void showModal() override;
    void closeWindow() override { open = false; }
    // The three buttons' states as "open saveAs delete", each 0 or 1.
    std::string buttons() const;
};

// The picture window in memory: a saved picture is the file
// "picture:<extension>"; `journal` records captures, saves and the
// clipboard, `runs` the programs run. The converter (a run with
// "/convert=TARGET") writes "converted" to its target when `converterWrites`.
class MemoryPictureView : public PictureView {
  public:
    std::vector<std::string> formats{"bmp", "jpg", "png"};
    std::vector<std::string> journal;
    std::vector<std::vector<std::string>> runs;
    int converterStatus = 0;
    bool converterWrites = true;

    bool captureMainWindow(bool stamp) override;
    bool canWrite(const std::string& extension) const override;
    bool savePicture(const std::string& path, const std::string& extension) override;
    void copyToClipboard() override { journal.push_back("clipboard"); }
    int runAndWait(const std::vector<std::string>& argv) override;
};

// Start-up's host with the in-memory main window; `journal` (when set)
// records "show" and "unload".
class FakeAppHost : public AppHost {
  public:
    std::string name = "orva-test";
    MemoryMainView view;
    std::vector<std::string>* journal = nullptr;
    bool created = false, shown = false, unloaded = false;
    std::string executableName() const override { return name; }
    MainView& createMainWindow() override {
        created = true;
        return view;
    }
    void showMainWindow() override {
        shown = true;
        if (journal) journal->push_back("show");
    }
    void unloadAllForms() override {
        unloaded = true;
        if (journal) journal->push_back("unload");
    }
    MemoryTempPathView tempPath;
    TempPathView* tempPathWindow(TempOrganizer&) override { return &tempPath; }
    MemoryPictureView pictures;
    PictureView* pictureWindow() override { return &pictures; }
    int fontsApplied = 0;
    FontSpec lastFont;
    void applyFontToForms(const FontSpec& font) override {
        ++fontsApplied;
        lastFont = font;
    }
};

// A fresh folder under the system temporary folder, removed afterwards.
// Sets environment variables for one test and puts the old values back.
class EnvGuard {
  public:
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder with a trailing '/'.
    const std::string& path() const { return path_; }
    // Creates a sub-folder and returns it with a trailing '/'.
    std::string sub(const std::string& name) const;
    // Writes a file below the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

  private:
    std::string path_;
};

// Every entry of a folder by name, hidden ones included: a regular file's
// bytes, "<folder>" or "<other>" for anything else. Folders are not entered.
std::map<std::string, std::string> FolderFiles(const std::string& folder);

// The doubles of every port and a throw-away installation whose four
// folders exist (named after their values: tmp/"Tools Path"/ ...), for tests
// that run a whole main module.
struct TestApp {
    TempFolder tmp;
    ScriptedUi ui;
    MapRegistry registry;
    MapUserSettings user;
    RecordingLauncher launcher;
    FixedClock clock;
    RecordingSound sound;
    FakeBusy busy;

    TestApp();
    std::string folder(const std::string& valueName) const { return tmp.path() + valueName + "/"; }
    // Stores a user name in orva30.ini, so that start-up shows no Welcome.
    void storeUserName(const std::string& name);
    // None: the project's file work runs where it is called.
    WorkRunner* workRunner = nullptr;

    Ports ports() {
        return {ui, registry, user, launcher, clock, sound, busy, nullptr, nullptr, workRunner};
    }
    std::unique_ptr<MainModule> make() { return std::make_unique<MainModule>(ports()); }
};

}  // namespace orva::testing
