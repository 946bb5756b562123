// Starting the suite's separate programs: where they are looked for, what
// they are started with, the messages of the commands that start them, the
// speaker-model update that ends the program, and the memory check.
#include "modules/tools.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/main_module.h"
#include "fakes.h"
#include "modules/memory_check.h"
#include "modules/tool_programs.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

using Argv = std::vector<std::string>;

// A main module whose program runs from tmp/install/bin/, so that tools are
// looked for there, in tmp/install/ and in tmp/install/ExeFiles/.
struct ToolsTest : ::testing::Test, testing::TestApp {
    // tmp.sub creates tmp/install/bin/ and returns it with a trailing slash, while install is only
    // a path string.
    std::string bin = tmp.sub("install/bin");
    std::string install = tmp.path() + "install/";
    std::unique_ptr<MainModule> m;

    // Membrix and ZLD Viewer are looked for in the folders these registry entries name, which the
    // command test below relies on.
    ToolsTest() {
        storeUserName("Ada");
        registry.put(kMembrixKey, "Program Path", tmp.sub("membrix"));
        registry.put(kZldViewerKey, "Program Path", tmp.sub("zld viewer"));
        m = make();
        // Set after make(), so every tool search starts from bin.
        m->tools.programFolder = bin;
    }
    // Installs a program file below tmp and returns its path.
    std::string program(const std::string& name, bool executable = true) {
        // The mode decides how the file is treated: 0755 makes it a program to start, while 0644
        // leaves a file that the desktop's opener receives, as the report and help tests show.
        std::string path = tmp.write(name, "#!/bin/sh\n");
        ::chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }
};

TEST_F(ToolsTest, StartToolTriesOwnFolderParentAndExeFilesWithoutCase) {
    struct Case {
        const char* installed;  // below tmp/install/, "" for nowhere
        const char* started;    // the path started, "" for none
    } cases[] = {
        {"bin/ORVASpkr.exe", "bin/ORVASpkr.exe"},
        {"ORVASpkr.exe", "ORVASpkr.exe"},
        {"ExeFiles/ORVASpkr.exe", "ExeFiles/ORVASpkr.exe"},
        // Installed without ".exe", in another case, in a folder of another case.
        {"ExeFiles/orvaspkr", "ExeFiles/orvaspkr"},
        {"bin/ORVASPKR.EXE", "bin/ORVASPKR.EXE"},
        {"exefiles/OrvaSpkr", "exefiles/OrvaSpkr"},
        // Only the program's own name counts.
        {"ExeFiles/ORVASpkr.bin", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed);
        // Each case starts from an empty install tree, so files from earlier cases cannot be
        // found, and bin is made again for the program folder.
        RemoveTree(install);
        MakeFolders(bin);
        if (*c.installed) program(std::string("install/") + c.installed);
        launcher.started.clear();
        // The arguments follow the program path as separate entries, and "a b" stays one argument
        // with its space.
        bool started = m->tools.StartTool(kToolSpeakerModels, {"-x", "a b"});
        if (*c.started) {
            EXPECT_TRUE(started);
            // The path started is the spelling found on disk, not the name the tool is asked for.
            EXPECT_EQ(launcher.started, (std::vector<Argv>{{install + c.started, "-x", "a b"}}));
        } else {
            EXPECT_FALSE(started);
            EXPECT_TRUE(launcher.started.empty());
        }
    }
}

TEST_F(ToolsTest, StartToolTakesTheFirstLocationThatHoldsTheProgram) {
    // A folder of the program's name is no program: the search goes on.
    MakeFolders(bin + "ORVAWall.exe/");
    program("install/ExeFiles/ORVAWall.exe");
    program("install/orvawall");
    EXPECT_TRUE(m->tools.StartTool(kToolWallMaterials));
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{install + "orvawall"}}));

    // A program that will not start moves the search on as well.
    launcher.nextPid = -1;
    launcher.started.clear();
    EXPECT_FALSE(m->tools.StartTool(kToolWallMaterials));
    EXPECT_EQ(launcher.started,
              (std::vector<Argv>{{install + "orvawall"}, {install + "ExeFiles/ORVAWall.exe"}}));
}

