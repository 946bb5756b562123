#pragma once
// The state of one running main module and the life of its main window:
// start-up, the window's own events, the window arrangement commands and
// shut-down. One object owns everything; the GUI builds it with the real
// ports, tests with doubles.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/library_check.h"
#include "app/picture_commands.h"
#include "app/settings.h"
#include "app/termination.h"
#include "app/toolbar_layout.h"
#include "data/base_lists.h"
#include "data/data_report.h"
#include "data/item_set.h"
#include "libraries/libraries.h"
#include "libraries/menu_texts.h"
#include "modules/module_list.h"
#include "modules/share_channels.h"
#include "modules/tools.h"
#include "navigator/desktops.h"
#include "navigator/menu_help.h"
#include "navigator/navigator.h"
#include "platform/main_view.h"
#include "platform/program_folders.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/work_aside.h"
#include "app/project_commands.h"
#include "project/project_in_hand.h"
#include "report/logs.h"
#include "windows/temp_organizer.h"

namespace orva {

class OptionsView;

struct Ports {
    Ui& ui;
    Registry& registry;
    UserSettings& user;
    Launcher& launcher;
    Clock& clock;
    Sound& sound;
    Busy& busy;
    // Creates the module objects; none given: no module class is installed.
    ModuleHost* moduleHost = nullptr;
    // Brings a module's window to the front; none given: only "Activate" does.
    WindowRaiser* windowRaiser = nullptr;
    // Runs long file work aside while the windows answer; none given: the
    // work runs where it is called.
    WorkRunner* workRunner = nullptr;
};

// What start-up and shut-down need from the program around the core.
class AppHost {
  public:
    virtual ~AppHost() = default;
    // The name the program was started as, without folder ("orva").
    virtual std::string executableName() const = 0;
    // Creates the main window; the core then loads it (Form_Load).
    virtual MainView& createMainWindow() = 0;
    virtual void showMainWindow() = 0;
    // Unloads every open form; the program ends when the last is gone.
    virtual void unloadAllForms() = 0;
    // Sets the font on every open form and each of its controls.
    virtual void applyFontToForms(const FontSpec& font) { (void)font; }
    // The temporary-folder organiser's window (TempPath_Frm), created on
    // first use and owned by the host; null where there is none.
    virtual TempPathView* tempPathWindow(TempOrganizer& organizer) {
        (void)organizer;
        return nullptr;
    }
    // A new Options dialog window, owned by the host until the next call;
    // null where there is none.
    virtual OptionsView* optionsWindow() { return nullptr; }
    // The picture window of the main window, owned by the host; null where
    // there is none.
    virtual PictureView* pictureWindow() { return nullptr; }
    // The toolbar dialog on `layout`: the layout the user chose, nullopt
    // when cancelled or where there is no dialog.
    virtual std::optional<ToolbarLayout> editToolbar(const ToolbarLayout& layout) {
        (void)layout;
        return std::nullopt;
    }
};

// Steps owned by other parts of the program. Each is called at its place in
// the start-up, main-window or shut-down sequence; an empty one is skipped.
struct MainModuleSteps {
    // Start-up.
    std::function<void()> clearRecordArrays;
    // Opening a project named on the command line (folder, file name).
    std::function<void(const std::string&, const std::string&)> openProject;
    std::function<void(const std::string&, const std::string&)> openImportFile;
    // Main window loading.
    std::function<void()> iniRead;
    // The project in hand.
    // The project options dialog: -1 cancelled, 0 unchanged but the label, 1 moved.
    std::function<int(std::string& folder, std::string& baseName, std::string& label,
                      bool createMode)>
        organizeProject;
    std::function<void()> beginBusy;  // the suite's busy marking
    std::function<void()> endBusy;
    // Shut-down.
    std::function<bool()> closeThisProject;  // false: the user cancelled
    std::function<void()> removeWorkFolder;
    std::function<void()> iniSave;
};

// Runs a step when some part of the program has filled it in.
template <class F, class... Args>
void RunStep(const F& step, Args&&... args) {
    if (step) step(std::forward<Args>(args)...);
}

// Unload modes of Form_QueryUnload.
enum UnloadMode {
    kUnloadFormControlMenu = 0,
    kUnloadFormCode = 1,
    kUnloadAppWindows = 2,
    kUnloadTaskManager = 3
};

class MainModule {
  public:
    explicit MainModule(Ports ports);
    ~MainModule();

