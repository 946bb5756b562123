/*
 * Tests ProgramFolders, the per-kind .dir files that GetDatabaseFolder and SetDatabaseFolder read
 * and write, and NewWorkFolder, all against real folders under a temporary folder. Most tests
 * build a fresh testing::Installation, whose registry names existing tools, appdata, program and
 * userdata folders under kRegistryKey. Each test then spoils or adds one value and constructs
 * ProgramFolders from that registry. ProgramFolders reads its values once, so registry changes
 * made after it has answered do not reach it. The .dir files live in the AppData folder, or in the
 * program folder when AppData is unusable, and are compared byte for byte.
 */
#include "app/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "fakes.h"
#include "installation_fixture.h"
#include "platform/files.h"
#include "platform/installation.h"
#include "platform/program_folders.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

using testing::Installation;

// This is the expected message for a value that is missing or names no usable folder. The
// fixture's registry has no installation file, so CheckProgramFolders answers exactly this text,
// ending with the line that says no file was found.
std::string Reinstall(const std::string& name) {
    return "Could not find valid registry entry for <" + name +
           ">.\r\n\r\nPlease re-install ORVA!\r\n\r\nNo installation file was found.";
}

TEST(ProgramFolders, FirstMissingOrDanglingValueGivesTheReinstallMessage) {
    struct Case {
        const char* what;
        std::function<void(Installation&)> spoil;
        std::string expected;
    };
    const Case cases[] = {
        {"all valid", [](Installation&) {}, ""},
        {"tools missing",
         [](Installation& i) {
             i.registry.values.erase({kRegistryKey, "Tools Path"});
         },
         Reinstall("Tools Path")},
        {"app data dangling",
         [](Installation& i) { i.registry.put(kRegistryKey, "AppData Path", i.gone()); },
         Reinstall("AppData Path")},
        {"user data blank",
         [](Installation& i) { i.registry.put(kRegistryKey, "UserData Path", "  "); },
         Reinstall("UserData Path")},
        {"program missing before user data dangling",
         [](Installation& i) {
             // Two values are spoiled here, but the expected message names only Program Path. So
             // Program Path is checked before UserData Path, and only the first failure is
             // reported.
             i.registry.put(kRegistryKey, "UserData Path", i.gone());
             i.registry.values.erase({kRegistryKey, "Program Path"});
         },
         Reinstall("Program Path")},
        {"a file is no folder",
         [](Installation& i) {
             // tmp.write creates a real file and returns its path, so the value names something
             // that exists but is not a folder.
             i.registry.put(kRegistryKey, "Tools Path", i.tmp.write("file", "x"));
         },
         Reinstall("Tools Path")},
    };
    for (const auto& c : cases) {
        Installation inst;
        c.spoil(inst);
        ProgramFolders folders(inst.registry);
        EXPECT_EQ(folders.CheckProgramFolders(), c.expected) << c.what;
    }
}

// When the registry is read from a real file, the message tail names that file, or says that the
// file does not exist. The file's Tools Path names a folder that is never created, so the check
// fails.
TEST(ProgramFolders, TheReinstallMessageNamesTheInstallationFile) {
    testing::TempFolder tmp;
    const std::string file = tmp.write(
        "registry.ini", std::string("[") + kRegistryKey + "]\nTools Path=" + tmp.path() + "gone\n");
    InstallationRegistry present(file);
    EXPECT_TRUE(ProgramFolders(present).CheckProgramFolders().ends_with(
        "\r\n\r\nInstallation file: " + file));
    InstallationRegistry absent(tmp.path() + "elsewhere.ini");
    EXPECT_TRUE(ProgramFolders(absent).CheckProgramFolders().ends_with(
        "\r\n\r\nThe installation file " + tmp.path() + "elsewhere.ini does not exist."));
}

TEST(ProgramFolders, ValuesAreCleanedAndReadOnce) {
    Installation inst;
    std::string tools = inst.tools.substr(0, inst.tools.size() - 1);  // no trailing '/'
    // Two leading blanks, the tools folder without its slash, then a NUL and 'x' come back as
    // inst.tools. The value is trimmed, cut at the NUL and given a trailing '/'.
    inst.registry.put(kRegistryKey, "Tools Path", "  " + tools + std::string("\0x", 2));
    inst.registry.put(kMembrixKey, "Program Path", inst.program + "membrix");
    ProgramFolders folders(inst.registry);
    EXPECT_EQ(folders.GetProgramFolder(kToolsFolder), inst.tools);
    EXPECT_EQ(folders.GetProgramFolder(2), "");
    EXPECT_EQ(folders.GetProgramFolder(7), "");

    // Spoiling AppData after ProgramFolders has answered changes neither GetProgramFolder nor
    // CheckProgramFolders, because the values are not read again.
    inst.registry.put(kRegistryKey, "AppData Path", inst.gone());
    EXPECT_EQ(folders.GetProgramFolder(kAppDataFolder), inst.appData);
    EXPECT_EQ(folders.CheckProgramFolders(), "");

    EXPECT_EQ(folders.GetSiblingProgramFolder(0), inst.program + "membrix/");
    EXPECT_EQ(folders.GetSiblingProgramFolder(1), "");
    EXPECT_EQ(folders.GetSiblingProgramFolder(2), "");
}

