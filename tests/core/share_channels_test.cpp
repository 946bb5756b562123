// The share channels: their files byte for byte, the value, room and item
// operations, two main modules in one folder, the start-up sweep of files
// left by main modules that no longer run, damaged files and whole-file
// replacement; and the main module publishing through them.
#include "modules/share_channels.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/item_access.h"
#include "data/project_files.h"
#include "fakes.h"
#include "items_fixture.h"
#include "modules/share_format.h"
#include "platform/files.h"
#include "project/options_files.h"
#include "text/paths.h"

namespace orva {
namespace {

// ---- bytes as the file holds them

std::string I32(std::int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string Str(const std::string& ansi) {
    std::string s;
    s.push_back(static_cast<char>(ansi.size() & 0xFF));
    s.push_back(static_cast<char>(ansi.size() >> 8));
    return s + ansi;
}

std::string Longs(std::initializer_list<std::int32_t> values) {
    std::string s;
    for (auto v : values) s += I32(v);
    return s;
}

// The integer channel after WriteDefaults: 6 + 4 + 12 x 4 bytes.
const std::string kDefaultsFile =
    "ORVA30" + I32(11) + Longs({10, 2, 20, 2, 30, 1, 40, -1, 50, 1, 60, 10});

std::string Bytes(const std::string& path) {
    return ReadWholeFile(path).value_or("<missing>");
}

// A process id that ran and has ended: a child reaped at once.
std::int32_t EndedPid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<std::int32_t>(child);
}

struct ShareTest : ::testing::Test {
    testing::TempFolder tmp;
    ShareChannels share;
    // A live process other than this one, so that two main modules in one
    // folder survive each other's sweep.
    const std::int32_t self = static_cast<std::int32_t>(::getpid());
    const std::int32_t other = static_cast<std::int32_t>(::getppid());

