#include "app/main_module.h"
#include "app/version.h"

#include "app/font_settings.h"
#include "app/main_menu.h"
#include "app/module_commands.h"
#include "app/module_test_command.h"
#include "app/navigator_host.h"
#include "app/options_command.h"
#include "app/toolbar_command.h"
#include "app/view_from_item.h"
#include "app/window_placement.h"
#include "navigator/menu_states.h"
#include "platform/processes.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr int kKeyF3 = 114;
constexpr int kShiftCtrl = 3;  // Shift (1) + Ctrl (2)
constexpr const char* kHelpFileName = "Orva.chm";
// The title screen the title tool shows at start-up.
constexpr std::int16_t kStartTitle = 14;

// The main window as the project commands see it.
class MainProjectShell final : public ProjectShell {
  public:
    explicit MainProjectShell(MainModule& m) : m_(m) {}
    MainView* mainView() override { return m_.view; }
    std::string programName() const override {
        return m_.host ? m_.host->executableName() : std::string("orva");
    }
    void SetMenu() override { m_.SetMenu(); }
    bool MenuCommand(const std::string& itemName) override { return m_.MenuCommand(itemName); }
    void ShutDown() override { m_.ShutDown(); }
    int OrganizeProject(std::string& folder, std::string& baseName, std::string& label,
                        bool createMode) override {
        return m_.steps.organizeProject
                   ? m_.steps.organizeProject(folder, baseName, label, createMode)
                   : -1;
    }
    void BeginBusy() override { RunStep(m_.steps.beginBusy); }
    void EndBusy() override { RunStep(m_.steps.endBusy); }

  private:
    MainModule& m_;
};

}  // namespace

MainModule::MainModule(Ports p)
    : ports(p),
      folders(p.registry),
      logs(folders, ui, p.clock),
      report(ui, logs),
      tools(ui, p.launcher, p.registry, folders, data, report, VersionTitle()),
      libraryCheck(p.registry, folders, logs, tools, p.clock) {
    commands["Window_Quarter_UL"] = [this] { Window_Quarter_UL_Click(); };
    commands["Window_Quarter_UR"] = [this] { Window_Quarter_UR_Click(); };
    commands["Window_Quarter_LL"] = [this] { Window_Quarter_LL_Click(); };
    commands["Window_Quarter_LR"] = [this] { Window_Quarter_LR_Click(); };
    commands["Window_Quarter_Center"] = [this] { Window_Quarter_Center_Click(); };
    commands["Window_CascadeWindows"] = [this] { Window_CascadeWindows_Click(); };
    commands["File_Temp"] = [this] { File_Temp_Click(); };
    AddOptionsCommand(*this);
    AddToolbarCommand(*this);
    pictures = std::make_unique<PictureCommands>(PictureContext{
        ui, ports.user, ports.clock, tools, folders, settings, share, data, VersionTitle()});
    pictures->AddCommands(commands);
    ModuleHost* moduleHost = ports.moduleHost;
    if (moduleHost == nullptr) {
        ownModuleHost = std::make_unique<NoModuleHost>();
        moduleHost = ownModuleHost.get();
    }
    moduleOwner = std::make_unique<MainModuleOwner>(*this);
    modules = std::make_unique<ModuleList>(*moduleHost, *moduleOwner, ui, ports.busy, project,
                                           data);
    AddModuleCommands(*this);
    AddModuleTestCommands(*this);
    AddViewFromItemCommands(*this);
    navigatorHost = std::make_unique<MainNavigatorHost>(*this);
    navigator = std::make_unique<Navigator>(data, *modules, tools, ui, ports.busy, libraries,
                                            desks, *navigatorHost);
    projectShell = std::make_unique<MainProjectShell>(*this);
    projects = std::make_unique<ProjectCommands>(ProjectContext{
        ui, ports.busy, ports.launcher, folders, settings, baseLists, libraries, logs, report,
        share, data, tools, project, desks, *modules, *navigator, *projectShell, aside});
    projects->AddCommands(commands);
    tempFolders = std::make_unique<TempOrganizer>(ui, ports.clock, project, *projects,
                                                  settings.OrvaPath, VersionTitle());
    steps.closeThisProject = [this] { return projects->CloseThisProject(); };
    steps.iniRead = [this] { projects->IniRead(); };
    steps.iniSave = [this] { projects->IniSave(); };
    steps.removeWorkFolder = [this] { projects->RemoveWorkFolder(project.WorkPath); };
    steps.openProject = [this](const std::string& folder, const std::string& name) {
        projects->OpenProject(folder, name);
    };
    steps.openImportFile = [this](const std::string& folder, const std::string& name) {
        if (!tools.MemoryCheck()) return;
        std::string f = folder, n = name;
        if (projects->OpenImportFileAs(f, n)) projects->OpenProject(f, n);
    };
    tools.AddCommands(commands);
    commands["Help_LibraryLog"] = [this] { libraryCheck.Help_LibraryLog_Click(settings.OrvaPath); };
    commands["Help_Topics"] = [this] { tools.Help_Topics_Click(helpFile); };
    commands["Help_SpkrUpdate"] = [this] {
        // The updater is looked for before anything is closed; the modules
        // let go of the databases before it runs, and the program ends only
        // once it has started. A changed project is offered for saving first,
        // as at any other exit.
        if (!tools.ConfirmDatabaseUpdate()) return;
        if (!projects->CloseThisProject()) return;
        modules->ShutDownModules();
        if (tools.StartDatabaseUpdate()) ShutDown();
    };
}