// For each kind that has no .dir file yet, GetDatabaseFolder answers the AppData folder and leaves
// flags at 0. It also creates the kind's file holding that folder and CR LF. One past the last
// kind answers empty.
TEST(DatabaseFolderFiles, MissingFileIsCreatedForEveryKind) {
    const char* names[] = {"OrvaPro.dir",  "OrvaSpkr.dir", "OrvaWall.dir", "OrvaBulb.dir",
                           "OrvaTape.dir", "OrvaIRed.dir", "OrvaIm21.dir", "OrvaImC2.dir",
                           "OrvaImAC.dir", "OrvaImAI.dir", "OrvaDryF.dir"};
    Installation inst;
    ProgramFolders folders(inst.registry);
    for (int kind = 0; kind < kDatabaseKinds; ++kind) {
        std::int32_t flags = 0;
        EXPECT_EQ(GetDatabaseFolder(folders, kind, flags), inst.appData) << kind;
        EXPECT_EQ(flags, 0);
        EXPECT_EQ(ReadWholeFile(inst.appData + names[kind]), inst.appData + "\r\n") << kind;
    }
    std::int32_t flags = 0;
    EXPECT_EQ(GetDatabaseFolder(folders, kDatabaseKinds, flags), "");
}

TEST(DatabaseFolderFiles, ReadsFolderAndAutoupdateWhateverTheCase) {
    Installation inst;
    std::string speakers = inst.tmp.sub("speakers");
    inst.tmp.write("appdata/ORVASPKR.DIR", speakers + "\r\n  Autoupdate::YES \r\n");
    ProgramFolders folders(inst.registry);
    // 0x10 is set beforehand to show that reading adds kDirAutoUpdate without clearing other bits.
    std::int32_t flags = 0x10;
    EXPECT_EQ(GetDatabaseFolder(folders, 1, flags), speakers);
    EXPECT_EQ(flags, 0x10 | kDirAutoUpdate);
    struct stat st {};
    // stat fails because no file of the exact name exists, so the upper-case file was used and no
    // new file was made.
    EXPECT_NE(::stat((inst.appData + "OrvaSpkr.dir").c_str(), &st), 0) << "no second file";

    inst.tmp.write("appdata/OrvaWall.dir", speakers + "\r\nAutoupdate::NO\r\n");
    flags = 0;
    EXPECT_EQ(GetDatabaseFolder(folders, 2, flags), speakers);
    EXPECT_EQ(flags, 0);
}

// The folder line here is in the ANSI encoding, in other letter case and ends with a backslash,
// yet it still finds the UTF-8 folder. Because the folder is found, the file is left as written.
TEST(DatabaseFolderFiles, FolderWithWindowsLettersIsNotRepaired) {
    Installation inst;
    std::string folder = inst.tmp.sub("Projekte M\xC3\xBCller");              // Projekte Müller
    std::string line = Utf8ToAnsi(inst.tmp.path()) + "PROJEKTE M\xDCLLER\\";  // MÜLLER
    inst.tmp.write("appdata/OrvaPro.dir", line + "\r\n");
    ProgramFolders folders(inst.registry);
    std::int32_t flags = 0;
    EXPECT_TRUE(EqualsNoCase(GetDatabaseFolder(folders, 0, flags), folder));
    EXPECT_EQ(ReadWholeFile(inst.appData + "OrvaPro.dir"), line + "\r\n");
}