TEST_F(ToolsTest, NumbersOutsideTheTableStartNothing) {
    for (const char* name : {"ORVASpkr.exe", "ORVAVisi.exe", "ORVAView.exe", "ORVAIRBase.exe"})
        program(std::string("install/bin/") + name);
    // None of these kinds starts anything, even with the programs installed.
    for (int kind : {0, 6, 7, 10, 12, 17, -1}) {
        EXPECT_FALSE(m->tools.StartTool(kind)) << kind;
    }
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(m->tools.StartTool(kToolModulators));
    EXPECT_TRUE(m->tools.StartTool(kToolRadiators));
    // The second start, the one for kToolRadiators, resolved to ORVAIRBase.exe in bin.
    EXPECT_EQ(launcher.started[1][0], bin + "ORVAIRBase.exe");
}

TEST(ToolFolders, TheRootHasNoParentToSearch) {
    // The root has no parent and so no ExeFiles sibling, and an empty path gives no folders at
    // all.
    EXPECT_EQ(ToolFolders("/"), Argv{"/"});
    EXPECT_EQ(ToolFolders("/opt/orva/bin"),
              (Argv{"/opt/orva/bin/", "/opt/orva/", "/opt/orva/ExeFiles/"}));
    EXPECT_TRUE(ToolFolders("").empty());
}

TEST_F(ToolsTest, TitleToolAndTextViewerAreSearchedLikeTheDatabasePrograms) {
    std::string title = program("install/ExeFiles/orvatool");
    std::string viewer = program("install/bin/ORVATPed.exe");
    // StartTitleTool passes "/n" when its flag is false and "bn" when it is true: 14 gives "/14",
    // and 3 with true gives "b3".
    EXPECT_TRUE(m->tools.StartTitleTool(14, false));
    EXPECT_TRUE(m->tools.StartTitleTool(3, true));
    // The folder and file name are joined with a slash into one argument.
    EXPECT_TRUE(m->tools.StartTextViewer(tmp.path() + "logs", "Log 00001.txt"));
    EXPECT_EQ(launcher.started,
              (std::vector<Argv>{
                  {title, "/14"}, {title, "b3"}, {viewer, tmp.path() + "logs/Log 00001.txt"}}));
}

TEST_F(ToolsTest, StartUpShowsTheTitleScreenThroughTheTitleTool) {
    std::string title = program("install/ORVATool.exe");
    testing::FakeAppHost host;
    // With the title tool installed, start-up shows title 14 through it and shows no message of
    // its own.
    ASSERT_TRUE(m->StartUp(host, ""));
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{title, "/14"}}));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(ToolMessages, NameTheProgramAndEveryFolderLookedIn) {
    struct Case {
        std::vector<std::string> folders;
        const char* message;
    } cases[] = {
        {{"/a/"}, "Could not find X.exe in /a/"},
        {{"/a/", "/b/"}, "Could not find X.exe in /a/ or /b/"},
        {{"/a/", "/b/", "/b/ExeFiles/"}, "Could not find X.exe in /a/, /b/ or /b/ExeFiles/"},
        // A folder the installation does not name is no place looked in.
        {{"", "/b/"}, "Could not find X.exe in /b/"},
        {{""}, "Could not find X.exe: the installation names no folder for it"},
        {{}, "Could not find X.exe: the installation names no folder for it"},
    };
    // One folder stands alone, two are joined by "or", and three take commas with a final "or".
    // Empty entries are dropped, and if none remain the text says the installation names no
    // folder.
    for (const auto& c : cases) EXPECT_EQ(MissingProgramText("X.exe", c.folders), c.message);
}

