// Packing, installing and localising the project in hand through a real
// import/export module process: what the module is told (read back from its
// journal), the working folder made for it and removed again, and the
// project in hand left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>

#include "app/main_module.h"
#include "data/data_check.h"
#include "data/kinds.h"
#include "data/project_files.h"
#include "fakes.h"
#include "items_fixture.h"
#include "modules/module_process.h"
#include "modules/module_registration.h"
#include "package_fixture.h"
#include "platform/files.h"
#include "project/file_set.h"
#include "text/paths.h"

namespace orva {
namespace {

using namespace std::chrono_literals;

// A main module on an installation of its own with the reference module as
// its import/export class.
struct Installation : testing::TestApp {
    testing::FakeAppHost appHost;
    std::unique_ptr<ProcessModuleHost> moduleHost;
    std::unique_ptr<MainModule> m;

    explicit Installation(const std::string& imexOptions) {
        storeUserName("Ada");
        installImEx(imexOptions);
        moduleHost = std::make_unique<ProcessModuleHost>(registry, nullptr, 10000ms);
        Ports p = ports();
        p.moduleHost = moduleHost.get();
        m = std::make_unique<MainModule>(p);
        EXPECT_TRUE(m->StartUp(appHost, ""));
        m->settings.Choices[4] = 1;
    }
    ~Installation() {
        m.reset();
        moduleHost.reset();
    }
    // The reference module as the import/export class, with `options`.
    void installImEx(const std::string& options) {
        registry.put(kModulesSection, kImExClass,
                     std::string("\"") + ORVA_MODULE_PROGRAM +
                         "\" --no-window --class ImEx_Class " + options);
    }
};

struct ProjectPacking : ::testing::Test, Installation {
    std::string projects = tmp.sub("Projects");
    std::string journal = tmp.path() + "imex.txt";

    ProjectPacking() : Installation("") {}
    void SetUp() override {
        ProjectData data;
        testing::BuildSmallProject(data);
        data.set(0).rooms.back().hallName = "Hall.Two.Balconies";
        ASSERT_EQ(SaveOrvaProject(data, m->report, {projects, "hall"}), 0);
        ASSERT_TRUE(m->projects->OpenProject(projects, "hall"));
    }
    // The module writes what it receives to the journal.
    void installImEx(const std::string& options = "") {
        Installation::installImEx("--journal \"" + journal + "\" " + options);
    }
    // The sets and calls the module received after its start-up properties.
    std::vector<std::string> received() {
        std::istringstream lines(ReadWholeFile(journal).value_or(""));
        std::vector<std::string> out;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("set Object", 0) == 0 || line.rfind("set Current", 0) == 0) continue;
            if (line.rfind("set ", 0) == 0 || line.rfind("call ", 0) == 0) out.push_back(line);
        }
        return out;
    }
    // The numbered working folders under the program's data folder.
    std::vector<std::string> workFolders() {
        std::vector<std::string> out;
        for (const auto& e : EntryNames(m->settings.OrvaPath))
            if (IsWorkFolder(m->settings.OrvaPath + e + "/")) out.push_back(e);
        return out;
    }
};

TEST_F(ProjectPacking, ShipHandsAFreshCopyAndTheExtraFilesThenRemovesTheCopy) {
    // The extra-file lists by which of the desktop and options files exist:
    // element 0 stays empty, the desktop comes before the options file.
    struct Case {
        bool desk, options;
        std::string folders, files;
    };
    const std::string none = R"([""])";
    const std::string folderList = R"(["",")" + projects + R"("])";
    const Case cases[] = {
        {false, false, none, none},
        {false, true, folderList, R"(["","hall.ini"])"},
        {true, true, R"(["",")" + projects + R"(",")" + projects + R"("])",
         R"(["","hall.edk","hall.ini"])"},
    };
    installImEx();
    const std::string work = m->project.WorkPath, workPath = m->settings.WorkPath;
    const auto before = workFolders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        RemoveFile(journal);
        RemoveFile(projects + "hall.edk");
        RemoveFile(projects + "hall.ini");
        if (c.desk) {
            ASSERT_TRUE(WriteFileAtomic(projects + "hall.edk", "desk"));
        }
        if (c.options) {
            ASSERT_TRUE(WriteFileAtomic(projects + "hall.ini", "options"));
        }
        ASSERT_TRUE(m->MenuCommand("Project_Ship"));
        auto calls = received();
        ASSERT_EQ(calls.size(), 5u) << ::testing::PrintToString(calls);
        ASSERT_EQ(calls[0].rfind("set ReadFromPath ", 0), 0u);
        const std::string copy = calls[0].substr(std::string("set ReadFromPath ").size());
        EXPECT_TRUE(IsWorkFolder(copy)) << copy;
        EXPECT_NE(copy, work);
        EXPECT_EQ(calls[1], "set ReadFromFile hall.frd");
        EXPECT_EQ(calls[2], "call IMEX_SetPackExtraFiles " + c.folders + " " + c.files);
        EXPECT_EQ(calls[3], "call ProjectCreateShip");
        EXPECT_EQ(calls[4], "call ShutDown");
        // The copy is gone, the module too, and the project in hand is as it was.
        EXPECT_FALSE(FolderExists(copy));
        EXPECT_EQ(workFolders(), before);
        EXPECT_EQ(m->modules->CountLiveModules(), 0);
        EXPECT_EQ(m->project.WorkPath, work);
        EXPECT_EQ(m->settings.WorkPath, workPath);
        EXPECT_FALSE(m->project.ProjectChanged);
    }
}

