// Project options: the output file types and their default folders, the
// options file and the folder name list byte by byte, the dialog's control
// rules and pblOrganize driven through a scripted form.
#include "project/project_options.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>

#include "fakes.h"
#include "platform/files.h"
#include "project/options_files.h"
#include "project/output_folders.h"
#include "text/paths.h"

namespace orva {
namespace {

// The trailing space lets the dialog build its caption as "ORVA 4.0 Project Options", and message
// and input boxes are expected to carry exactly this string as their title.
const std::string kTitle = "ORVA 4.0 ";

// Each int is cut to one char, so callers pass values from 0 to 255; the result is a raw byte
// string, not text.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}
// Little-endian, lowest byte first; going through uint32 makes negative values two's complement,
// so I32(-5) gives FB FF FF FF and I32(-1) gives FF FF FF FF.
std::string I32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    return Bytes({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int(u >> 24)});
}
// A stored string: 16-bit length, then the Windows-1252 bytes.
std::string Str(const std::string& ansi) {
    // The length is written low byte first in two bytes, so Str("Mapping") starts 07 00; a string
    // over 65535 bytes would lose the upper bits of its length.
    return Bytes({int(ansi.size() & 0xFF), int(ansi.size() >> 8)}) + ansi;
}

// The 30-byte header of both files with the given reserved and count fields.
std::string OptionsHeader(std::int32_t reserved, std::int32_t count) {
    // Fourteen fixed bytes plus four I32 fields make 30 bytes, which puts reserved at offset 14,
    // count at 18 and DataStart at 26; the damaged-file cases patch exactly these offsets.
    return Bytes({'O', 'R', 'V', 'A', 4, 0,  // magic, byte 4 for these files
                  0x01, 0x00,                // HeaderType 1
                  0x14, 0x00,                // revision 20
                  'i', 'i',                  // kind code
                  0x00, 0x00}) +             // FormatVersion 0
           I32(reserved) +
           I32(count) +  //
           I32(0) +      // record length
           I32(31);      // DataStart
}

// A string array: descriptor (block size, 1 dimension, upper index, lower
// index 0), then the strings.
std::string StringArray(const std::vector<std::string>& ansi) {
    // The block size starts at 16 and grows by the two length bytes plus the text of each string;
    // for {"Mapping", "Räume"} in Windows-1252 that is 16 + 9 + 7 = 32, the 0x20 spelled out in
    // the name list test.
    int block = 16;
    std::string body;
    for (const auto& s : ansi) {
        block += 2 + static_cast<int>(s.size());
        body += Str(s);
    }
    // The upper index is size - 1, so an empty list stores -1; after the 2-byte block size come
    // three I32 fields, making the descriptor 14 bytes.
    return Bytes({block & 0xFF, (block >> 8) & 0xFF}) + I32(1) +
           I32(static_cast<std::int32_t>(ansi.size()) - 1) + I32(0) + body;
}

// Returns a fresh table filled by DefaultOutputFolders, so each call is independent of any table a
// test has changed.
OutputFolderTable Column(DefaultColumn c) {
    OutputFolderTable t;
    DefaultOutputFolders(t, c);
    return t;
}

// ---------------------------------------------------------------- tables

TEST(OutputFileTypes, BeginnerAndAdvancedDifferExactlyInTheSplitTypes) {
    auto beginner = Column(DefaultColumn::Beginner);
    auto advanced = Column(DefaultColumn::Advanced);
    ASSERT_EQ(beginner.size(), 15u);
    ASSERT_EQ(advanced.size(), 15u);
    // Both columns hold 15 entries, and only the six split types listed below may differ; a change
    // to any other default entry fails here.
    std::vector<int> differing;
    for (int i = 0; i < 15; ++i)
        if (beginner[i] != advanced[i]) differing.push_back(i);
    EXPECT_EQ(differing, (std::vector<int>{2, 3, 4, 8, 12, 13}));
    EXPECT_EQ(beginner[14], "Pictures");
    EXPECT_EQ(advanced[8], "Texture-Mappings");
    EXPECT_EQ(FileTypeLine(0), "Mapping File - (*.emp)");
    EXPECT_EQ(FileTypeLine(12), "Exported ASCII File - (*.x*)");
}

TEST(OutputFolderNames, AddUniqueNameIgnoresCaseAndBlanks) {
    struct Case {
        const char* name;
        int index;
        size_t sizeAfter;
    } const cases[] = {
        {"mapping", 0, 9},      // existing, other case
        {"  RESPONSE ", 8, 9},  // existing, blanks around
        {" Reports ", 9, 10},   // new, appended trimmed
        {"   ", -1, 9},         // no name at all
    };
    // Each case starts from a fresh default list of nine names, so an append in one case cannot
    // change the index or size expected by the next.
    for (const auto& c : cases) {
        auto list = DefaultOutputFolderNames();
        // The index is that of the matching name when one exists ignoring case and surrounding
        // blanks, the appended position for a new trimmed name, and -1 with no append for a blank
        // name.
        EXPECT_EQ(AddUniqueName(list, c.name), c.index) << c.name;
        EXPECT_EQ(list.size(), c.sizeAfter) << c.name;
        if (c.sizeAfter == 10) {
            EXPECT_EQ(list.back(), "Reports");
        }
    }
}

// ---------------------------------------------------------------- files

TEST(OptionsFiles, OptionsFileLayoutAndByteExactRoundTrip) {
    auto table = Column(DefaultColumn::Beginner);
    // The test source holds UTF-8, while the file must hold the single Windows-1252 byte 0xE4,
    // which is what the ansi copy below carries.
    table[14] = "Bilder-Räume";  // a Windows-1252 character: 0xE4
    std::vector<std::string> ansi(table.begin(), table.end());
    ansi[14] = "Bilder-R\xE4ume";
    // The table file is the header with reserved 0 and count 0, then its own I32 entry count of
    // 15, then the string array.
    const std::string expected = OptionsHeader(0, 0) + I32(15) + StringArray(ansi);
    // The first 34 bytes are the 30-byte header plus the entry count, so the array descriptor
    // begins at offset 34, the `array` offset used for the damaged cases.
    EXPECT_EQ(expected.substr(0, 34),
              Bytes({'O', 'R', 'V', 'A', 4, 0, 1, 0, 20, 0,  'i', 'i', 0, 0,  0, 0, 0,
                     0,   0,   0,   0,   0, 0, 0, 0, 0,  31, 0,   0,   0, 15, 0, 0, 0}));
    EXPECT_EQ(EncodeOutputFolderList(table), expected);

    testing::TempFolder tmp;
    // The file is named after the base with ".ini" added and sits directly in the given folder.
    ASSERT_TRUE(WriteOutputFolderList(tmp.path(), "Hall", table));
    auto written = ReadWholeFile(tmp.path() + "Hall.ini");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, expected);

