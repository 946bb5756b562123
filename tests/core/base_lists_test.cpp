// The program-wide database folder lists: which lines are kept, how they are
// written back, the search order built on them, and their loading at
// start-up.
#include <gtest/gtest.h>

#include <cctype>

#include "app/main_module.h"
#include "app/settings.h"
#include "data/base_lists.h"
#include "fakes.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

using testing::TempFolder;

// Upper-cases the way the list is expected to store folders; the cast to unsigned char keeps bytes
// above 0x7F from reaching std::toupper as negative values.
std::string Upper(const std::string& s) {
    std::string u = s;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// LoadBaseFolderList keeps lines that name existing folders, trimmed, upper-cased, with
// backslashes read as separators, a trailing '/' added and text after a NUL cut off. It drops
// blank lines, the folder containing '$', a missing folder and the drive-letter path. Because
// lines were dropped, the file is rewritten with the kept lines, each ending in CRLF.
TEST(BaseLists, KeptLinesAndTheFileWrittenAgainWithoutTheOthers) {
    TempFolder tmp;
    const std::string speakers = tmp.sub("Speakers"), kit = tmp.sub("speaker kit");
    const std::string dollar = tmp.sub("temp$");
    // Backslash form of the kit folder, so the kept entry shows that backslashes resolve to the
    // same folder.
    std::string windows = kit;  // the same folder written the Windows way
    for (char& c : windows)
        if (c == '/') c = '\\';
    std::string text = "  " + speakers + "  \r\n" +               // kept
                       speakers.substr(0, speakers.size() - 1) +  // kept, '/' added
                       std::string("\0junk", 5) + "\r\n" + dollar + "\r\n" + tmp.path() +
                       "missing/\r\n" + "A:\\SPEAKERS\\\r\n" + "\r\n" + windows;
    tmp.write("settings/HornBase.dir", text);

    auto list = LoadBaseFolderList(tmp.path() + "settings", kKindHornBook);
    // Each list here opens with an empty entry ahead of the kept folders.
    std::vector<std::string> expected{"", Upper(speakers), Upper(speakers), Upper(kit)};
    EXPECT_EQ(list, expected);
    EXPECT_EQ(ReadWholeFile(tmp.path() + "settings/HornBase.dir"),
              Upper(speakers) + "\r\n" + Upper(speakers) + "\r\n" + Upper(kit) + "\r\n");

    // Read again: nothing dropped, the file stays byte for byte.
    tmp.write("settings/HornBase.dir", speakers + "\n");
    // Nothing is dropped this time, so the file is not rewritten and keeps its lowercase, LF-ended
    // text.
    EXPECT_EQ(LoadBaseFolderList(tmp.path() + "settings", kKindHornBook),
              (std::vector<std::string>{"", Upper(speakers)}));
    EXPECT_EQ(ReadWholeFile(tmp.path() + "settings/HornBase.dir"), speakers + "\n");
}

// Lines written in Windows-1252, in another case and with a trailing backslash, must still resolve
// to the existing UTF-8 folders; since nothing is dropped, the file stays as written.
TEST(BaseLists, FoldersWithWindowsLettersInAnyCaseAreKept) {
    TempFolder tmp;
    tmp.sub("R\xC3\xA4ume");              // Räume, as a Linux folder name
    tmp.sub("\xC3\x89glise \xC3\xB8st");  // Église øst
    // Written on Windows in Windows-1252, in other cases.
    const std::string ansi =
        Utf8ToAnsi(tmp.path()) + "R\xC4UME\r\n" + Utf8ToAnsi(tmp.path()) + "\xE9GLISE \xD8ST\\\r\n";
    tmp.write("settings/WallBase.dir", ansi);
    auto list = LoadBaseFolderList(tmp.path() + "settings", kKindWallBook);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(FolderExists(list[1])) << list[1];
    EXPECT_TRUE(FolderExists(list[2])) << list[2];
    EXPECT_EQ(ReadWholeFile(tmp.path() + "settings/WallBase.dir"), ansi) << "nothing dropped";
}

// A missing list file gives only the empty entry and is not created. A kind without a list file,
// whose BaseListFile name is "", gives the same.
TEST(BaseLists, MissingFilesAndKindsWithoutAList) {
    TempFolder tmp;
    EXPECT_EQ(LoadBaseFolderList(tmp.path(), kKindWallBook), (std::vector<std::string>{""}));
    EXPECT_FALSE(FileExists(tmp.path() + "WallBase.dir"));
    EXPECT_EQ(LoadBaseFolderList(tmp.path(), kKindVertex), (std::vector<std::string>{""}));
    EXPECT_STREQ(BaseListFile(kKindRadiatorBook), "IRadBase.dir");
    EXPECT_STREQ(BaseListFile(kKindModulatorBook), "IModBase.dir");
    EXPECT_STREQ(BaseListFile(kKindRoom), "");
}

// BaseSearchFolders puts two folders under the root first, in an order that depends on the kind,
// then the list's entries after its leading empty one. A '/' is added to a root that lacks one,
// and an empty root adds no folders of its own.
TEST(BaseLists, SearchFoldersUnderTheRootThenTheList) {
    BaseFolderLists lists;
    lists.lists[kKindWallBook] = {"", "/DB/WALLS/"};
    lists.lists[kKindRadiatorBook] = {"", "/DB/IR/"};
    EXPECT_EQ(BaseSearchFolders("/srv/orva-db", kKindWallBook, lists),
              (std::vector<std::string>{"/srv/orva-db/Material.kit/", "/srv/orva-db/Materials/",
                                        "/DB/WALLS/"}));
    EXPECT_EQ(BaseSearchFolders("/srv/orva-db/", kKindBulbBook, lists),
              (std::vector<std::string>{"/srv/orva-db/LSources/", "/srv/orva-db/LSource.kit/"}));
    EXPECT_EQ(BaseSearchFolders("", kKindRadiatorBook, lists),
              (std::vector<std::string>{"/DB/IR/"}));
    EXPECT_EQ(BaseSearchFolders("/srv/orva-db/", kKindModulatorBook, lists),
              (std::vector<std::string>{"/srv/orva-db/InfraRed.kit/", "/srv/orva-db/InfraRed/"}));
}

// Start-up loads the lists from the application data folder; the wall list gets the written folder
// upper-cased, while a kind with no file keeps only the empty entry.
TEST(BaseLists, LoadedWithTheSettingsAtStartUp) {
    testing::TestApp app;
    app.storeUserName("Ada");
    const TempFolder& tmp = app.tmp;
    const std::string walls = tmp.sub("walls");
    tmp.write("AppData Path/WallBase.dir", walls + "\r\n");

    MainModule m(app.ports());
    testing::FakeAppHost host;
    ASSERT_TRUE(m.StartUp(host, ""));
    EXPECT_EQ(m.baseLists.of(kKindWallBook), (std::vector<std::string>{"", Upper(walls)}));
    EXPECT_EQ(m.baseLists.of(kKindHornBook), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace orva