TEST_F(ProjectPacking, LocalizingProposesTheHallNameAndCancellingStartsNothing) {
    installImEx();
    const auto before = workFolders();
    ui.expectSaveFile(std::nullopt);
    ASSERT_TRUE(m->MenuCommand("File_LocalizeBase"));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().kind, "save");
    EXPECT_EQ(ui.shown.back().text, projects + "Hall");
    EXPECT_EQ(ui.shown.back().description, "Project File (*.frd)");
    EXPECT_FALSE(FileExists(journal));
    EXPECT_EQ(workFolders(), before);

    const std::string target = tmp.sub("Local");
    ui.expectSaveFile(target + "Hall.frd");
    ASSERT_TRUE(m->MenuCommand("File_LocalizeBase"));
    auto calls = received();
    ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
    // The module gets the copy's folder, its base name and the chosen folder.
    const std::string prefix = "call IMEX_LocalizeProject ", suffix = " hall " + target;
    ASSERT_EQ(calls[0].rfind(prefix, 0), 0u) << calls[0];
    ASSERT_GT(calls[0].size(), prefix.size() + suffix.size());
    EXPECT_EQ(calls[0].substr(calls[0].size() - suffix.size()), suffix);
    const std::string copy =
        calls[0].substr(prefix.size(), calls[0].size() - prefix.size() - suffix.size());
    EXPECT_TRUE(IsWorkFolder(copy)) << copy;
    EXPECT_EQ(calls[1], "call ShutDown");
    EXPECT_EQ(workFolders(), before);
    EXPECT_EQ(m->modules->CountLiveModules(), 0);
}

TEST_F(ProjectPacking, AFailedInstallLeavesTheProjectInHand) {
    installImEx("--result ProjectInstallShip=false");
    const std::string work = m->project.WorkPath;
    const std::string caption = appHost.view.caption();
    ASSERT_TRUE(m->MenuCommand("Project_Install"));
    EXPECT_EQ(ui.shown.back().text, "Install has failed");
    EXPECT_EQ(m->project.WorkPath, work);
    EXPECT_EQ(m->project.ProjectFile, "hall");
    EXPECT_TRUE(m->project.ProjectLoaded);
    EXPECT_EQ(appHost.view.caption(), caption);
    EXPECT_EQ(m->modules->CountLiveModules(), 0);

    // A module that cannot be started fails the same way.
    registry.put(kModulesSection, kImExClass, tmp.path() + "missing-program");
    ASSERT_TRUE(m->MenuCommand("Project_Install"));
    EXPECT_EQ(ui.shown.back().text, "Install has failed");
    EXPECT_EQ(m->project.WorkPath, work);
}

TEST_F(ProjectPacking, ASuccessfulInstallOpensTheInstalledProject) {
    const std::string installed = tmp.sub("Installed");
    ProjectData data;
    testing::BuildSmallProject(data);
    data.set(0).rooms.back().hallName = "Installed Hall";
    ASSERT_EQ(SaveOrvaProject(data, m->report, {installed, "shipped"}), 0);
    installImEx("--result ProjectInstallShip=true --arg ProjectInstallShip:1=" + installed +
                " --arg ProjectInstallShip:2=shipped");
    ASSERT_TRUE(m->MenuCommand("Project_Install"));
    EXPECT_EQ(m->project.ProjectPath, installed);
    EXPECT_EQ(m->project.ProjectFile, "shipped");
    EXPECT_EQ(m->data.set(0).rooms.back().hallName.str(), "Installed Hall");
    EXPECT_EQ(m->modules->CountLiveModules(), 0);
}