    void SetUp() override { share.OpenChannels(tmp.path(), self); }
    std::string Id() const { return std::to_string(self); }
};

TEST_F(ShareTest, OpenWritesEveryChannelEmptyAndTheIntegerDefaults) {
    EXPECT_EQ(share.FileName_Lg(), tmp.path() + "$slg" + Id() + ".$$$");
    EXPECT_EQ(Bytes(share.FileName_Lg()), kDefaultsFile);
    EXPECT_EQ(Bytes(share.FileName_Sg()), "ORVA40" + I32(0));
    const std::pair<int, const char*> items[] = {{9, "$sfc"},  {10, "$sld"}, {11, "$sar"},
                                                 {12, "$sst"}, {14, "$slm"}, {17, "$sdi"}};
    for (auto [kind, prefix] : items) {
        EXPECT_EQ(share.FileName_f(kind), tmp.path() + prefix + Id() + ".$$$");
        EXPECT_EQ(Bytes(share.FileName_f(kind)), "ORVA30" + I32(0)) << prefix;
    }
    // Other kinds have no channel: nothing is formed, written or read.
    for (int kind : {0, 5, 7, 13, 15, 18}) {
        EXPECT_EQ(share.FileName_f(kind), "") << kind;
        EXPECT_FALSE(share.WriteValue_f(kind, {"", "X"}));
        std::vector<std::string> list{"kept"};
        share.ReadValue_f(kind, list);
        EXPECT_EQ(list, std::vector<std::string>{"kept"});
    }
    EXPECT_EQ(testing::FolderFiles(tmp.path()).size(), 8u);
}

TEST_F(ShareTest, IntegerValuesReplaceInPlaceAndAppendNewKeys) {
    std::int32_t value = 0;
    EXPECT_EQ(share.ReadValue_Lg(60, value), 10);
    EXPECT_EQ(value, 10);
    share.WriteValue_Lg(20, 7);
    EXPECT_EQ(Bytes(share.FileName_Lg()),
              "ORVA30" + I32(11) + Longs({10, 2, 20, 7, 30, 1, 40, -1, 50, 1, 60, 10}));
    share.WriteValue_Lg(99, -5);
    EXPECT_EQ(Bytes(share.FileName_Lg()),
              "ORVA30" + I32(13) + Longs({10, 2, 20, 7, 30, 1, 40, -1, 50, 1, 60, 10, 99, -5}));
    // A key that is not there: -1 and the caller's value kept. Values are
    // never taken for keys.
    value = 123;
    EXPECT_EQ(share.ReadValue_Lg(2, value), -1);
    EXPECT_EQ(share.ReadValue_Lg(70, value), -1);
    EXPECT_EQ(value, 123);
    // On an empty channel the first pair starts the array.
    share.OpenChannel_Lg();
    EXPECT_EQ(share.ReadValue_Lg(10, value), -1);
    share.WriteValue_Lg(30, 4);
    EXPECT_EQ(Bytes(share.FileName_Lg()), "ORVA30" + I32(1) + Longs({30, 4}));
}

TEST_F(ShareTest, StringValuesAreUtf8AndMatchKeysByNumber) {
    // The length counts bytes: "Ω" and "ü" take two each.
    share.WriteValue_Sg(80, "/p/Zürich Ω/");
    EXPECT_EQ(Bytes(share.FileName_Sg()),
              "ORVA40" + I32(1) + Str("80") + Str("/p/Z\xC3\xBCrich \xCE\xA9/"));
    std::string value;
    EXPECT_EQ(share.ReadValue_Sg(80, value), 0);
    EXPECT_EQ(value, "/p/Zürich Ω/");

    // A module that still writes Windows-1252 is understood.
    WriteFileAtomic(share.FileName_Sg(), "ORVA40" + I32(1) + Str("80") + Str("/p/Z\xFCrich/"));
    EXPECT_EQ(share.ReadValue_Sg(80, value), 0);
    EXPECT_EQ(value, "/p/Zürich/");

    // A text past the 16-bit length is cut before a character that would
    // not fit whole: 32768 x "Ω" is 65536 bytes.
    std::string omegas;
    for (int i = 0; i < 32768; ++i) omegas += "Ω";
    share.WriteValue_Sg(80, omegas);
    EXPECT_EQ(share.ReadValue_Sg(80, value), 0);
    EXPECT_EQ(value, omegas.substr(0, 65534));

    // Keys written by another program: "080" and " 90" are keys 80 and 90.
    WriteFileAtomic(share.FileName_Sg(), "ORVA40" + I32(5) + Str("x") + Str("") + Str("080") +
                                             Str("a") + Str(" 90") + Str("b"));
    EXPECT_EQ(share.ReadValue_Sg(80, value), 2);
    EXPECT_EQ(value, "a");
    EXPECT_EQ(share.ReadValue_Sg(90, value), 4);
    EXPECT_EQ(share.ReadValue_Sg(0, value), 0);  // "x" reads as the number 0
    share.WriteValue_Sg(80, "c");
    EXPECT_EQ(share.StringValues(), (std::vector<std::string>{"x", "", "80", "c", " 90", "b"}));
    value = "kept";
    EXPECT_EQ(share.ReadValue_Sg(70, value), -1);
    EXPECT_EQ(value, "kept");
}

TEST_F(ShareTest, ProjectPublishingOrder) {
    share.PublishNewProject("/p/hall/", "hall");
    EXPECT_EQ(share.StringValues(), (std::vector<std::string>{"80", "/p/hall/", "90", "hall"}));
    share.OpenChannel_Sg();
    share.PublishProject("/p/hall/", "hall");
    EXPECT_EQ(share.StringValues(), (std::vector<std::string>{"90", "hall", "80", "/p/hall/"}));
    std::string folder;
    EXPECT_TRUE(share.ProjectFolder(folder));
    EXPECT_EQ(folder, "/p/hall/");
    share.WriteDefaults_Sg("/data/Dir$0001.or$/");
    EXPECT_EQ(share.StringValues().size(), 6u);
    EXPECT_EQ(share.StringValues()[5], "/data/Dir$0001.or$/");
}

TEST_F(ShareTest, ItemListsRoundTripAndAnEmptyListIsOneEmptyString) {
    share.WriteValue_f(10, {});
    EXPECT_EQ(Bytes(share.FileName_f(10)), "ORVA30" + I32(0) + Str(""));
    std::vector<std::string> list{"old", "stale"};
    share.ReadValue_f(10, list);
    EXPECT_EQ(list, std::vector<std::string>{""});

    // Element 0 is always written empty.
    share.WriteValue_f(12, {"ignored", "Seat 1", "Seat 2*"});
    EXPECT_EQ(Bytes(share.FileName_f(12)),
              "ORVA30" + I32(2) + Str("") + Str("Seat 1") + Str("Seat 2*"));
    share.ReadValue_f(12, list);
    EXPECT_EQ(list, (std::vector<std::string>{"", "Seat 1", "Seat 2*"}));
}

TEST_F(ShareTest, TwoMainModulesInOneFolderKeepToTheirOwnFiles) {
    ShareChannels second;
    second.OpenChannels(tmp.path(), other);
    EXPECT_EQ(testing::FolderFiles(tmp.path()).size(), 16u);
    share.PublishProject("/p/one/", "one");
    second.PublishProject("/p/two/", "two");
    share.WriteValue_Lg(20, 1);
    std::string folder;
    std::int32_t value = 0;
    ASSERT_TRUE(share.ProjectFolder(folder));
    EXPECT_EQ(folder, "/p/one/");
    ASSERT_TRUE(second.ProjectFolder(folder));
    EXPECT_EQ(folder, "/p/two/");
    second.ReadValue_Lg(20, value);
    EXPECT_EQ(value, 2);

    second.CloseChannels();
    EXPECT_EQ(testing::FolderFiles(tmp.path()).size(), 8u);
    ASSERT_TRUE(share.ProjectFolder(folder));
    EXPECT_EQ(folder, "/p/one/");
    // A closed set writes nothing again.
    EXPECT_FALSE(second.WriteValue_Lg(20, 3));
    EXPECT_EQ(testing::FolderFiles(tmp.path()).size(), 8u);
}

TEST_F(ShareTest, SweepRemovesTheChannelFilesOfEndedProcesses) {
    const std::string dead = std::to_string(EndedPid());
    const std::string live = std::to_string(other);
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"$SLG" + dead + ".$$$", true},
        {"$slgnone.$$$", true},
        {"$slg0.$$$", true},
        {"$slg-" + live + ".$$$", true},
        {"$slg" + dead + ".tmp", false},
        {"$sxx" + dead + ".$$$", false},
        {"notes.txt", false},
    };
    // All eight channels of the ended process go, none of the live one's.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const char* prefix : {"$slg", "$ssg", "$sfc", "$sld", "$sar", "$sst", "$slm", "$sdi"}) {
        all.push_back({prefix + dead + ".$$$", true});
        all.push_back({prefix + live + ".$$$", false});
    }
    // Created as named: names that differ only in case are separate files.
    const std::string sweep = tmp.sub("sweep");
    for (const auto& c : all) {
        std::FILE* f = std::fopen((sweep + c.name).c_str(), "w");
        ASSERT_NE(f, nullptr) << c.name;
        std::fclose(f);
    }
    int expected = 0;
    for (const auto& c : all) expected += c.removed;
    ASSERT_EQ(testing::FolderFiles(sweep).size(), all.size());
    EXPECT_EQ(ShareChannels::RemoveStaleChannels(sweep), expected);
    for (const auto& c : all)
        EXPECT_EQ(testing::FolderFiles(sweep).count(c.name), !c.removed) << c.name;

    // Start-up sweeps before it opens: its own files are fresh.
    tmp.write("sweep/$slg" + dead + ".$$$", "x");
    ShareChannels fresh;
    fresh.OpenChannels(sweep, self);
    EXPECT_FALSE(FileExists(sweep + "$slg" + dead + ".$$$"));
    EXPECT_EQ(Bytes(fresh.FileName_Lg()), kDefaultsFile);
}

