// The material, light-source and IR libraries: default entries named without
// a call, texts of a full buffer, the stand-ins, and where the installation
// says the libraries are.
#include "libraries/base_libraries.h"

#include <gtest/gtest.h>

#include "libraries/libraries.h"
#include "library_fixture.h"
#include "platform/files.h"
#include "report/logs.h"

namespace orva {
namespace {

using testing::Script;
using Lines = std::vector<std::string>;

// Loads all three base libraries from the scripted library, whose calls are recorded in a journal
// that the tests read back; each load must return an empty error text.
struct ScriptedBases {
    // Declared before bases, so the script is constructed before the loads in the constructor and
    // destroyed only after bases.
    Script script{ORVA_BASE_SCRIPTED};
    BaseLibraries bases;
    ScriptedBases() {
        EXPECT_EQ(bases.LoadMaterialLibrary(ORVA_BASE_SCRIPTED), "");
        EXPECT_EQ(bases.LoadLightSourceLibrary(ORVA_BASE_SCRIPTED), "");
        EXPECT_EQ(bases.LoadIrLibrary(ORVA_BASE_SCRIPTED), "");
    }
};

// RadiatorName answers without any library call when the last path component is the default name
// in any case, keeping that component's spelling. "RADIATOR" and "/db/InfraRed/radiator" name
// themselves this way, and an empty path or one ending in '/' yields an empty name.
TEST(BaseLibraries, DefaultEntriesAreNamedWithoutACall) {
    ScriptedBases s;
    std::string name = "x";
    const std::pair<const char*, const char*> cases[] = {
        {"RADIATOR", "RADIATOR"}, {"/db/InfraRed/radiator", "radiator"}, {"", ""}, {"/db/", ""}};
    for (auto [path, named] : cases) {
        EXPECT_EQ(s.bases.RadiatorName(path, name), 0) << path;
        EXPECT_EQ(name, named) << path;
    }
    EXPECT_EQ(s.bases.ModulatorName("MODULATOR", name), 0);
    EXPECT_EQ(name, "MODULATOR");
    // The empty journal proves that none of the lookups above reached the library.
    EXPECT_EQ(s.script.journal(), "");
    // "RADIATOR" is no default name for modulators.
    EXPECT_EQ(s.bases.ModulatorName("/db/RADIATOR", name), 0);
    // For a modulator the same name is an ordinary file, so the library is loaded, asked for the
    // name and released, in that order.
    EXPECT_EQ(s.script.journal(), "LoadModulator /db/RADIATOR\nGetModName\nRelease_Base\n");
}

// The IR library is loaded, asked and released for each lookup, while the light-source and
// material libraries are loaded and asked for data string 1 with no release call. Each text comes
// back trimmed of blanks, and the single byte 0xC4 arrives as a two-byte UTF-8 sequence.
TEST(BaseLibraries, CallsInOrderAndTextsCutAndTrimmed) {
    ScriptedBases s;
    // Every scripted Get call returns this text.
    s.script.text("text", "  Heater \xC4 ");
    std::string text;
    EXPECT_EQ(s.bases.RadiatorName("/db/heat.irr", text), 0);
    EXPECT_EQ(text, "Heater \xC3\x84");
    EXPECT_EQ(s.bases.LightSourceDescription("/db/bulb.blb", text), 0);
    EXPECT_EQ(text, "Heater \xC3\x84");
    EXPECT_EQ(s.bases.MaterialDescription("/db/brick.mat", text), 0);
    EXPECT_EQ(s.script.journal(),
              "LoadRadiator /db/heat.irr\nGetRadName\nRelease_Base\n"
              "DLL_LoadLightType /db/bulb.blb\nDLL_GetDataString 1\n"
              "DLL_LoadMaterialType /db/brick.mat\nDLL_GetDataString 1\n");
}

// Every library receives the path in its UTF-8 form, unchanged, whether or not a Windows-1252 form
// exists.
TEST(BaseLibraries, PathsArriveAsTheirUtf8Names) {
    ScriptedBases s;
    // "Ω" has no Windows-1252 form; "é" has one that no longer names the folder.
    const std::string omega = "/db/\xCE\xA9/", latin = "/db/\xC3\xA9glise/";
    std::string text;
    EXPECT_EQ(s.bases.LightSourceDescription(omega + "bulb.blb", text), 0);
    EXPECT_EQ(s.bases.MaterialDescription(latin + "brick.mat", text), 0);
    EXPECT_EQ(s.bases.RadiatorName(omega + "heat.irr", text), 0);
    EXPECT_EQ(s.bases.ModulatorName(latin + "mod.irm", text), 0);
    // calls selects journal lines that start with the given text, so the "Load" list below leaves
    // out the DLL_ lines.
    EXPECT_EQ(s.script.calls("DLL_Load"), (Lines{"DLL_LoadLightType " + omega + "bulb.blb",
                                                 "DLL_LoadMaterialType " + latin + "brick.mat"}));
    EXPECT_EQ(s.script.calls("Load"),
              (Lines{"LoadRadiator " + omega + "heat.irr", "LoadModulator " + latin + "mod.irm"}));
}

// With "full" set, the scripted library fills the whole 256-byte buffer with no terminating NUL.
// Such a text is taken as all 256 bytes, a longer one is cut to 256, and blank padding is trimmed.
TEST(BaseLibraries, AFullBufferWithoutNulIsTakenWhole) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {std::string(256, 'X'), std::string(256, 'X')},
        {std::string(300, 'Y'), std::string(256, 'Y')},
        {"  Radiant Heater", "Radiant Heater"},  // padded with blanks to 256
    };
    for (const auto& c : cases) {
        // A fresh library set for each case keeps the previous case's script settings out.
        ScriptedBases s;
        s.script.set("full", 1);
        s.script.text("text", c.text);
        std::string text;
        EXPECT_EQ(s.bases.ModulatorName("/db/mod.irm", text), 0);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(s.bases.MaterialDescription("/db/brick.mat", text), 0);
        EXPECT_EQ(text, c.expected);
    }
    char raw[256];
    std::fill(std::begin(raw), std::end(raw), 'Z');
    // BaseLibraryText must return exactly the array's 256 characters when no NUL is present.
    EXPECT_EQ(BaseLibraryText(raw), std::string(256, 'Z'));
}