    // Read back through a name of other case, and written again unchanged.
    OutputFolderTable read;
    EXPECT_EQ(ReadOutputFolderList(tmp.path(), "HALL", read), kOptionsRead);
    EXPECT_EQ(read, table);
    // Decoding and then encoding again reproduces the bytes exactly, so the conversion between
    // UTF-8 and Windows-1252 loses nothing for this character.
    EXPECT_EQ(EncodeOutputFolderList(read), expected);
}

TEST(OptionsFiles, NameListLayoutAndByteExactRoundTrip) {
    const OutputFolderNames names = {"Mapping", "Räume"};
    // Unlike the table file, the name list has no separate count: the header's count field carries
    // the upper index, and the string array descriptor follows right after the 30 bytes.
    const std::string expected = OptionsHeader(1, 1) +  // reserved 1, upper index 1
                                 Bytes({0x20, 0x00, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}) +
                                 Str("Mapping") + Str("R\xE4ume");
    EXPECT_EQ(EncodeOutputFolderNames(names), expected);

    testing::TempFolder tmp;
    ASSERT_TRUE(WriteOutputFolderNames(tmp.path(), names));
    // The name list always goes to ORVASubF.ini in the given folder, whatever project is involved.
    EXPECT_EQ(ReadWholeFile(tmp.path() + "ORVASubF.ini"), expected);
    OutputFolderNames read;
    EXPECT_EQ(ReadOutputFolderNames(tmp.path(), read), kOptionsRead);
    EXPECT_EQ(read, names);
}