// Damaged files read as an empty channel, whole, and the next write
// replaces them.
TEST_F(ShareTest, DamagedFilesReadAsEmptyChannels) {
    const std::string huge = I32(0x7FFFFFFF);
    const std::vector<std::pair<const char*, std::string>> longCases = {
        {"empty file", ""},
        {"header only", "ORVA30"},
        {"string header", "ORVA40" + I32(1) + Longs({10, 2})},
        {"negative count", "ORVA30" + I32(-3) + Longs({10, 2})},
        {"huge count", "ORVA30" + huge + Longs({10, 2})},
        {"truncated pair", "ORVA30" + I32(3) + Longs({10, 2, 20})},
        {"odd number of values", "ORVA30" + I32(2) + Longs({10, 2, 20})},
    };
    for (const auto& [what, bytes] : longCases) {
        WriteFileAtomic(share.FileName_Lg(), bytes);
        std::int32_t value = 77;
        EXPECT_EQ(share.ReadChannel_Lg(), 0) << what;
        EXPECT_EQ(share.ReadValue_Lg(10, value), -1) << what;
        EXPECT_EQ(value, 77) << what;
        share.WriteValue_Lg(10, 5);
        EXPECT_EQ(Bytes(share.FileName_Lg()), "ORVA30" + I32(1) + Longs({10, 5})) << what;
    }
    const std::vector<std::pair<const char*, std::string>> stringCases = {
        {"integer header", "ORVA30" + I32(1) + Str("80") + Str("/p/")},
        {"huge count", "ORVA40" + huge + Str("80") + Str("/p/")},
        {"length past the end", "ORVA40" + I32(1) + Str("80") + "\xFF\xFF/p/"},
        {"one string of two", "ORVA40" + I32(1) + Str("80")},
        {"key without value", "ORVA40" + I32(2) + Str("80") + Str("/p/") + Str("90")},
    };
    for (const auto& [what, bytes] : stringCases) {
        WriteFileAtomic(share.FileName_Sg(), bytes);
        std::string value = "kept";
        EXPECT_EQ(share.ReadValue_Sg(80, value), -1) << what;
        EXPECT_EQ(value, "kept") << what;
    }
    const std::vector<std::pair<const char*, std::string>> itemCases = {
        {"string header", "ORVA40" + I32(1) + Str("") + Str("F1")},
        {"huge count", "ORVA30" + huge + Str("") + Str("F1")},
        {"length past the end", "ORVA30" + I32(1) + Str("") +
                                    "\xFF\xFF"
                                    "F1"},
        {"one string of two", "ORVA30" + I32(1) + Str("")},
    };
    for (const auto& [what, bytes] : itemCases) {
        WriteFileAtomic(share.FileName_f(9), bytes);
        std::vector<std::string> list{"", "F1"};
        share.ReadValue_f(9, list);
        EXPECT_EQ(list, std::vector<std::string>{""}) << what;
    }
    // Trailing bytes after a whole array are no damage.
    WriteFileAtomic(share.FileName_f(9), "ORVA30" + I32(1) + Str("") + Str("F1") + "junk");
    std::vector<std::string> list;
    share.ReadValue_f(9, list);
    EXPECT_EQ(list, (std::vector<std::string>{"", "F1"}));

    // A file larger than any channel, a pipe and a folder in the file's place.
    ASSERT_EQ(::truncate(share.FileName_Lg().c_str(), static_cast<off_t>(kMaxChannelBytes) + 1), 0);
    EXPECT_EQ(share.ReadChannel_Lg(), 0);
    RemoveFile(share.FileName_Sg());
    ASSERT_EQ(::mkfifo(share.FileName_Sg().c_str(), 0600), 0);
    EXPECT_EQ(share.ReadChannel_Sg(), 0);
    RemoveFile(share.FileName_Sg());
    MakeFolder(share.FileName_Sg());
    EXPECT_EQ(share.ReadChannel_Sg(), 0);
    // A missing file reads as empty and is not created by reading.
    RemoveFile(share.FileName_f(17));
    EXPECT_EQ(share.ReadChannel_f(17), 0);
    EXPECT_FALSE(FileExists(share.FileName_f(17)));
}