MainModule::~MainModule() = default;

std::string MainModule::VersionTitle() {
    return orva::VersionTitle();
}

void MainModule::OpenShareChannels() {
    // The channels lie in the data folder, or beside the program when that
    // folder is gone. The identity is this process: modules are told it as
    // "ObjectAppID", and a later start-up removes the files of an identity
    // that no longer runs.
    std::string folder = folders.GetProgramFolder(kAppDataFolder);
    if (folder.empty() || !FolderExists(folder)) folder = folders.GetProgramFolder(kProgramFolder);
    share.OpenChannels(folder, static_cast<std::int32_t>(CurrentProcessId()));
}

bool MainModule::StartUp(AppHost& h, const std::string& commandLine) {
    host = &h;
    // 1. The component checker, when started under the program's own name.
    if (EqualsNoCase(h.executableName(), "ORVA")) tools.Ole_CheckCompVersions_Click();

    // 2. Settings; without them nothing can run.
    SettingsLoadSteps loadSteps;
    loadSteps.loadBaseLists = [this] { LoadBaseFolderLists(settings.OrvaPath, baseLists); };
    loadSteps.checkLibraries = [this] { libraryCheck.CheckLibraries(); };
    std::string error = LoadProgramSettings(settings, folders, loadSteps);
    if (!error.empty()) {
        startUpFailure = error;
        PlainShow(ui, "Initialize ORVA", error);
        return false;
    }

    // The component libraries the installation names; one that cannot be
    // used leaves its stand-in, and the running log says why.
    std::vector<std::string> libraryErrors;
    libraries.Load(ports.registry, ports.registry.folder(), libraryErrors);
    for (const auto& e : libraryErrors) logs.LogLine(e);
    menuTexts.Load(MenuTexts::Locate(ports.registry, ports.registry.folder()));

    // 3. The help file lies in the program's own folder.
    helpFile = folders.GetProgramFolder(kProgramFolder) + kHelpFileName;

    // 4.-6.
    RunStep(steps.clearRecordArrays);
    tools.StartTitleTool(kStartTitle, false);
    modules->entries.assign(1, nullptr);

    // 7. The main window; it becomes the parent of the common dialogs.
    view = &h.createMainWindow();
    pictures->view = h.pictureWindow();
    Form_Load();
    OpenShareChannels();

    // 8.
    h.showMainWindow();

    // 9. First run: ask for the user's name.
    std::string user = CleanText(settings.UserName);
    if (user.empty() || user == "User") {
        ui.welcome(settings.UserName);
        SaveProgramSettings(settings);
    }

    // 10. Working folders left behind by a program that went away.
    if (tempFolders->CheckTempDir() != 0) File_Temp_Click();
    tempFolders->Release();

    // 11.
    OpenCommandLine(commandLine);
    // A termination request that came during start-up is taken now.
    termination.startUpDone();
    return true;
}

void MainModule::OpenCommandLine(const std::string& commandLine) {
    std::string path;
    for (char c : Trim(commandLine))
        if (c != '"') path.push_back(c);
    path = Trim(path);
    if (path.empty() || !FileExists(path)) return;
    std::string folder, name;
    SplitPath(ResolveNoCase(path), folder, name);
    if (folder.empty()) folder = CurrentFolder();
    if (EndsWithNoCase(name, ".frd")) {
        RunStep(steps.openProject, folder, name);
    } else if (EndsWithNoCase(name, ".zip") || EndsWithNoCase(name, ".shp") ||
               EndsWithNoCase(name, ".ppj")) {
        RunStep(steps.openImportFile, folder, name);
    }
}

void MainModule::File_Temp_Click() {
    TempPathView* window = host ? host->tempPathWindow(*tempFolders) : nullptr;
    if (window) tempFolders->Organize(*window);
}

void MainModule::SetMenu() {
    if (view) orva::SetMenu(*view, data, project);
}

bool MainModule::MenuCommand(const std::string& itemName) {
    auto it = commands.find(itemName);
    if (it == commands.end() || !it->second) return false;
    auto running = termination.command();
    it->second();
    return true;
}