// A folder line that names a missing folder, or an empty line, falls back to the AppData folder.
// The file is rewritten with only that folder, and flags stay 0 even where the old file said
// Autoupdate::YES.
TEST(DatabaseFolderFiles, DanglingOrEmptyFolderIsRepaired) {
    Installation inst;
    inst.tmp.write("appdata/OrvaWall.dir", inst.gone() + "\r\nAutoupdate::YES\r\n");
    inst.tmp.write("appdata/OrvaBulb.dir", "\r\nAutoupdate::NO\r\n");
    ProgramFolders folders(inst.registry);
    for (int kind : {2, 3}) {
        std::int32_t flags = 0;
        EXPECT_EQ(GetDatabaseFolder(folders, kind, flags), inst.appData) << kind;
        EXPECT_EQ(flags, 0) << kind;
        EXPECT_EQ(ReadWholeFile(inst.appData + DatabaseFolderFile(kind)), inst.appData + "\r\n");
    }

    // Without the AppData folder the files live in the program folder.
    Installation moved;
    // With AppData dangling, both the .dir file and the fallback folder are the program folder,
    // and the dangling projects line there is replaced.
    moved.registry.put(kRegistryKey, "AppData Path", moved.gone());
    moved.tmp.write("program/OrvaPro.dir", moved.gone("projects") + "\r\n");
    ProgramFolders fallback(moved.registry);
    std::int32_t flags = 0;
    EXPECT_EQ(GetDatabaseFolder(fallback, 0, flags), moved.program);
    EXPECT_EQ(ReadWholeFile(moved.program + "OrvaPro.dir"), moved.program + "\r\n");
}

TEST(DatabaseFolderFiles, SetWritesFolderAndAutoupdateLine) {
    struct Case {
        const char* what;
        std::int32_t flags;
        std::optional<std::string> before;  // line 2 of an existing file
        bool folderExists;
        std::string line2;
    };
    const Case cases[] = {
        {"write yes", kDirWriteAutoUpdate | kDirAutoUpdateYes, "Autoupdate::NO", true,
         "Autoupdate::YES"},
        {"write no", kDirWriteAutoUpdate, "Autoupdate::YES", true, "Autoupdate::NO"},
        {"keep yes", kDirAutoUpdateYes, "Autoupdate::YES", true, "Autoupdate::YES"},
        {"keep without line 2", kDirAutoUpdateYes, "", true, "Autoupdate::NO"},
        {"no file yet", 0, std::nullopt, true, "Autoupdate::NO"},
        {"folder gone", 0, "Autoupdate::YES", false, "Autoupdate::YES"},
    };
    for (const auto& c : cases) {
        Installation inst;
        std::string target = c.folderExists ? inst.tmp.sub("materials") : inst.gone();
        // The old first line, /old/, is replaced in every case; only its second line can survive.
        if (c.before) inst.tmp.write("appdata/OrvaWall.dir", "/old/\r\n" + *c.before + "\r\n");
        ProgramFolders folders(inst.registry);
        SetDatabaseFolder(folders, 2, c.flags, target);
        std::string line1 = c.folderExists ? target : inst.appData;
        EXPECT_EQ(ReadWholeFile(inst.appData + "OrvaWall.dir"), line1 + "\r\n" + c.line2 + "\r\n")
            << c.what;
    }
}

// Runs a test inside a folder and returns to where it was.
class InFolder {
  public:
    // The current folder is remembered before the change, so the destructor can return to it even
    // when the test fails in between.
    explicit InFolder(const std::string& folder) : old_(CurrentFolder()) {
        EXPECT_EQ(::chdir(folder.c_str()), 0);
    }
    ~InFolder() { EXPECT_EQ(::chdir(old_.c_str()), 0); }

  private:
    std::string old_;
};

TEST(NewWorkFolder, CreatesTheFirstFreeNumber) {
    testing::TempFolder tmp;
    std::string base = tmp.sub("base");
    EXPECT_EQ(NewWorkFolder(base), base + "Dir$0000.or$/");
    EXPECT_TRUE(FolderExists(base + "Dir$0000.or$"));
    // Taken by a file, by another case of the name, and a gap that is reused.
    tmp.write("base/Dir$0001.or$", "x");
    tmp.sub("base/DIR$0002.OR$");
    tmp.sub("base/Dir$0004.or$");
    // Trace: 0000 was made above, 0001 is a file and 0002 is a folder in upper case. So 0003 is
    // free and wins, even though 0004 exists. A base without its slash works the same.
    EXPECT_EQ(NewWorkFolder(base.substr(0, base.size() - 1)), base + "Dir$0003.or$/");
    EXPECT_EQ(NewWorkFolder(base), base + "Dir$0005.or$/");

    EXPECT_EQ(NewWorkFolder(tmp.path() + "missing"), "");
    {
        InFolder here(base);
        // An empty base means the current folder, where 0000 to 0005 already lie.
        EXPECT_EQ(NewWorkFolder(""), CurrentFolder() + "Dir$0006.or$/");
    }

    std::string full = tmp.sub("full");
    // This fills all numbers from 0000 to 9999. ASSERT stops at the first failure, since the final
    // check needs every number taken.
    for (int n = 0; n <= 9999; ++n)
        ASSERT_EQ(::mkdir((full + "Dir$" + ZeroPad(n, 4) + ".or$").c_str(), 0755), 0);
    EXPECT_EQ(NewWorkFolder(full), "");
}

}  // namespace
}  // namespace orva