TEST_F(ShareTest, WritesReplaceTheWholeFile) {
    // A reader that opened the channel before a write still reads the old
    // channel whole; one that opens it after reads the new one.
    int before = ::open(share.FileName_Lg().c_str(), O_RDONLY);
    ASSERT_GE(before, 0);
    share.WriteValue_Lg(99, 1);
    std::string old(kDefaultsFile.size() + 8, '\0');
    ssize_t n = ::read(before, old.data(), old.size());
    ::close(before);
    ASSERT_GE(n, 0);
    old.resize(static_cast<size_t>(n));
    EXPECT_EQ(old, kDefaultsFile);
    EXPECT_EQ(Bytes(share.FileName_Lg()).size(), kDefaultsFile.size() + 8);
    // No temporary file stays behind.
    EXPECT_EQ(testing::FolderFiles(tmp.path()).size(), 8u);

    // A write that cannot be made leaves the old file as it was.
    const std::string sg = share.FileName_Sg();
    share.WriteValue_Sg(80, "/p/");
    const std::string published = Bytes(sg);
    ShareChannels elsewhere;
    elsewhere.ChannelPath = tmp.path() + "gone/";
    elsewhere.ChannelID = self;
    EXPECT_FALSE(elsewhere.WriteValue_Sg(80, "/q/"));
    EXPECT_EQ(Bytes(sg), published);
}

