// Start-up, the main window's own events and shut-down, against the
// in-memory main window.
#include "app/main_module.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/font_settings.h"
#include "app/settings.h"
#include "fakes.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "text/paths.h"

namespace orva {
namespace {

using testing::MemoryMainView;

using FakeHost = testing::FakeAppHost;

struct MainModuleTest : ::testing::Test, testing::TestApp {
    FakeHost host;

    // Not a first run: the user's name is stored.
    MainModuleTest() { storeUserName("Ada"); }
    std::unique_ptr<MainModule> started(const std::string& commandLine = "") {
        auto m = make();
        EXPECT_TRUE(m->StartUp(host, commandLine));
        return m;
    }
};

TEST_F(MainModuleTest, MissingRegistryValueStopsBeforeAnyWindow) {
    registry.values.erase({kRegistryKey, "AppData Path"});
    auto m = make();
    EXPECT_FALSE(m->StartUp(host, ""));
    EXPECT_FALSE(host.created);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Initialize ORVA");
    EXPECT_EQ(ui.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(ui.shown[0].text,
              "Could not find valid registry entry for <AppData Path>.\r\n\r\nPlease re-install "
              "ORVA!"
              "\r\n\r\nNo installation file was found.");
}

TEST_F(MainModuleTest, WelcomeOnFirstRunOnly) {
    RemoveFile(tmp.path() + "AppData Path/orva30.ini");
    {
        auto m = make();
        ui.expectWelcome("Grace Hopper");
        ASSERT_TRUE(m->StartUp(host, ""));
        EXPECT_EQ(m->settings.UserName, "Grace Hopper");
        EXPECT_TRUE(host.shown);
    }
    // The name was stored, so the next run asks nothing.
    auto second = make();
    FakeHost host2;
    ASSERT_TRUE(second->StartUp(host2, ""));
    EXPECT_EQ(second->settings.UserName, "Grace Hopper");
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(MainModuleTest, FormLoadSetsCaptionAndHidesDiagnostics) {
    auto m = started();
    EXPECT_EQ(host.view.caption(), "ORVA 4.0");
    EXPECT_FALSE(host.view.menuVisible("Menu_OLE"));
    EXPECT_FALSE(host.view.titlePictureVisible());
    // Ctrl+Shift+F3 toggles the diagnostic menu; other keys do nothing.
    m->Form_KeyDown(114, 3);
    EXPECT_TRUE(host.view.menuVisible("Menu_OLE"));
    m->Form_KeyDown(114, 2);
    EXPECT_TRUE(host.view.menuVisible("Menu_OLE"));
    m->Form_KeyDown(114, 3);
    EXPECT_FALSE(host.view.menuVisible("Menu_OLE"));
    m->Form_Click();
    EXPECT_EQ(host.view.caption(), " ORVA 4.0  Ada");
}

TEST_F(MainModuleTest, ChangedProgramFontReachesEveryForm) {
    auto m = started();
    FontSpec font;
    font.name = "DejaVu Sans";
    font.size = 11;
    font.bold = true;
    font.weight = 700;
    ASSERT_TRUE(SaveFontSettings(m->settings.OrvaPath, font));
    m->ApplyProgramFont();
    EXPECT_EQ(host.fontsApplied, 1);
    EXPECT_EQ(host.lastFont, font);
    EXPECT_EQ(m->font, font);
}

TEST_F(MainModuleTest, ComponentCheckerUnderTheProgramsOwnName) {
    host.name = "ORVA";
    auto m = started();
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].text,
              "File not found " + tmp.path() + "Program Path/CheckComponents.exe");

    // Present (with or without ".exe"): started, and start-up goes on.
    tmp.write("Program Path/checkcomponents", "#!/bin/sh\n");
    ui.shown.clear();
    FakeHost host2;
    auto again = make();
    ASSERT_TRUE(again->StartUp(host2, ""));
    EXPECT_TRUE(launcher.started.empty());  // not under the program's own name
    FakeHost host3;
    host3.name = "orva";
    auto third = make();
    ASSERT_TRUE(third->StartUp(host3, ""));
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0][0], tmp.path() + "Program Path/checkcomponents");
}

