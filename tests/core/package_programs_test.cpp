// Packing through real programs: the reference module as the import/export
// class (ProjectCreateShip, ProjectInstallShipAs, ProjectInstallShip,
// IMEX_LocalizeProject) and the orva-cli commands pack, install, localize.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "modules/module_process.h"
#include "modules/module_registration.h"
#include "package_fixture.h"
#include "platform/installation.h"
#include "run_program.h"
#include "text/paths.h"

namespace orva {
namespace {

using namespace std::chrono_literals;

// A reference module for "ImEx_Class" with the options given.
std::shared_ptr<ModuleObject> StartImEx(testing::MapRegistry& registry, ProcessModuleHost& host,
                                        const std::string& options) {
    // Each call overwrites the registry entry, so the next create starts the module program with
    // these options.
    registry.put(
        kModulesSection, "ImEx_Class",
        std::string("\"") + ORVA_MODULE_PROGRAM + "\" --no-window --class ImEx_Class " + options);
    ModuleError error;
    // Returns null if creation fails, after the expectation reports the error.
    auto module = host.create("ImEx_Class", error);
    EXPECT_TRUE(module) << error.description;
    return module;
}

// Keeps the arguments as they are after the call, because a call can write back into them.
// ProjectInstallShip fills its two arguments with the installed folder and name.
struct Call {
    bool ok = false;
    ModuleValue result;
    std::vector<ModuleValue> args;
    std::string error;
};

Call CallOn(ModuleObject& m, const std::string& name, std::vector<ModuleValue> args) {
    Call c;
    ModuleError error;
    // args is passed to the module call first and only then moved into the result, so any values
    // written back are what the test sees.
    c.ok = m.call(name, args, c.result, error);
    c.args = std::move(args);
    c.error = error.description;
    return c;
}

// The packer writes out/hall.shp, adding ".shp" to the target name, with the extra file hall.edk.
// The installer unpacks it under installs/hall/, sets SaveToPath and SaveToFile, and puts database
// files into .kit folders. A repeat install is refused. With --overwrite and --package,
// ProjectInstallShip needs no arguments. Localize copies the project and its databases into a
// local folder.
TEST(PackageModule, PacksInstallsAndLocalisesThroughTheReferenceModule) {
    testing::PackedProject p;
    testing::MapRegistry registry;
    ProcessModuleHost host(
        registry, [] {}, 10s);
    const std::string package = p.tmp.path() + "out/hall.shp";
    MakeFolder(p.tmp.path() + "out");

    auto packer = StartImEx(registry, host, "--target \"" + p.tmp.path() + "out/hall\"");
    ModuleError error;
    ASSERT_TRUE(packer->set("ReadFromPath", p.project, error));
    ASSERT_TRUE(packer->set("ReadFromFile", "hall.frd", error));
    // Two parallel arrays: folders and file names. Index 1 names hall.edk in the project folder.
    Call extras =
        CallOn(*packer, "IMEX_SetPackExtraFiles",
               {ModuleValue::array({"", p.project}), ModuleValue::array({"", "hall.edk"})});
    ASSERT_TRUE(extras.ok) << extras.error;
    Call ship = CallOn(*packer, "ProjectCreateShip", {});
    ASSERT_TRUE(ship.ok) << ship.error;
    ASSERT_TRUE(FileExists(package));  // ".shp" added to the target's name

    const std::string installs = p.tmp.path() + "installs/";
    auto installer = StartImEx(registry, host, "--target \"" + installs + "\"");
    Call as = CallOn(*installer, "ProjectInstallShipAs", {p.tmp.path() + "out/", "hall.shp"});
    ASSERT_TRUE(as.ok) << as.error;
    EXPECT_EQ(as.result, true);
    ModuleValue path, file;
    ASSERT_TRUE(installer->get("SaveToPath", path, error));
    ASSERT_TRUE(installer->get("SaveToFile", file, error));
    EXPECT_EQ(path, installs + "hall/");
    EXPECT_EQ(file, "hall");
    EXPECT_EQ(ReadWholeFile(installs + "hall/hall.edk"), ReadWholeFile(p.project + "hall.edk"));
    EXPECT_FALSE(FileExists(installs + "hall/hall.ini"));  // not among the extras
    EXPECT_TRUE(FileExists(installs + "hall/Speaker.kit/x12.spk"));

    // A second install of the same project is refused without --overwrite.
    Call again = CallOn(*installer, "ProjectInstallShipAs", {p.tmp.path() + "out/", "hall.shp"});
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.error, "ProjectInstallShipAs: " + installs +
                               "hall/: a project of that name exists and is not replaced");