TEST_F(ProjectPacking, APackageOnTheCommandLineIsInstalledAndOpened) {
    const std::string installed = tmp.sub("FromPackage");
    ProjectData data;
    testing::BuildSmallProject(data);
    ASSERT_EQ(SaveOrvaProject(data, m->report, {installed, "packed"}), 0);
    ASSERT_TRUE(WriteFileAtomic(projects + "packed.shp", "package"));
    installImEx("--result ProjectInstallShipAs=true --set SaveToPath=" + installed +
                " --set SaveToFile=packed");
    m->OpenCommandLine("\"" + projects + "packed.shp\"");
    auto calls = received();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "call ProjectInstallShipAs " + projects + " packed.shp");
    EXPECT_EQ(calls.back(), "call ShutDown");
    EXPECT_EQ(m->project.ProjectPath, installed);
    EXPECT_EQ(m->project.ProjectFile, "packed");

    // A module that makes no project of the file: the user is told, and the
    // project in hand stays.
    installImEx("--result ProjectInstallShipAs=false");
    m->OpenCommandLine(projects + "packed.shp");
    EXPECT_EQ(ui.shown.back().text, projects +
                                        "packed.shp could not be opened: the "
                                        "import/export module made no project of it");
    EXPECT_EQ(m->project.ProjectFile, "packed");
    EXPECT_EQ(m->modules->CountLiveModules(), 0);
}

}  // namespace
}  // namespace orva

namespace orva {
namespace {

TEST(ProjectTravel, AShippedProjectInstallsAndOpensWithNothingMissingOnAnotherInstallation) {
    testing::PackedProject project;
    // A lobes file the program reads without complaint.
    project.tmp.write("databases/Speakers/X12.LOB",
                      testing::BaseFileBytes("hn", 1, testing::Pattern("X12", 7)));
    const std::string package = project.tmp.path() + "hall.shp";
    // The kind files as the program writes the project in hand.
    const std::string shipped = project.tmp.sub("shipped");
    {
        Installation here("--target \"" + package + "\"");
        ASSERT_TRUE(here.m->projects->OpenProject(project.project, "hall"));
        EXPECT_EQ(here.m->data.set(0).loudspeakers[1].model.str(), "X12");
        EXPECT_FALSE(here.m->project.ProjectChanged);
        EXPECT_EQ(here.ui.texts().size(), 0u) << ::testing::PrintToString(here.ui.texts());
        ASSERT_EQ(SaveOrvaProject(here.m->data, here.m->report, {shipped, "hall"}), 0);
        ASSERT_TRUE(here.m->MenuCommand("Project_Ship"));
        ASSERT_TRUE(FileExists(package)) << ::testing::PrintToString(here.ui.texts());
    }
    // The other machine has none of the databases.
    const std::string original = project.tmp.sub("original");
    ASSERT_EQ(::rename(project.project.c_str(), (original + "project").c_str()), 0);
    ASSERT_EQ(::rename(project.databases.c_str(), (original + "databases").c_str()), 0);

    const std::string projects = project.tmp.sub("elsewhere");
    Installation there("--target \"" + projects + "\" --package \"" + package + "\"");
    ASSERT_TRUE(there.m->MenuCommand("Project_Install"));
    EXPECT_TRUE(there.ui.texts().empty()) << ::testing::PrintToString(there.ui.texts());
    EXPECT_FALSE(there.m->project.ProjectChanged);
    const std::string installed = projects + "hall/";
    EXPECT_EQ(there.m->project.ProjectPath, installed);
    EXPECT_EQ(there.m->project.ProjectFile, "hall");

    // The kind files arrive as they were written; the books only gain the
    // kit folders beside the project, where their entries now point.
    const int books[] = {kKindHornBook, kKindBulbBook,      kKindWallBook,
                         kKindTapeBook, kKindModulatorBook, kKindRadiatorBook};
    for (int kind = 1; kind <= 17; ++kind) {
        const std::string was = KindFileName(shipped, "hall", kind);
        if (!FileExists(was) ||
            std::find(std::begin(books), std::end(books), kind) != std::end(books))
            continue;
        EXPECT_EQ(ReadWholeFile(KindFileName(installed, "hall", kind)), ReadWholeFile(was))
            << "kind " << kind;
    }
    for (const char* extra : {"hall.edk", "hall.ini"})
        EXPECT_EQ(ReadWholeFile(installed + extra), ReadWholeFile(original + "project/" + extra))
            << extra;
    // Every database was found beside the project; none was replaced.
    const ItemSet& set = there.m->data.set(0);
    EXPECT_EQ(set.loudspeakers[1].model, "X12");
    EXPECT_EQ(set.faces[1].rearMaterial, "Zürich Holz");
    EXPECT_EQ(set.hornBook.paths.at(set.hornBook.entries.at(1).pathIndex),
              installed + "Speaker.kit/");
    const DataCheckResult check =
        RunDataCheck(there.m->project.WorkPath, there.m->project.WorkFile);
    EXPECT_TRUE(check.speakerModelsNotFound.empty());
    EXPECT_TRUE(check.wallMaterialsNotFound.empty());
    EXPECT_TRUE(check.error.empty()) << check.error;
}

}  // namespace
}  // namespace orva