// ---- the room and item operations

struct ShareItemsTest : ShareTest {
    ProjectData data;
    QuietReport report;
    void SetUp() override {
        ShareTest::SetUp();
        testing::BuildSmallProject(data);
    }
    RoomRecord& room() { return data.set(0).rooms.back(); }
    std::vector<std::string> Stored(int kind) {
        std::vector<std::string> list;
        share.ReadValue_f(kind, list);
        return list;
    }
};

TEST_F(ShareItemsTest, DefaultRoomValuesGoOutInTheirOrder) {
    room().values61 = {21, 22};  // fields 61, 62
    room().values17[1] = 18;     // field 18
    room().values17[3] = 20;     // field 20
    room().char38.bytes[0] = 'A';
    room().char39.bytes[0] = '\xE9';
    share.OpenChannel_Lg();
    share.Rm_WriteDefaultRoom(data);
    EXPECT_EQ(share.LongValues(),
              (std::vector<std::int32_t>{20, 21, 10, 22, 40, 65, 60, 0xE9, 50, 20, 30, 18}));
    // Without a flag the guarded write changes nothing.
    const std::string before = Bytes(share.FileName_Lg());
    room().values61[0] = 99;
    share.Rm_WriteShareRoom(data);
    EXPECT_EQ(Bytes(share.FileName_Lg()), before);
    share.ShareFlags = kShareKey50Bit;
    room().values17[3] = 55;
    share.Rm_WriteShareRoom(data);
    std::int32_t v = 0;
    share.ReadValue_Lg(50, v);
    EXPECT_EQ(v, 55);
    share.ReadValue_Lg(20, v);
    EXPECT_EQ(v, 21);
}

TEST_F(ShareItemsTest, SharedRoomValuesComeBackOnlyUnderTheirBits) {
    for (auto [key, value] : std::initializer_list<std::pair<int, int>>{
             {20, 121}, {10, 110}, {40, -66}, {60, 300}, {50, 150}, {30, 70000}})
        share.WriteValue_Lg(key, value);
    const RoomRecord original = room();
    share.Rm_ReadShareRoom(data);  // the main module's flag word is 0
    EXPECT_EQ(room().values61, original.values61);

    share.ShareFlags = kShareRoomGroupBit;
    share.Rm_ReadShareRoom(data);
    EXPECT_EQ(room().values61, (std::array<std::int16_t, 2>{121, 110}));
    EXPECT_EQ(room().char38.bytes[0], 'B');   // the code's absolute value
    EXPECT_EQ(room().char39.bytes[0], '\0');  // no character has code 300
    EXPECT_EQ(room().values17, original.values17);

    share.ShareFlags = kShareKey30Bit | kShareKey50Bit;
    share.Rm_ReadShareRoom(data);
    EXPECT_EQ(room().values17[3], 150);
    EXPECT_EQ(room().values17[1], original.values17[1]);  // 70000 does not fit 16 bits
}

