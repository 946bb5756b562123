// The speaker-model check: models found in other folders, models replaced
// by the sphere, the library-model bit, and the log it writes.
#include "libraries/speaker_check.h"

#include <gtest/gtest.h>

#include "data/item_access.h"
#include "library_fixture.h"
#include "platform/files.h"
#include "text/paths.h"

namespace orva {
namespace {

using testing::Script;
using testing::SpeakerProject;
using Lines = std::vector<std::string>;

// The id indexes the loudspeakers vector of set 0 directly, so it must be a non-negative position.
bool LibraryBit(const SpeakerProject& p, ItemId id) {
    return (p.data.set(0).loudspeakers[static_cast<size_t>(id)].kindFlags & kFlagLibraryModel) != 0;
}

// Loudspeaker 2 uses the sphere, so only S1's model is checked by file.
struct CheckProject : SpeakerProject {
    // Search folders follow "none/", which does not exist, so a model is looked for in first
    // before second; log gathers the lines the check writes.
    std::string first = tmp.sub("first");
    std::string second = tmp.sub("second");
    Lines log;
    CheckProject() {
        lspk(2).model = "SPHERE";
        lspk(2).modelId = 0;
        lspk(2).kindFlags = kFlagLibraryModel;  // cleared by the check
    }
    // Returns true only when the check changed the project or logged something; every call appends
    // to the same log.
    bool check(SpeakerLibrary& lib, ReferenceMode mode = ReferenceMode::RepairAndReplace) {
        return SpeakerModelCheck(lib, data, 1.0f, {tmp.path() + "none/", first, second}, log, mode);
    }
};

TEST(SpeakerModelCheck, ModelsThatLoadChangeNothing) {
    CheckProject p;
    SpeakerLibrary lib;
    // Both models load, so the sphere's library bit is still cleared, the entry keeps path index 1
    // and each loudspeaker has a slot.
    EXPECT_FALSE(p.check(lib));
    EXPECT_TRUE(p.log.empty());
    EXPECT_FALSE(LibraryBit(p, 2));
    EXPECT_EQ(p.entry().pathIndex, 1);
    EXPECT_GT(lib.SlotOf(1), 0);
    EXPECT_GT(lib.SlotOf(2), 0);
}

TEST(SpeakerModelCheck, AModelFoundInALaterFolderKeepsThatFolder) {
    CheckProject p;
    RemoveFile(p.models + "HORN12.SPK");
    // Only the DLL form is put in second, in lower case, so the model can only be found there.
    p.tmp.write("second/horn12.dll", "");
    SpeakerLibrary lib;
    EXPECT_TRUE(p.check(lib));
    EXPECT_EQ(p.log, (Lines{"S1: Horn12", "Speaker Model changed to path: " + p.second + "horn12",
                            "Original path: " + p.models}));
    // Every folder tried was added to the PathList; the entry names the last.
    const PathList& paths = p.data.set(0).hornBook.paths;
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[static_cast<size_t>(p.entry().pathIndex)], p.second);
    EXPECT_EQ(p.lspk(1).model, "Horn12");
    EXPECT_EQ(p.lspk(1).modelId, 1);
    EXPECT_FALSE(LibraryBit(p, 1));  // the sphere stands for a classic model