TEST_F(ToolsTest, DatabaseCommandsStartTheirProgramOrSayWhereTheyLooked) {
    // The three places a database program is looked for, in search order, as the message lists
    // them.
    const std::string searched = bin + ", " + install + " or " + install + "ExeFiles/";
    struct Case {
        const char* item;
        const char* installed;  // below tmp
        std::string message;
    } cases[] = {
        {"File_MainDB_SpeakerBase", "install/bin/ORVASpkr.exe", "ORVASpkr.exe in " + searched},
        {"File_MainDB_Bulb", "install/ORVABulb", "ORVABulb.exe in " + searched},
        {"Project_WallBase", "install/ExeFiles/orvawall.exe", "ORVAWall.exe in " + searched},
        {"File_MainDB_Tape", "install/bin/ORVATape", "ORVATape.exe in " + searched},
        {"Project_IRBase", "install/bin/ORVAIRBase.exe", "ORVAIRBase.exe in " + searched},
        {"View_OpenGLFile", "install/bin/ORVAView.exe", "ORVAView.exe in " + searched},
        {"File_MainDB_Membrix", "membrix/ORVA Membrix.exe",
         "ORVA Membrix.exe in " + tmp.path() + "membrix/"},
        {"File_MainDB_ZLDViewer", "zld viewer/orva zldviewer",
         "ORVA ZLDViewer.exe in " + tmp.path() + "zld viewer/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ui.shown.clear();
        launcher.started.clear();
        // Reset on each case because the previous case ended with starts failing.
        launcher.nextPid = 4242;
        ASSERT_TRUE(m->MenuCommand(c.item));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, "Could not find " + c.message);
        // The title keeps its trailing space.
        EXPECT_EQ(ui.shown[0].title, "ORVA 4.0 ");
        EXPECT_EQ(ui.shown[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(launcher.started.empty());

        // Installed under other cases or without ".exe", the program is still found, while the
        // message names the ".exe" spelling.
        std::string path = program(c.installed);
        ui.shown.clear();
        m->MenuCommand(c.item);
        EXPECT_TRUE(ui.shown.empty());
        EXPECT_EQ(launcher.started, std::vector<Argv>{{path}});

        // There, but it would not start: the user learns which file it is.
        launcher.nextPid = -1;
        m->MenuCommand(c.item);
        // A failed start names the file that was found.
        EXPECT_EQ(ui.texts(), Argv{"Could not start " + path});
    }
}

TEST_F(ToolsTest, ProgramsOfTheInstallationFolders) {
    // OrvaMem is looked for only in the Tools Path folder, and the component checker only in the
    // Program Path folder.
    const std::string prog = folder("Program Path");
    const std::string tools = folder("Tools Path");
    struct Case {
        const char* item;
        const char* installed;  // below tmp
        std::string missing;    // shown when the file is not there
        std::string failed;     // shown when it would not start
    } cases[] = {
        {"Help_Memory", "Tools Path/ORVAMEM.EXE", "Could not find OrvaMem.exe in " + tools,
         "Could not start " + tools + "ORVAMEM.EXE"},
        // The checker's own texts name the full path already.
        {"Ole_CheckCompVersions", "Program Path/checkcomponents",
         "File not found " + prog + "CheckComponents.exe",
         "Could not open " + prog + "CheckComponents.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ui.shown.clear();
        launcher.started.clear();
        launcher.nextPid = 4242;
        ASSERT_TRUE(m->MenuCommand(c.item));
        // Only the single folder appears in the message, not a three-place search.
        EXPECT_EQ(ui.texts(), Argv{c.missing});

        std::string path = program(c.installed);
        ui.shown.clear();
        m->MenuCommand(c.item);
        EXPECT_TRUE(ui.shown.empty());
        EXPECT_EQ(launcher.started, std::vector<Argv>{{path}});

        launcher.nextPid = -1;
        m->MenuCommand(c.item);
        EXPECT_EQ(ui.texts(), Argv{c.failed});
    }
}

TEST_F(ToolsTest, ReportSamplerIsOpenedAsTheDesktopWould) {
    ASSERT_TRUE(m->MenuCommand("Help_Report"));
    EXPECT_EQ(ui.texts(), Argv{"Could not find Orva40InfoSampler.exe in " + folder("Tools Path")});

    // A program is run; a file that is not one goes to the desktop's opener.
    std::string sampler = program("Tools Path/Orva40InfoSampler.exe", false);
    ui.shown.clear();
    m->MenuCommand("Help_Report");
    // A file without the execute bit is handed to the desktop's opener, not started.
    EXPECT_EQ(launcher.opened, Argv{sampler});
    EXPECT_TRUE(launcher.started.empty());
    ::chmod(sampler.c_str(), 0755);
    // Once executable, the same file is started directly.
    m->MenuCommand("Help_Report");
    EXPECT_EQ(launcher.started, std::vector<Argv>{{sampler}});
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ToolsTest, TextFilesShowInTheViewerOrWithTheDesktopOrSaySo) {
    const std::string log = tmp.write("data/Library.log", "ORVA Library Check\r\n");
    // No text viewer: the desktop's opener shows the file.
    m->tools.ViewTextFile(log);
    EXPECT_EQ(launcher.opened, Argv{log});
    EXPECT_TRUE(ui.shown.empty());

    // Nothing opens it: the message names the file and where the viewer was looked for.
    launcher.nextPid = -1;
    // The failing pid also makes the opener fail, and the message combines the viewer search with
    // the opener's failure.
    m->tools.ViewTextFile(log);
    EXPECT_EQ(ui.texts(), Argv{"Could not show " + log + ": Could not find ORVATPed.exe in " + bin +
                               ", " + install + " or " + install +
                               "ExeFiles/, and the desktop has no program that opens it"});

    // The viewer, where installed, comes first.
    launcher.nextPid = 4242;
    launcher.opened.clear();
    std::string viewer = program("install/ExeFiles/ORVATPed.exe");
    m->tools.ViewTextFile(log);
    // An installed viewer is started with the log as its argument, and the opener is not used.
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{viewer, log}}));
    EXPECT_TRUE(launcher.opened.empty());

    ui.shown.clear();
    // A missing file is reported by its full path.
    m->tools.ViewTextFile(tmp.path() + "data/Gone.log");
    EXPECT_EQ(ui.texts(), Argv{"Could not find " + tmp.path() + "data/Gone.log"});
}

