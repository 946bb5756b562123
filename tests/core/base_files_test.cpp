// Base files: extensions by kind and part, name rules, the readers of both
// versions and every way a file can be refused.
#include <gtest/gtest.h>

#include "base_fixture.h"
#include "data/base_read.h"
#include "data/book_files.h"
#include "data/kind_read.h"
#include "report/logs.h"

namespace orva {
namespace {

using testing::BaseFileBytes;
using testing::DataFixture;
using testing::HeaderBytes;

// Each case pairs a book kind and a part with the extension BaseFileExtension must give. Kind 1
// has parts 0 to 13, kind 3 has parts 1, 7 and 8, and kinds 2, 4, 15 and 16 have part 1 only. The
// listed pairs outside these, such as part 14 or -1 of kind 1, kind 0 or kind 5, must give an
// empty string.
TEST(BaseFiles, ExtensionsByKindAndPart) {
    struct Case {
        int kind, part;
        const char* extension;
    } const cases[] = {
        {1, 0, "frd"},  {1, 1, "spk"},  {1, 2, "lob"},  {1, 3, "phs"},  {1, 4, "fvt"},
        {1, 5, "fed"},  {1, 6, "ffc"},  {1, 7, "txt"},  {1, 8, "bmp"},  {1, 9, "fld"},
        {1, 10, "fhn"}, {1, 11, "fwm"}, {1, 12, "dll"}, {1, 13, "zld"}, {2, 1, "blb"},
        {3, 1, "mat"},  {3, 7, "txt"},  {3, 8, "bmp"},  {4, 1, "tex"},  {15, 1, "irm"},
        {16, 1, "irr"}, {1, 14, ""},    {1, -1, ""},    {2, 2, ""},     {3, 2, ""},
        {4, 7, ""},     {5, 1, ""},     {9, 1, ""},     {0, 1, ""},
    };
    // The streamed kind/part pair names the failing row in the gtest message, since one loop
    // checks every row.
    for (const auto& c : cases)
        EXPECT_EQ(BaseFileExtension(c.kind, c.part), c.extension) << c.kind << "/" << c.part;
}

// BaseFileName trims blanks and appends the part's extension unless the base already ends in it,
// without regard to case. So "HORN12.SPK" stays as it is, while "horn12.hor" for part 2 becomes
// "horn12.hor.lob", because only the part's own extension counts. A kind/part pair without an
// extension, such as kind 3 part 2, gives an empty name rather than the bare base.
TEST(BaseFiles, NamesGetTheirExtensionUnlessTheyCarryIt) {
    struct Case {
        const char* base;
        int kind, part;
        const char* name;
    } const cases[] = {
        {" horn12 ", 1, 1, "horn12.spk"},   {"HORN12.SPK", 1, 1, "HORN12.SPK"},
        {"horn12.hor", 1, 1, "horn12.hor"}, {"horn12.hor", 1, 2, "horn12.hor.lob"},
        {"horn12.lob", 1, 2, "horn12.lob"}, {"brick.hor", 3, 1, "brick.hor.mat"},
        {"brick", 3, 1, "brick.mat"},       {"brick", 3, 2, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BaseFileName(c.base, c.kind, c.part), c.name) << c.base;
}

// Writes one current-version file for each reader and expects every read to return 0, leave flags
// at 0 and show nothing in the UI.
TEST(BaseFiles, CurrentRecordsReadAsWritten) {
    DataFixture f;
    // The name on disk differs in case from the requested "horn12", so the read can only succeed
    // if the lookup matches names without regard to case.
    f.tmp.write("Horn12.SPK", BaseFileBytes("hn", 1, testing::Horn("H12")));
    f.tmp.write("horn12.lob", BaseFileBytes("hn", 1, testing::Pattern("lobes", 7)));
    f.tmp.write("horn12.phs", BaseFileBytes("hn", 1, testing::Pattern("phases", 9)));
    f.tmp.write("brick.mat", BaseFileBytes("wm", 1, testing::Wall("Brick", 0.25f)));

    std::int32_t flags = 0;
    SpeakerModelBase horn;
    ASSERT_EQ(i_GetBaseHorn(f.report, f.tmp.path(), "horn12", horn, flags), 0);
    // Compares the whole serialized record rather than a few fields, so any field the reader skips
    // or misplaces makes this fail.
    EXPECT_EQ(testing::RecordBytes(horn), testing::RecordBytes(testing::Horn("H12")));
    PatternBase lobes, phases;
    ASSERT_EQ(i_GetBaseLobe(f.report, f.tmp.path(), "horn12", lobes, flags), 0);
    ASSERT_EQ(i_GetBasePhas(f.report, f.tmp.path(), "horn12", phases, flags), 0);
    EXPECT_EQ(lobes.name, "lobes");
    // Pattern filled every byte with 9, and index 5000 lies far past the start, so this shows the
    // whole data array was read.
    EXPECT_EQ(phases.data[5000], 9);
    WallBase wall;
    // The wall reader accepts a name that already carries ".mat"; the next test passes a bare base
    // instead.
    ASSERT_EQ(i_GetBaseWall(f.report, f.tmp.path(), "brick.mat", wall, flags), 0);
    EXPECT_EQ(wall.absorption[3], 0.25f);
    EXPECT_EQ(flags, 0);
    EXPECT_TRUE(f.ui.shown.empty());
}

// Version-0 records are written in their own layouts under the same book codes. The readers must
// map every field into the current layout and report the conversion through flags.
TEST(BaseFiles, OlderRecordsAreConvertedFieldByField) {
    DataFixture f;
    SpeakerModelBaseV0 horn;
    horn.name = "OLD12";
    horn.firm = "Old Firm";
    horn.description = "Twelve inch";
    horn.kindFlags = 8;
    horn.parameters[2] = 12.0f;
    horn.angles[359] = 9000;
    horn.block[9621] = 0x5A;
    f.tmp.write("old12.hor", BaseFileBytes("hn", 0, horn));
    PatternBaseV0 lobes;
    lobes.name = "LOBES";
    lobes.data[0] = 3;
    f.tmp.write("old12.lob", BaseFileBytes("hn", 0, lobes));
    WallBaseV0 wall;
    wall.name = "PLASTER";
    wall.description = "Smooth plaster";
    wall.absorption[21] = 0.05f;
    wall.block[197] = 0x77;
    f.tmp.write("plaster.mat", BaseFileBytes("wm", 0, wall));

    std::int32_t flags = 0;
    SpeakerModelBase h;
    ASSERT_EQ(i_GetBaseHorn(f.report, f.tmp.path(), "old12.hor", h, flags), 0);
    // flags must equal kReadConverted exactly, so a version-0 read may raise no other bit.
    EXPECT_EQ(flags, kReadConverted);
    EXPECT_EQ(h.name, "OLD12");
    EXPECT_EQ(h.firm, "Old Firm");
    EXPECT_EQ(h.description, "Twelve inch");
    EXPECT_EQ(h.kindFlags, 8);
    EXPECT_EQ(h.parameters[2], 12.0f);
    EXPECT_EQ(h.angles[359], 9000);
    EXPECT_EQ(h.block[9621], 0x5A);
    // Fields that version 0 lacks must come out value-initialized; here the whole horn extension
    // must equal a default Raw.
    EXPECT_EQ(h.extension, Raw<kHornExtension>{});

    PatternBase p;
    // flags is not reset before this read, so only return codes and fields are checked for the
    // later conversions.
    ASSERT_EQ(i_GetBaseLobe(f.report, f.tmp.path(), "old12", p, flags), 0);
    EXPECT_EQ(p.name, "LOBES");
    EXPECT_EQ(p.data[0], 3);

    WallBase w;
    ASSERT_EQ(i_GetBaseWall(f.report, f.tmp.path(), "plaster", w, flags), 0);
    EXPECT_EQ(w.description, "Smooth plaster");
    // The version-0 wall carries no firm, so the converted firm must be empty.
    EXPECT_EQ(w.firm, "");
    EXPECT_EQ(w.absorption[21], 0.05f);
    EXPECT_EQ(w.block[197], 0x77);
    // The byte after the copied value stays zero, so the converter copies values in place without
    // shifting them.
    EXPECT_EQ(w.block[198], 0);
}

// Each refused file must return its own code and leave the caller's record untouched. The codes
// are 1 for a missing file, 2 for an empty one, 3 for a foreign magic, a wrong book code or a
// negative count, 4 for an unknown version, and 5 for a length that does not match the version.
// Data that runs out gives kErrorMarker, and only that code also writes to the error log.
TEST(BaseFiles, RefusedFilesLeaveTheTargetAlone) {
    // The bytes of a valid current wall record, appended after each header, so that the header
    // alone decides the outcome unless a case cuts the bytes short.
    const std::string wall = testing::RecordBytes(testing::Wall("Brick", 0.5f));
    // The record length a version-1 header must carry; version 0 expects LayoutSize<WallBaseV0>
    // instead, as the length cases show.
    const std::int32_t wallLength = LayoutSize<WallBase>();
    struct Case {
        const char* what;
        std::string bytes;  // "" with `missing`: no file at all
        std::int32_t code;
        bool missing = false;
    } const cases[] = {
        {"missing", "", 1, true},
        {"empty", "", 2},
        {"foreign magic", HeaderBytes("wm", 1, 0, wallLength, 1, 31, 4) + wall, 3},
        {"speaker-model code in a material file", HeaderBytes("hn", 1, 0, wallLength) + wall, 3},
        {"negative count", HeaderBytes("wm", 1, -1, wallLength) + wall, 3},
        {"version 2", HeaderBytes("wm", 2, 0, wallLength) + wall, 4},
        {"version 0 of the current length", HeaderBytes("wm", 0, 0, wallLength) + wall, 5},
        {"version 1 of the old length", HeaderBytes("wm", 1, 0, LayoutSize<WallBaseV0>()) + wall,
         5},
        {"header only", HeaderBytes("wm", 1, 0, wallLength), kErrorMarker},
        {"cut short", HeaderBytes("wm", 1, 0, wallLength) + wall.substr(0, 500), kErrorMarker},
        {"half a header", HeaderBytes("wm", 1, 0, wallLength).substr(0, 20), kErrorMarker},
        {"data start past the end", HeaderBytes("wm", 1, 0, wallLength, 1, 100000) + wall,
         kErrorMarker},
        {"text longer than the file",
         HeaderBytes("wm", 1, 0, wallLength) + std::string("\xFF\xFF", 2) + "abc", kErrorMarker},
    };
    // A fresh fixture for each case keeps one case's files and error log from reaching the next.
    for (const auto& c : cases) {
        DataFixture f;
        if (!c.missing) f.tmp.write("brick.mat", c.bytes);
        // target starts as a distinct wall named "Kept", so any partial write by a refused read
        // shows up in its name.
        WallBase target = testing::Wall("Kept", 0.75f);
        std::int32_t flags = 0;
        EXPECT_EQ(i_GetBaseWall(f.report, f.tmp.path(), "brick", target, flags), c.code) << c.what;
        EXPECT_EQ(target.name, "Kept") << c.what;
        // The error log must stay empty for codes 1 to 5 and hold text only after a kErrorMarker
        // failure.
        EXPECT_EQ(f.logs.ErrorTextBuffer.empty(), c.code != kErrorMarker) << c.what;

        // The same bytes from memory answer alike (a missing file aside).
        if (c.missing) continue;
        WallBase again;
        // ReadBaseBytes parses the same bytes without a file and must return the same code. flags
        // carries over from the file read but is not checked here.
        EXPECT_EQ(ReadBaseBytes(f.report, c.bytes, again, flags), c.code) << c.what;
    }
}

// i_GetBaseHeader opens the file for a kind and part and checks its book code. A lobe file holding
// a material code gives 2. A part whose file is absent (model.phs) gives -1, and so does a part
// the kind lacks.
TEST(BaseFiles, HeaderOfEachPartChecksItsOwnCode) {
    DataFixture f;
    f.tmp.write("model.lob", BaseFileBytes("wm", 1, testing::Pattern("x", 1)));
    OpenedKindFile file;
    EXPECT_EQ(i_GetBaseHeader(f.report, f.tmp.path(), "model", kKindHornBook, kPartLobes, file), 2);
    EXPECT_EQ(i_GetBaseHeader(f.report, f.tmp.path(), "model", kKindHornBook, kPartPhases, file),
              -1);
    EXPECT_EQ(i_GetBaseHeader(f.report, f.tmp.path(), "model", kKindWallBook, kPartLobes, file),
              -1);  // wall materials have no lobe file
}

}  // namespace
}  // namespace orva