    // Checked again, the model loads where it now is.
    p.log.clear();
    // The entry now names second, so no line is logged and no folder is added twice: the list
    // stays at 5.
    EXPECT_FALSE(p.check(lib));
    EXPECT_TRUE(p.log.empty());
    EXPECT_EQ(paths.size(), 5u);
}

TEST(SpeakerModelCheck, LibraryModelsGetTheirBit) {
    for (int type : {1, 3}) {
        CheckProject p;
        // The scripted "lci.0" value is what the library reports for the model; both types 1 and 3
        // must set the bit.
        Script script(ORVA_LSP_SCRIPTED);
        SpeakerLibrary lib;
        ASSERT_EQ(lib.Load(ORVA_LSP_SCRIPTED), "");
        script.set("lci.0", type);
        RemoveFile(p.models + "HORN12.SPK");
        // The ZLD form sits in first, so the search ends there and the log names first, not
        // second.
        p.tmp.write("first/Horn12.zld", "");
        EXPECT_TRUE(p.check(lib)) << type;
        EXPECT_TRUE(LibraryBit(p, 1)) << type;
        EXPECT_TRUE(LibraryBit(p, 2)) << type;  // loaded unchanged, the bit is set again
        EXPECT_EQ(p.log[1], "Speaker Model changed to path: " + p.first + "horn12") << type;
    }
}

TEST(SpeakerModelCheck, AModelFoundNowhereBecomesTheSphereOnlyWhenReplacing) {
    for (ReferenceMode mode : {ReferenceMode::RepairAndReplace, ReferenceMode::RepairOnly}) {
        const bool replace = mode == ReferenceMode::RepairAndReplace;
        CheckProject p;
        RemoveFile(p.models + "HORN12.SPK");
        SpeakerLibrary lib;
        // Only RepairAndReplace counts as a change; RepairOnly logs the same failed stages but
        // keeps the reference and returns false.
        EXPECT_EQ(p.check(lib, mode), replace);
        EXPECT_EQ(p.log, (Lines{"S1: Horn12", "Init DLL:\tFile not found",
                                "Init SPK:\tFile not found", "Init ZLD:\tFile not found",
                                replace ? "Speaker Model replaced by Sphere"
                                        : "Speaker Model not found, reference kept",
                                "Original path: " + p.models}))
            << replace;
        EXPECT_EQ(p.lspk(1).modelId, replace ? 0 : 1);
        EXPECT_EQ(p.lspk(1).model, replace ? "SPHERE" : "Horn12");
        EXPECT_EQ(p.entry().pathIndex, 1);  // the entry keeps its folder
        EXPECT_EQ(lib.SlotOf(1), 0);
    }
}

TEST(SpeakerModelCheck, AsksTheFileSystemPerModelAndFolderNotPerLoudspeaker) {
    // Loudspeakers alternating between a model found nowhere and one moved
    // to the last search folder: the look-ups must not grow with their
    // number, the log keeps one record per loudspeaker in order, and every
    // loudspeaker of the moved model still gets a slot of its own.
    auto run = [](int count, Lines& log) {
        CheckProject p;
        RemoveFile(p.models + "HORN12.SPK");
        p.tmp.write("second/Horn15.SPK", "");
        ItemSet& s = p.data.set(0);
        s.hornBook.entries.push_back(testing::MakeEntry("Horn15", "horn15", 1));
        s.loudspeakers.resize(1);
        for (int i = 1; i <= count; ++i) {
            Loudspeaker l = DefaultLoudspeaker(i, s.hornBook, p.data.defaults);
            l.model = i % 2 ? "Horn12" : "Horn15";
            l.modelId = i % 2 ? 1 : 2;
            s.loudspeakers.push_back(l);
        }
        SpeakerLibrary lib;
        const auto before = PathLookups();
        EXPECT_TRUE(p.check(lib));
        const auto lookups = PathLookups() - before;
        Lines expected;
        for (int i = 1; i <= count; ++i) {
            const std::string label = "S" + std::to_string(i);
            // Each odd loudspeaker repeats all six lines; only loudspeaker 2 logs the move, since
            // later Horn15 loudspeakers load from the entry's updated folder without a line.
            if (i % 2) {
                expected.insert(expected.end(),
                                {label + ": Horn12", "Init DLL:\tFile not found",
                                 "Init SPK:\tFile not found", "Init ZLD:\tFile not found",
                                 "Speaker Model replaced by Sphere", "Original path: " + p.models});
            } else if (i == 2) {
                expected.insert(
                    expected.end(),
                    {label + ": Horn15", "Speaker Model changed to path: " + p.second + "horn15",
                     "Original path: " + p.models});
            }
            // Only the even loudspeakers, using the moved Horn15, get a slot; Horn12 became the
            // sphere.
            EXPECT_EQ(lib.SlotOf(i) > 0, i % 2 == 0) << label;
        }
        EXPECT_EQ(p.log, expected);
        log = p.log;
        return lookups;
    };
    Lines few, many;
    const auto lookupsForFew = run(10, few);
    const auto lookupsForMany = run(1000, many);
    // For 1000 loudspeakers: 500 odd ones at six lines each make 3000, plus three for loudspeaker
    // 2, giving 3003.
    EXPECT_EQ(many.size(), 3u + 6u * 500u);
    // The file system is asked the same number of times for 10 and for 1000 loudspeakers, so
    // results are kept per model and folder.
    EXPECT_EQ(lookupsForMany, lookupsForFew);
}

TEST(SpeakerModelCheck, ARefusedModelLogsTheLibrarysStageResults) {
    CheckProject p;
    Script script(ORVA_LSP_SCRIPTED);
    SpeakerLibrary lib;
    ASSERT_EQ(lib.Load(ORVA_LSP_SCRIPTED), "");
    script.text("refuse", "horn12");
    // The three scripted stage results come back, in order, as the three Init lines of the log.
    script.set("lci.1", -1);
    script.set("lci.2", -1104);
    script.set("lci.3", 0);
    // A file found in a later folder but refused there still ends in the sphere, and the entry
    // keeps path index 1.
    p.tmp.write("second/horn12.spk", "");  // found, and refused there too
    EXPECT_TRUE(p.check(lib));
    EXPECT_EQ(p.log, (Lines{"S1: Horn12", "Init DLL:\tDLL not found",
                            "Init SPK:\tUnknown file format!", "Init ZLD:\tOK",
                            "Speaker Model replaced by Sphere", "Original path: " + p.models}));
    EXPECT_EQ(p.lspk(1).model, "SPHERE");
    EXPECT_EQ(p.entry().pathIndex, 1);
}

TEST(RunSpeakerModelCheck, WritesTheLogAndOffersIt) {
    CheckProject p;
    RemoveFile(p.models + "HORN12.SPK");
    std::string logs = p.tmp.sub("logs");
    testing::ScriptedUi ui;
    testing::RecordingLauncher launcher;
    ui.expectQuestion("A logfile has been created", MsgAnswer::Yes);
    SpeakerLibrary lib;
    // The user answers Yes to the question, so the launcher is asked to open the written log.
    EXPECT_TRUE(RunSpeakerModelCheck(lib, p.data, 1.0f, {}, {logs, logs, "ORVA 4.0 ", "orva"}, ui,
                                     launcher));
    auto text = ReadWholeFile(logs + "Log00000.txt");
    ASSERT_TRUE(text);
    // 22 bytes: "ORVA 4.0 " (9) and "orva" (4) make the header line, "\r\n" (2) ends it, and "S1:
    // Hor" (7) begins the first record.
    EXPECT_EQ(text->substr(0, 22), "ORVA 4.0 orva\r\nS1: Hor");
    EXPECT_NE(text->find("\r\nSpeaker Model replaced by Sphere\r\n"), std::string::npos);
    EXPECT_EQ(launcher.opened, Lines{logs + "Log00000.txt"});
}

TEST(RunSpeakerModelCheck, NoLogWithoutLinesAndAMessageWhenItCannotBeWritten) {
    {
        CheckProject p;
        testing::ScriptedUi ui;
        testing::RecordingLauncher launcher;
        SpeakerLibrary lib;
        std::string logs = p.tmp.sub("logs");
        EXPECT_FALSE(RunSpeakerModelCheck(lib, p.data, 1.0f, {}, {logs, logs, "ORVA 4.0 ", "orva"},
                                          ui, launcher));
        EXPECT_TRUE(testing::FolderFiles(logs).empty());
        EXPECT_TRUE(ui.shown.empty());
    }
    CheckProject p;
    RemoveFile(p.models + "HORN12.SPK");
    testing::ScriptedUi ui;
    testing::RecordingLauncher launcher;
    SpeakerLibrary lib;
    std::string gone = p.tmp.path() + "gone/";
    // The log folder does not exist, yet the return is still true because the check replaced the
    // model.
    EXPECT_TRUE(RunSpeakerModelCheck(lib, p.data, 1.0f, {}, {gone, gone, "ORVA 4.0 ", "orva"}, ui,
                                     launcher));
    EXPECT_EQ(ui.texts(), Lines{"Could not create Logfile!"});
}

}  // namespace
}  // namespace orva
