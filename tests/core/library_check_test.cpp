// The library check at start-up, Library.log and the command that shows it.
#include "app/library_check.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/main_module.h"
#include "fakes.h"
#include "platform/files.h"
#include "text/paths.h"

namespace orva {
namespace {

using Argv = std::vector<std::string>;

// The numeric libraries are indexed in the order the log lists them, not in this array's order:
// LKConv32 is 0, Cpuinf32 1, nsp 2, nspm6 4 and nsppx 6.
const char* const kAllLibraries[] = {
    "opengl32.dll", "LKConv32.dll", "Cpuinf32.dll", "nsp.dll",      "nspm5.dll",  "nspm6.dll",
    "nsppx.dll",    "nspp6.dll",    "Vmaxxtc.dll",  "orvamath.dll", "Dsound.dll", "ucs_conv.dll"};

// A main module whose installation names a stand-in "lib<name>.so" for every
// library in the folder "/sys/lib/"; the loader answers from `missing`.
struct LibraryCheckTest : ::testing::Test, testing::TestApp {
    std::unique_ptr<MainModule> m = make();
    std::set<std::string> missing;  // Windows names whose stand-in does not load
    Argv asked;                     // the files the loader was asked for

    LibraryCheckTest() {
        storeUserName("Ada");
        registry.put(kSystemLibrariesSection, kSystemFolderValue, "/sys/lib");
        for (const char* name : kAllLibraries)
            registry.put(kSystemLibrariesSection, name, std::string("lib") + name + ".so");
        // Each file requested is recorded in order. The load fails when the file name ends in
        // "<name>.so" for a name in `missing`; the 3 is the length of ".so", so any folder in
        // front still matches.
        m->libraryCheck.loader = [this](const std::string& file) {
            asked.push_back(file);
            for (const auto& name : missing)
                if (file.size() >= name.size() + 3 &&
                    file.compare(file.size() - name.size() - 3, name.size() + 3, name + ".so") == 0)
                    return false;
            return true;
        };
        // Both tools exist as empty files, and a test deletes one to mark it missing.
        tmp.write("Tools Path/pkzip25", "");
        tmp.write("Tools Path/I_VIEW32.EXE", "");
    }
    LibraryCheck& check() { return m->libraryCheck; }
    // The installation names no library.
    void nameNoLibraries() {
        // This removes every value of the libraries section, including the system folder.
        std::erase_if(registry.values,
                      [](const auto& v) { return v.first.first == kSystemLibrariesSection; });
    }
};

// Bits as the cases show: OpenGL 0x1, any numeric library 0x4, LKConv32 also 0x8, pkzip 0x20,
// image viewer 0x40, Vmaxxtc 0x80, orvamath 0x100. FirstMissingNumericLibrary is -1 when every
// numeric library loads.
TEST_F(LibraryCheckTest, MissingLibrariesAndToolsSetTheirBits) {
    struct Case {
        std::set<std::string> missing;
        const char* removedTool;  // below tmp, "" for none
        std::int32_t bits;
        std::int16_t firstNumeric;
    } cases[] = {
        {{}, "", 0, -1},
        {{"opengl32.dll"}, "", 0x1, -1},
        // The first missing numeric library counts, whatever follows it.
        {{"nsp.dll", "nspm6.dll", "nsppx.dll"}, "", 0x4, 2},
        {{"nsppx.dll"}, "", 0x4, 6},
        {{"LKConv32.dll"}, "", 0x4 | 0x8, 0},
        {{"Vmaxxtc.dll"}, "", 0x80, -1},
        {{"orvamath.dll"}, "", 0x100, -1},
        // Neither of these two has a bit of its own.
        {{"Dsound.dll", "ucs_conv.dll"}, "", 0, -1},
        {{}, "Tools Path/pkzip25", 0x20, -1},
        {{}, "Tools Path/I_VIEW32.EXE", 0x40, -1},
        {{"opengl32.dll", "Cpuinf32.dll", "orvamath.dll"},
         "Tools Path/pkzip25",
         0x1 | 0x4 | 0x20 | 0x100,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.missing) + c.removedTool);
        missing = c.missing;
        if (*c.removedTool) RemoveFile(tmp.path() + c.removedTool);
        // The check runs again for every case on the same module, so the all-clear case after
        // earlier misses shows that the bits and index are reset on each run.
        check().CheckLibraries();
        EXPECT_EQ(check().LibraryMissing, c.bits);
        EXPECT_EQ(check().FirstMissingNumericLibrary, c.firstNumeric);
        // The removed tool is written back so the following cases find it again.
        if (*c.removedTool) tmp.write(c.removedTool, "");
    }
}

TEST_F(LibraryCheckTest, LibrariesAreFoundWhereTheInstallationNamesThem) {
    nameNoLibraries();
    registry.put(kSystemLibrariesSection, "nsp.dll", "/opt/numeric/libnsp.so");
    registry.put(kSystemLibrariesSection, "nspm5.dll", "libnspm5.so");
    check().CheckLibraries();
    // Without a system folder bare names go to the dynamic linker's search;
    // OpenGL is the system's unless named; unnamed libraries are not tried.
    EXPECT_EQ(asked, (Argv{"libGL.so.1", "/opt/numeric/libnsp.so", "libnspm5.so"}));
    EXPECT_EQ(check().FirstMissingNumericLibrary, 0);
    // Without a configured folder the default "/usr/lib/" is reported, with its trailing slash.
    EXPECT_EQ(check().SystemFolder(), "/usr/lib/");

    asked.clear();
    registry.put(kSystemLibrariesSection, kSystemFolderValue, "/sys/lib");
    // Naming OpenGL with an empty string stops it being tried at all, and it is counted as
    // missing.
    registry.put(kSystemLibrariesSection, "opengl32.dll", "");
    check().CheckLibraries();
    // A bare name is joined to the system folder, while a full path is used as given.
    EXPECT_EQ(asked, (Argv{"/opt/numeric/libnsp.so", "/sys/lib/libnspm5.so"}));
    EXPECT_EQ(check().LibraryMissing & kMissingOpenGL, kMissingOpenGL);
    EXPECT_EQ(check().SystemFolder(), "/sys/lib/");
}

TEST_F(LibraryCheckTest, RealLoaderLoadsNamedSharedObjects) {
    check().loader = CanLoadLibrary;
    nameNoLibraries();
    registry.put(kSystemLibrariesSection, "opengl32.dll", ORVA_LSP_SPHERE);
    for (const char* name : kAllLibraries)
        if (std::string(name) != "opengl32.dll")
            registry.put(kSystemLibrariesSection, name, ORVA_LBLB_NONE);
    registry.put(kSystemLibrariesSection, "nspm6.dll", tmp.path() + "none.so");
    registry.put(kSystemLibrariesSection, "nspp6.dll", tmp.write("empty.so", ""));
    check().CheckLibraries();
    // The nspm6 path names no file and the nspp6 file is empty, so both fail to load. Only the
    // numeric bit results, and the first missing index is nspm6's 4.
    EXPECT_EQ(check().LibraryMissing, kMissingNumeric);
    EXPECT_EQ(check().FirstMissingNumericLibrary, 4);
}

TEST_F(LibraryCheckTest, LibraryLogListsEachLibraryAndTool) {
    missing = {"LKConv32.dll", "nspm5.dll", "Dsound.dll"};
    RemoveFile(tmp.path() + "Tools Path/pkzip25");
    check().CheckLibraries();
    // ucs_conv goes missing only after the check, so finding it missing in the log shows that
    // writing the log probes again.
    missing.insert("ucs_conv.dll");  // gone since the check: the log looks again
    const std::string orva = folder("AppData Path"), tools = folder("Tools Path");
    // An upper-case LIBRARY.LOG with old text is left beforehand; the check below expects it gone
    // and the report written to Library.log.
    tmp.write("AppData Path/LIBRARY.LOG", "an older report\r\n");

    check().WriteLibraryLog(orva);

    const std::string expected = "ORVA Library Check on 2026-01-15\r\n" + orva +
                                 "Library.log\r\n\r\n" +
                                 "OpenGL32.dll: Found\r\n"
                                 "ucs_conv.dll: Missing in " +
                                 orva +
                                 "\r\n"
                                 "Dsound.dll: Missing in /sys/lib/\r\n"
                                 "LKConv32.dll: Missing in /sys/lib/\r\n"
                                 "Cpuinf32.dll: Found in /sys/lib/\r\n"
                                 "nsp.dll: Found in /sys/lib/\r\n"
                                 "nspm5.dll: Missing in /sys/lib/\r\n"
                                 "nspm6.dll: Found in /sys/lib/\r\n"
                                 "nspp6.dll: Found in /sys/lib/\r\n"
                                 "nsppx.dll: Found in /sys/lib/\r\n"
                                 "LKconv32.dll: Missing\r\n"
                                 "i_view32.exe: Found in " +
                                 tools + "\r\npkzip25.exe: Missing in " + tools + "\r\n";
    EXPECT_EQ(testing::FolderFiles(orva).count("LIBRARY.LOG"), 0u);
    EXPECT_EQ(ReadWholeFile(orva + "Library.log").value_or(""), expected);
    // The converter is looked for in the data folder.
    EXPECT_NE(std::find(asked.begin(), asked.end(), orva + "libucs_conv.dll.so"), asked.end());
    // The running log writes to its own file again.
    m->logs.LogLine("later");
    // After the library log is written, logging goes back to LogFile$.txt.
    EXPECT_EQ(ReadWholeFile(orva + "LogFile$.txt").value_or(""), "later\r\n");
}

TEST_F(LibraryCheckTest, LibraryLogCommandOpensTheLogOnlyWhenWritten) {
    testing::FakeAppHost host;
    ASSERT_TRUE(m->StartUp(host, ""));
    const std::string bin = tmp.sub("bin");
    // The viewer must be executable, hence the chmod, since the command starts it with the log
    // path as its only argument.
    std::string viewer = tmp.write("bin/ORVATPed.exe", "#!/bin/sh\n");
    ::chmod(viewer.c_str(), 0755);
    m->tools.programFolder = bin;

    ASSERT_TRUE(m->MenuCommand("Help_LibraryLog"));
    const std::string log = folder("AppData Path") + "Library.log";
    EXPECT_TRUE(FileExists(log));
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{viewer, log}}));

    // A data folder that is gone leaves no log to show.
    launcher.started.clear();
    m->settings.OrvaPath = tmp.path() + "gone/";
    m->MenuCommand("Help_LibraryLog");
    // Once the data folder no longer exists, the command writes no log and starts no viewer.
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(LibraryCheckTest, StartUpChecksTheLibraries) {
    missing = {"nsp.dll"};
    RemoveFile(tmp.path() + "Tools Path/I_VIEW32.EXE");
    testing::FakeAppHost host;
    ASSERT_TRUE(m->StartUp(host, ""));
    // StartUp runs the check itself: nsp missing sets the numeric bit with index 2, and the
    // removed viewer sets kMissingImageViewer.
    EXPECT_EQ(check().LibraryMissing, kMissingNumeric | kMissingImageViewer);
    EXPECT_EQ(check().FirstMissingNumericLibrary, 2);
}

}  // namespace
}  // namespace orva