    // Module options replace call arguments here: the package comes from --package, and
    // --overwrite lets the existing hall/ be replaced.
    auto chosen = StartImEx(
        registry, host, "--overwrite --target \"" + installs + "\" --package \"" + package + "\"");
    Call install = CallOn(*chosen, "ProjectInstallShip", {"", ""});
    ASSERT_TRUE(install.ok) << install.error;
    EXPECT_EQ(install.result, true);
    EXPECT_EQ(install.args, (std::vector<ModuleValue>{installs + "hall/", "hall"}));

    const std::string local = p.tmp.path() + "local/";
    Call localize = CallOn(*chosen, "IMEX_LocalizeProject", {p.project, "hall", local});
    ASSERT_TRUE(localize.ok) << localize.error;
    EXPECT_TRUE(FileExists(local + "hall.frd"));
    EXPECT_TRUE(FileExists(local + "Material.kit/holz.mat"));
}

// Without --target or --package, each job fails with an error naming the option it needs.
TEST(PackageModule, WithoutWindowOrOptionsAJobNamesWhatIsMissing) {
    testing::PackedProject p;
    testing::MapRegistry registry;
    ProcessModuleHost host(
        registry, [] {}, 10s);
    auto m = StartImEx(registry, host, "");
    ModuleError error;
    ASSERT_TRUE(m->set("ReadFromPath", p.project, error));
    ASSERT_TRUE(m->set("ReadFromFile", "hall.frd", error));
    EXPECT_EQ(CallOn(*m, "ProjectCreateShip", {}).error,
              "ProjectCreateShip: no package file to write (give --target FILE)");
    EXPECT_EQ(CallOn(*m, "ProjectInstallShip", {"", ""}).error,
              "ProjectInstallShip: no package to install (give --package FILE)");
    EXPECT_EQ(CallOn(*m, "ProjectInstallShipAs", {p.tmp.path(), "hall.shp"}).error,
              "ProjectInstallShipAs: no projects folder to install into (give --target FOLDER)");
}

// The ORVA_CLI environment variable, when set, overrides the built program's path.
testing::ProgramRun Cli(const testing::TempFolder& tmp, std::vector<std::string> args) {
    const char* set = std::getenv("ORVA_CLI");
    return testing::RunProgram(tmp, set ? set : ORVA_CLI_PROGRAM, std::move(args));
}

// pack accepts the project name in another letter case, adds ".shp" and prints the package path.
// install prints the installed .frd and also copies hall.ini. Refusals, a missing project and a
// file that is not a package all exit with status 2 and a message on stderr; --overwrite lets the
// repeat install succeed.
TEST(PackageCli, PackInstallAndLocalizeAnswerWithTheirExitStatus) {
    testing::PackedProject p;
    const std::string package = p.tmp.path() + "hall.shp";
    auto pack = Cli(p.tmp, {"pack", p.project + "HALL.FRD", p.tmp.path() + "hall"});
    EXPECT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(pack.out, package + "\n");

    const std::string installs = p.tmp.path() + "installs/";
    auto install = Cli(p.tmp, {"install", package, installs});
    EXPECT_EQ(install.status, 0) << install.err;
    EXPECT_EQ(install.out, installs + "hall/hall.frd\n");
    EXPECT_EQ(ReadWholeFile(installs + "hall/hall.ini"), ReadWholeFile(p.project + "hall.ini"));

    auto refused = Cli(p.tmp, {"install", package, installs});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "orva-cli: " + installs +
                               "hall/: a project of that name exists and is not replaced\n");
    EXPECT_EQ(Cli(p.tmp, {"install", "--overwrite", package, installs}).status, 0);

    auto missing = Cli(p.tmp, {"pack", p.tmp.path() + "none.frd", package});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find(p.tmp.path() + "none.frd"), std::string::npos) << missing.err;

    const std::string junk = p.tmp.write("junk.shp", "not a package");
    auto bad = Cli(p.tmp, {"install", junk, installs});
    EXPECT_EQ(bad.status, 2);
    // rfind at position 0 checks that the message begins with this text; anything after it is not
    // compared.
    EXPECT_EQ(bad.err.rfind("orva-cli: " + junk + ": not a package", 0), 0u) << bad.err;

    auto localize = Cli(p.tmp, {"localize", p.project + "hall.frd", p.tmp.path() + "local"});
    EXPECT_EQ(localize.status, 0) << localize.err;
    EXPECT_TRUE(FileExists(p.tmp.path() + "local/InfraRed.kit/rad1.irr"));
}

}  // namespace
}  // namespace orva
