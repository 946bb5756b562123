// The speaker library: result texts, model paths and files, the slot caches,
// the wrappers, loading real shared objects, initialising a loudspeaker and
// reading a library-defined case.
#include "libraries/speaker_library.h"

#include <gtest/gtest.h>

#include <bit>

#include "data/book_files.h"
#include "data/case_geometry.h"
#include "library_fixture.h"

namespace orva {
namespace {

using testing::Script;
using testing::SpeakerProject;
using Lines = std::vector<std::string>;

// Stage 0 covers the file and initialisation, 1 the DLL and 3 the ZLD. In stage 2, codes -1101 to
// -1105 have texts of their own. Other codes from -1106 to -1000 get the generic read text with
// the number, and codes above that read as an incompatible OrvaLspk. Stage 4 and stage -1 give an
// empty text.
TEST(LspkResultText, EveryStageAndCode) {
    struct Case {
        int stage;
        std::int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {0, -1, "File not found"},
        {0, -2, "Initialization error: -2"},
        {0, 5, "Initialization error: 5"},
        {1, -1, "DLL not found"},
        {1, 0, "OK"},
        {1, -20, "Incompatible DLL:-20"},
        {2, 0, "OK"},
        {2, -1105, "Speaker not checked!"},
        {2, -1104, "Unknown file format!"},
        {2, -1103, "Could not read data!"},
        {2, -1102, "Could not read header!"},
        {2, -1101, "Could not open file!"},
        {2, -1099, "Could not read SPK-File - Error: -1099"},
        {2, -1000, "Could not read SPK-File - Error: -1000"},
        {2, -1106, "Could not read SPK-File - Error: -1106"},
        {2, -999, "Incompatible OrvaLspk:-999"},
        {2, -1, "Incompatible OrvaLspk:-1"},
        {3, -1, "ZLD not found"},
        {3, 0, "OK"},
        {3, 7, "Incompatible ZLD:7"},
        {4, 0, ""},
        {-1, -1, ""},
    };
    // The stage and code are streamed with each failure so that the failing row can be told apart
    // from the others.
    for (const auto& c : cases)
        EXPECT_EQ(LspkResultText(c.stage, c.code), c.text) << c.stage << " " << c.code;
}

TEST(SpeakerModelFiles, PathsAndExistence) {
    testing::TempFolder tmp;
    std::string dir = tmp.sub("Models");
    tmp.write("Models/ONLY.ZLD", "");
    tmp.write("Models/lib.dll", "");
    tmp.write("Models/text.txt", "");

    // The ".SPK" extension is dropped and the name is lower-cased before it is joined to the
    // folder.
    EXPECT_EQ(SpeakerModelPath(dir, "Horn12.SPK"), dir + "horn12");
    // Surrounding blanks are trimmed and the name is lower-cased, but ".Horn" is kept as part of
    // the name.
    EXPECT_EQ(SpeakerModelPath(dir, " Big.Horn "), dir + "big.horn");
    // Each way of naming the sphere maps to the bare "SPHERE", with no folder in front.
    for (const char* sphere : {"SPHERE", "sphere", "", "-"})
        EXPECT_EQ(SpeakerModelPath(dir, sphere), "SPHERE") << sphere;

    // One rule for the library, the data check and the reference check.
    tmp.write("Models/old.HOR", "");
    tmp.write("Models/both.zld", "");
    tmp.write("Models/both.spk", "");
    // Each pair is a base name and the file that should be found for it. "both" gets the ".spk"
    // although a ".zld" exists too. A ".txt" file never counts, and an empty base finds nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"only", "only.zld"},                        // the ".zld" alone will do
        {"Lib.spk", "lib.dll"}, {"old", "old.hor"},  // the older main file alone will do
        {"both", "both.spk"},   {"text", ""},       {"", ""},
    };
    for (const auto& [base, file] : cases) EXPECT_EQ(SpeakerModelFile(dir, base), file) << base;
    // A folder that does not exist finds nothing, even for a base name whose file exists
    // elsewhere.
    EXPECT_EQ(SpeakerModelFile(tmp.path() + "gone/", "only"), "");
    EXPECT_EQ(SpeakerModelFile("", "only"), "");
}

TEST(SpeakerLibraryBuiltIn, AnswersTheSphereForEveryModel) {
    SpeakerProject p;
    SpeakerLibrary lib;
    // A library that has never been loaded answers from its built-in sphere model.
    EXPECT_TRUE(lib.builtIn());

    // "SPHERE" needs no file and stays out of the path cache.
    std::int32_t sphere = lib.Acquire(p.tmp.path() + "nowhere/", "SPHERE", false);
    EXPECT_GT(sphere, 0);
    EXPECT_TRUE(lib.cachedPaths().empty());
    // A name with no model file behind it is refused before any slot is made.
    EXPECT_EQ(lib.Acquire(p.models, "missing", false), kLspkNoModelFile);

    // "Horn12" has a file in the project's models folder, so it gets a positive slot even without
    // a loaded library.
    std::int32_t slot = lib.Acquire(p.models, "Horn12", false);
    EXPECT_GT(slot, 0);
    EXPECT_EQ(lib.LoadedModelType(slot), 0);
    EXPECT_FALSE(lib.TakesInputParameters(slot));
    std::string firm;
    EXPECT_EQ(lib.Manufacturer(slot, firm), 0);
    EXPECT_EQ(firm, "LOUDSPEAKER, Inc.");
    // ModelType works from the folder and name alone, without a slot acquired by the caller.
    EXPECT_EQ(lib.ModelType(p.models, "Horn12"), 0);
    EXPECT_EQ(lib.ModelType(p.models, "missing"), kLspkNoModelFile);

    // Every wrapper refuses a slot that is not positive.
    for (std::int32_t bad : {0, -1}) {
        // Each wrapper is tried with slot 0 and slot -1, and each must answer -1.
        EXPECT_EQ(lib.SetPosition(bad, {1, 2, 3}), -1);
        EXPECT_EQ(lib.SetAngles(bad, 1, 2, 3), -1);
        EXPECT_EQ(lib.SetFilter(bad, {}, {}), -1);
        EXPECT_EQ(lib.Manufacturer(bad, firm), -1);
        EXPECT_EQ(lib.LoadedModelType(bad), -1);
        EXPECT_EQ(lib.Release(bad), -1);
    }
}

// Acquiring the same model twice and then acquiring a description shows how the path cache is
// keyed.
TEST(SpeakerLibraryBuiltIn, OnePathCacheEntryPerPathAndNoneForDescriptions) {
    SpeakerProject p;
    p.tmp.write("models/Other.zld", "");
    SpeakerLibrary lib;
    EXPECT_GT(lib.Acquire(p.models, "Horn12", false), 0);
    // Differently-cased names share one entry, because the cached path is the lower-cased one.
    EXPECT_GT(lib.Acquire(p.models, "HORN12", false), 0);
    EXPECT_EQ(lib.cachedPaths(), Lines{p.models + "horn12"});
    // Passing true as the third argument acquires a describing slot, and the cache still holds
    // only the one "horn12" entry.
    EXPECT_GT(lib.Acquire(p.models, "other", true), 0);
    EXPECT_EQ(lib.cachedPaths().size(), 1u);
}

TEST(SpeakerLibraryLoad, UnusableFilesLeaveTheSphere) {
    struct Case {
        const char* what;
        std::string file;
        bool builtIn;
        std::vector<std::string> errorParts;
    };
    // Every file that cannot be used leaves the library built-in. The error names the file, and
    // for a library without the needed entry points it also names "GetFreeLspk". An empty name
    // gives no error at all, and only the sphere library replaces the built-in model.
    const Case cases[] = {
        {"none named", "", true, {}},
        {"missing", "/nonexistent/orvallsp.so", true, {"/nonexistent/orvallsp.so"}},
        {"not a library", __FILE__, true, {__FILE__}},
        {"lacks functions", ORVA_LTAP_NONE, true, {ORVA_LTAP_NONE, "GetFreeLspk"}},
        {"the sphere", ORVA_LSP_SPHERE, false, {}},
    };
    for (const auto& c : cases) {
        SpeakerLibrary lib;
        std::string error = lib.Load(c.file);
        EXPECT_EQ(lib.builtIn(), c.builtIn) << c.what;
        if (c.errorParts.empty()) {
            EXPECT_EQ(error, "") << c.what;
        }
        for (const auto& part : c.errorParts)
            EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
        SpeakerProject p;
        // Whether the load worked or not, acquiring a model must still succeed afterwards.
        EXPECT_GT(lib.Acquire(p.models, "horn12", false), 0) << c.what;
    }
}

TEST(SpeakerLibraryLoad, TheSphereLibraryAnswersAsTheBuiltInOne) {
    SpeakerProject p;
    SpeakerLibrary lib;
    ASSERT_EQ(lib.Load(ORVA_LSP_SPHERE), "");
    std::int32_t slot = lib.Acquire(p.models, "horn12", false);
    ASSERT_GT(slot, 0);
    std::string firm;
    EXPECT_EQ(lib.Manufacturer(slot, firm), 0);
    EXPECT_EQ(firm, "LOUDSPEAKER, Inc.");
    EXPECT_EQ(lib.LoadedModelType(slot), 0);
    // The sphere library initialises loudspeaker 1 with result 0.
    EXPECT_EQ(lib.InitLoudspeaker(p.data, 1, 1.0f), 0);
    CaseGeometry geometry;
    // ReadCase still finds no case for it.
    EXPECT_FALSE(lib.ReadCase(1, geometry));
}

// The scripted library loaded for a test.
struct Scripted : SpeakerProject {
    // The script is declared before the library, so both members exist when the constructor body
    // runs Load.
    Script script{ORVA_LSP_SCRIPTED};
    SpeakerLibrary lib;
    Scripted() { EXPECT_EQ(lib.Load(ORVA_LSP_SCRIPTED), ""); }
};

TEST(SpeakerLibraryScripted, RefusedPathsGiveTheStageCodes) {
    Scripted s;
    // The script refuses "horn12" and fixes the code each stage will report, so StageCode can be
    // checked against them.
    s.script.text("refuse", "horn12");
    s.script.set("lci.1", -1);
    s.script.set("lci.2", -1104);
    s.script.set("lci.3", 0);
    EXPECT_EQ(s.lib.Acquire(s.models, "Horn12", false), kLspkRefused);
    // The refusal happens for the describing slot as well, and a refused path is never cached.
    EXPECT_EQ(s.lib.Acquire(s.models, "Horn12", true), kLspkRefused);
    EXPECT_TRUE(s.lib.cachedPaths().empty());
    EXPECT_EQ(s.lib.StageCode(1), -1);
    EXPECT_EQ(s.lib.StageCode(2), -1104);
    EXPECT_EQ(s.lib.StageCode(3), 0);
    // The library got the folder and the lower-case base name.
    EXPECT_EQ(s.script.calls("GetFreeLspkDummy"), Lines{"GetFreeLspkDummy " + s.models + "horn12"});
}

TEST(SpeakerLibraryScripted, FoldersArriveAsTheirUtf8Names) {
    // "Ω" has no Windows-1252 form; "é" has one that no longer names the folder.
    for (const char* folder : {"Modelle \xCE\xA9", "\xC3\xA9glise"}) {
        Scripted s;
        std::string dir = s.tmp.sub(folder);
        // A "horn12.spk" file is written into the folder so that the model file check finds it
        // under the non-ASCII folder name.
        s.tmp.write(std::string(folder) + "/horn12.spk", "");
        EXPECT_GT(s.lib.Acquire(dir, "Horn12", false), 0) << folder;
        // The describing acquire adds one GetFreeLspkDummy call and no second cache entry.
        EXPECT_GT(s.lib.Acquire(dir, "Horn12", true), 0) << folder;
        // The path cache's slot, the real slot, the describing slot.
        const std::string path = dir + "horn12";
        EXPECT_EQ(s.script.calls("GetFreeLspk"),
                  (Lines{"GetFreeLspk " + path, "GetFreeLspk " + path, "GetFreeLspkDummy " + path}))
            << folder;
        EXPECT_EQ(s.lib.cachedPaths(), Lines{path}) << folder;
    }
}

TEST(SpeakerLibraryScripted, ASlotThatCannotBeMadeCurrentGetsNoData) {
    Scripted s;
    // Every attempt to make a slot current now fails.
    s.script.set("makeCurrent.fail", 1);
    // Acquire and InitLoudspeaker both report kLspkNotCurrent.
    EXPECT_EQ(s.lib.Acquire(s.models, "horn12", false), kLspkNotCurrent);
    EXPECT_EQ(s.lib.InitLoudspeaker(s.data, 1, 1.0f), kLspkNotCurrent);
    s.script.clearJournal();
    // The wrappers are called on slot 1 even though no slot was acquired. The journal shows each
    // wrapper tries MakeCurrent once and calls nothing else after it fails.
    EXPECT_EQ(s.lib.SetPosition(1, {1, 2, 3}), -1);
    EXPECT_EQ(s.lib.SetAngles(1, 1, 2, 3), -1);
    EXPECT_EQ(s.lib.SetFilter(1, {}, {}), -1);
    EXPECT_FALSE(s.lib.TakesInputParameters(1));
    EXPECT_EQ(s.script.journal(), "MakeCurrent 1\nMakeCurrent 1\nMakeCurrent 1\nMakeCurrent 1\n");
}

TEST(SpeakerLibraryScripted, ModelTypesAndCapabilities) {
    Scripted s;
    // Each pair is the type the library reports and the type ModelType returns, so a reported 3
    // comes back as 1.
    for (auto [type, answer] : {std::pair{1, 1}, {3, 1}, {2, 2}, {0, 0}}) {
        s.script.set("lci.0", type);
        s.script.clearJournal();
        EXPECT_EQ(s.lib.ModelType(s.models, "horn12"), answer) << type;
        // The slot read for the type is given back.
        EXPECT_EQ(s.script.calls("ReleaseLspk").size(), 1u);
    }
    std::int32_t slot = s.lib.Acquire(s.models, "horn12", true);
    // A caps value of 2 gives false and 3 gives true. The answer follows the bit of value 1.
    s.script.set("caps", 2);
    EXPECT_FALSE(s.lib.TakesInputParameters(slot));
    s.script.set("caps", 3);
    EXPECT_TRUE(s.lib.TakesInputParameters(slot));
}

TEST(SpeakerLibraryScripted, ManufacturerTextsAreBounded) {
    struct Case {
        const char* what;
        const char* key;
        double number;
        std::string text;
        std::string expected;
    };
    // Surrounding blanks are trimmed. Windows-1252 bytes become UTF-8, so 0xE4 turns into C3 A4. A
    // null pointer reads as "NULL", and a text with no NUL is cut at 2048 bytes whether it runs to
    // 3000 or to exactly 2048.
    const Case cases[] = {
        {"plain, trimmed", "", 0, "  Acme Audio \t", "Acme Audio"},
        {"Windows-1252", "", 0, "Kl\xE4nge", "Kl\xC3\xA4nge"},
        {"null pointer", "manufacturer.null", 1, "", "NULL"},
        {"3000 without NUL", "manufacturer.long", 3000, "", std::string(2048, 'M')},
        {"2048 without NUL", "manufacturer.long", 2048, "", std::string(2048, 'M')},
    };
    for (const auto& c : cases) {
        Scripted s;
        // An empty key leaves the script as it is, so the plain cases only set the text.
        if (*c.key) s.script.set(c.key, c.number);
        if (!c.text.empty()) s.script.text("manufacturer", c.text);
        std::int32_t slot = s.lib.Acquire(s.models, "horn12", true);
        std::string firm;
        EXPECT_EQ(s.lib.Manufacturer(slot, firm), 0) << c.what;
        EXPECT_EQ(firm, c.expected) << c.what;
    }
}

// Room parameters 1..4 by id, one of an unknown id and one of another type;
// input parameters 1..3, the third limited to 7.5 by the model.
void ScriptParameters(Script& script) {
    // Each pair is a type and an id. Type 8 with ids 1 to 4 should be filled. Id 9 and type 3 are
    // there to be skipped.
    const std::pair<int, int> rp[] = {{8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 9}, {3, 1}};
    script.set("rp.count", 6);
    for (int p = 1; p <= 6; ++p) {
        script.set("rp." + std::to_string(p) + ".type", rp[p - 1].first);
        script.set("rp." + std::to_string(p) + ".id", rp[p - 1].second);
    }
    script.set("ip.count", 3);
    // These are the model's defaults for input parameters 1 to 3, and parameter 3 is capped at
    // 7.5.
    script.set("ip.1.default", 1);
    script.set("ip.2.default", 7);
    script.set("ip.3.default", 8);
    script.set("ip.3.max", 7.5);
}

TEST(InitLoudspeaker, PassesRoomLoudspeakerAndInputValues) {
    Scripted s;
    ScriptParameters(s.script);
    s.script.set("caps", 1);
    RoomRecord& room = s.data.set(0).rooms.back();
    room.kindFlags = 64;
    room.values31[3] = 60;       // field 34
    room.values43 = {7, -2, 0};  // fields 43, 44
    Loudspeaker& l = s.lspk(1);
    l.smallValues = {133, 125, 0, 9};
    // Input parameter values are kept as the bit patterns of floats in int32 slots, so 2.5f is
    // stored through bit_cast.
    l.inputParameters = IdList(std::vector<std::int32_t>{std::bit_cast<std::int32_t>(2.5f)});
    l.inputParameters.lowerBound = 1;
    l.bands14[1] = 0.5f;
    l.bands14[21] = 9;
    l.bands21[1] = -3;
    l.position = {1, 2, 3};
    l.rot = 10, l.ver = 20, l.hor = 30;

    // The first loudspeaker on a model calls GetFreeLspk twice: once for the path cache's slot and
    // once for its own.
    ASSERT_EQ(s.lib.InitLoudspeaker(s.data, 1, 0.3048f), 0);
    EXPECT_EQ(s.script.calls("GetFreeLspk "),
              (Lines{"GetFreeLspk " + s.models + "horn12", "GetFreeLspk " + s.models + "horn12"}));
    EXPECT_EQ(s.script.calls("DLLSetFlag"), Lines{"DLLSetFlag 6 1"});
    // Only room parameters 1 to 4 receive values here, so the entries with id 9 and type 3 are
    // skipped. Parameters 5 to 7 are the first three small values minus 128: 133-128=5, 125-128=-3
    // and 0-128=-128.
    EXPECT_EQ(
        s.script.calls("RP_SetValue"),
        (Lines{"RP_SetValue 1 304.8", "RP_SetValue 2 60", "RP_SetValue 3 7", "RP_SetValue 4 -2",
               "RP_SetValue 5 5", "RP_SetValue 6 -3", "RP_SetValue 7 -128"}));
    // The stored value for parameter 1, the model's defaults for the others;
    // the model takes them, so the list holds what it accepted.
    EXPECT_EQ(s.script.calls("IP_SetValue"),
              (Lines{"IP_SetValue 1 2.5", "IP_SetValue 2 7", "IP_SetValue 3 8"}));
    // The model clamped the default 8 to its maximum of 7.5. The stored list now holds 2.5, 7 and
    // 7.5, and its lower bound stays 1.
    ASSERT_EQ(l.inputParameters.values.size(), 3u);
    EXPECT_EQ(l.inputParameters.lowerBound, 1);
    EXPECT_EQ(std::bit_cast<float>(l.inputParameters.values[1]), 7.0f);
    EXPECT_EQ(std::bit_cast<float>(l.inputParameters.values[2]), 7.5f);
    // The filter call receives bands14[1], bands21[1] and bands14[21] in that order.
    EXPECT_EQ(s.script.calls("IP_SetFilter"), Lines{"IP_SetFilter 0.5 -3 9 22"});
    EXPECT_EQ(s.script.calls("CI_"),
              (Lines{"CI_SetLspkPosition3fv 1 2 3", "CI_SetLspkAngles3fv 10 20 30"}));
    // Loudspeaker 2 has not been initialised yet, so it has no slot.
    EXPECT_GT(s.lib.SlotOf(1), 0);
    EXPECT_EQ(s.lib.SlotOf(2), 0);

    // The second loudspeaker on the same model: no further cached slot; a
    // model without input parameters of its own keeps the list as stored.
    s.script.set("caps", 0);
    s.script.set("rp.count", 0);
    s.script.clearJournal();
    Loudspeaker& other = s.lspk(2);
    other.inputParameters = IdList(std::vector<std::int32_t>{});
    ASSERT_EQ(s.lib.InitLoudspeaker(s.data, 2, 1.0f), 0);
    // The path cache already holds "horn12", so only the loudspeaker's own slot is requested.
    EXPECT_EQ(s.script.calls("GetFreeLspk ").size(), 1u);
    EXPECT_EQ(s.script.calls("RP_SetValue").size(), 3u);  // the three small values only
    // The empty stored list passes nothing of its own, so all three defaults go to the model.
    // Because caps is 0, the list stays empty afterwards.
    EXPECT_EQ(s.script.calls("IP_SetValue"),
              (Lines{"IP_SetValue 1 1", "IP_SetValue 2 7", "IP_SetValue 3 8"}));
    EXPECT_TRUE(other.inputParameters.values.empty());
}

TEST(InitLoudspeaker, AListThatWasNeverStoredIsNotPassed) {
    Scripted s;
    ScriptParameters(s.script);
    s.script.set("caps", 1);
    // The list was never sized, so nothing is passed and it stays unsized even though the model
    // takes input parameters.
    ASSERT_FALSE(s.lspk(1).inputParameters.sized);
    ASSERT_EQ(s.lib.InitLoudspeaker(s.data, 1, 1.0f), 0);
    EXPECT_TRUE(s.script.calls("IP_SetValue").empty());
    EXPECT_FALSE(s.lspk(1).inputParameters.sized);
}

TEST(InitLoudspeaker, TheModelIdMustNameTheModel) {
    Scripted s;
    s.lspk(1).model = "Other";
    // A model name that differs, a wrong model id and a loudspeaker that does not exist are all
    // refused. None of them reaches the library, as the empty journal shows.
    EXPECT_EQ(s.lib.InitLoudspeaker(s.data, 1, 1.0f), kLspkNoEntry);
    s.lspk(1).model = "HORN12";
    s.lspk(1).modelId = 7;
    EXPECT_EQ(s.lib.InitLoudspeaker(s.data, 1, 1.0f), kLspkNoEntry);
    EXPECT_EQ(s.lib.InitLoudspeaker(s.data, 9, 1.0f), kLspkNoEntry);
    EXPECT_EQ(s.script.journal(), "");
    // Model id 0 is the sphere, which needs no file.
    s.lspk(1).model = "SPHERE";
    s.lspk(1).modelId = 0;
    EXPECT_EQ(s.lib.InitLoudspeaker(s.data, 1, 1.0f), 0);
    // The sphere takes one GetFreeLspk call and no path-cache call.
    EXPECT_EQ(s.script.calls("GetFreeLspk"), Lines{"GetFreeLspk SPHERE"});
}

TEST(InitLoudspeaker, ReleasingByLoudspeaker) {
    Scripted s;
    ASSERT_EQ(s.lib.InitLoudspeaker(s.data, 1, 1.0f), 0);
    ASSERT_EQ(s.lib.InitLoudspeaker(s.data, 2, 1.0f), 0);
    std::int32_t first = s.lib.SlotOf(1), second = s.lib.SlotOf(2);
    s.script.clearJournal();
    // Releasing loudspeaker 1 gives back exactly its slot and clears its entry, so a second
    // release returns -1.
    EXPECT_EQ(s.lib.ReleaseLoudspeaker(1), 0);
    EXPECT_EQ(s.script.calls("ReleaseLspk"), Lines{"ReleaseLspk " + std::to_string(first)});
    EXPECT_EQ(s.lib.SlotOf(1), 0);
    EXPECT_EQ(s.lib.ReleaseLoudspeaker(1), -1);
    // ReleaseAll releases only loudspeaker 2's slot here. The path cache's slot gets no
    // ReleaseLspk.
    s.lib.ReleaseAll();
    EXPECT_EQ(s.script.calls("ReleaseLspk"), (Lines{"ReleaseLspk " + std::to_string(first),
                                                    "ReleaseLspk " + std::to_string(second)}));
    EXPECT_EQ(s.lib.SlotOf(2), 0);
}

TEST(LibraryCase, ArraysBecomeACaseGeometry) {
    Scripted s;
    s.script.set("cs.symmetry", 1);
    // The scripted arrays hold three vertices, three edges given as pairs, and faces written as a
    // count followed by that many edge ids.
    s.script.text("cs.vertices", "1 0 0  0 1 0  1 0 1");
    s.script.text("cs.edges", "1 2  2 3  3 -1");
    s.script.text("cs.faces", "3 1 2 3  1 -2");
    ASSERT_EQ(s.lib.InitLoudspeaker(s.data, 1, 1.0f), 0);

    CaseGeometry g;
    ASSERT_TRUE(s.lib.CaseSource()(1, g));
    EXPECT_TRUE(g.symmetric);
    // Index 0 is left empty in each array, so three vertices give a size of 4 and ids start at 1.
    ASSERT_EQ(g.vertices.size(), 4u);
    EXPECT_EQ(g.vertices[3].position, (Vec3{1, 0, 1}));
    // Off the plane x = 0: a mirror image.
    EXPECT_EQ(g.vertices[1].kindFlags & kFlagHasTwin, kFlagHasTwin);
    EXPECT_EQ(g.vertices[2].kindFlags & kFlagHasTwin, 0);
    ASSERT_EQ(g.edges.size(), 4u);
    // Edge ends keep their sign, so -1 comes through unchanged.
    EXPECT_EQ(g.edges[3].ends, (std::array<ItemId, 2>{3, -1}));
    ASSERT_EQ(g.faces.size(), 3u);
    EXPECT_EQ(g.faces[1].rim.values, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(g.faces[1].rimCount, 2);
    // The second face's count of 1 takes the single id -2.
    EXPECT_EQ(g.faces[2].rim.values, (std::vector<std::int32_t>{-2}));

    // Appended to the project: three vertices and the mirrors of two.
    std::int32_t before = static_cast<std::int32_t>(s.data.set(0).vertices.size());
    AppendLoudspeakerCase(s.data, 1, g);
    // Vertices 1 (1,0,0) and 3 (1,0,1) lie off x = 0, so the project gains 3 vertices plus 2
    // mirrors.
    EXPECT_EQ(static_cast<std::int32_t>(s.data.set(0).vertices.size()), before + 5);

    // A loudspeaker without a slot has no case.
    EXPECT_FALSE(s.lib.ReadCase(2, g));
}

TEST(LibraryCase, NonsenseFromTheLibraryIsRefused) {
    struct Case {
        const char* what;
        const char* key;
        std::string value;
    };
    // Each row spoils one input. An edge end of 0 or 4 falls outside the ids 1 to 3. A count of 4
    // with one id, a count of 0, and edge 2 when only one edge exists each make a bad rim.
    const Case cases[] = {
        {"no case", "cs.vertices", ""},
        {"negative vertex count", "cs.vertexNumber", "-1"},
        {"vertex count past the limit", "cs.vertexNumber", "1000000000"},
        {"edge end past the vertices", "cs.edges", "1 4"},
        {"edge end 0", "cs.edges", "0 1"},
        {"rim longer than the list", "cs.faces", "4 1"},
        {"empty rim", "cs.faces", "0"},
        {"rim edge past the edges", "cs.faces", "1 2"},
    };
    for (const auto& c : cases) {
        Scripted s;
        // Every case except "no case" gets the three vertices, and every case gets the single edge
        // 1-2, so only the spoiled value differs.
        if (std::string(c.what) != "no case") s.script.text("cs.vertices", "1 0 0  0 1 0  1 0 1");
        s.script.text("cs.edges", "1 2");
        // The vertex count is set as a number, and every other key is set as text.
        if (std::string(c.key) == "cs.vertexNumber")
            s.script.set(c.key, std::stod(c.value));
        else if (!c.value.empty())
            s.script.text(c.key, c.value);
        // Initialisation still succeeds, so the refusal must come from ReadCase.
        ASSERT_EQ(s.lib.InitLoudspeaker(s.data, 1, 1.0f), 0);
        CaseGeometry g;
        EXPECT_FALSE(s.lib.ReadCase(1, g)) << c.what;
    }
}

}  // namespace
}  // namespace orva
