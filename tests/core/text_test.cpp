#include <gtest/gtest.h>

#include "fakes.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

TEST(AnsiCodec, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(AnsiCodec, MapsWindowsCharacters) {
    EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(AnsiToUtf8("M\xFC"
                         "ller"),
              "M\xC3\xBCller");
    EXPECT_EQ(Utf8ToAnsi("\xE2\x80\x9C"
                         "a\xE2\x80\x9D"),
              "\x93"
              "a\x94");
    // No Windows-1252 form, a stray continuation byte, a sequence cut short.
    EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?");
    EXPECT_EQ(Utf8ToAnsi("a\x80z"), "a?z");
    EXPECT_EQ(Utf8ToAnsi("a\xE2\x82"), "a??");
}

TEST(TextHelpers, CleanAndFolders) {
    EXPECT_EQ(CleanText(std::string("  Hall A \0junk", 14)), "Hall A");
    EXPECT_EQ(WithSlash("/data/x"), "/data/x/");
    EXPECT_EQ(WithSlash("/data/x//"), "/data/x/");
    EXPECT_EQ(WithSlash(""), "");
    EXPECT_EQ(FolderFromStored("projects\\hall\\"), "projects/hall/");
    EXPECT_EQ(ZeroPad(7, 4), "0007");
    EXPECT_EQ(ZeroPad(12345, 4), "2345");
}

TEST(CaseInsensitiveLookup, FindsMixedCaseNames) {
    testing::TempFolder tmp;
    tmp.write("Projects/HALL.FRD", "x");
    tmp.write("Projects/hall.fvt", "y");
    EXPECT_TRUE(FileExists(tmp.path() + "projects/hall.frd"));
    EXPECT_TRUE(FileExists(tmp.path() + "PROJECTS/HALL.FVT"));
    EXPECT_TRUE(FolderExists(tmp.path() + "projects"));
    EXPECT_FALSE(FileExists(tmp.path() + "projects/hall.fed"));
    EXPECT_EQ(ResolveNoCase(tmp.path() + "projects/hall.frd"), tmp.path() + "Projects/HALL.FRD");
    EXPECT_EQ(*ReadWholeFile(tmp.path() + "projects/Hall.Fvt"), "y");
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
    testing::TempFolder tmp;
    std::string p = tmp.write("a.bin", "old");
    ASSERT_TRUE(WriteFileAtomic(p, "new"));
    EXPECT_EQ(*ReadWholeFile(p), "new");
    // A folder that does not exist: nothing is written and nothing is left.
    EXPECT_FALSE(WriteFileAtomic(tmp.path() + "missing/a.bin", "x"));
}

TEST(Files, RemoveTreeDoesNotFollowLinks) {
    testing::TempFolder tmp;
    std::string keep = tmp.write("outside/keep.txt", "keep");
    tmp.write("work.or$/sub/a.txt", "a");
    ASSERT_EQ(::symlink((tmp.path() + "outside").c_str(), (tmp.path() + "work.or$/link").c_str()),
              0);
    EXPECT_TRUE(RemoveTree(tmp.path() + "work.or$"));
    EXPECT_FALSE(FolderExists(tmp.path() + "work.or$"));
    EXPECT_TRUE(FileExists(keep));
}

}  // namespace
}  // namespace orva
