/*
 * Tests the binary settings file: the exact bytes EncodeSettingsFile writes, round trips through
 * DecodeSettingsFile, and round trips through SaveProgramSettings and LoadProgramSettings on a
 * fake installation. They also check how decoding copes with older, shorter, damaged or mismatched
 * data. Test fakes supply a map registry, a temporary installation tree and environment guards, so
 * ProgramFolders resolves folders without a real system. The tests rely on a layout of an
 * eight-byte magic followed by counted groups: little-endian 16-bit counts, length-prefixed texts,
 * 32-bit values, two 36-byte records and trailing floats. LoadProgramSettings is expected to check
 * the installation first, reset the store to defaults, read the file, and then run the caller's
 * two later steps in order.
 */
#include "app/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "data/binary_io.h"
#include "fakes.h"
#include "installation_fixture.h"
#include "platform/files.h"
#include "text/paths.h"

namespace orva {
namespace {

using testing::EnvGuard;
using testing::Installation;

// Builds a byte string from int literals so the expected tables can mix characters and hex values;
// each value is narrowed to one char.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

TEST(SettingsFile, DefaultsHaveExactBytesAndReadBack) {
    SettingsStore s;
    // One-character paths keep the expected bytes the same on every machine, whatever folders the
    // defaults would pick.
    s.WorkPath = s.UserDataPath = s.ThirdPath = s.FourthPath = "/";

    // Counts and text lengths are 16-bit little endian, so 0x04,0x00 is four paths and "/" is
    // written as 0x01,0x00,'/'; flags default to 0 and each choice to 1.
    std::string expected = Bytes({
        'O',  'R',  'V',  'A',  '3', '0', '0', '0',  // magic
        0x04, 0x00,                                  // path count
        0x01, 0x00, '/',                             // WorkPath
        0x01, 0x00, '/',                             // UserDataPath
        0x01, 0x00, '/',                             // third path
        0x01, 0x00, '/',                             // fourth path
        0x06, 0x00,                                  // setting count
        0x00, 0x00, 0x00, 0x00,                      // flags
        0x01, 0x00, 0x00, 0x00,                      // five choices
        0x01, 0x00, 0x00, 0x00,                      //
        0x01, 0x00, 0x00, 0x00,                      //
        0x01, 0x00, 0x00, 0x00,                      //
        0x01, 0x00, 0x00, 0x00,                      //
        0x03, 0x00,                                  // identity count
        0x00, 0x00,                                  // WorkFile ""
        0x04, 0x00, 'U',  's',  'e', 'r',            // user name
        0x03, 0x00, 'Q',  'O',  'R',                 // user firm
        0x01, 0x00,                                  // record count
    });
    expected += std::string(72, '\0');  // the two 36-byte stored records
    // The four marker bytes are the float 0.123456f, low byte first; both tolerances are zero in a
    // fresh store.
    expected += Bytes({
        0x03, 0x00,              // extra count
        0x80, 0xD6, 0xFC, 0x3D,  // marker 0.123456f
        0x00, 0x00, 0x00, 0x00,  // tolerance 1
        0x00, 0x00, 0x00, 0x00,  // tolerance 2
        0x00, 0x00,              // end count
    });
    EXPECT_EQ(EncodeSettingsFile(s), expected);

    testing::MapRegistry none;
    ProgramFolders folders(none);
    SettingsStore back;
    // Stale identity texts show that decoding replaces them with the file's "User" and "QOR"
    // rather than keeping what was there.
    back.UserName = back.UserFirm = "stale";
    ASSERT_TRUE(DecodeSettingsFile(expected, back, folders));
    // Re-encoding the decoded store must give the same bytes, so decoding keeps every item it
    // reads.
    EXPECT_EQ(EncodeSettingsFile(back), expected);
}

TEST(SettingsFile, SaveAndLoadKeepEverythingButProjectFileAndTolerances) {
    Installation inst;
    ProgramFolders folders(inst.registry);
    SettingsStore s;
    // The first load fills OrvaPath and the defaults from the fake installation; an empty returned
    // string means success.
    ASSERT_EQ(LoadProgramSettings(s, folders), "");
    s.WorkPath = inst.tmp.sub("work");
    s.UserDataPath = inst.tmp.sub("data");
    s.ThirdPath = inst.tmp.sub("third");
    s.FourthPath = inst.tmp.sub("fourth");
    s.WorkFile = "hall.frd";
    s.UserName = "J\xC3\xBCrgen M\xC3\xBCller";  // UTF-8 in memory, one byte each in the file
    s.UserFirm = "Acoustics & Co";
    s.Flags = 0x2;  // a bit this version does not know is carried along
    s.LengthUnitFactor = kFeetFactor;
    s.SoundsOff = true;
    s.Choices = {2, 1, 3, 1, 2};
    // Distinct contents in each record let the byte search below tell the two records apart.
    for (size_t i = 0; i < 36; ++i) {
        s.StoredRecords[0][i] = static_cast<std::uint8_t>(i + 1);
        s.StoredRecords[1][i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    s.Tolerances = {0.5f, 0.25f};
    ASSERT_TRUE(SaveProgramSettings(s));

    auto bytes = ReadWholeFile(inst.appData + "orva30.ini");
    ASSERT_TRUE(bytes);
    // In the file, ü (C3 BC in UTF-8) must appear as the single byte FC.
    EXPECT_NE(bytes->find("J\xFCrgen M\xFCller"), std::string::npos);
    std::string second(s.StoredRecords[1].begin(), s.StoredRecords[1].end());
    std::string first(s.StoredRecords[0].begin(), s.StoredRecords[0].end());
    EXPECT_NE(bytes->find(second + first), std::string::npos) << "second record goes first";

    // Found whatever the case of its name.
    ASSERT_EQ(
        ::rename((inst.appData + "orva30.ini").c_str(), (inst.appData + "ORVA30.INI").c_str()), 0);
    SettingsStore loaded;
    ASSERT_EQ(LoadProgramSettings(loaded, folders), "");
    EXPECT_EQ(loaded.OrvaPath, inst.appData);
    EXPECT_EQ(loaded.WorkPath, s.WorkPath);
    EXPECT_EQ(loaded.UserDataPath, s.UserDataPath);
    EXPECT_EQ(loaded.ThirdPath, s.ThirdPath);
    EXPECT_EQ(loaded.FourthPath, s.FourthPath);
    EXPECT_EQ(loaded.UserName, s.UserName);
    EXPECT_EQ(loaded.UserFirm, s.UserFirm);
    // The unknown bit 0x2 survives, and the feet and sounds-off bits are rebuilt from
    // LengthUnitFactor and SoundsOff, although Flags itself held only 0x2.
    EXPECT_EQ(loaded.Flags, 0x2 | kFlagFeet | kFlagSoundsOff);
    EXPECT_EQ(loaded.LengthUnitFactor, kFeetFactor);
    EXPECT_TRUE(loaded.SoundsOff);
    EXPECT_FALSE(loaded.AnimatedMessages);
    EXPECT_FALSE(loaded.MenuHelpOff);
    EXPECT_EQ(loaded.Choices, s.Choices);
    EXPECT_EQ(loaded.StoredRecords, s.StoredRecords);
    // Each run starts without a project file and without stored tolerances.
    EXPECT_EQ(loaded.WorkFile, "");
    EXPECT_EQ(loaded.Tolerances, (std::array<float, 2>{0.0f, 0.0f}));

    // Saving again writes the same bytes (the previous file is replaced).
    loaded.WorkFile = s.WorkFile;
    loaded.Tolerances = s.Tolerances;
    ASSERT_TRUE(SaveProgramSettings(loaded));
    EXPECT_EQ(ReadWholeFile(inst.appData + "orva30.ini"), bytes);
}

TEST(SettingsFile, FlagsAreWrittenFreshFromTheSwitches) {
    testing::MapRegistry none;
    ProgramFolders folders(none);
    SettingsStore s;
    // These switch bits are stale because SoundsOff and MenuHelpOff are false; encoding must drop
    // them and keep only 0x2.
    s.Flags = 0x2 | kFlagSoundsOff | kFlagMenuHelpOff;  // stale switch bits
    s.AnimatedMessages = true;
    s.LengthUnitFactor = 0.5f;  // anything but 1.0 counts as feet
    std::string bytes = EncodeSettingsFile(s);
    ByteReader r(bytes);
    // The flags word starts at offset 20: 8 magic bytes, 2 for the path count, 2 for each empty
    // path's length and 2 for the setting count.
    r.seek(8 + 2 + 4 * 2 + 2);  // magic, path count, four empty paths, setting count
    EXPECT_EQ(r.i32(), 0x2 | kFlagFeet | kFlagAnimatedMessages);

    // The target starts with switches on, to show that decoding sets every switch from its flag
    // bit and turns off those whose bit is clear.
    SettingsStore back;
    back.LengthUnitFactor = 0.5f;
    back.SoundsOff = back.MenuHelpOff = true;
    ASSERT_TRUE(DecodeSettingsFile(bytes, back, folders));
    // A set feet bit decodes to kFeetFactor, not to the 0.5 that was encoded.
    EXPECT_EQ(back.LengthUnitFactor, kFeetFactor);
    EXPECT_TRUE(back.AnimatedMessages);
    EXPECT_FALSE(back.SoundsOff);
    EXPECT_FALSE(back.MenuHelpOff);

    s = SettingsStore{};
    ASSERT_TRUE(DecodeSettingsFile(EncodeSettingsFile(s), back, folders));
    // A default store has no feet bit, so decoding resets the factor to 1.0 even though the target
    // held 0.5.
    EXPECT_EQ(back.LengthUnitFactor, 1.0f);
    EXPECT_FALSE(back.AnimatedMessages);
}

TEST(SettingsFile, OlderFileWithFewerItemsKeepsMissingDefaults) {
    Installation inst;
    std::string work = inst.tmp.sub("work");
    ByteWriter w;
    w.raw("ORVA3000");
    w.i16(1);  // only the working folder
    w.text16(work);
    // A setting count of 2 covers only the flags and the first choice; choices two to five keep
    // their default of 1.
    w.i16(2);  // flags and the first choice
    w.i32(kFlagMenuHelpOff);
    w.i32(3);
    w.i16(2);  // project file and user name, no firm
    w.text16("old.frd");
    w.text16("Ann");
    w.i16(0);  // no records, and the file ends here
    inst.tmp.write("appdata/orva30.ini", w.bytes());

    ProgramFolders folders(inst.registry);
    SettingsStore s;
    // The file has no firm, so UserFirm returns to the default "QOR" instead of staying stale.
    s.UserFirm = "stale";
    ASSERT_EQ(LoadProgramSettings(s, folders), "");
    EXPECT_EQ(s.WorkPath, work);
    // The missing user data path falls back to the installation's user data folder, while the
    // third and fourth paths fall back to the working folder.
    EXPECT_EQ(s.UserDataPath, inst.userData);
    EXPECT_EQ(s.ThirdPath, work);
    EXPECT_EQ(s.FourthPath, work);
    EXPECT_EQ(s.Flags, kFlagMenuHelpOff);
    EXPECT_TRUE(s.MenuHelpOff);
    EXPECT_EQ(s.Choices, (std::array<std::int32_t, 5>{3, 1, 1, 1, 1}));
    EXPECT_EQ(s.UserName, "Ann");
    EXPECT_EQ(s.UserFirm, "QOR");
    // The project file "old.frd" was read but is still cleared, as on every load.
    EXPECT_EQ(s.WorkFile, "");
    EXPECT_EQ(s.StoredRecords, SettingsStore{}.StoredRecords);
}

TEST(SettingsFile, StoredFoldersThatAreGoneFallBack) {
    Installation inst;
    std::string work = inst.tmp.sub("work");
    std::string kept = inst.tmp.sub("kept");
    // Writes only the magic and the path group, so the data ends right after the paths.
    auto file = [](std::initializer_list<std::string> paths) {
        ByteWriter w;
        w.raw("ORVA3000");
        w.i16(static_cast<std::int16_t>(paths.size()));
        for (const auto& p : paths) w.text16(p);
        return w.take();
    };
    // Folders written by older versions use backslashes.
    std::string keptStored = kept;
    std::replace(keptStored.begin(), keptStored.end(), '/', '\\');

    {
        ProgramFolders folders(inst.registry);
        SettingsStore s;
        // The gone working folder falls back to CurrentFolder and the third path follows it; kept
        // is found despite its backslashes and is returned with forward slashes.
        ASSERT_TRUE(DecodeSettingsFile(
            file({inst.gone("w"), inst.gone("d"), inst.gone("3"), keptStored}), s, folders));
        EXPECT_EQ(s.WorkPath, CurrentFolder());
        EXPECT_EQ(s.UserDataPath, inst.userData);
        EXPECT_EQ(s.ThirdPath, CurrentFolder());  // the working folder it falls back to
        EXPECT_EQ(s.FourthPath, kept);
    }
    {
        ProgramFolders folders(inst.registry);
        SettingsStore s;
        // Empty and blank paths are treated like gone ones and take the same fallbacks.
        ASSERT_TRUE(DecodeSettingsFile(file({work, "", "   ", work}), s, folders));
        EXPECT_EQ(s.WorkPath, work);
        EXPECT_EQ(s.UserDataPath, inst.userData);
        EXPECT_EQ(s.ThirdPath, work);
    }
    {
        // The installation's user data folder is gone as well.
        inst.registry.put(kRegistryKey, "UserData Path", inst.gone("u"));
        ProgramFolders folders(inst.registry);
        SettingsStore s;
        ASSERT_TRUE(DecodeSettingsFile(file({work, inst.gone("d")}), s, folders));
        // When the installation's user data folder is also gone, the fallback ends at the current
        // folder.
        EXPECT_EQ(s.UserDataPath, CurrentFolder());
    }
}

TEST(SettingsFile, DamagedFilesKeepWhatWasRead) {
    testing::MapRegistry none;
    ProgramFolders folders(none);
    SettingsStore full;
    full.WorkPath = full.UserDataPath = full.ThirdPath = full.FourthPath = "/";
    full.Flags = kFlagSoundsOff;
    full.SoundsOff = true;
    full.Choices = {5, 4, 3, 2, 1};
    full.UserName = "Ann";
    full.StoredRecords[0].fill(7);
    const std::string bytes = EncodeSettingsFile(full);
    // flagsEnd is 8 + 2 + 4*3 + 2 + 4 = 28, the byte after the flags word; nameEnd adds five
    // choices, the identity count, the empty WorkFile and 0x03,0x00,"Ann", giving 57.
    const size_t flagsEnd = 8 + 2 + 4 * 3 + 2 + 4;
    const size_t nameEnd = flagsEnd + 5 * 4 + 2 + 2 + 5;

    // Cut after every byte: never an error past the magic, and every item
    // read before the cut is kept.
    for (size_t len = 0; len <= bytes.size(); ++len) {
        SettingsStore s;
        s.UserName = "before";
        bool ok = DecodeSettingsFile(bytes.substr(0, len), s, folders);
        // Any cut that keeps at least the eight magic bytes still counts as success.
        ASSERT_EQ(ok, len >= 8) << len;
        if (len >= flagsEnd) {
            EXPECT_TRUE(s.SoundsOff) << len;
        } else {
            EXPECT_FALSE(s.SoundsOff) << len;
        }
        if (len >= nameEnd) {
            EXPECT_EQ(s.UserName, "Ann") << len;
        }
        if (len == bytes.size()) {
            EXPECT_EQ(s.StoredRecords, full.StoredRecords);
        }
    }

    // A wrong magic changes nothing.
    SettingsStore s;
    s.UserName = "kept";
    // With a wrong magic the decode returns false before touching the store.
    EXPECT_FALSE(DecodeSettingsFile("ORVA2000" + bytes.substr(8), s, folders));
    EXPECT_EQ(s.UserName, "kept");

    // Huge counts run into the end of the data and stop there.
    std::string huge = bytes;
    // A path count of 0x7FFF keeps decoding reading paths past the real four until the data ends;
    // the first path is still "/" and the flags group is never reached.
    huge[8] = '\xFF';
    huge[9] = '\x7F';
    s = SettingsStore{};
    ASSERT_TRUE(DecodeSettingsFile(huge, s, folders));
    EXPECT_EQ(s.WorkPath, "/");
    EXPECT_FALSE(s.SoundsOff);

    // A record group of another version is not taken.
    std::string records = bytes;
    // Index nameEnd + 5 skips the firm's length and "QOR" to the low byte of the record count; a
    // count of 2 is not accepted, so the records stay default while the identity read before them
    // is kept.
    records[nameEnd + 2 + 3] = 2;  // the record count, behind the firm "QOR"
    s = SettingsStore{};
    ASSERT_TRUE(DecodeSettingsFile(records, s, folders));
    EXPECT_EQ(s.UserName, "Ann");
    EXPECT_EQ(s.StoredRecords, SettingsStore{}.StoredRecords);
}

TEST(LoadProgramSettings, BadInstallationStopsBeforeAnythingIsRead) {
    Installation inst;
    // Program Path points to a folder that does not exist, which must fail the installation check
    // before the settings file is opened.
    inst.registry.put(kRegistryKey, "Program Path", inst.gone());
    inst.tmp.write("appdata/orva30.ini", EncodeSettingsFile(SettingsStore{}));
    ProgramFolders folders(inst.registry);
    SettingsStore s;
    bool stepsRan = false;
    SettingsLoadSteps steps{[&] { stepsRan = true; }, [&] { stepsRan = true; }};
    // The message joins the registry error, the reinstall hint and the missing-installation note
    // with CRLF pairs; OrvaPath stays empty and neither step runs.
    EXPECT_EQ(LoadProgramSettings(s, folders, steps),
              "Could not find valid registry entry for <Program Path>.\r\n\r\nPlease re-install "
              "ORVA!"
              "\r\n\r\nNo installation file was found.");
    EXPECT_EQ(s.OrvaPath, "");
    EXPECT_FALSE(stepsRan);
}

TEST(LoadProgramSettings, StartsFromDefaultsAndRunsTheLaterStepsAfterTheFile) {
    Installation inst;
    SettingsStore onDisk;
    onDisk.WorkPath = inst.tools;
    onDisk.UserName = "Ann";
    inst.tmp.write("appdata/orva30.ini", EncodeSettingsFile(onDisk));

    ProgramFolders folders(inst.registry);
    // Stale values in the store must not survive: defaults and the file's own values replace them.
    SettingsStore s;
    s.WorkFile = "stale.frd";
    s.Flags = kFlagFeet;
    s.LengthUnitFactor = kFeetFactor;
    s.Choices = {9, 9, 9, 9, 9};
    std::vector<std::string> order;
    // The first step records UserName when it runs, so "bases Ann" proves it runs after the file
    // was read and before the second step.
    SettingsLoadSteps steps{[&] { order.push_back("bases " + s.UserName); },
                            [&] { order.push_back("libraries"); }};
    ASSERT_EQ(LoadProgramSettings(s, folders, steps), "");
    EXPECT_EQ(order, (std::vector<std::string>{"bases Ann", "libraries"}));
    EXPECT_EQ(s.OrvaPath, inst.appData);
    EXPECT_EQ(s.WorkPath, inst.tools);
    EXPECT_EQ(s.WorkFile, "");
    EXPECT_EQ(s.LengthUnitFactor, 1.0f);
    EXPECT_EQ(s.Choices, (std::array<std::int32_t, 5>{1, 1, 1, 1, 1}));

    // Without a file: the installation's folders.
    RemoveFile(inst.appData + "orva30.ini");
    SettingsStore fresh;
    fresh.UserName = "Ada";
    fresh.StoredRecords[0].fill(1);
    // Without a file, the working, third and fourth folders come from the installation's app data
    // folder, and the identity and records return to defaults.
    ASSERT_EQ(LoadProgramSettings(fresh, folders), "");
    EXPECT_EQ(fresh.WorkPath, inst.appData);
    EXPECT_EQ(fresh.UserDataPath, inst.userData);
    EXPECT_EQ(fresh.ThirdPath, inst.appData);
    EXPECT_EQ(fresh.FourthPath, inst.appData);
    EXPECT_EQ(fresh.UserName, "User");
    EXPECT_EQ(fresh.UserFirm, "QOR");
    EXPECT_EQ(fresh.StoredRecords, SettingsStore{}.StoredRecords);
}

TEST(LoadProgramSettings, TempFolderFromTheEnvironment) {
    Installation inst;
    ProgramFolders folders(inst.registry);
    struct Case {
        std::optional<std::string> tmp, temp, tmpdir;
        std::string expected;
    };
    // The order is TMP, then TEMP, then TMPDIR. An empty or unset value is skipped, blanks around
    // a value are trimmed, and a trailing slash is added only when missing. When none of them
    // gives a folder, /tmp/ is used.
    const Case cases[] = {
        {"/t1", "/t2/", "/t3", "/t1/"},
        {"", "/t2/", "/t3", "/t2/"},
        {std::nullopt, "  /t2  ", "/t3", "/t2/"},
        {std::nullopt, std::nullopt, "/t3", "/t3/"},
        {std::nullopt, "", std::nullopt, "/tmp/"},
    };
    for (const auto& c : cases) {
        EnvGuard env;
        // A std::nullopt in a case leaves the variable unset, which differs from setting it to an
        // empty value.
        env.set("TMP", c.tmp);
        env.set("TEMP", c.temp);
        env.set("TMPDIR", c.tmpdir);
        SettingsStore s;
        ASSERT_EQ(LoadProgramSettings(s, folders), "");
        EXPECT_EQ(s.TempPath, c.expected);
    }
}

}  // namespace
}  // namespace orva
