// Completing the books from the databases: where ReadBase looks, what it
// asks, the built-in entries, and i_ReadBook's modes with the fall-back of
// entries and items to the default entry.
#include <gtest/gtest.h>

#include "base_fixture.h"
#include "data/book_files.h"
#include "data/book_read.h"
#include "data/item_names.h"
#include "data/kind_write.h"
#include "items_fixture.h"
#include "platform/files.h"
#include "report/logs.h"

namespace orva {
namespace {

using testing::BaseFileBytes;
using testing::MakeEntry;

// A project with a wall-material and a speaker-model book whose entries
// live in `own` (stored the Windows way) and a search folder `search`.
struct Books : testing::DataFixture {
    std::string own = tmp.sub("Own Bases");
    std::string search = tmp.sub("search");
    std::string other = tmp.sub("other");
    // The search callback returns the same folder for every kind, so all of ReadBase's list
    // lookups land in `search`.
    BaseContext ctx{data, report, ui, [this](int) { return std::vector<std::string>{search}; }};

    // Defines kinds 1 to 17 in set 0 and gives both books the path list {"", own written with
    // backslashes}, so resolved paths show the stored form turned back into the real folder. Entry
    // 0 of each book is its default (SPHERE, ABSORBER), so the pushed entries take ids 1 to 3.
    Books() {
        ItemSet& s = data.set(0);
        for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
        std::string stored = own;
        for (char& c : stored)
            if (c == '/') c = '\\';
        for (Book* b : {&s.wallBook, &s.hornBook}) b->paths = {"", stored};
        // Walls: 1 Brick, 2 Plaster (its files nowhere), 3 Glass (inactive).
        s.wallBook.entries.push_back(MakeEntry("Brick", "Brick", 1, kFlagBookActive));
        s.wallBook.entries.push_back(MakeEntry("Plaster", "plaster", 1, kFlagBookActive));
        s.wallBook.entries.push_back(MakeEntry("Glass", "glass", 1));
        // Speaker models: 1 Horn12, 2 the sphere by name.
        s.hornBook.entries.push_back(MakeEntry("Horn12", "horn12", 1));
        s.hornBook.entries.push_back(MakeEntry("sphere", "sphere", 1));
    }
    // Writes a current wall record named after its own file.
    void writeWall(const std::string& folder, const std::string& name, float absorption) {
        WriteFileAtomic(folder + name, BaseFileBytes("wm", 1, testing::Wall(name, absorption)));
    }
    // Appends a face to set 0 whose materials are named by text; kindFlags decides whether the
    // rear material counts as used.
    void addFace(const std::string& front, const std::string& rear, std::int32_t flags = 0) {
        Face f = testing::MakeFace({1, 2, 3});
        f.frontMaterial = front;
        f.rearMaterial = rear;
        f.kindFlags = flags;
        data.set(0).faces.push_back(f);
    }
};

// ITEM_BookFile gives an entry's file name for a part, and ITEM_BookPathFile puts the entry's
// resolved folder in front of it. The default entry gives its default name with no folder, and a
// part the kind lacks gives "".
TEST(BookFiles, PathAndFileOfAnEntry) {
    Books b;
    struct Case {
        int kind, part;
        ItemId id;
        std::string file, pathFile;
    } const cases[] = {
        {kKindHornBook, kPartMain, 0, "SPHERE", "SPHERE"},
        {kKindWallBook, kPartMain, 0, "ABSORBER", "ABSORBER"},
        {kKindHornBook, kPartMain, 1, "horn12.spk", b.own + "horn12.spk"},
        {kKindHornBook, kPartCaseVertices, 1, "horn12.fvt", b.own + "horn12.fvt"},
        {kKindWallBook, kPartMain, 1, "Brick.mat", b.own + "Brick.mat"},
        {kKindWallBook, kPartLobes, 1, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ITEM_BookFile(b.data, b.report, c.kind, c.part, c.id), c.file) << c.file;
        EXPECT_EQ(ITEM_BookPathFile(b.data, b.report, c.kind, c.part, c.id), c.pathFile) << c.file;
    }
    EXPECT_EQ(ITEM_BookPath(b.data, b.report, kKindWallBook, 0), "");
    EXPECT_TRUE(b.logs.ErrorTextBuffer.empty());

    // Points entry 2 past the two-item path list, so the path lookup must fail and log an error.
    b.data.set(0).wallBook.entries[2].pathIndex = 5;
    EXPECT_EQ(ITEM_BookPath(b.data, b.report, kKindWallBook, 2), "");
    EXPECT_EQ(ITEM_BookPathFile(b.data, b.report, kKindWallBook, kPartMain, 2), "");
    EXPECT_EQ(ITEM_BookFile(b.data, b.report, kKindWallBook, kPartMain, 4), "");
    EXPECT_EQ(ITEM_BookFile(b.data, b.report, kKindVertex, kPartMain, 1), "");
    // Each failed lookup logs its function name and a step tag.
    for (const char* step :
         {"ITEM_BookPath: PathList", "ITEM_BookFile: Page Number", "ITEM_BookFile: Book Kind"})
        EXPECT_NE(b.logs.ErrorTextBuffer.find(step), std::string::npos) << step;
}

// ReadBase tries the entry's own folder before the search list and matches the file name without
// regard to case; once the own file is removed, the search copy is read.
TEST(ReadBase, TheEntryFolderFirstThenTheSearchList) {
    Books b;
    b.writeWall(b.own, "BRICK.MAT", 0.1f);
    b.writeWall(b.search, "brick.mat", 0.9f);
    ASSERT_EQ(ReadBase(b.ctx, kKindWallBook, kPartMain, 1, 0), 0);
    EXPECT_EQ(b.data.bases.walls.at(1).absorption[1], 0.1f);

    RemoveFile(b.own + "BRICK.MAT");
    ASSERT_EQ(ReadBase(b.ctx, kKindWallBook, kPartMain, 1, 0), 0);
    EXPECT_EQ(b.data.bases.walls.at(1).absorption[1], 0.9f);
    EXPECT_TRUE(b.ui.shown.empty());
}

// With no ".spk" for the base, a ".hor" in the search folder supplies the main record, and a
// ".spk" added to that folder is then preferred.
TEST(ReadBase, AnOlderHornFileStandsInForAMissingMainRecord) {
    Books b;
    WriteFileAtomic(b.search + "horn12.hor", BaseFileBytes("hn", 1, testing::Horn("From hor")));
    ASSERT_EQ(ReadBase(b.ctx, kKindHornBook, kPartMain, 1, 0), 0);
    EXPECT_EQ(b.data.bases.horns.at(1).name, "From hor");
    // A ".spk" anywhere in the same folder wins over the ".hor".
    WriteFileAtomic(b.search + "horn12.spk", BaseFileBytes("hn", 1, testing::Horn("From spk")));
    ASSERT_EQ(ReadBase(b.ctx, kKindHornBook, kPartMain, 1, 0), 0);
    EXPECT_EQ(b.data.bases.horns.at(1).name, "From spk");
}

// When the main file is found nowhere, ReadBase shows a message and then an open-file dialog. The
// picked file replaces the entry's base name and folder, so later parts are looked for beside it.
TEST(ReadBase, AMissingMainFileIsOfferedInAFileDialog) {
    Books b;
    WriteFileAtomic(b.other + "big12.spk", BaseFileBytes("hn", 1, testing::Horn("Picked")));
    WriteFileAtomic(b.other + "big12.lob", BaseFileBytes("hn", 1, testing::Pattern("lobes", 4)));
    b.ui.expectOpenFile(b.other + "big12.spk");
    ASSERT_EQ(ReadBase(b.ctx, kKindHornBook, kPartMain, 1, 0), 0);
    ASSERT_GE(b.ui.shown.size(), 2u);
    EXPECT_EQ(b.ui.shown[0].title, "ReadBase");
    EXPECT_EQ(b.ui.shown[0].text, "Cannot Find Base File horn12.spk");
    EXPECT_EQ(b.ui.shown[1].kind, "open");
    EXPECT_EQ(b.data.bases.horns.at(1).name, "Picked");
    // From now on the entry is the picked file; its lobes are found beside it.
    const BookEntry& entry = b.data.set(0).hornBook.entries[1];
    EXPECT_EQ(entry.baseName, "big12");
    EXPECT_EQ(ITEM_BookPath(b.data, b.report, kKindHornBook, 1), b.other);
    ASSERT_EQ(ReadBase(b.ctx, kKindHornBook, kPartLobes, 1, 0), 0);
    EXPECT_EQ(b.data.bases.lobes.at(1).data[9], 4);
    // The phases are not asked for.
    EXPECT_EQ(ReadBase(b.ctx, kKindHornBook, kPartPhases, 1, 0), 1);
    EXPECT_TRUE(b.ui.scriptDone());
}

// A cancelled dialog returns kBaseCancelled and keeps the base name, while kBaseSilent skips the
// dialog and returns 1. A blank base name gives kBaseNotDefined, and an id outside the book gives
// kBaseWrongPage; these three reads show three messages.
TEST(ReadBase, CancelledSilentUndefinedWrongAndBuiltIn) {
    Books b;
    b.ui.expectOpenFile(std::nullopt);
    EXPECT_EQ(ReadBase(b.ctx, kKindWallBook, kPartMain, 2, 0), kBaseCancelled);
    EXPECT_EQ(b.data.set(0).wallBook.entries[2].baseName, "plaster");
    EXPECT_EQ(ReadBase(b.ctx, kKindWallBook, kPartMain, 2, kBaseSilent), 1);

    b.data.set(0).wallBook.entries[3].baseName = "  ";
    b.ui.shown.clear();
    EXPECT_EQ(ReadBase(b.ctx, kKindWallBook, kPartMain, 3, 0), kBaseNotDefined);
    EXPECT_EQ(ReadBase(b.ctx, kKindWallBook, kPartMain, 9, 0), kBaseWrongPage);
    EXPECT_EQ(ReadBase(b.ctx, kKindWallBook, kPartMain, -1, 0), kBaseWrongPage);
    ASSERT_EQ(b.ui.shown.size(), 3u);
    EXPECT_EQ(b.ui.shown[0].title, "Read Base");
    EXPECT_EQ(b.ui.shown[0].text, "Base File Not Defined Glass");
    EXPECT_EQ(b.ui.shown[1].title, "ReadBase");
    EXPECT_EQ(b.ui.shown[1].text, "Wrong Page9");

    // "SPHERE" (any case) and the default entry read no file.
    b.data.bases.horns.clear();
    // "SPHERE" in any case, like the default entry 0, yields the built-in sphere record without
    // reading a file.
    ASSERT_EQ(ReadBase(b.ctx, kKindHornBook, kPartMain, 2, 0), 0);
    ASSERT_EQ(ReadBase(b.ctx, kKindHornBook, kPartMain, 0, 0), 0);
    const SpeakerModelBase& sphere = b.data.bases.horns.at(2);
    EXPECT_EQ(sphere.name, "SPHERE");
    EXPECT_EQ(sphere.firm, "LOUDSPEAKER, Inc.");
    EXPECT_EQ(sphere.description, " Default Data");
    EXPECT_EQ(sphere.angles[123], 18000);
}

// kBookAll reads every entry, inactive ones included. An entry that cannot be read (both dialogs
// cancelled here) is renamed to the default name but keeps its base name, and every face naming
// it, in any case, is switched to the default as well.
TEST(ReadBook, EntriesThatCannotBeReadFallBackWithTheirItems) {
    Books b;
    b.writeWall(b.own, "brick.mat", 0.3f);
    b.addFace("Brick", "PLASTER");
    b.addFace("plaster", "Brick");
    b.addFace("Glass", "Glass");
    b.ui.expectOpenFile(std::nullopt);  // plaster.mat: cancelled
    b.ui.expectOpenFile(std::nullopt);  // glass.mat: cancelled
    ASSERT_EQ(i_ReadBook(b.ctx, kKindWallBook, kBookAll), 0);

    const ItemSet& s = b.data.set(0);
    EXPECT_EQ(s.wallBook.entries[1].name, "Brick");
    EXPECT_EQ(s.wallBook.entries[2].name, "ABSORBER");
    EXPECT_EQ(s.wallBook.entries[2].baseName, "plaster");
    EXPECT_EQ(s.faces[1].frontMaterial, "Brick");
    EXPECT_EQ(s.faces[1].rearMaterial, "ABSORBER");
    EXPECT_EQ(s.faces[2].frontMaterial, "ABSORBER");
    EXPECT_EQ(s.faces[3].rearMaterial, "ABSORBER");
    // One record per book entry: the default at index 0 and the three entries after it.
    ASSERT_EQ(b.data.bases.walls.size(), 4u);
    EXPECT_EQ(b.data.bases.walls[1].absorption[2], 0.3f);
    EXPECT_EQ(b.data.bases.walls[2].name, "ABSORBER");
    EXPECT_EQ(b.data.bases.walls[2].description, "Totally Sound-Absorbing");
    EXPECT_TRUE(b.ui.scriptDone());
}

// Two passes over one project: the first must ask nothing and leave Plaster alone, and the second
// must fall back once the face turns two-fold.
TEST(ReadBook, UsedAndActiveModesChooseTheirEntries) {
    Books b;
    b.writeWall(b.own, "brick.mat", 0.3f);
    // Used: the rear material counts only for a two-fold face, so plaster
    // (missing) is never looked for and nothing is asked.
    b.addFace("Brick", "Plaster");
    ASSERT_EQ(i_ReadBook(b.ctx, kKindWallBook, kBookUsed), 0);
    EXPECT_EQ(b.data.set(0).wallBook.entries[2].name, "Plaster");
    EXPECT_EQ(b.data.bases.walls[1].absorption[2], 0.3f);
    EXPECT_TRUE(b.ui.shown.empty());

    // Two-fold: plaster is used, cannot be read and falls back.
    b.data.set(0).faces[1].kindFlags = kFlagTwoFold;
    b.ui.expectOpenFile(std::nullopt);
    ASSERT_EQ(i_ReadBook(b.ctx, kKindWallBook, kBookUsed), 0);
    EXPECT_EQ(b.data.set(0).faces[1].rearMaterial, "ABSORBER");
    EXPECT_TRUE(b.ui.scriptDone());
}

// kBookActive reads only entries flagged active and looks each face's material ids up again by
// name. The stale front id 7 becomes 1 for Brick, while the rear id 3 already matches Glass, which
// is inactive and keeps its name.
TEST(ReadBook, TheActiveModeLooksTheItemsIdsUpAgain) {
    Books b;
    b.writeWall(b.own, "brick.mat", 0.3f);
    b.addFace("Brick", "Glass");
    b.data.set(0).faces[1].frontMaterialId = 7;  // stale
    b.data.set(0).faces[1].rearMaterialId = 3;
    b.ui.expectOpenFile(std::nullopt);  // plaster is active and missing; glass is not active
    ASSERT_EQ(i_ReadBook(b.ctx, kKindWallBook, kBookActive), 0);
    const Face& f = b.data.set(0).faces[1];
    EXPECT_EQ(f.frontMaterialId, 1);
    EXPECT_EQ(f.rearMaterialId, 3);
    EXPECT_EQ(b.data.set(0).wallBook.entries[3].name, "Glass");
    // The fallen-back entry now carries the default name and is found by it.
    EXPECT_EQ(ITEM_IdByName(b.data, kKindWallBook, "absorber"), 2);
}

// i_ReadBookEntry reads a single entry and returns 0, or kErrorMarker when the entry cannot be
// read and its dialog is cancelled.
TEST(ReadBook, OneEntryAndTheOtherBooks) {
    Books b;
    b.writeWall(b.search, "brick.mat", 0.6f);
    EXPECT_EQ(i_ReadBookEntry(b.ctx, kKindWallBook, 1), 0);
    EXPECT_EQ(b.data.bases.walls.at(1).absorption[5], 0.6f);
    b.ui.expectOpenFile(std::nullopt);
    EXPECT_EQ(i_ReadBookEntry(b.ctx, kKindWallBook, 2), kErrorMarker);
    // A speaker model needs its lobes; its phases may be missing.
    WriteFileAtomic(b.own + "horn12.spk", BaseFileBytes("hn", 1, testing::Horn("H")));
    b.ui.expectOpenFile(std::nullopt);
    // The main record is present but the lobes are not, so the read fails; the one scripted cancel
    // is used during it.
    EXPECT_EQ(i_ReadBookEntry(b.ctx, kKindHornBook, 1), kErrorMarker);
    WriteFileAtomic(b.own + "horn12.lob", BaseFileBytes("hn", 1, testing::Pattern("L", 1)));
    EXPECT_EQ(i_ReadBookEntry(b.ctx, kKindHornBook, 1), 0);
    // Light sources keep no base records here.
    EXPECT_EQ(i_ReadBook(b.ctx, kKindBulbBook, kBookAll), 0);
    EXPECT_TRUE(b.ui.scriptDone());
}

// Saves a project with a Brick face and a Horn12 loudspeaker, then reads it back into fresh data
// with hooks built on a BaseContext. kCompleteBooks | kCompleteUsed must fill the wall and
// speaker-model records from the own folder without any dialog.
TEST(ReadBook, ReadingAProjectCompletesTheBooksThroughTheHooks) {
    Books b;
    b.writeWall(b.own, "brick.mat", 0.3f);
    WriteFileAtomic(b.own + "horn12.spk", BaseFileBytes("hn", 1, testing::Horn("H")));
    WriteFileAtomic(b.own + "horn12.lob", BaseFileBytes("hn", 1, testing::Pattern("L", 1)));
    b.addFace("Brick", "Brick");
    Loudspeaker l = DefaultLoudspeaker(1, b.data.set(0).hornBook, b.data.defaults);
    l.model = "Horn12";
    b.data.set(0).loudspeakers.push_back(l);
    b.data.set(0).rooms.push_back(b.data.set(0).rooms[0]);
    ProjectPlace place{b.tmp.sub("project"), "hall"};
    ASSERT_EQ(SaveOrvaProject(b.data, b.report, place), 0);

    ProjectData read;
    // No search callback is given, so every file must be found in the entries' own folder.
    BaseContext ctx{read, b.report, b.ui, {}};
    ASSERT_EQ(i_ReadOrvaProject(read, b.report, place, 0x3FFFE, kCompleteBooks | kCompleteUsed,
                                MakeProjectReadHooks(ctx)),
              0);
    ASSERT_EQ(read.bases.walls.size(), 4u);
    EXPECT_EQ(read.bases.walls[1].absorption[1], 0.3f);
    // Three horn records: the default, Horn12 and the sphere entry.
    ASSERT_EQ(read.bases.horns.size(), 3u);
    EXPECT_EQ(read.bases.horns[1].name, "H");
    EXPECT_TRUE(b.ui.shown.empty());
}

}  // namespace
}  // namespace orva