TEST_F(ToolsTest, LibraryLogIsWrittenAndShown) {
    m->settings.OrvaPath = tmp.sub("data");
    // The log is written under OrvaPath and, with no viewer installed, handed to the opener, so
    // the file exists by the time it is opened.
    ASSERT_TRUE(m->MenuCommand("Help_LibraryLog"));
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_TRUE(EndsWithNoCase(launcher.opened[0], "Library.log"));
    EXPECT_TRUE(FileExists(launcher.opened[0]));
    EXPECT_TRUE(ui.shown.empty());
}

// A running module that notes, when it is shut down, how many programs had
// been started by then.
class WitnessModule : public ModuleObject {
  public:
    // Holds references to the test's journal and launcher, so both must outlive it. It records
    // only a "ShutDown" call, with the number of starts at that moment, and accepts every other
    // get, set and call.
    WitnessModule(std::vector<std::string>& journal, testing::RecordingLauncher& launcher)
        : journal_(journal), launcher_(launcher) {}
    bool get(const std::string&, ModuleValue& value, ModuleError&) override {
        value = 1;
        return true;
    }
    bool set(const std::string&, const ModuleValue&, ModuleError&) override { return true; }
    bool call(const std::string& name, std::vector<ModuleValue>&, ModuleValue&,
              ModuleError&) override {
        if (name == "ShutDown")
            journal_.push_back("modules down, started " + std::to_string(launcher_.started.size()));
        return true;
    }
    bool alive() const override { return true; }
    const std::string& className() const override { return name_; }

  private:
    std::string name_ = "Room_Class";
    std::vector<std::string>& journal_;
    testing::RecordingLauncher& launcher_;
};

struct SpeakerUpdate : ToolsTest {
    testing::FakeAppHost host;
    std::vector<std::string> journal;
    // Start-up runs first, and the witness is appended afterwards so that it takes part in the
    // module shutdown.
    SpeakerUpdate() {
        EXPECT_TRUE(m->StartUp(host, ""));
        m->modules->entries.push_back(std::make_shared<WitnessModule>(journal, launcher));
    }
};

TEST_F(SpeakerUpdate, AChangedProjectIsOfferedForSavingFirst) {
    program("Tools Path/OrvaDataBaseUpdate");
    // With a changed project, confirming the close leads to the save question, and cancelling that
    // one leaves everything running and nothing started.
    m->project.ProjectChanged = true;
    ui.expectQuestion("ORVA must be closed", MsgAnswer::Yes);
    ui.expectQuestion("Project Data has changed", MsgAnswer::Cancel);
    m->MenuCommand("Help_SpkrUpdate");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(m->shutDownDone);
}

TEST_F(SpeakerUpdate, DecliningKeepsTheProgramRunning) {
    program("Tools Path/OrvaDataBaseUpdate");
    // Answering No stops the update before any module is shut down.
    ui.expectQuestion("ORVA must be closed - proceed?", MsgAnswer::No);
    ASSERT_TRUE(m->MenuCommand("Help_SpkrUpdate"));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(m->shutDownDone);
    EXPECT_FALSE(host.unloaded);
}

