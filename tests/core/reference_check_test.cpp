// The reference check of the project in hand: references found in another
// folder, replaced by the default entry, unknown ids, faces checked for their
// rear only when two-fold, the log with its headings, and the speaker models.
#include "libraries/reference_check.h"

#include <gtest/gtest.h>

#include "base_fixture.h"
#include "data/base_lists.h"
#include "data/book_files.h"
#include "items_fixture.h"
#include "libraries/speaker_library.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

using testing::MakeEntry;

// Books whose entries point into `own`; R is `root`, the settings folder
// (".dir" lists) `settings`, and `listed` a folder named by BulbBase.dir.
struct References : testing::DataFixture {
    // Each folder comes from tmp.sub and is joined to file names by plain concatenation below
    // (root + "Materials/brick.mat", listed + "spot.blb"), so every one of these paths ends with
    // its separator.
    std::string own = tmp.sub("own");
    std::string root = tmp.sub("root");
    std::string settings = tmp.sub("settings");
    std::string listed = tmp.sub("listed");
    std::string logs = tmp.sub("logs");
    // Passed to each ReferenceCheck with the project data; the loudspeaker test reads its models
    // through this library.
    SpeakerLibrary speakers;

    References() {
        ItemSet& s = data.set(0);
        // Defines every kind from 1 to 17 with its defaults, so each book and item list holds its
        // default entry at index 0. That is why the items added by the tests are labelled from 1:
        // faces[1] is "F1", lamps[1] is the first lamp.
        for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
        s.rooms.push_back(DefaultRoom());
        // The books for these kinds get the folders {"", own}. The test's checks of ITEM_BookPath
        // show that entries made below with a last argument of 1 resolve to `own`.
        for (int kind : {1, 2, 3, 4, 15, 16}) BookOf(s, kind)->paths = {"", own};
        // Wall entries get ids in push order: Brick 1, Plaster 2, Glass 3. addFace's id arguments
        // must match these.
        s.wallBook.entries.push_back(MakeEntry("Brick", "brick", 1));
        s.wallBook.entries.push_back(MakeEntry("Plaster", "plaster", 1));
        s.wallBook.entries.push_back(MakeEntry("Glass", "glass", 1));
        s.tapeBook.entries.push_back(MakeEntry("Oak", "oak", 1));
        s.bulbBook.entries.push_back(MakeEntry("Spot", "spot", 1));
        s.radiatorBook.entries.push_back(MakeEntry("Rad1", "rad1", 1));
        s.modulatorBook.entries.push_back(MakeEntry("Mod1", "mod1", 1));
        // Only glass.mat and RAD1.IRR exist in `own`. RAD1.IRR is in upper case while the entry's
        // file is "rad1", yet no radiator record is ever logged and radiatorId stays 1. So that
        // file counts as found.
        tmp.write("own/glass.mat", "material");
        tmp.write("own/RAD1.IRR", "radiator");
        // spot.blb lives only in `listed`, which the check reaches only through BulbBase.dir in
        // the settings folder.
        tmp.write("listed/spot.blb", "light");
        // The .dir list holds one folder per CRLF-ended line.
        tmp.write("settings/BulbBase.dir", listed + "\r\n");
    }
    // Returns a reference to the new last face. A later push_back may invalidate it, so callers
    // use it at once, as in `.frontTexture = "Oak"`.
    Face& addFace(const std::string& front, std::int32_t frontId, const std::string& rear,
                  std::int32_t rearId, bool twoFold) {
        Face f = testing::MakeFace({1, 2, 3});
        f.frontMaterial = front, f.frontMaterialId = frontId;
        f.rearMaterial = rear, f.rearMaterialId = rearId;
        // Only a two-fold face has its rear material checked. A face with kindFlags 0 is checked
        // on its front only.
        f.kindFlags = twoFold ? kFlagTwoFold : 0;
        data.set(0).faces.push_back(f);
        // The returned reference points into data.set(0).faces, not at the local copy `f`, so
        // edits through it reach the checked data.
        return data.set(0).faces.back();
    }
    // "Emitter 1" on radiator Rad1 (whose file is in `own`) and modulator Mod1.
    void addEmitter() {
        // Rad1's file RAD1.IRR exists in `own` and Mod1 has no file anywhere. The check therefore
        // keeps the radiator and logs only the modulator.
        IrEmitter emitter = DefaultIrEmitter(1);
        emitter.name = "Emitter 1";
        emitter.radiator = "Rad1", emitter.radiatorId = 1;
        emitter.modulator = "Mod1", emitter.modulatorId = 1;
        data.set(0).irEmitters.push_back(emitter);
    }
    // Writes the log to `logs` + "check.txt", the file logLines reads back. Run returns whether
    // any reference changed: true with one repair even in RepairOnly mode, false when only kept
    // references were logged.
    bool run(ReferenceCheck& check, ReferenceMode mode = ReferenceMode::RepairAndReplace) {
        CLogFile log;
        std::string name = "check.txt";
        log.Init(logs, name, logs);
        return check.Run(root, mode, &log);
    }
    std::vector<std::string> logLines() {
        auto text = ReadWholeFile(logs + "check.txt", 1 << 20);
        std::vector<std::string> lines;
        // A run that wrote no log yields no lines rather than failing.
        if (!text) return lines;
        // Splits on CRLF, so text after the last CRLF is dropped. For "a\r\nb\r\n": end=1 gives
        // "a", at=3 and end=4 give "b", then at=6 finds nothing and the loop stops.
        for (size_t at = 0, end; (end = text->find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text->substr(at, end - at));
        return lines;
    }
    // The second field is the text logged as the second line of every section, after the 80
    // dashes.
    ReferenceCheckSetup setup() { return {settings, "ORVA 4.0 orva", 1.0f}; }
};

TEST(ReferenceCheck, RepairsOrReplacesEveryPairAndLogsIt) {
    References r;
    // The file is "Brick.mat" under root/Materials, while the log reports "brick.mat", taken from
    // the entry's own file name. The moved file is therefore matched without regard to case.
    r.tmp.write("root/Materials/Brick.mat", "moved material");
    // F1 is two-fold: its front (Brick) is found under root, its rear (Plaster) is found nowhere,
    // and its texture Oak is found nowhere.
    r.addFace("Brick", 1, "Plaster", 2, true).frontTexture = "Oak";
    r.addFace("Glass", 3, "Plaster", 2, false);  // one-sided: its rear is not checked
    // Id 99 is in no book, so both the entry name and its folder are logged as <UNKNOWN>.
    r.addFace("Lost", 99, "", 0, false);
    Lamp lamp = DefaultLamp(1);
    lamp.name = "Spot 1", lamp.lightSource = "Spot", lamp.lightSourceId = 1;
    r.data.set(0).lamps.push_back(lamp);
    // Only the modulator of this emitter is logged. Its radiator's file exists in `own`.
    r.addEmitter();

    ReferenceCheck check(r.data, r.speakers, r.setup());
    EXPECT_TRUE(r.run(check));

    // Each section opens with 80 dashes, the setup's header text and a heading. Sections with
    // nothing missing (radiators) are left out. The sections follow the order wall materials,
    // textures, light sources, modulators, and within each the items follow their own order.
    const std::string dashes(80, '-');
    std::vector<std::string> expected{dashes,
                                      "ORVA 4.0 orva",
                                      "Checking Wall Material References of Faces",
                                      "F1: Brick",
                                      "Base changed to path: " + r.root + "Materials/brick.mat",
                                      "Original path: " + r.own,
                                      "F1: Plaster",
                                      "Base replaced by ABSORBER",
                                      "Original path: " + r.own,
                                      "F3: <UNKNOWN>",
                                      "Base replaced by ABSORBER",
                                      "Original path: <UNKNOWN>",
                                      dashes,
                                      "ORVA 4.0 orva",
                                      "Checking Texture References of Faces",
                                      "F1: Oak",
                                      "Base replaced by WALL",
                                      "Original path: " + r.own,
                                      dashes,
                                      "ORVA 4.0 orva",
                                      "Checking Light Source References of Lamps",
                                      "Spot 1: Spot",
                                      "Base changed to path: " + r.listed + "spot.blb",
                                      "Original path: " + r.own,
                                      dashes,
                                      "ORVA 4.0 orva",
                                      "Checking Modulator References of IR Emitters",
                                      "Emitter 1: Mod1",
                                      "Base replaced by MODULATOR",
                                      "Original path: " + r.own};
    EXPECT_EQ(r.logLines(), expected);

    // The moved material is kept; what was found nowhere takes the default.
    const ItemSet& s = r.data.set(0);
    // A repaired reference keeps its id and name. Only the entry's folder changes, to root +
    // "Materials/".
    EXPECT_EQ(s.faces[1].frontMaterialId, 1);
    EXPECT_EQ(s.faces[1].frontMaterial.str(), "Brick");
    QuietReport quiet;
    EXPECT_EQ(ITEM_BookPath(r.data, quiet, kKindWallBook, 1), r.root + "Materials/");
    // A replaced reference points at the default entry: id 0, named by the kind's default text
    // (ABSORBER for walls, WALL for textures, MODULATOR for modulators).
    EXPECT_EQ(s.faces[1].rearMaterialId, 0);
    EXPECT_EQ(s.faces[1].rearMaterial.str(), "ABSORBER");
    EXPECT_EQ(s.faces[2].rearMaterialId, 2);  // not two-fold: left alone
    EXPECT_EQ(s.faces[3].frontMaterialId, 0);
    EXPECT_EQ(s.faces[1].frontTexture.str(), "WALL");
    EXPECT_EQ(s.lamps[1].lightSourceId, 1);
    EXPECT_EQ(s.irEmitters[1].radiatorId, 1);
    EXPECT_EQ(s.irEmitters[1].modulatorId, 0);
    EXPECT_EQ(s.irEmitters[1].modulator.str(), "MODULATOR");
    // A replaced entry keeps its folder; the book keeps the entry.
    EXPECT_EQ(ITEM_BookPath(r.data, quiet, kKindWallBook, 2), r.own);

    // One change for each logged record, in log order: Brick, Plaster, Lost, Oak, Spot, Mod1.
    ASSERT_EQ(check.changes().size(), 6u);
    const ReferenceChange& moved = check.changes()[0];
    EXPECT_EQ(moved.itemLabel, "F1");
    EXPECT_EQ(moved.entryLabel, "Brick");
    EXPECT_FALSE(moved.replaced);
    // For a repair, `detail` holds the new file path. For a replacement it holds the name of the
    // default entry.
    EXPECT_EQ(moved.detail, r.root + "Materials/brick.mat");
    EXPECT_TRUE(check.changes()[1].replaced);
    EXPECT_EQ(check.changes()[1].detail, "ABSORBER");
}

TEST(ReferenceCheck, RepairOnlyKeepsWhatIsFoundNowhere) {
    References r;
    r.tmp.write("root/Materials/Brick.mat", "moved material");
    r.addFace("Brick", 1, "Plaster", 2, true).frontTexture = "Oak";
    r.addFace("Lost", 99, "", 0, false);
    r.addEmitter();

    ReferenceCheck check(r.data, r.speakers, r.setup());
    // Returns true only because the Brick file was moved. Nothing in this mode is replaced.
    EXPECT_TRUE(r.run(check, ReferenceMode::RepairOnly));  // the moved material

    const std::string dashes(80, '-');
    // Every entry found nowhere is logged as kept. With two faces the lost one is labelled F2, and
    // there is no light source section because this test adds no lamp.
    std::vector<std::string> expected{dashes,
                                      "ORVA 4.0 orva",
                                      "Checking Wall Material References of Faces",
                                      "F1: Brick",
                                      "Base changed to path: " + r.root + "Materials/brick.mat",
                                      "Original path: " + r.own,
                                      "F1: Plaster",
                                      "Base not found, reference kept",
                                      "Original path: " + r.own,
                                      "F2: <UNKNOWN>",
                                      "Base not found, reference kept",
                                      "Original path: <UNKNOWN>",
                                      dashes,
                                      "ORVA 4.0 orva",
                                      "Checking Texture References of Faces",
                                      "F1: Oak",
                                      "Base not found, reference kept",
                                      "Original path: " + r.own,
                                      dashes,
                                      "ORVA 4.0 orva",
                                      "Checking Modulator References of IR Emitters",
                                      "Emitter 1: Mod1",
                                      "Base not found, reference kept",
                                      "Original path: " + r.own};
    EXPECT_EQ(r.logLines(), expected);

    const ItemSet& s = r.data.set(0);
    EXPECT_EQ(s.faces[1].rearMaterialId, 2);
    EXPECT_EQ(s.faces[1].rearMaterial.str(), "Plaster");
    EXPECT_EQ(s.faces[2].frontMaterialId, 99);
    EXPECT_EQ(s.faces[2].frontMaterial.str(), "Lost");
    EXPECT_EQ(s.faces[1].frontTexture.str(), "Oak");
    EXPECT_EQ(s.irEmitters[1].modulatorId, 1);
    EXPECT_EQ(s.irEmitters[1].modulator.str(), "Mod1");
    // Kept references are logged but not counted as changes.
    ASSERT_EQ(check.changes().size(), 1u);
    EXPECT_FALSE(check.changes()[0].replaced);

    // Only kept references: logged, but nothing changed.
    r.data.set(0).faces.erase(r.data.set(0).faces.begin() + 1);
    // A run may go without a log (nullptr). changes() is cleared at the start of each run, so it
    // is empty here.
    EXPECT_FALSE(check.Run(r.root, ReferenceMode::RepairOnly, nullptr));
    EXPECT_TRUE(check.changes().empty());
}

TEST(ReferenceCheck, AsksTheFileSystemPerEntryAndFolderNotPerItem) {
    // Faces alternating between a material moved under R and one found
    // nowhere: the look-ups must not grow with the number of faces, and
    // the log keeps one record per item in item order.
    auto run = [](int faces, std::vector<std::string>& lines) {
        References r;
        r.tmp.write("root/Materials/Brick.mat", "moved material");
        // Adds two folders to the wall material search. This gives each entry several places to
        // look, and the look-up count stays flat only if results are kept per entry and folder.
        r.tmp.write("settings/WallBase.dir", r.listed + "\r\n" + r.own + "\r\n");
        // Face i+1 takes Brick (id 1) when i is even and Plaster (id 2) when i is odd. Only F1
        // logs Brick: once its entry points at root, later Brick faces are found. Every even label
        // logs Plaster.
        for (int i = 0; i < faces; ++i) r.addFace(i % 2 ? "Plaster" : "Brick", i % 2 ? 2 : 1, "", 0, false);
        ReferenceCheck check(r.data, r.speakers, r.setup());
        const auto before = PathLookups();
        EXPECT_TRUE(r.run(check));
        // PathLookups is a process-wide counter, so only the difference across this one run is
        // compared.
        const auto lookups = PathLookups() - before;
        lines = r.logLines();
        std::vector<std::string> expected{std::string(80, '-'), "ORVA 4.0 orva",
                                          "Checking Wall Material References of Faces", "F1: Brick",
                                          "Base changed to path: " + r.root + "Materials/brick.mat",
                                          "Original path: " + r.own};
        for (int i = 2; i <= faces; i += 2) {
            expected.push_back("F" + std::to_string(i) + ": Plaster");
            expected.push_back("Base replaced by ABSORBER");
            expected.push_back("Original path: " + r.own);
        }
        EXPECT_EQ(lines, expected);
        return lookups;
    };
    std::vector<std::string> few, many;
    const auto lookupsForFew = run(10, few);
    const auto lookupsForMany = run(1000, many);
    // Three section lines and three lines for F1's Brick record come first. Then three lines
    // follow for each of the 500 Plaster faces (F2, F4, ..., F1000).
    EXPECT_EQ(many.size(), 6u + 3u * 500u);
    // With 10 and 1000 faces the file system is asked the same number of times.
    EXPECT_EQ(lookupsForMany, lookupsForFew);
}

TEST(ReferenceCheck, NothingMissingLeavesNoLogAndAsksNothing) {
    References r;
    // Glass is found in `own`. The rear Brick is never checked, because the face is one-sided.
    r.addFace("Glass", 3, "Brick", 1, false);
    // Faces on the default entries (id 0) are not reported as missing.
    r.addFace("ABSORBER", 0, "ABSORBER", 0, true);
    testing::RecordingLauncher launcher;
    std::string logPath;
    // Returns false when nothing is missing. It leaves logPath empty, writes no file and shows
    // nothing.
    EXPECT_FALSE(RunReferenceCheck(r.data, r.speakers, r.setup(), ReferenceMode::RepairAndReplace,
                                   r.root, r.logs, r.ui, launcher, "ORVA 4.0 ", &logPath));
    EXPECT_TRUE(logPath.empty());
    EXPECT_TRUE(testing::FolderFiles(r.logs).empty());
    EXPECT_TRUE(r.ui.shown.empty());

    // Something missing: a numbered log, and the offer to show it.
    r.addFace("Plaster", 2, "", 0, false);
    // The answer Yes makes the launcher open the log once. The log is numbered, and the first in
    // an empty folder is Log00000.txt.
    r.ui.expectQuestion("A logfile has been created", MsgAnswer::Yes);
    EXPECT_TRUE(RunReferenceCheck(r.data, r.speakers, r.setup(), ReferenceMode::RepairAndReplace,
                                  r.root, r.logs, r.ui, launcher, "ORVA 4.0 ", &logPath));
    EXPECT_EQ(logPath, r.logs + "Log00000.txt");
    ASSERT_EQ(launcher.opened.size(), 1u);
}

TEST(ReferenceCheck, SpeakerModelsAreFoundElsewhereOrBecomeTheSphere) {
    References r;
    ItemSet& s = r.data.set(0);
    // Horn12 gets id 1 and Lost gets id 2, matching modelId = i below.
    s.hornBook.entries.push_back(MakeEntry("Horn12", "horn12", 1));
    s.hornBook.entries.push_back(MakeEntry("Lost", "lost", 1));
    // Only Horn12's model exists, under root/Speakers.
    r.tmp.write("root/Speakers/horn12.spk", "model");
    for (int i = 1; i <= 2; ++i) {
        Loudspeaker l = DefaultLoudspeaker(i, s.hornBook, r.data.defaults);
        l.name = "Main " + std::to_string(i);
        l.model = i == 1 ? "Horn12" : "Lost";
        l.modelId = i;
        s.loudspeakers.push_back(l);
    }
    ReferenceCheck check(r.data, r.speakers, r.setup());
    EXPECT_TRUE(r.run(check));
    std::vector<std::string> lines = r.logLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Checking Speaker Model References of Loudspeakers");
    EXPECT_EQ(s.loudspeakers[1].modelId, 1);
    EXPECT_EQ(s.loudspeakers[2].modelId, 0);
    // A model found nowhere is replaced by the default entry, id 0, named SPHERE.
    EXPECT_EQ(s.loudspeakers[2].model.str(), "SPHERE");

    ASSERT_EQ(check.changes().size(), 2u);
    EXPECT_EQ(check.changes()[0].itemLabel, "Main 1");
    EXPECT_FALSE(check.changes()[0].replaced);
    // The repaired model's detail is its folder and entry file name, with no extension.
    EXPECT_EQ(check.changes()[0].detail, r.root + "Speakers/horn12");
    EXPECT_EQ(check.changes()[1].entryLabel, "Lost");
    EXPECT_TRUE(check.changes()[1].replaced);
    EXPECT_EQ(check.changes()[1].detail, "SPHERE");
}

}  // namespace
}  // namespace orva