TEST(OptionsFiles, ShortTableIsCompletedFromTheBeginnerColumn) {
    // Twelve entries from the Advanced column, as an older file may hold.
    auto advanced = Column(DefaultColumn::Advanced);
    std::vector<std::string> twelve(advanced.begin(), advanced.begin() + 12);
    testing::TempFolder tmp;
    // The count field says 12, so this is a well-formed file that is merely short, not a damaged
    // one.
    tmp.write("hall.ini", OptionsHeader(0, 0) + I32(12) + StringArray(twelve));

    OutputFolderTable table;
    // The result is still kOptionsRead: entries 0 to 11 come from the file and 12 to 14 from the
    // Beginner column, where entries 12 and 13 differ from Advanced.
    EXPECT_EQ(ReadOutputFolderList(tmp.path(), "Hall", table), kOptionsRead);
    ASSERT_EQ(table.size(), 15u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(table[i], advanced[i]) << i;
    EXPECT_EQ(table[12], "Archive");  // Exported ASCII File
    EXPECT_EQ(table[13], "Archive");  // Exported DXF File
    EXPECT_EQ(table[14], "Pictures");
}

TEST(OptionsFiles, MissingFilesGiveTheDefaults) {
    testing::TempFolder tmp;
    // The one-entry table shows that a read replaces the whole table instead of appending to it or
    // keeping old entries.
    OutputFolderTable table{"x"};
    EXPECT_EQ(ReadOutputFolderList(tmp.path(), "Hall", table), kOptionsMissing);
    EXPECT_EQ(table, Column(DefaultColumn::Beginner));
    OutputFolderNames names{"x"};
    EXPECT_EQ(ReadOutputFolderNames(tmp.path(), names), kOptionsMissing);
    EXPECT_EQ(names, DefaultOutputFolderNames());
}

// Every damaged form falls back to the defaults without reading past the end.
TEST(OptionsFiles, DamagedFilesGiveTheDefaults) {
    const auto beginner = Column(DefaultColumn::Beginner);
    const std::string list = EncodeOutputFolderList(Column(DefaultColumn::Advanced));
    const std::string names = EncodeOutputFolderNames({"One", "Two"});
    // The patched bytes overwrite in place, so the file length stays the same and only the field's
    // content is damaged.
    auto patched = [](std::string s, size_t pos, const std::string& bytes) {
        return s.replace(pos, bytes.size(), bytes);
    };
    // Within the descriptor, +2 is the dimension count, +6 the upper index, +10 the lower index,
    // and +14 the first string's length.
    const size_t array = 34;  // the descriptor of the table's string array
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> listCases = {
        {"project file magic", patched(list, 4, Bytes({3}))},
        {"data start inside the header", patched(list, 26, I32(0))},
        {"data start past the end", patched(list, 26, I32(1 << 30))},
        {"two dimensions", patched(list, array + 2, I32(2))},
        {"lower index 1", patched(list, array + 10, I32(1))},
        {"huge upper index", patched(list, array + 6, I32(0x7FFFFFFF))},
        {"upper index below -1", patched(list, array + 6, I32(-5))},
        {"string longer than the file", patched(list, array + 14, Bytes({0xFF, 0xFF}))},
    };
    // Every proper prefix, from the empty string up to one byte short, must be rejected, so no
    // truncation point may be read as complete.
    for (size_t n = 0; n < list.size(); ++n) listCases.push_back({"cut short", list.substr(0, n)});
    for (const auto& c : listCases) {
        OutputFolderTable table{"x"};
        EXPECT_EQ(DecodeOutputFolderList(c.bytes, table), kOptionsDamaged)
            << c.what << " " << c.bytes.size();
        // Damage resets the table to the Beginner column instead of leaving the placeholder or a
        // partly decoded table.
        EXPECT_EQ(table, beginner) << c.what;
    }

    // In the name list, 14 and 18 are the header's reserved and upper-index fields, and 30 + 6 is
    // the descriptor's own upper index.
    std::vector<Case> nameCases = {
        {"reserved field 0", patched(names, 14, I32(0))},
        {"negative upper index", patched(names, 18, I32(-1))},
        {"project file magic", patched(names, 4, Bytes({3}))},
        {"huge upper index", patched(names, 30 + 6, I32(0x40000000))},
    };
    for (size_t n = 0; n < names.size(); ++n)
        nameCases.push_back({"cut short", names.substr(0, n)});
    for (const auto& c : nameCases) {
        OutputFolderNames read{"x"};
        EXPECT_EQ(DecodeOutputFolderNames(c.bytes, read), kOptionsDamaged) << c.what;
        EXPECT_EQ(read, DefaultOutputFolderNames()) << c.what;
    }
}

// ---------------------------------------------------------------- dialog

struct DialogFixture : ::testing::Test {
    testing::TempFolder tmp;
    // sub returns a path ending in a slash, which the concatenations such as projects +
    // "Main_Hall_B/" rely on.
    std::string projects = tmp.sub("Projects");
    testing::ScriptedUi ui;
    ProjectOptionsDialog d{ui, kTitle, projects};

    // The same "Hall" is given as both file name and label; each call reloads the whole dialog, so
    // cases that call Load start clean.
    void Load(bool createMode, OutputFolderTable table = Column(DefaultColumn::Beginner)) {
        d.Load(projects, "Hall", "Hall", createMode, DefaultOutputFolderNames(), table);
    }
};

TEST_F(DialogFixture, ButtonCaptionAndPathColourFollowTheBoxes) {
    Load(false);
    EXPECT_EQ(d.caption, "ORVA 4.0 Project Options");
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* caption;
        int colour;
    } const steps[] = {
        {"as given", [] {}, "OK", kPathColourExists},
        {"missing folder", [&] { d.ProjectPath_Change(tmp.path() + "Other/"); }, "Save",
         kPathColourMissing},
        {"given folder without slash", [&] { d.ProjectPath_Change(tmp.path() + "Projects"); }, "OK",
         kPathColourExists},
        {"given folder in capitals", [&] { d.ProjectPath_Change(tmp.path() + "PROJECTS/"); }, "OK",
         kPathColourExists},
        {"other existing folder", [&] { d.ProjectPath_Change(tmp.path()); }, "Save",
         kPathColourExists},
        {"back to the given folder", [&] { d.ProjectPath_Change(projects); }, "OK",
         kPathColourExists},
        {"other name", [&] { d.ProjectFile_Change("Hall2"); }, "Save", kPathColourExists},
        {"blank name", [&] { d.ProjectFile_Change("  "); }, "Save", kPathColourExists},
        {"name again, other case", [&] { d.ProjectFile_Change(" hall "); }, "OK",
         kPathColourExists},
    };
    // The steps run in order on one dialog, so each expectation depends on the changes made by the
    // steps before it. The caption is "OK" only while the folder and the name match the loaded
    // ones, ignoring case, a missing trailing slash and blanks around the name.
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(d.okCaption, s.caption) << s.what;
        EXPECT_EQ(d.projectPathColour, s.colour) << s.what;
        // A blank name cannot be confirmed.
        EXPECT_EQ(d.okEnabled, s.what != std::string("blank name")) << s.what;
    }
}