    static std::string VersionTitle();  // "ORVA 4.0 " (with the trailing blank)
    static std::string PlacementApplication() { return VersionTitle() + " Main"; }
    static constexpr const char* kPlacementSection = "Main Window";

    // The start-up sequence. False when it failed before any window existed
    // (the message has been shown); the program then ends with a non-zero status.
    bool StartUp(AppHost& host, const std::string& commandLine);
    // Why StartUp returned false: the message it showed.
    std::string startUpFailure;
    // The shut-down sequence; runs once.
    void ShutDown();

    // Main window events.
    void Form_Load();
    // True when the unload is to be cancelled.
    bool Form_QueryUnload(int unloadMode);
    void Form_Unload();
    void Form_KeyDown(int keyCode, int shift);
    void Form_Click();
    void Form_MouseDown();

    void Window_Quarter_UL_Click();
    void Window_Quarter_UR_Click();
    void Window_Quarter_LL_Click();
    void Window_Quarter_LR_Click();
    void Window_Quarter_Center_Click();
    void Window_CascadeWindows_Click();

    // After the program font was changed: reloads it and applies it to every
    // open form.
    void ApplyProgramFont();

    // The temporary-folder organiser in its window (File_Temp).
    void File_Temp_Click();

    // The command line's project: trimmed, quotes removed, opened by extension.
    void OpenCommandLine(const std::string& commandLine);

    // The menu states for the project in hand (after start-up, after every
    // change of project, and after the program options changed).
    void SetMenu();

    // Runs the handler of a menu item; false when it has none yet. A
    // termination request that arrives meanwhile waits for it to return.
    bool MenuCommand(const std::string& itemName);
    // A toolbar button by key: guarded commands run only while their menu
    // item is enabled and visible; unknown keys do nothing.
    void Main_Atb_ButtonClick(const std::string& key);
    // Handlers by menu item name; the parts of the program add theirs.
    std::map<std::string, std::function<void()>> commands;

    Ports ports;
    // Long file work of the project commands, and the user's dialogs asked
    // on this thread from it; every part of the program asks through `ui`.
    WorkAside aside{ports.workRunner, ports.busy};
    OwnerUi ui{ports.ui, aside};
    ProgramFolders folders;
    SettingsStore settings;
    // The books' database folder lists, loaded with the settings.
    BaseFolderLists baseLists;
    // The speaker, material, light-source and IR libraries of the installation.
    Libraries libraries;
    // The help texts of the menu items, shown in the caption while the
    // menus are browsed (unless the settings switch menu help off).
    MenuTexts menuTexts;
    MenuHelp menuHelp{menuTexts, settings.MenuHelpOff};
    Logs logs;
    AppDataReport report;
    // The share channel files of this main module, for the life of the process.
    ShareChannels share{&logs};
    ProjectData data;
    // The suite's separate programs and the memory check.
    Tools tools;
    // Which of the libraries and tools beside the program and in the
    // system could be loaded at start-up.
    LibraryCheck libraryCheck;
    // The system and graphics report (the Options dialog's system check and
    // the system information command), made by the window system; empty
    // without one.
    std::function<std::string()> systemReport;
    ProjectInHand project;
    // The program's and the project's desktops of links.
    Desktops desks{project, settings.OrvaPath, ports.ui, ports.clock};
    std::unique_ptr<ProjectShell> projectShell;
    std::unique_ptr<ProjectCommands> projects;
    std::unique_ptr<TempOrganizer> tempFolders;
    // The main window's pictures and the picture pad.
    std::unique_ptr<PictureCommands> pictures;
    // The running modules: the list, its owner and the host that creates them.
    std::unique_ptr<ModuleHost> ownModuleHost;
    std::unique_ptr<ModuleOwner> moduleOwner;
    std::unique_ptr<ModuleList> modules;
    // The catalogue in the main window's tree and list, and what it asks of
    // the program.
    std::unique_ptr<NavigatorHost> navigatorHost;
    std::unique_ptr<Navigator> navigator;
    FontSpec font;
    MainModuleSteps steps;
    MainView* view = nullptr;
    AppHost* host = nullptr;
    std::string helpFile;
    bool shutDownDone = false;
    // Termination requests: taken once start-up is done and between
    // commands, with the question of the close from the task manager.
    TerminationRequests termination{[this] { Form_QueryUnload(kUnloadTaskManager); }};

  private:
    void OpenShareChannels();
    enum class Corner { UL, UR, LL, LR, Center };
    void ArrangeQuarter(Corner corner);
};

}  // namespace orva