TEST_F(SpeakerUpdate, EndsTheProgramAfterStartingTheUpdater) {
    std::string updater = program("Tools Path/OrvaDataBaseUpdate");
    ui.expectQuestion("ORVA must be closed", MsgAnswer::Yes);
    m->MenuCommand("Help_SpkrUpdate");
    EXPECT_EQ(launcher.started, std::vector<Argv>{{updater}});
    // The modules went down before the updater started (and once more on exit).
    ASSERT_FALSE(journal.empty());
    // The first shutdown entry was made when no program had been started yet, so the modules went
    // down before the updater launched.
    EXPECT_EQ(journal[0], "modules down, started 0");
    EXPECT_TRUE(m->shutDownDone);
    EXPECT_TRUE(host.unloaded);
}

TEST_F(SpeakerUpdate, AMissingUpdaterIsNamedAndNothingCloses) {
    // No question: nothing would be updated.
    ASSERT_TRUE(m->MenuCommand("Help_SpkrUpdate"));
    EXPECT_EQ(ui.texts(), Argv{"Could not find OrvaDataBaseUpdate.exe in " + folder("Tools Path")});
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(m->shutDownDone);
    EXPECT_FALSE(host.unloaded);
}

TEST_F(SpeakerUpdate, AnUpdaterThatWillNotStartKeepsTheProgramRunning) {
    std::string updater = program("Tools Path/OrvaDataBaseUpdate");
    launcher.nextPid = -1;
    ui.expectQuestion("ORVA must be closed", MsgAnswer::Yes);
    m->MenuCommand("Help_SpkrUpdate");
    // The failed start is the last message, and the program stays running.
    EXPECT_EQ(ui.texts().back(), "Could not start " + updater);
    EXPECT_FALSE(m->shutDownDone);
    EXPECT_FALSE(host.unloaded);
}

// A book entry opens its main file in the program of its kind; a speaker
// model without its ".spk" file falls back to its ".dll", then its ".zld".
TEST_F(ToolsTest, OpenBookEntryPassesTheEntrysFile) {
    std::string spkr = program("install/bin/ORVASpkr");
    std::string irBase = program("install/bin/ORVAIRBase");
    std::string bases = tmp.sub("Speakers");
    ItemSet& s = m->data.set(0);
    auto entry = [](const char* name, const char* base) {
        BookEntry e;
        e.name = name;
        e.baseName = base;
        // pathIndex 1 selects paths[1], so the placeholder entry and path at index 0 are not used.
        e.pathIndex = 1;
        return e;
    };
    // Backslashes are turned back into slashes, since the started path below is built from bases.
    std::string stored = bases;  // stored the Windows way
    for (char& c : stored)
        if (c == '/') c = '\\';
    s.hornBook.paths = {"", stored};
    s.hornBook.entries = {BookEntry{}, entry("Horn12", "horn12")};
    s.modulatorBook.paths = {"", stored};
    s.modulatorBook.entries = {BookEntry{}, entry("Pulse", "Pulse")};

    struct Case {
        std::vector<const char*> present;  // files of the entry in `bases`
        const char* passed;
    } cases[] = {
        {{"horn12.spk", "horn12.dll", "horn12.zld"}, "horn12.spk"},
        {{"HORN12.SPK"}, "HORN12.SPK"},
        {{"horn12.dll", "horn12.zld"}, "horn12.dll"},
        {{"horn12.zld"}, "horn12.zld"},
        {{}, "horn12.zld"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passed);
        // Each case starts from an empty Speakers folder, so only the listed files are present.
        RemoveTree(bases);
        MakeFolders(bases);
        for (const char* f : c.present) tmp.write(std::string("Speakers/") + f, "x");
        launcher.started.clear();
        EXPECT_TRUE(m->tools.OpenBookEntry(kKindHornBook, 1));
        EXPECT_EQ(launcher.started, (std::vector<Argv>{{spkr, bases + c.passed}}));
    }

    // Other kinds pass their main file whether or not it exists.
    launcher.started.clear();
    EXPECT_TRUE(m->tools.OpenBookEntry(kKindModulatorBook, 1));
    // Modulator entries open in ORVAIRBase with their ".irm" file.
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{irBase, bases + "Pulse.irm"}}));

    // Without the program the user hears which one is missing.
    RemoveFile(spkr);
    EXPECT_FALSE(m->tools.OpenBookEntry(kKindHornBook, 1));
    EXPECT_EQ(ui.texts(), Argv{"Could not find ORVASpkr.exe in " + bin + ", " + install + " or " +
                               install + "ExeFiles/"});
}