TEST_F(DialogFixture, CreateModeKeepsCreateAndLabelProposesASubFolder) {
    // In create mode the button says "Create" whatever the path or label, and does not switch
    // between "OK" and "Save".
    Load(true);
    EXPECT_EQ(d.okCaption, "Create");
    // The label is trimmed and each slash or backslash becomes an underscore, so "  Main/Hall\\B "
    // proposes the folder Main_Hall_B/ under the projects folder, which does not exist yet.
    d.ProjectLabel_Change("  Main/Hall\\B ");
    EXPECT_EQ(d.projectPath, projects + "Main_Hall_B/");
    EXPECT_EQ(d.projectPathColour, kPathColourMissing);
    EXPECT_EQ(d.okCaption, "Create");
    d.ProjectLabel_Change("Main");
    EXPECT_EQ(d.projectPath, projects + "Main/");
    // Once the path no longer starts with the given folder, the label leaves it alone.
    d.ProjectPath_Change(tmp.path() + "Elsewhere/");
    d.ProjectLabel_Change("Other");
    EXPECT_EQ(d.projectPath, tmp.path() + "Elsewhere/");
}

TEST_F(DialogFixture, LabelInEditModeDoesNotMoveTheProject) {
    Load(false);
    d.ProjectLabel_Change("New Label");
    // In edit mode, changing the label changes neither the path nor the button caption.
    EXPECT_EQ(d.projectPath, projects);
    EXPECT_EQ(d.okCaption, "OK");
    EXPECT_EQ(d.projectLabel, "New Label");
}