TEST_F(ShareItemsTest, ActiveItemsAndTwinsAreListedByKey) {
    // Loudspeaker 1 "Main L" has the twin "Main L*"; 2 "Fill" has none.
    auto setActive = [&](ItemId id, bool on) {
        ITEM_SetActive_ID(data, report, kKindLoudspeaker, id, on);
    };
    const struct {
        bool one, twin, fill;
        std::vector<std::string> keys;
    } cases[] = {
        {false, false, false, {""}},
        {true, false, true, {"", "Main L", "Fill"}},
        {false, true, false, {"", "Main L*"}},
        {true, true, true, {"", "Main L", "Main L*", "Fill"}},
    };
    for (const auto& c : cases) {
        setActive(1, c.one);
        setActive(-1, c.twin);
        setActive(2, c.fill);
        share.Rm_WriteDefaultItemOn(data, kKindLoudspeaker);
        EXPECT_EQ(Stored(kKindLoudspeaker), c.keys);
    }
    // Without symmetry the twin is no item: it is not listed.
    testing::SetSymmetry(data, false);
    share.Rm_WriteDefaultItemOn(data, kKindLoudspeaker);
    EXPECT_EQ(Stored(kKindLoudspeaker), (std::vector<std::string>{"", "Main L", "Fill"}));
}

TEST_F(ShareItemsTest, ReadingAListSwitchesExactlyTheListedItemsOn) {
    ITEM_SetActive_ID(data, report, kKindLoudspeaker, 1, true);
    ITEM_SetActive_ID(data, report, kKindLoudspeaker, 2, true);
    // Keys compare as names do: trimmed and without regard to case. Unknown
    // keys and the empty key switch nothing on.
    share.WriteValue_f(kKindLoudspeaker, {"", " main l* ", "Nobody", ""});
    share.Rm_ReadShareItemOn(data, report, kKindLoudspeaker);
    EXPECT_FALSE(ITEM_Active_ID(data, kKindLoudspeaker, 1));
    EXPECT_TRUE(ITEM_Active_ID(data, kKindLoudspeaker, -1));
    EXPECT_FALSE(ITEM_Active_ID(data, kKindLoudspeaker, 2));
    EXPECT_FALSE(ITEM_Active_ID(data, kKindLoudspeaker, 0));

    // Faces are keyed by their labels.
    share.WriteValue_f(kKindFace, {"", "F1"});
    share.Rm_ReadShareItemOn(data, report, kKindFace);
    EXPECT_TRUE(ITEM_Active_ID(data, kKindFace, 1));
    EXPECT_FALSE(ITEM_Active_ID(data, kKindFace, -1));
}

TEST_F(ShareItemsTest, ModulesHearOfAChangedListOnceItIsWritten) {
    struct Relay : ShareUpdateRelay {
        ShareItemsTest* test;
        std::vector<std::string> seen;
        std::int32_t code = 0, parameter = 0, sender = -1;
        void RelayShareUpdate(std::int32_t c, std::int32_t p, std::int32_t s) override {
            code = c, parameter = p, sender = s;
            seen = test->Stored(kKindLoudspeaker);
        }
    } relay;
    relay.test = this;
    ITEM_SetActive_ID(data, report, kKindLoudspeaker, 2, true);
    share.Rm_WriteShareItemOn(data, kKindLoudspeaker, relay);
    EXPECT_EQ(relay.code, 14);
    EXPECT_EQ(relay.parameter, kKindLoudspeaker);
    EXPECT_EQ(relay.sender, 0);
    EXPECT_EQ(relay.seen, (std::vector<std::string>{"", "Fill"}));
}

TEST_F(ShareTest, OutputFolderOfThePublishedProject) {
    EXPECT_EQ(share.OutputFolder(14), CurrentFolder());
    const std::string project = tmp.sub("hall");
    share.PublishProject(project, "hall");
    // Without an options file the Beginner column applies.
    EXPECT_EQ(share.OutputFolder(14), project + "Pictures/");
    OutputFolderTable table;
    DefaultOutputFolders(table, DefaultColumn::Advanced);
    table[14] = "Shots";
    ASSERT_TRUE(WriteOutputFolderList(project, "hall", table));
    EXPECT_EQ(share.OutputFolder(14), project + "Shots/");
    EXPECT_EQ(share.OutputFolder(2), project + "Trace/");
    // Names written on Windows; a type beyond the table is the project's folder.
    table[14] = "Raytracing\\Shots";
    ASSERT_TRUE(WriteOutputFolderList(project, "hall", table));
    EXPECT_EQ(share.OutputFolder(14), project + "Raytracing/Shots/");
    EXPECT_EQ(share.OutputFolder(999), project);
    // A project not yet saved has no folder of its own.
    share.PublishNewProject("", "New Project");
    EXPECT_EQ(share.OutputFolder(14), CurrentFolder());
}