void MainModule::Main_Atb_ButtonClick(const std::string& key) {
    for (const auto& b : ToolbarButtons()) {
        if (key != b.key) continue;
        if (b.guarded && (!view || !view->menuEnabled(b.item) || !view->menuVisible(b.item)))
            return;
        MenuCommand(b.item);
        return;
    }
}

void MainModule::ApplyProgramFont() {
    if (!host || !view) return;
    LoadFontSettings(settings.OrvaPath, font);
    host->applyFontToForms(font);
    modules->UpdateModuleFonts();
}

void MainModule::Form_Load() {
    // 1. The program font.
    LoadFontSettings(settings.OrvaPath, font);
    view->applyFont(font);
    // 2. The diagnostic menu stays hidden until asked for.
    view->setMenuVisible("Menu_OLE", false);
    // 3. Over the whole work area, then wherever the user left it.
    TwipRect area = view->workArea();
    view->setWindowState(WindowState::Normal);
    view->setGeometry(area);
    TwipRect placed = view->geometry();
    RestoreWindowPlacement(*view, ports.user, PlacementApplication(), kPlacementSection, false,
                           placed.height, placed.width);
    // 4.
    view->setCaption(Trim(VersionTitle()));
    // 6. (The layout of step 5 is the window's own.) The navigator builds its
    // catalogue as it makes the tree.
    RunStep(steps.iniRead);
    SetMenu();
    navigator->MakeTree(*view);
    view->setTitlePictureVisible(false);
    view->setNavigatorVisible(true);
}

bool MainModule::Form_QueryUnload(int unloadMode) {
    if (unloadMode == kUnloadFormCode || shutDownDone) return false;
    if (unloadMode == kUnloadFormControlMenu || unloadMode == kUnloadAppWindows ||
        unloadMode == kUnloadTaskManager) {
        if (steps.closeThisProject && !steps.closeThisProject()) return true;
        ShutDown();
    }
    return false;
}

void MainModule::Form_Unload() {
    if (view && view->windowState() != WindowState::Minimized)
        SaveWindowPlacement(*view, ports.user, PlacementApplication(), kPlacementSection, false);
}

void MainModule::Form_KeyDown(int keyCode, int shift) {
    if (keyCode == kKeyF3 && shift == kShiftCtrl && view)
        view->setMenuVisible("Menu_OLE", !view->menuVisible("Menu_OLE"));
}

void MainModule::Form_Click() {
    if (view) view->setCaption(" " + VersionTitle() + " " + settings.UserName);
}

void MainModule::Form_MouseDown() {
    if (!view) return;
    view->setTitlePictureVisible(false);
    view->setNavigatorVisible(true);
}

void MainModule::ArrangeQuarter(Corner corner) {
    if (!view) return;
    TwipRect area = view->workArea();
    view->setWindowState(WindowState::Normal);
    TwipRect r = view->geometry();
    r.width = area.width / 2;
    r.height = area.height / 2;
    view->setGeometry(r);
    // The window may refuse a size; place it by the size it took.
    r = view->geometry();
    bool right = corner == Corner::UR || corner == Corner::LR;
    bool lower = corner == Corner::LL || corner == Corner::LR;
    if (corner == Corner::Center) {
        r.left = area.left + (area.width - r.width) / 2;
        r.top = area.top + (area.height - r.height) / 2;
    } else {
        r.left = right ? area.left + area.width - r.width : area.left;
        r.top = lower ? area.top + area.height - r.height : area.top;
    }
    view->setGeometry(r);
}

void MainModule::Window_Quarter_UL_Click() {
    ArrangeQuarter(Corner::UL);
}
void MainModule::Window_Quarter_UR_Click() {
    ArrangeQuarter(Corner::UR);
}
void MainModule::Window_Quarter_LL_Click() {
    ArrangeQuarter(Corner::LL);
}
void MainModule::Window_Quarter_LR_Click() {
    ArrangeQuarter(Corner::LR);
}
void MainModule::Window_Quarter_Center_Click() {
    ArrangeQuarter(Corner::Center);
}

void MainModule::Window_CascadeWindows_Click() {
    // The main module shows one form; the modules' windows follow it.
    if (view && view->windowState() != WindowState::Minimized) {
        TwipRect area = view->workArea();
        TwipRect r = view->geometry();
        view->setWindowState(WindowState::Normal);
        view->setGeometry({area.left, area.top, r.width, r.height});
    }
    modules->CascadeModules();
}

void MainModule::ShutDown() {
    if (shutDownDone) return;
    shutDownDone = true;
    ThankYouShow(ui, VersionTitle(), settings.UserName);
    RunStep(steps.removeWorkFolder);
    RunStep(steps.iniSave);
    SaveProgramSettings(settings);
    modules->ShutDownModules();
    pictures->EndPadLink();
    share.CloseChannels();
    ports.busy.abortbusy();
    Form_Unload();
    if (host) host->unloadAllForms();
}

}  // namespace orva