TEST_F(DialogFixture, FileListAndComboEditTheTable) {
    Load(false);
    EXPECT_EQ(d.fileLines.size(), 15u);
    // Selecting a file type shows its description line and moves the combo selection to the name
    // index of that type's table entry.
    d.File_Lbx_Click(2);
    EXPECT_EQ(d.description, "Trace File - (*.trc)");
    EXPECT_EQ(d.names[d.selectedName], "Raytracing");
    int trace = FindName(d.names, "Trace");
    // Picking a name in the combo writes it into the table at the selected type; returning to type
    // 2 later selects it again from the table.
    d.OutputFolder_Cbx_Click(trace);
    EXPECT_EQ(d.table[2], "Trace");
    d.File_Lbx_Click(3);
    EXPECT_EQ(d.names[d.selectedName], "Raytracing");
    d.File_Lbx_Click(2);
    EXPECT_EQ(d.selectedName, trace);
}

TEST_F(DialogFixture, AddFolderSelectsAnExistingNameOrAddsANewOne) {
    struct Case {
        std::optional<std::string> answer;
        const char* selected;  // nullptr: nothing changes
        size_t names;
    } const cases[] = {
        {"mapping", "Mapping", 9},
        {" Reports ", "Reports", 10},
        {std::nullopt, nullptr, 9},
        {"   ", nullptr, 9},
    };
    for (const auto& c : cases) {
        // Each case reloads, so the name added by the " Reports " case does not carry into the two
        // cases that follow.
        Load(false);
        d.File_Lbx_Click(5);
        // The queued answer is consumed by the next input box; nullopt stands for the user
        // cancelling it.
        ui.expectInput("Enter new output folder name", c.answer);
        d.AddFolder_Cbt_Click();
        EXPECT_EQ(ui.shown.back().title, kTitle);
        EXPECT_EQ(d.names.size(), c.names);
        // When the user cancels or gives a blank name, type 5 keeps its default "Auralisation" and
        // the list stays at nine names.
        std::string expected = c.selected ? c.selected : "Auralisation";
        EXPECT_EQ(d.table[5], expected);
        EXPECT_EQ(d.names[d.selectedName], expected);
    }
}

TEST_F(DialogFixture, DefaultsRefillTheTableAndKeepTheSelectedType) {
    Load(false);
    d.File_Lbx_Click(13);
    // The defaults replace the whole table but keep the selected type, and the combo then follows
    // the new entry at that type.
    d.DefaultAdvanced_Cbt_Click();
    EXPECT_EQ(d.table, Column(DefaultColumn::Advanced));
    EXPECT_EQ(d.selectedType, 13);
    EXPECT_EQ(d.names[d.selectedName], "DXF");
    // Names from the Advanced column that are not in the default list are added, so every table
    // entry can be selected in the combo.
    for (const char* n : {"Texture-Mappings", "Ascii", "DXF"}) EXPECT_GE(FindName(d.names, n), 0);
    d.DefaultBeginner_Cbt_Click();
    EXPECT_EQ(d.table, Column(DefaultColumn::Beginner));
    EXPECT_EQ(d.names[d.selectedName], "Archive");
}