// ---- the main module publishing through its channels

struct MainModuleShareTest : ::testing::Test, testing::TestApp {
    testing::FakeAppHost host;
    std::unique_ptr<MainModule> m;
    void SetUp() override {
        storeUserName("Ada");
        m = make();
        ASSERT_TRUE(m->StartUp(host, ""));
    }
};

TEST_F(MainModuleShareTest, StartUpOpensTheChannelsOfThisProcess) {
    const std::string id = std::to_string(::getpid());
    EXPECT_EQ(m->share.ChannelID, ::getpid());
    EXPECT_EQ(m->share.FileName_Lg(), folder("AppData Path") + "$slg" + id + ".$$$");
    EXPECT_EQ(Bytes(m->share.FileName_Lg()), kDefaultsFile);
    EXPECT_EQ(Bytes(m->share.FileName_f(kKindLamp)), "ORVA30" + I32(0));
}

TEST_F(MainModuleShareTest, AChannelThatCannotBeWrittenIsLoggedByName) {
    m->share.ChannelPath = tmp.path() + "gone/";
    EXPECT_FALSE(m->share.WriteValue_Lg(20, 1));
    std::string log = Bytes(folder("AppData Path") + "LogFile$.txt");
    EXPECT_NE(log.find(m->share.FileName_Lg() + " could not be written"), std::string::npos) << log;
}

TEST_F(MainModuleShareTest, OpeningAProjectPublishesItsPlaceRoomAndActiveItems) {
    // A project whose loudspeaker 2 and audience area 1 are active.
    ProjectData data;
    testing::BuildSmallProject(data);
    ItemSet& s = data.set(0);
    s.loudspeakers[2].kindFlags |= kFlagActive;
    s.rooms.back().values61 = {5, 6};
    AudienceArea area = s.areas[0];
    area.name = "Stalls";
    area.kindFlags = kFlagActive;
    s.areas.push_back(area);
    const std::string project = tmp.sub("Hall");
    ASSERT_EQ(SaveOrvaProject(data, m->report, {project, "hall"}), 0);

    ASSERT_TRUE(m->projects->OpenProject(project, "hall"));
    std::string value;
    ASSERT_TRUE(m->share.ProjectFolder(value));
    EXPECT_EQ(value, project);
    EXPECT_EQ(m->share.ReadValue_Sg(kShareKeyProjectFile, value), 0);  // written first
    EXPECT_EQ(value, "hall");
    std::int32_t v = 0;
    m->share.ReadValue_Lg(20, v);
    EXPECT_EQ(v, 5);
    m->share.ReadValue_Lg(10, v);
    EXPECT_EQ(v, 6);
    std::vector<std::string> list;
    m->share.ReadValue_f(kKindLoudspeaker, list);
    EXPECT_EQ(list, (std::vector<std::string>{"", "Fill"}));
    m->share.ReadValue_f(kKindArea, list);
    EXPECT_EQ(list, (std::vector<std::string>{"", "Stalls"}));

    // A module that moved the project tells the new folder; re-reading
    // takes it, but not a folder that does not exist.
    const std::string moved = tmp.sub("Moved");
    m->share.WriteValue_Sg(kShareKeyProjectPath, moved);
    m->projects->ReadProject();
    EXPECT_EQ(m->project.ProjectPath, moved);
    m->share.WriteValue_Sg(kShareKeyProjectPath, tmp.path() + "Nowhere/");
    m->projects->ReadProject();
    EXPECT_EQ(m->project.ProjectPath, moved);
}

}  // namespace
}  // namespace orva
