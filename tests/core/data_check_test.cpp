// The data check of a file set and the data-checked test: which speaker
// models and wall materials are missing, damaged or present, read from a
// project saved by the program itself.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base_fixture.h"
#include "data/book_files.h"
#include "data/case_geometry.h"
#include "data/data_check.h"
#include "data/project_files.h"
#include "items_fixture.h"
#include "platform/files.h"

namespace orva {
namespace {

using testing::BaseFileBytes;
using testing::MakeEntry;

// A saved project "hall" whose books point into `bases`: speaker models
// Horn12 (".spk"), Beam (".zld" only), Lost (no file), the sphere, used by
// the loudspeakers Main L, Fill, Beam; wall materials Brick (".mat"), Gone
// (no file), the absorber, used by the two-fold face 1 (front and rear).
struct CheckedSet : testing::DataFixture {
    std::string bases = tmp.sub("Bases");
    std::string project = tmp.sub("project");

    CheckedSet() {
        testing::BuildSmallProject(data);
        ItemSet& s = data.set(0);
        for (Book* b : {&s.wallBook, &s.hornBook}) b->paths = {"", bases};
        s.hornBook.entries.resize(1);
        s.hornBook.entries.push_back(MakeEntry("Horn12", "horn12", 1));
        s.hornBook.entries.push_back(MakeEntry("Beam", "beam", 1));
        s.hornBook.entries.push_back(MakeEntry("Lost", "lost", 1));
        s.hornBook.entries.push_back(MakeEntry("SPHERE", "SPHERE", 0));
        s.wallBook.entries.resize(1);
        s.wallBook.entries.push_back(MakeEntry("Brick", "brick", 1));
        s.wallBook.entries.push_back(MakeEntry("Gone", "gone", 1));
        s.wallBook.entries.push_back(MakeEntry("ABSORBER", "ABSORBER", 0));
        s.loudspeakers[1].model = "Horn12", s.loudspeakers[1].modelId = 1;
        s.loudspeakers[2].model = "Lost", s.loudspeakers[2].modelId = 3;
        Loudspeaker beam = s.loudspeakers[2];
        beam.name = "Beam", beam.model = "beam", beam.modelId = 0;  // found by name
        s.loudspeakers.push_back(beam);
        s.faces[1].frontMaterial = "Brick", s.faces[1].frontMaterialId = 1;
        s.faces[1].rearMaterial = "Gone", s.faces[1].rearMaterialId = 2;
        WriteFileAtomic(bases + "horn12.spk", BaseFileBytes("hn", 1, testing::Horn("Horn12")));
        WriteFileAtomic(bases + "Beam.ZLD", "library model");
        WriteFileAtomic(bases + "brick.mat", BaseFileBytes("wm", 1, testing::Wall("Brick", 0.2f)));
    }
    void save(const std::string& name = "hall") {
        ASSERT_EQ(SaveOrvaProject(data, report, {project, name}), 0);
    }
    // No item uses the missing entries any more (they stay in the books).
    void useOnlyFound() {
        ItemSet& s = data.set(0);
        s.loudspeakers[2].model = "SPHERE", s.loudspeakers[2].modelId = 4;
        s.faces[1].rearMaterial = "Brick", s.faces[1].rearMaterialId = 1;
    }
};

TEST(DataCheck, ListsMissingSpeakerModelsAndWallMaterials) {
    CheckedSet c;
    c.save();
    DataCheckResult r = RunDataCheck(c.project, "hall.frd");
    EXPECT_EQ(r.speakerModelsNotFound, std::vector<std::string>{"Lost"});
    EXPECT_EQ(r.wallMaterialsNotFound, std::vector<std::string>{"Gone"});
    EXPECT_TRUE(r.speakerModelsNotChecked.empty());
    EXPECT_EQ(r.text(), "Speaker Model not found:\r\nLost\r\nWall Material not found:\r\nGone\r\n");
    EXPECT_TRUE(r.presentKinds & (1 << kKindRoom));

    DataCheck(c.ui, c.project, "hall");
    ASSERT_EQ(c.ui.shown.size(), 1u);
    EXPECT_EQ(c.ui.shown[0].title, "Check Data Base");
}

TEST(DataCheck, ADamagedModelFileIsNotCheckedAndTheSetIsNotDataChecked) {
    CheckedSet c;
    c.useOnlyFound();
    c.save();
    std::vector<std::string> status;
    auto sink = [&](const std::string& s) { status.push_back(s); };
    EXPECT_TRUE(IsDataChecked(c.project, "hall.frd", false, sink));
    EXPECT_EQ(RunDataCheck(c.project, "hall").text(), "");
    DataCheck(c.ui, c.project, "hall");
    // Nothing failed: the user still hears that the check ran.
    ASSERT_EQ(c.ui.shown.size(), 1u);
    EXPECT_EQ(c.ui.shown[0].text, "All speaker models and wall materials were found.");

    WriteFileAtomic(c.bases + "horn12.spk", "not a speaker model at all, just text bytes");
    DataCheckResult r = RunDataCheck(c.project, "hall");
    ASSERT_EQ(r.speakerModelsNotChecked.size(), 1u);
    EXPECT_EQ(r.speakerModelsNotChecked[0].first, "Horn12");
    EXPECT_NE(r.text().find("Speaker Model Horn12 not checked:\r\n"), std::string::npos);
    EXPECT_FALSE(IsDataChecked(c.project, "hall", false, sink));
    EXPECT_EQ(status, std::vector<std::string>{"Please check data first!"});
    EXPECT_FALSE(IsDataChecked(c.project, "hall", true, sink));
    EXPECT_EQ(status.size(), 1u);  // silent
}

TEST(DataCheck, TheRecordsJustWrittenAnswerAsTheFilesDoWithoutReadingTheBooksAgain) {
    CheckedSet c;
    auto compare = [&](const char* what) {
        const auto before = FilesOpenedForReading();
        DataCheckResult disk = RunDataCheck(c.project, "hall");
        const auto diskOpens = FilesOpenedForReading() - before;
        DataCheckResult memory = RunDataCheck(c.data, c.project, "hall");
        const auto memoryOpens = FilesOpenedForReading() - before - diskOpens;
        EXPECT_EQ(memory.text(), disk.text()) << what;
        EXPECT_EQ(memory.presentKinds, disk.presentKinds) << what;
        return std::pair{diskOpens, memoryOpens};
    };
    // Missing, found by name, library-defined, built in, rear materials.
    c.save();
    auto [diskOpens, memoryOpens] = compare("missing bases");
    // The loudspeakers, the faces and their two books are not read again.
    EXPECT_EQ(diskOpens - memoryOpens, 4u);
    EXPECT_NE(RunDataCheck(c.data, c.project, "hall").text(), "");

    c.useOnlyFound();
    c.save();
    compare("all found");
    EXPECT_EQ(RunDataCheck(c.data, c.project, "hall").text(), "");

    // A generated case is never saved: its faces' materials do not count.
    CaseGeometry box;
    box.vertices.resize(1), box.edges.resize(1), box.faces.resize(2);
    box.faces[1].frontMaterial = "Gone";
    AppendLoudspeakerCase(c.data, 1, box);
    ASSERT_EQ(c.data.set(0).faces.back().frontMaterialId, 2);
    EXPECT_EQ(RunDataCheck(c.data, c.project, "hall").text(), "");

    // A book that could not be read stays on disk as it was: it is read there.
    const std::string wallBook = KindFileName(c.project, "hall", kKindWallBook);
    WriteFileAtomic(wallBook, "not a wall-material book");
    c.data.unreadFiles[kKindWallBook] = wallBook;
    compare("unreadable book");
    EXPECT_FALSE(RunDataCheck(c.data, c.project, "hall").wallMaterialsNotFound.empty());
}

TEST(DataCheck, RoomDataAndRequiredKindsMustBePresent) {
    CheckedSet c;
    c.useOnlyFound();
    c.save();
    EXPECT_TRUE(IsDataChecked(c.project, "hall", true));
    // Loudspeakers are there, lamps are not.
    EXPECT_TRUE(IsDataChecked(c.project, "hall", true, {}, 1 << kKindLoudspeaker));
    EXPECT_FALSE(IsDataChecked(c.project, "hall", true, {}, 1 << kKindLamp));
    // A damaged room data file fails the test whatever the books say.
    WriteFileAtomic(c.project + "hall.frd", "garbage that is no header");
    EXPECT_FALSE(IsDataChecked(c.project, "hall", true));
    RemoveFile(c.project + "hall.frd");
    EXPECT_FALSE(IsDataChecked(c.project, "hall", true));
}

TEST(DataCheck, ANameWithDotsLosesOnlyItsRoomExtension) {
    CheckedSet c;
    c.useOnlyFound();
    c.save("hall.v2");
    for (const char* name : {"hall.v2", "hall.v2.frd", "HALL.V2.FRD"}) {
        EXPECT_TRUE(IsDataChecked(c.project, name, true)) << name;
        EXPECT_TRUE(RunDataCheck(c.project, name).presentKinds & (1 << kKindLoudspeaker)) << name;
    }
    // "hall" is another set, and there is none.
    EXPECT_FALSE(IsDataChecked(c.project, "hall.frd", true));
}

TEST(DataCheck, ARunTimeErrorInsideIsShownAsUnhandledErrorAndEscapesNowhere) {
    CheckedSet c;
    c.useOnlyFound();
    c.save();
    for (const char* at : {"kinds", "speaker models", "wall materials"}) {
        auto seam = [&](const std::string& step) {
            if (step == at) throw std::runtime_error("disk gone at " + step);
        };
        DataCheckResult r;
        ASSERT_NO_THROW(r = DataCheck(c.ui, c.project, "hall", seam)) << at;
        EXPECT_EQ(r.error, std::string("disk gone at ") + at);
        EXPECT_TRUE(r.anyFailed());
        ASSERT_FALSE(c.ui.shown.empty());
        EXPECT_EQ(c.ui.shown.back().title, "Unhandled Error");
        EXPECT_EQ(c.ui.shown.back().text, std::string("DataCheck: disk gone at ") + at);
    }
    DataCheckResult r = RunDataCheck(c.project, "hall", [](const std::string&) { throw 7; });
    EXPECT_EQ(r.error, "unknown error");
    // The same set is data-checked when nothing goes wrong.
    EXPECT_TRUE(IsDataChecked(c.project, "hall", true));
}

}  // namespace
}  // namespace orva