TEST_F(DialogFixture, BrowseStartsAtThePathOrTheProjectsFolder) {
    struct Case {
        std::string path;
        std::string start;
        std::optional<std::string> answer;
        std::string pathAfter;
    } const cases[] = {
        {tmp.path(), tmp.path(), tmp.path() + "Projects", projects},
        {tmp.path() + "Gone/", projects, std::nullopt, tmp.path() + "Gone/"},
    };
    for (const auto& c : cases) {
        Load(false);
        d.ProjectPath_Change(c.path);
        ui.expectFolder(c.answer);
        d.Browse_Cbt_Click();
        EXPECT_EQ(ui.shown.back().text, c.start);
        EXPECT_EQ(d.projectPath, c.pathAfter);
    }
}

// ---------------------------------------------------------------- pblOrganize

// Plays one scripted turn of user events each time the dialog is shown.
class ScriptedForm : public ProjectOptionsForm {
  public:
    // One turn is taken from the front on each showing, so turns play in the order the dialog is
    // shown.
    std::deque<std::function<void(ProjectOptionsDialog&)>> turns;
    int shown = 0;

    ~ScriptedForm() override {
        // Turns left over mean pblOrganize returned before the test expected it to.
        EXPECT_TRUE(turns.empty()) << turns.size() << " scripted showings never came";
    }
    void ShowModal(ProjectOptionsDialog& dialog) override {
        ++shown;
        if (turns.empty()) {
            ADD_FAILURE() << "the dialog was shown once more than scripted";
            // Cancelling lets pblOrganize end instead of showing the dialog again without end.
            dialog.Cancel_Cbt_Click();
            return;
        }
        auto turn = std::move(turns.front());
        turns.pop_front();
        turn(dialog);
        // A turn that leaves the dialog open would give pblOrganize no answer to act on.
        EXPECT_TRUE(dialog.closeRequested) << "a turn must end with OK, Cancel or closing";
    }
};

struct OrganizeFixture : ::testing::Test {
    testing::TempFolder tmp;
    std::string projects = tmp.sub("Projects");
    std::string orva = tmp.sub("Orva");
    testing::ScriptedUi ui;
    testing::FakeBusy busy;
    ScriptedForm form;
    // The context is declared after ui, busy and form, so those members are built before it takes
    // them.
    OrganizeContext context{ui, busy, form, kTitle, orva, projects};

    // folder, base and label are passed to pblOrganize and read back afterwards to see what it
    // changed.
    std::string folder = projects;
    std::string base = "Hall";
    std::string label = "Great Hall";

    int Organize(bool createMode) { return pblOrganize(context, folder, base, label, createMode); }
    bool NamesFileWritten() const { return FileExists(orva + "ORVASubF.ini"); }
};

TEST_F(OrganizeFixture, CancelOrClosingWritesNothing) {
    tmp.write("Projects/Hall.frd", "room");
    // One turn is queued per pass, so the first run ends with Cancel and the second by closing the
    // form.
    for (bool close : {false, true}) {
        form.turns.push_back([&](ProjectOptionsDialog& d) {
            d.ProjectPath_Change(tmp.path() + "Moved/");
            d.ProjectLabel_Change("Changed");
            d.DefaultAdvanced_Cbt_Click();
            close ? d.Form_QueryUnload() : d.Cancel_Cbt_Click();
        });
        EXPECT_EQ(Organize(false), kOrganizeCancelled);
        // After a cancel the path, label and table changes made in the dialog are all dropped.
        EXPECT_EQ(folder, projects);
        EXPECT_EQ(label, "Great Hall");
        EXPECT_FALSE(FileExists(projects + "Hall.ini"));
        EXPECT_FALSE(FolderExists(tmp.path() + "Moved/"));
        EXPECT_FALSE(NamesFileWritten());
    }
}

TEST_F(OrganizeFixture, EndsAtOnceWithoutAProjectToShow) {
    // With no project file for the base, pblOrganize returns before showing the dialog; an empty
    // base in create mode ends the same way.
    EXPECT_EQ(Organize(false), kOrganizeCancelled);  // no Hall.frd
    base = "";
    EXPECT_EQ(Organize(true), kOrganizeCancelled);
    EXPECT_EQ(form.shown, 0);
}