// Three setups must fail alike: nothing loaded, the *_NONE libraries, and scripted loads that
// return -3. Light-source and IR lookups give -1 and material lookups give kErrorMarker, with the
// text cleared each time. The "RADIATOR" default still answers 0 because it needs no library.
TEST(BaseLibraries, FailedLoadsAndTheStandIns) {
    auto expectFailures = [](BaseLibraries& bases, const char* what) {
        std::string text = "stale";
        EXPECT_EQ(bases.LightSourceDescription("/db/bulb.blb", text), -1) << what;
        EXPECT_EQ(text, "") << what;
        EXPECT_EQ(bases.MaterialDescription("/db/brick.mat", text), kErrorMarker) << what;
        EXPECT_EQ(bases.RadiatorName("/db/heat.irr", text), -1) << what;
        EXPECT_EQ(bases.ModulatorName("/db/mod.irm", text), -1) << what;
        EXPECT_EQ(text, "") << what;
        EXPECT_EQ(bases.RadiatorName("RADIATOR", text), 0) << what;
    };
    {
        BaseLibraries builtIn;
        expectFailures(builtIn, "built in");
    }
    {
        BaseLibraries none;
        EXPECT_EQ(none.LoadMaterialLibrary(ORVA_LTAP_NONE), "");
        EXPECT_EQ(none.LoadLightSourceLibrary(ORVA_LBLB_NONE), "");
        EXPECT_EQ(none.LoadIrLibrary(ORVA_LIRB_NONE), "");
        expectFailures(none, "stand-in libraries");
    }
    {
        ScriptedBases s;
        s.script.set("load", -3);
        expectFailures(s.bases, "loads refused");
        // A refused load is followed by no release and no Get call.
        EXPECT_EQ(s.script.calls("Release_Base").size(), 0u);
        EXPECT_EQ(s.script.calls("Get").size(), 0u);
    }
}

// A library that lacks the functions for its role is refused with an error naming the file and the
// missing function, and its lookups then fail with -1.
TEST(BaseLibraries, LibrariesLackingFunctionsAreNotUsed) {
    BaseLibraries bases;
    // The material stand-in exports no light-source or IR function.
    std::string error = bases.LoadLightSourceLibrary(ORVA_LTAP_NONE);
    EXPECT_NE(error.find(ORVA_LTAP_NONE), std::string::npos) << error;
    EXPECT_NE(error.find("DLL_LoadLightType"), std::string::npos) << error;
    error = bases.LoadIrLibrary(ORVA_LSP_SPHERE);
    EXPECT_NE(error.find("LoadRadiator"), std::string::npos) << error;
    std::string text;
    EXPECT_EQ(bases.LightSourceDescription("/db/bulb.blb", text), -1);
}

// Libraries::Load takes each library's file from the registry section: a relative name resolves
// against the installation folder, and an absolute one is used as given. Exactly one error is
// expected here, and it names the library set for IR.
TEST(Libraries, TheInstallationNamesTheFiles) {
    testing::TempFolder tmp;
    std::string install = tmp.sub("etc");
    testing::MapRegistry registry;
    // Relative to the installation file's folder, and absolute.
    tmp.sub("etc/lib");
    // The copy sits only under the installation folder, so it is found only if the relative name
    // is resolved there.
    ASSERT_TRUE(CopyFileContents(ORVA_LSP_SPHERE, install + "lib/speaker.so"));
    registry.put(kLibrariesSection, kSpeakerLibraryKey, "lib/speaker.so");
    registry.put(kLibrariesSection, kMaterialLibraryKey, ORVA_LTAP_NONE);
    registry.put(kLibrariesSection, kLightSourceLibraryKey, "missing.so");
    registry.put(kLibrariesSection, kIrLibraryKey, ORVA_LSP_SPHERE);  // lacks the IR calls

    Libraries libs;
    Lines errors;
    libs.Load(registry, install, errors);
    EXPECT_FALSE(libs.speaker.builtIn());
    EXPECT_EQ(libs.speaker.file(), install + "lib/speaker.so");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(ORVA_LSP_SPHERE), std::string::npos) << errors[0];

    // Nothing named: every stand-in, without a word.
    Libraries none;
    errors.clear();
    // An empty registry leaves every library built in and reports no error.
    none.Load(testing::MapRegistry{}, install, errors);
    EXPECT_TRUE(none.speaker.builtIn());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace orva
