// Where the installation file is found and how its folder values are read:
// the XDG folders, the prefix the program lies in, per-user folders made at
// the first start, relative folders taken from the file's own folder.
#include <gtest/gtest.h>

#include "app/folders.h"
#include "fakes.h"
#include "installation_fixture.h"
#include "platform/installation.h"
#include "platform/user_folders.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

using testing::EnvGuard;
using testing::TempFolder;

// The order is XDG_CONFIG_HOME, then each absolute entry of XDG_CONFIG_DIRS, each with
// orva/registry.ini, then the prefix file, then registry.ini beside the program. The prefix is the
// parent of the program's bin folder, with '..' resolved, and a prefix ending in /usr maps to the
// etc beside it. So /usr/bin gives /etc/orva/registry.ini, while /usr/local/bin gives
// /usr/local/etc/orva/registry.ini.
TEST(InstallationSearch, XdgFoldersThenThePrefixThenBesideTheProgram) {
    EnvGuard env;
    env.set("XDG_CONFIG_HOME", "/home/anna/.cfg");
    env.set("XDG_CONFIG_DIRS", "/etc/xdg:relative/ignored:/opt/site/xdg/");
    const std::vector<std::string> common = {"/home/anna/.cfg/orva/registry.ini",
                                             "/etc/xdg/orva/registry.ini",
                                             "/opt/site/xdg/orva/registry.ini"};
    struct Case {
        const char* programFolder;
        const char* prefixFile;
    } cases[] = {
        {"/usr/bin/", "/etc/orva/registry.ini"},
        {"/usr/bin", "/etc/orva/registry.ini"},
        {"/opt/orva/bin/", "/opt/orva/etc/orva/registry.ini"},
        {"/usr/local/bin/", "/usr/local/etc/orva/registry.ini"},
        // A package unpacked under another root keeps its /usr and /etc.
        {"/tmp/root/usr/bin/", "/tmp/root/etc/orva/registry.ini"},
        {"/opt/orva/bin/../bin/", "/opt/orva/etc/orva/registry.ini"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected = common;
        expected.push_back(c.prefixFile);
        // The program folder is given with and without its slash, and the last entry gets one
        // either way.
        expected.push_back(WithSlash(c.programFolder) + "registry.ini");
        EXPECT_EQ(InstallationRegistry::SearchOrder(c.programFolder), expected) << c.programFolder;
    }

    // Unset or empty: the XDG defaults under the home folder.
    env.set("HOME", "/home/bob");
    // With XDG_CONFIG_HOME unset and XDG_CONFIG_DIRS empty, the order falls back to ~/.config and
    // /etc/xdg. An empty program folder adds neither a prefix file nor a file beside the program.
    env.set("XDG_CONFIG_HOME", std::nullopt);
    env.set("XDG_CONFIG_DIRS", "");
    auto order = InstallationRegistry::SearchOrder("");
    EXPECT_EQ(order, (std::vector<std::string>{"/home/bob/.config/orva/registry.ini",
                                               "/etc/xdg/orva/registry.ini"}));
}

// Locate answers the first existing file in search order, or empty when none exists. Each file
// written here outranks the ones before it, and ORVA_INSTALLATION overrides them all.
TEST(InstallationSearch, TheFirstExistingFileWinsAndTheVariableBeforeAll) {
    TempFolder tmp;
    EnvGuard env;
    env.set("ORVA_INSTALLATION", std::nullopt);
    env.set("XDG_CONFIG_HOME", tmp.path() + "config");
    env.set("XDG_CONFIG_DIRS", tmp.path() + "site");
    const std::string bin = tmp.sub("prefix/bin");
    EXPECT_EQ(InstallationRegistry::Locate(bin), "");

    const std::string beside = tmp.write("prefix/bin/registry.ini", "");
    EXPECT_EQ(InstallationRegistry::Locate(bin), beside);
    const std::string prefix = tmp.write("prefix/etc/orva/registry.ini", "");
    EXPECT_EQ(InstallationRegistry::Locate(bin), prefix);
    const std::string site = tmp.write("site/orva/registry.ini", "");
    EXPECT_EQ(InstallationRegistry::Locate(bin), site);
    const std::string user = tmp.write("config/orva/registry.ini", "");
    EXPECT_EQ(InstallationRegistry::Locate(bin), user);
    env.set("ORVA_INSTALLATION", tmp.path() + "named.ini");
    // named.ini is never written, so the variable is answered without checking that its file
    // exists.
    EXPECT_EQ(InstallationRegistry::Locate(bin), tmp.path() + "named.ini");
}

// value expands $VAR, ${VAR} and ~ for the variables it knows, using the XDG defaults when they
// are unset. Relative folder values, the names ending in Path here, are resolved against the
// installation file's folder. For example, ../../share/orva/tools/ from etc/orva/ gives
// share/orva/tools/ under the temporary folder.
TEST(InstallationValues, FolderValuesNameUserFoldersOrLieBesideTheFile) {
    TempFolder tmp;
    EnvGuard env;
    env.set("HOME", tmp.path() + "home");
    env.set("XDG_DATA_HOME", std::nullopt);
    env.set("XDG_CONFIG_HOME", tmp.path() + "cfg");
    const std::string home = tmp.path() + "home";
    const std::string file = tmp.write("etc/orva/registry.ini",
                                       "[K]\n"
                                       "AppData Path=$XDG_DATA_HOME/orva/\n"
                                       "UserData Path=${XDG_DOCUMENTS_DIR}/ORVA/\n"
                                       "Tools Path=../../share/orva/tools/\n"
                                       "Program Path=/abs/olute/\n"
                                       "Home Path=~/x\n"
                                       "Odd Path=$HOMEWORK/x/\n"
                                       "Address=http://example.org/../a\n"
                                       "Note=$HOME/notes.txt\n");
    InstallationRegistry registry(file);
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"AppData Path", home + "/.local/share/orva/"},
        {"UserData Path", home + "/Documents/ORVA/"},
        {"Tools Path", tmp.path() + "share/orva/tools/"},
        {"Program Path", "/abs/olute/"},
        {"Home Path", home + "/x"},
        // Not a variable this file knows: a relative folder like any other.
        {"Odd Path", tmp.path() + "etc/orva/$HOMEWORK/x/"},
        // Other values are not folders: never taken from the file's folder.
        {"Address", "http://example.org/../a"},
        {"Note", home + "/notes.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(registry.value("K", c.name), c.expected) << c.name;

    // Per-user folders are made when read; installation folders never are.
    EXPECT_TRUE(FolderExists(home + "/.local/share/orva/"));
    EXPECT_TRUE(FolderExists(home + "/Documents/ORVA/"));
    EXPECT_FALSE(FolderExists(tmp.path() + "share/orva/tools/"));
}

// XdgDocumentsDir defaults to $HOME/Documents. XDG_DOCUMENTS_DIR in user-dirs.dirs under
// XDG_CONFIG_HOME overrides it, unless that value is $HOME/ alone. XdgDataHome ignores a relative
// XDG_DATA_HOME.
TEST(UserFolders, DocumentsFromUserDirsAndHomeFromThePasswordDatabase) {
    TempFolder tmp;
    EnvGuard env;
    env.set("HOME", tmp.path() + "h");
    env.set("XDG_CONFIG_HOME", tmp.path() + "cfg");
    EXPECT_EQ(XdgDocumentsDir(), tmp.path() + "h/Documents");
    tmp.write("cfg/user-dirs.dirs",
              "# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(XdgDocumentsDir(), tmp.path() + "h/Dokumente");
    // "$HOME/" alone switches the folder off: the default stands.
    tmp.write("cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
    EXPECT_EQ(XdgDocumentsDir(), tmp.path() + "h/Documents");

    env.set("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(XdgDataHome(), tmp.path() + "h/.local/share");

    // With HOME unset, the home folder still comes back as an absolute path, taken from the
    // password database.
    env.set("HOME", std::nullopt);
    const std::string home = HomeFolder();
    EXPECT_FALSE(home.empty());
    EXPECT_EQ(home.front(), '/');
}

// When no .dir file exists, an existing folder named in kDatabaseFoldersSection becomes the kind's
// folder. Once GetDatabaseFolder has written the .dir file, later changes to that value are not
// read.
TEST(DatabaseFolderFiles, AFirstFolderTheInstallationNamesIsWrittenIntoANewDirFile) {
    testing::Installation inst;
    const std::string projects = inst.tmp.sub("Documents/ORVA/Projects");
    inst.registry.put(kDatabaseFoldersSection, "Projects Path", projects);
    inst.registry.put(kDatabaseFoldersSection, "Speakers Path", inst.gone());
    ProgramFolders folders(inst.registry);
    std::int32_t flags = 0;
    EXPECT_EQ(GetDatabaseFolder(folders, 0, flags), projects);
    // A named folder that does not exist leaves the data folder, as before.
    EXPECT_EQ(GetDatabaseFolder(folders, 1, flags), inst.appData);
    // Once the .dir file exists it alone counts.
    inst.registry.put(kDatabaseFoldersSection, "Projects Path", inst.userData);
    EXPECT_EQ(GetDatabaseFolder(folders, 0, flags), projects);
}

}  // namespace
}  // namespace orva