TEST_F(OrganizeFixture, LabelOnlyInEditModeGivesZeroAndWritesBothFiles) {
    // An upper-case HALL.FRD still counts as the project file for base "Hall".
    tmp.write("Projects/HALL.FRD", "room");
    // Twelve stored entries: the dialog shows Beginner folders for the rest.
    auto advanced = Column(DefaultColumn::Advanced);
    std::vector<std::string> twelve(advanced.begin(), advanced.begin() + 12);
    tmp.write("Projects/Hall.ini", OptionsHeader(0, 0) + I32(12) + StringArray(twelve));
    form.turns.push_back([&](ProjectOptionsDialog& d) {
        EXPECT_EQ(d.okCaption, "OK");
        // Entry 2 shows the Advanced value "Trace" read from the file, while entry 13 falls back
        // to the Beginner "Archive".
        EXPECT_EQ(d.table[2], "Trace");
        d.File_Lbx_Click(13);
        EXPECT_EQ(d.names[d.selectedName], "Archive");
        d.ProjectLabel_Change("Small Hall");
        d.Ok_Cbt_Click();
    });
    // Changing only the label gives kOrganizeUnchanged, yet both files are still written and no
    // message is shown.
    EXPECT_EQ(Organize(false), kOrganizeUnchanged);
    EXPECT_EQ(folder, projects);
    EXPECT_EQ(base, "Hall");
    EXPECT_EQ(label, "Small Hall");

    OutputFolderTable written;
    EXPECT_EQ(ReadOutputFolderList(projects, "Hall", written), kOptionsRead);
    OutputFolderTable expected(advanced.begin(), advanced.begin() + 12);
    for (const char* e : {"Archive", "Archive", "Pictures"}) expected.push_back(e);
    EXPECT_EQ(written, expected);
    OutputFolderNames names;
    EXPECT_EQ(ReadOutputFolderNames(orva, names), kOptionsRead);
    // The name list written to the Orva folder gains the names that the loaded table uses.
    EXPECT_GE(FindName(names, "Texture-Mappings"), 0);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(OrganizeFixture, DecliningToCreateTheFolderReturnsToTheDialogIntact) {
    // The UI answers are consumed in the order they are queued here: the input, then the first
    // question, then the second.
    ui.expectInput("Enter new output folder name", "Responses");
    form.turns.push_back([&](ProjectOptionsDialog& d) {
        EXPECT_EQ(d.okCaption, "Create");
        d.ProjectLabel_Change("New/Hall");
        d.File_Lbx_Click(4);
        d.AddFolder_Cbt_Click();
        d.Ok_Cbt_Click();
    });
    // Answering Cancel to creating the folder brings the dialog back with every edit kept, as the
    // second turn checks.
    ui.expectQuestion("Project Path does not exist! Do you want to create it?", MsgAnswer::Cancel);
    form.turns.push_back([&](ProjectOptionsDialog& d) {
        EXPECT_EQ(d.projectPath, projects + "New_Hall/");
        EXPECT_EQ(d.projectLabel, "New/Hall");
        EXPECT_EQ(d.selectedType, 4);
        EXPECT_EQ(d.table[4], "Responses");
        d.Ok_Cbt_Click();
    });
    ui.expectQuestion("Project Path does not exist! Do you want to create it?", MsgAnswer::Ok);

    // Creating a new folder returns kOrganizeMoved, and folder and label take the values chosen in
    // the dialog.
    EXPECT_EQ(Organize(true), kOrganizeMoved);
    EXPECT_EQ(form.shown, 2);
    for (const auto& s : ui.shown)
        if (s.kind == "message") {
            EXPECT_EQ(s.title, kTitle);
        }
    EXPECT_EQ(folder, projects + "New_Hall/");
    EXPECT_EQ(base, "Hall");
    EXPECT_EQ(label, "New/Hall");
    EXPECT_TRUE(FolderExists(folder));
    OutputFolderTable written;
    EXPECT_EQ(ReadOutputFolderList(folder, "Hall", written), kOptionsRead);
    EXPECT_EQ(written[4], "Responses");
    OutputFolderNames names;
    ReadOutputFolderNames(orva, names);
    // The name added during the dialog ends up last in the written name list.
    EXPECT_EQ(names.back(), "Responses");
}

TEST_F(OrganizeFixture, OverwriteQuestionGuardsAnotherProjectsFiles) {
    tmp.write("Projects/Hall.frd", "room");
    tmp.write("Projects/Other.frd", "another room");
    form.turns.push_back([&](ProjectOptionsDialog& d) {
        // Choosing the name of another project's existing file leads to a question about
        // overwriting it.
        d.ProjectFile_Change("other");
        EXPECT_EQ(d.okCaption, "Save");
        d.Ok_Cbt_Click();
    });
    ui.expectQuestion("Project file already exists! Do you want to overwrite it?",
                      MsgAnswer::Cancel);
    form.turns.push_back([&](ProjectOptionsDialog& d) {
        EXPECT_EQ(d.projectFile, "other");
        // Declining the overwrite writes nothing for that name before the dialog is shown again.
        EXPECT_FALSE(FileExists(projects + "other.ini"));
        d.Ok_Cbt_Click();
    });
    ui.expectQuestion("Project file already exists! Do you want to overwrite it?", MsgAnswer::Ok);
    // A new file name counts as a move even in the same folder, and base takes the name as typed.
    EXPECT_EQ(Organize(false), kOrganizeMoved);
    EXPECT_EQ(base, "other");
    EXPECT_TRUE(FileExists(projects + "other.ini"));
}

TEST_F(OrganizeFixture, NewProjectAsksBeforeReplacingOneOfTheSameName) {
    tmp.write("Projects/Hall.frd", "room");
    form.turns.push_back([](ProjectOptionsDialog& d) { d.Ok_Cbt_Click(); });
    // A new project whose file already exists is questioned first; Cancel goes back to the dialog,
    // and the next turn's Cancel ends without writing anything.
    ui.expectQuestion("Project file already exists!", MsgAnswer::Cancel);
    form.turns.push_back([](ProjectOptionsDialog& d) { d.Cancel_Cbt_Click(); });
    EXPECT_EQ(Organize(true), kOrganizeCancelled);
    EXPECT_FALSE(FileExists(projects + "Hall.ini"));
}

TEST_F(OrganizeFixture, OptionsFileThatCannotBeWrittenChangesNothing) {
    tmp.write("Projects/Hall.frd", "room");
    // A folder of the same name makes writing the options file fail.
    tmp.sub("Projects/Hall.ini");  // a folder where the options file goes
    form.turns.push_back([&](ProjectOptionsDialog& d) {
        d.ProjectLabel_Change("Small Hall");
        d.Ok_Cbt_Click();
    });
    // A failed write gives kOrganizeCancelled, keeps the old label, writes no name list, and
    // reports the failing path in the last message.
    EXPECT_EQ(Organize(false), kOrganizeCancelled);
    EXPECT_EQ(label, "Great Hall");
    EXPECT_EQ(folder, projects);
    EXPECT_EQ(base, "Hall");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_NE(ui.shown.back().text.find(projects + "Hall.ini"), std::string::npos);
    EXPECT_FALSE(NamesFileWritten());
}

TEST_F(OrganizeFixture, FolderThatCannotBeCreatedIsReported) {
    tmp.write("Projects/Hall.frd", "room");
    // A plain file where a folder is needed makes creating plain-file/sub/ impossible even after
    // the user agrees to create it.
    tmp.write("plain-file", "x");
    form.turns.push_back([&](ProjectOptionsDialog& d) {
        d.ProjectPath_Change(tmp.path() + "plain-file/sub/");
        d.Ok_Cbt_Click();
    });
    ui.expectQuestion("Project Path does not exist!", MsgAnswer::Ok);
    EXPECT_EQ(Organize(false), kOrganizeCancelled);
    // The failure is reported under its own error title, with the code in the message text, and
    // nothing is changed or written.
    EXPECT_EQ(ui.shown.back().title, "ERROR in pblOrganize");
    EXPECT_NE(ui.shown.back().text.find("Code 75: "), std::string::npos);
    EXPECT_EQ(folder, projects);
    EXPECT_FALSE(NamesFileWritten());
}

}  // namespace
}  // namespace orva
