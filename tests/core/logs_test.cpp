/*
 * Tests the program's plain logs and its check log against a temporary installation, a scripted UI
 * and a fixed clock. LogLine appends CR LF lines to a file whose folder and name fall back to
 * defaults. AddErrorText collects time-stamped lines in ErrorTextBuffer, and FlushErrorText writes
 * them to the first free numbered ORVA log, reports it in a message and empties the buffer.
 * CLogFile picks its file once in Init, appends with Add, and Show offers to open a non-empty log
 * through a launcher.
 */
#include "report/logs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "fakes.h"
#include "installation_fixture.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

using testing::Installation;

// Members are built in declaration order: folders reads the installation's registry and logs takes
// folders, ui and clock, so reordering them would hand Logs members not yet built.
struct LogsFixture {
    Installation inst;
    ProgramFolders folders{inst.registry};
    testing::ScriptedUi ui;
    testing::FixedClock clock;
    Logs logs{folders, ui, clock};
};

TEST(LogLine, FolderAndNameFallBackAndLinesAreAppended) {
    struct Case {
        const char* what;
        std::string folder;  // "<tmp>" stands for the temporary folder
        std::string name;
        std::string file;  // "<appdata>", "<program>" or "<tmp>" + name
    };
    // A folder of spaces and a NUL counts as blank and falls back to appdata, a missing folder
    // falls back to the program folder, and an own folder loses its outer spaces and gains a
    // slash.
    const Case cases[] = {
        {"defaults", "", "", "<appdata>LogFile$.txt"},
        {"blank folder", std::string("  \0x", 4), "LogFile$.txt", "<appdata>LogFile$.txt"},
        {"folder gone", "<tmp>gone/", "", "<program>LogFile$.txt"},
        {"own folder and name", " <tmp>custom ", "Library.log", "<tmp>custom/Library.log"},
    };
    for (const auto& c : cases) {
        LogsFixture f;
        // Created so that the last case's folder exists and is not treated as gone.
        f.inst.tmp.sub("custom");
        const std::pair<std::string, std::string> places[] = {{"<tmp>", f.inst.tmp.path()},
                                                              {"<appdata>", f.inst.appData},
                                                              {"<program>", f.inst.program}};
        // Replaces each placeholder once, e.g. "<tmp>custom/Library.log" becomes the temporary
        // path followed by "custom/Library.log".
        auto expand = [&](std::string s) {
            for (const auto& [key, value] : places)
                if (auto p = s.find(key); p != std::string::npos) s.replace(p, key.size(), value);
            return s;
        };
        f.logs.logFolder = expand(c.folder);
        f.logs.logFileName = c.name;
        f.logs.LogLine("first");
        // The UTF-8 "ü" is expected back as the single byte 0xFC.
        f.logs.LogLine("M\xC3\xBCller");
        EXPECT_EQ(ReadWholeFile(expand(c.file)), "first\r\nM\xFCller\r\n") << c.what;
    }
}

TEST(ErrorText, CollectedLinesGoToTheFirstFreeNumberedLog) {
    LogsFixture f;
    // 45240 seconds after midnight is stamped "12:34"; the added text loses its outer spaces.
    f.clock.seconds = 12 * 3600 + 34 * 60;
    f.logs.AddErrorText("  bad record 3 ");
    f.clock.seconds += 60;
    f.logs.AddErrorText("bad record 9");
    EXPECT_EQ(f.logs.ErrorTextBuffer, "\n12:34 bad record 3\n12:35 bad record 9");

    // 0000 holds an older entry, 0001 is empty: 0001 is taken.
    f.inst.tmp.write("appdata/ORVA0000.log", "old");
    // An empty file counts as free, so it is reused; a file with content is skipped.
    f.inst.tmp.write("appdata/ORVA0001.log", "");
    // 0 means written; the file frames the buffer with a header line and a closing CR LF.
    EXPECT_EQ(f.logs.FlushErrorText("ReadProject"), 0);
    EXPECT_EQ(f.logs.ErrorTextBuffer, "");
    EXPECT_EQ(ReadWholeFile(f.inst.appData + "ORVA0000.log"), "old");
    EXPECT_EQ(ReadWholeFile(f.inst.appData + "ORVA0001.log"),
              "Error occurred in ReadProject: \r\n12:34 bad record 3\n12:35 bad record 9\r\n");
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].title, "Error in ReadProject");
    EXPECT_EQ(f.ui.shown[0].text,
              "Error occurred in ReadProject: \rSee Logfile " + f.inst.appData + "ORVA0001.log");
    EXPECT_EQ(f.ui.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(f.ui.shown[0].buttons, MsgButtons::Ok);

    // The next read's errors get the next number; a name in another case counts as taken.
    f.inst.tmp.write("appdata/orva0002.LOG", "x");
    f.logs.AddErrorText("again");
    EXPECT_EQ(f.logs.FlushErrorText("ReadProject"), 0);
    EXPECT_TRUE(FileExists(f.inst.appData + "ORVA0003.log"));
}