TEST_F(MainModuleTest, CommandLineOpensByExtensionAfterTheWindowIsShown) {
    std::string frd = tmp.write("My Projects/Hall.FRD", "x");
    std::string zip = tmp.write("My Projects/pack.zip", "x");
    std::string txt = tmp.write("My Projects/notes.txt", "x");
    struct Case {
        std::string commandLine;
        std::string expected;
    } cases[] = {
        {"\"" + frd + "\"", "project:" + tmp.path() + "My Projects/|Hall.FRD"},
        {"  " + frd + "  ", "project:" + tmp.path() + "My Projects/|Hall.FRD"},
        {"\"" + zip + "\"", "import:" + tmp.path() + "My Projects/|pack.zip"},
        {txt, ""},
        {"\"" + tmp.path() + "missing.frd\"", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> journal;
        FakeHost h;
        h.journal = &journal;
        auto m = make();
        m->steps.openProject = [&](const std::string& f, const std::string& n) {
            journal.push_back("project:" + f + "|" + n);
        };
        m->steps.openImportFile = [&](const std::string& f, const std::string& n) {
            journal.push_back("import:" + f + "|" + n);
        };
        ASSERT_TRUE(m->StartUp(h, c.commandLine));
        std::vector<std::string> expected{"show"};
        if (!c.expected.empty()) expected.push_back(c.expected);
        EXPECT_EQ(journal, expected) << c.commandLine;
    }
}

TEST_F(MainModuleTest, QueryUnloadAsksForEveryModeButTheProgramsOwn) {
    for (int mode : {kUnloadFormControlMenu, kUnloadAppWindows, kUnloadTaskManager}) {
        FakeHost h;
        auto m = make();
        ASSERT_TRUE(m->StartUp(h, ""));
        int asked = 0;
        m->steps.closeThisProject = [&] { return ++asked > 1; };  // cancel, then proceed
        EXPECT_TRUE(m->Form_QueryUnload(mode)) << mode;
        EXPECT_FALSE(m->shutDownDone);
        EXPECT_FALSE(m->Form_QueryUnload(mode));
        EXPECT_TRUE(m->shutDownDone);
        EXPECT_TRUE(h.unloaded);
        EXPECT_EQ(asked, 2);
    }
    auto m = started();
    m->steps.closeThisProject = [] {
        ADD_FAILURE() << "asked when the program unloads itself";
        return true;
    };
    EXPECT_FALSE(m->Form_QueryUnload(kUnloadFormCode));
}

TEST_F(MainModuleTest, TerminationWaitsForStartUpAndForTheCommandInProgress) {
    // During start-up, before the first run's welcome: the welcome is still
    // asked, and the close comes once the sequence is done.
    RemoveFile(tmp.path() + "AppData Path/orva30.ini");
    {
        auto m = make();
        m->steps.clearRecordArrays = [&] { m->termination.request(); };
        ui.expectWelcome("Grace Hopper");
        ASSERT_TRUE(m->StartUp(host, ""));
        EXPECT_TRUE(m->shutDownDone);
        EXPECT_TRUE(host.unloaded);
    }
    auto again = make();
    FakeHost host2;
    ASSERT_TRUE(again->StartUp(host2, ""));
    EXPECT_EQ(again->settings.UserName, "Grace Hopper");

    // Inside nested commands: the close runs when the outermost returns. A
    // request during the close's own question waits for the answer, so a
    // cancelled close is asked again.
    auto m = started();
    int asked = 0;
    m->steps.closeThisProject = [&] {
        if (++asked == 1) m->termination.request();
        return asked > 1;
    };
    m->commands["Inner"] = [&] { m->termination.request(); };
    m->commands["Outer"] = [&] {
        m->MenuCommand("Inner");
        EXPECT_EQ(asked, 0);
    };
    m->MenuCommand("Outer");
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(m->shutDownDone);
    EXPECT_FALSE(m->termination.pending());
}

TEST_F(MainModuleTest, ShutDownRunsItsStepsInOrderOnce) {
    std::vector<std::string> journal;
    host.journal = &journal;
    auto m = started();
    journal.clear();
    m->steps.removeWorkFolder = [&] { journal.push_back("removeWorkFolder"); };
    m->steps.iniSave = [&] { journal.push_back("iniSave"); };
    // The channel files go after the modules and the pad link, before the forms.
    const std::string integers = m->share.FileName_Lg();
    // A picture sent to the pad in this run; this process stands for the
    // running pad, which is told of the end.
    m->MenuCommand("File_SendPic_OrvaPad");
    WriteFileAtomic(m->pictures->padFolder() + "OPadhWnd.log", std::to_string(CurrentProcessId()));
    m->pictures->raisePad = [&](std::int64_t) {
        journal.push_back("endPadLink");
        EXPECT_TRUE(FileExists(integers));
        return true;
    };
    host.view.rect = {1500, 1200, 9000, 6000};
    m->ShutDown();
    m->ShutDown();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"removeWorkFolder", "iniSave", "endPadLink", "unload"}));
    EXPECT_FALSE(FileExists(integers));
    // Settings and placement were stored.
    EXPECT_TRUE(FileExists(m->settings.OrvaPath + "orva30.ini"));
    EXPECT_EQ(user.get("ORVA 4.0  Main", "Main Window", "Left", ""), "1500");
    EXPECT_EQ(user.get("ORVA 4.0  Main", "Main Window", "Width", ""), "9000");
}