TEST_F(ToolsTest, HelpAndUpdatePortalOpenWithTheDesktop) {
    m->helpFile = tmp.path() + "Program Path/Orva.chm";
    const std::string manuals = install + "share/doc/orva/";
    // The manual folder lies below the installation folder.
    EXPECT_EQ(m->tools.ManualFolder(), manuals);
    ASSERT_TRUE(m->MenuCommand("Help_Topics"));
    EXPECT_EQ(ui.texts(), Argv{"Could not find Orva.chm in " + folder("Program Path") +
                               ", nor manual.html, index.html or manual.pdf in " + manuals});
    EXPECT_TRUE(launcher.opened.empty());

    // The program's own manual serves when the help file is missing.
    std::string manual = program("install/share/doc/orva/index.html", false);
    ui.shown.clear();
    m->MenuCommand("Help_Topics");
    // When the help file is missing, the manual found in the manual folder is opened.
    EXPECT_EQ(launcher.opened, Argv{manual});
    std::string help = program("Program Path/orva.chm", false);
    launcher.opened.clear();
    m->MenuCommand("Help_Topics");
    // The help file, matched without case, comes before the manual.
    EXPECT_EQ(launcher.opened, Argv{help});
    EXPECT_TRUE(ui.shown.empty());
    launcher.nextPid = -1;
    launcher.opened.clear();
    m->MenuCommand("Help_Topics");
    // When the opener fails on the help file, the manual is tried next, but the message names the
    // help file.
    EXPECT_EQ(launcher.opened, (Argv{help, manual}));
    EXPECT_EQ(ui.texts(),
              Argv{"Could not open " + help + ": the desktop has no program that opens it"});

    ui.shown.clear();
    launcher.opened.clear();
    m->MenuCommand("Help_ORVAUpdate");
    // The default address is used while the registry holds none.
    EXPECT_EQ(ui.texts(), Argv{std::string("No web browser could be started to open ") +
                               kDefaultUpdateAddress});
    launcher.nextPid = 4242;
    ui.shown.clear();
    ASSERT_TRUE(m->MenuCommand("Help_ORVAUpdate"));
    registry.put(kRegistryKey, kUpdateAddressValue, " https://updates.example.org/orva ");
    m->MenuCommand("Help_ORVAUpdate");
    // opened builds up over three calls: the failed default, the successful default, and then the
    // registry value with its surrounding spaces trimmed.
    EXPECT_EQ(launcher.opened, (Argv{kDefaultUpdateAddress, kDefaultUpdateAddress,
                                     "https://updates.example.org/orva"}));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ToolsTest, MemoryCheckPassesWithoutAQuestionHere) {
    // No free-resource figures are available here, so the check has nothing to ask about.
    EXPECT_FALSE(FreeResourcePercentages().has_value());
    EXPECT_TRUE(m->tools.MemoryCheck());
    EXPECT_TRUE(ui.shown.empty());
}

TEST(MemoryCheck, AsksOnlyWhenAResourceRunsLow) {
    struct Case {
        FreeResources free;
        std::optional<MsgAnswer> answer;  // none: no question
        bool goOn;
    } cases[] = {
        {{17, 17, 17}, std::nullopt, true},
        {{16, 90, 90}, MsgAnswer::Ok, true},
        {{90, 16, 90}, MsgAnswer::Cancel, false},
        {{90, 90, 0}, MsgAnswer::Cancel, false},
    };
    for (const auto& c : cases) {
        testing::ScriptedUi ui;
        if (c.answer)
            ui.expectQuestion(
                "needs more memory than currently available.\rIf you continue this may lead to "
                "problems. Do you want to proceed?",
                *c.answer);
        EXPECT_EQ(MemoryCheck(ui, "ORVA 4.0 ", c.free), c.goOn);
        // Confirms that each scripted question was actually asked.
        EXPECT_TRUE(ui.scriptDone());
    }
}

}  // namespace
}  // namespace orva