TEST(ErrorText, NothingCollectedWritesNothing) {
    LogsFixture f;
    // A buffer of only blanks and line breaks counts as nothing collected: no file and no message.
    for (const char* buffer : {"", " \n \r "}) {
        f.logs.ErrorTextBuffer = buffer;
        EXPECT_EQ(f.logs.FlushErrorText("ReadProject"), 0);
    }
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_FALSE(FileExists(f.inst.appData + "ORVA0000.log"));
}

TEST(ErrorText, WithoutAppDataFolderTheProgramFolderIsUsed) {
    LogsFixture f;
    // The fixture's Logs was built from the old registry value, so fresh ProgramFolders and Logs
    // are made to see the missing folder.
    f.inst.registry.put(kRegistryKey, "AppData Path", f.inst.gone());
    ProgramFolders folders(f.inst.registry);
    Logs logs(folders, f.ui, f.clock);
    logs.AddErrorText("bad");
    EXPECT_EQ(logs.FlushErrorText("ReadProject"), 0);
    EXPECT_TRUE(FileExists(f.inst.program + "ORVA0000.log"));
}

TEST(ErrorText, ReportsWhenEveryNumberIsTaken) {
    LogsFixture f;
    // Fills every number from 0000 to 9999 with a non-empty file so no free name remains.
    for (int n = 0; n <= 9999; ++n) {
        std::string path = f.inst.appData + "ORVA" + ZeroPad(n, 4) + ".log";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    f.logs.AddErrorText("bad record");
    // With no free number the flush returns kErrorMarker, still clears the buffer and leaves every
    // existing file untouched.
    EXPECT_EQ(f.logs.FlushErrorText("ReadProject"), kErrorMarker);
    EXPECT_EQ(f.logs.ErrorTextBuffer, "");
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].title, "Error in ReadProject");
    EXPECT_EQ(f.ui.shown[0].text, "Logfile could not be written");
    EXPECT_EQ(f.ui.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(ReadWholeFile(f.inst.appData + "ORVA9999.log"), "x");
}

TEST(CheckLog, InitChoosesTheFirstFreeNameOnce) {
    Installation inst;
    std::string checks = inst.tmp.sub("checks");
    inst.tmp.write("checks/Log00000.txt", "older");

    CLogFile log;
    std::string name;
    // Log00000 holds text, so Init takes Log00001 and writes that name back into the caller's
    // string.
    ASSERT_TRUE(log.Init(checks, name, inst.program));
    EXPECT_EQ(name, "Log00001.txt");
    EXPECT_EQ(log.path(), checks + "Log00001.txt");

    // A second Init keeps the first file and leaves the caller's name alone.
    std::string other = "other.txt";
    // Once a file is chosen, a later Init succeeds without moving the log.
    EXPECT_TRUE(log.Init(inst.appData, other, inst.program));
    EXPECT_EQ(other, "other.txt");
    EXPECT_EQ(log.path(), checks + "Log00001.txt");

    log.Add("line 1");
    log.Add("line 2");
    EXPECT_EQ(ReadWholeFile(checks + "Log00001.txt"), "line 1\r\nline 2\r\n");
    EXPECT_EQ(ReadWholeFile(checks + "Log00000.txt"), "older");

    // An empty or missing folder sends the log to the program folder under the caller's own name.
    for (const std::string& folder : {std::string(), inst.gone()}) {
        CLogFile fallback;
        std::string given = "check.log";
        ASSERT_TRUE(fallback.Init(folder, given, inst.program));
        EXPECT_EQ(given, "check.log");
        EXPECT_EQ(fallback.path(), inst.program + "check.log");
    }

    CLogFile notReady;
    // Add before any Init writes nothing.
    notReady.Add("nowhere");
    EXPECT_FALSE(notReady.ready());
}

TEST(CheckLog, ShowOffersToOpenAnExistingLog) {
    Installation inst;
    const std::string title = "ORVA 4.0 ";
    const std::string question =
        "A logfile has been created: " + inst.appData + "Log00000.txt\r\nView it now?";
    struct Case {
        bool write;
        std::optional<MsgAnswer> answer;
        bool opened;
    };
    // Nothing written means no question; a written log is opened only on a Yes answer.
    for (const Case& c : {Case{false, std::nullopt, false}, Case{true, MsgAnswer::No, false},
                          Case{true, MsgAnswer::Yes, true}}) {
        // Removed so that each case's Init chooses Log00000 again.
        RemoveFile(inst.appData + "Log00000.txt");
        testing::ScriptedUi ui;
        testing::RecordingLauncher launcher;
        CLogFile log;
        std::string name;
        ASSERT_TRUE(log.Init(inst.appData, name, inst.program));
        if (c.write) log.Add("found 2 errors");
        if (c.answer) ui.expectQuestion(question, *c.answer);
        log.Show(ui, launcher, title);
        if (c.answer) {
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.shown[0].title, title);
            EXPECT_EQ(ui.shown[0].text, question);
        } else {
            EXPECT_TRUE(ui.shown.empty());
        }
        EXPECT_EQ(launcher.opened,
                  c.opened ? std::vector<std::string>{log.path()} : std::vector<std::string>{});
    }

    testing::ScriptedUi ui;
    testing::RecordingLauncher launcher;
    CLogFile notReady;
    // Show on a log that was never initialised asks nothing.
    notReady.Show(ui, launcher, title);
    EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
}  // namespace orva