TEST_F(MainModuleTest, MinimisedWindowKeepsItsStoredPlacement) {
    auto m = started();
    user.set("ORVA 4.0  Main", "Main Window", "Left", "77");
    host.view.state = WindowState::Minimized;
    m->Form_Unload();
    EXPECT_EQ(user.get("ORVA 4.0  Main", "Main Window", "Left", ""), "77");
}

// A main window under a window manager that frames it (a 20 px title bar
// and 1 px elsewhere, at 15 twips a pixel) only once it is mapped. The core
// places and reads the outer rectangle, frame included; the window system
// keeps the client area. As the real window does, a rectangle asked for
// before the frame is known is kept, reported back, and applied again less
// the frame once the window is mapped.
class FramedView : public MemoryMainView {
  public:
    static constexpr int kSide = 15, kTitle = 300;
    bool mapped = false;
    TwipRect client;
    std::optional<TwipRect> pending;

    TwipRect geometry() const override {
        if (pending) return *pending;
        if (!mapped) return client;
        return {client.left - kSide, client.top - kTitle, client.width + 2 * kSide,
                client.height + kTitle + kSide};
    }
    void setGeometry(const TwipRect& outer) override {
        if (!mapped) {
            pending = outer;
            client = outer;
            return;
        }
        client = {outer.left + kSide, outer.top + kTitle, outer.width - 2 * kSide,
                  outer.height - kTitle - kSide};
    }
    void map() {
        mapped = true;
        if (!pending) return;
        TwipRect outer = *pending;
        pending.reset();
        setGeometry(outer);
    }
};

struct FramingHost : FakeHost {
    FramedView window;
    MainView& createMainWindow() override {
        created = true;
        return window;
    }
    void showMainWindow() override {
        FakeHost::showMainWindow();
        window.map();
    }
};

TEST_F(MainModuleTest, PlacementSurvivesStartsAndExitsUnderAWindowManager) {
    auto stored = [this] {
        auto twips = [this](const char* key) {
            return std::stoi(user.get("ORVA 4.0  Main", "Main Window", key, "0"));
        };
        return TwipRect{twips("Left"), twips("Top"), twips("Width"), twips("Height")};
    };
    // A panel along the bottom of the screen. The first run fills the rest,
    // frame included, and every later run reopens the window as it was.
    const TwipRect area{0, 0, 28800, 15600};
    for (int run = 1; run <= 10; ++run) {
        FramingHost h;
        h.window.workRect = area;
        auto m = make();
        ASSERT_TRUE(m->StartUp(h, ""));
        EXPECT_EQ(h.window.geometry(), area) << "run " << run;
        m->ShutDown();
        EXPECT_EQ(stored(), area) << "run " << run;
    }
}

TEST_F(MainModuleTest, WindowArrangementFillsQuartersOfTheWorkArea) {
    auto m = started();
    host.view.workRect = {600, 300, 20000, 12000};
    struct Case {
        const char* command;
        TwipRect expected;
    } cases[] = {
        {"Window_Quarter_UL", {600, 300, 10000, 6000}},
        {"Window_Quarter_UR", {10600, 300, 10000, 6000}},
        {"Window_Quarter_LL", {600, 6300, 10000, 6000}},
        {"Window_Quarter_LR", {10600, 6300, 10000, 6000}},
        {"Window_Quarter_Center", {5600, 3300, 10000, 6000}},
    };
    for (const auto& c : cases) {
        host.view.state = WindowState::Maximized;
        ASSERT_TRUE(m->MenuCommand(c.command));
        EXPECT_EQ(host.view.rect, c.expected) << c.command;
        EXPECT_EQ(host.view.state, WindowState::Normal);
    }
    // The toolbar runs the window commands without a guard.
    host.view.setMenuEnabled("Window_Quarter_UL", false);
    m->Main_Atb_ButtonClick("ID_UpperLeft");
    EXPECT_EQ(host.view.rect, (TwipRect{600, 300, 10000, 6000}));
}

TEST_F(MainModuleTest, GuardedToolbarButtonsFollowTheirMenuItem) {
    auto m = started();
    int opened = 0;
    m->commands["Project_Open"] = [&] { ++opened; };
    m->Main_Atb_ButtonClick("ID_OpenProject");
    host.view.setMenuEnabled("Project_Open", false);
    m->Main_Atb_ButtonClick("ID_OpenProject");
    host.view.setMenuEnabled("Project_Open", true);
    host.view.setMenuVisible("Project_Open", false);
    m->Main_Atb_ButtonClick("ID_OpenProject");
    m->Main_Atb_ButtonClick("ID_NoSuchButton");
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace orva
