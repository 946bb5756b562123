// The Options dialog on an in-memory form: what it shows, what it stores,
// its questions and messages; UserInfo.ini byte for byte; the text of the
// rich-text document it shows.
#include "app/options_dialog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/folders.h"
#include "app/font_settings.h"
#include "app/user_info.h"
#include "fakes.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/rich_text.h"

namespace orva {
namespace {

using namespace std::string_literals;

// The dialog's controls as plain values; `whileShown` is what the user does
// while the window is up.
class MemoryOptionsView : public OptionsView {
  public:
    // Control texts keyed by control name, including indexed names such as "BasePath_Tbx(1)". A
    // control that was never set reads as the empty string.
    std::map<std::string, std::string> texts;
    // Check boxes by name. A box that was never set reads as unchecked.
    std::map<std::string, bool> checks;
    // The selected index of each option-button group. A group that was never set reads as -1, so a
    // dialog that skipped it is not mistaken for choice 0.
    std::map<std::string, int> options;
    std::map<std::string, bool> visible;
    // Grid cells keyed by (row, column). The tests treat row 0 as the header row and column 2 as
    // the "Show!" preview column.
    std::map<std::pair<int, int>, std::string> grid;
    std::vector<std::string> gridChoices;
    // Only one grid and one scroll bar are kept, because the control-name argument is ignored. The
    // last call wins whatever name it carries.
    int rows = 0, columns = 0;
    int scrollMin = 0, scrollMax = 0, scroll = 0;
    // -1 means showTab was never called, so a test can tell "no tab chosen" from tab 0.
    int tab = -1;
    FontSpec font;
    bool closed = false;
    // Runs inside showModal before Form_Unload, so a test can type and press buttons as a user
    // would while the window is open.
    std::function<void(OptionsDialog&)> whileShown;

    void setText(const std::string& c, const std::string& t) override { texts[c] = t; }
    std::string text(const std::string& c) const override {
        auto it = texts.find(c);
        return it == texts.end() ? "" : it->second;
    }
    void setChecked(const std::string& c, bool v) override { checks[c] = v; }
    bool checked(const std::string& c) const override {
        auto it = checks.find(c);
        return it != checks.end() && it->second;
    }
    void setOption(const std::string& g, int i) override { options[g] = i; }
    int option(const std::string& g) const override {
        auto it = options.find(g);
        return it == options.end() ? -1 : it->second;
    }
    void setScrollRange(const std::string&, int lo, int hi) override {
        scrollMin = lo;
        scrollMax = hi;
    }
    void setScrollValue(const std::string&, int v) override { scroll = v; }
    int scrollValue(const std::string&) const override { return scroll; }
    void setGridSize(const std::string&, int r, int c) override {
        rows = r;
        columns = c;
    }
    void setGridText(const std::string&, int r, int c, const std::string& t) override {
        grid[{r, c}] = t;
    }
    std::string gridText(const std::string&, int r, int c) const override {
        auto it = grid.find({r, c});
        return it == grid.end() ? "" : it->second;
    }
    void setGridChoices(const std::string&, int, const std::vector<std::string>& c) override {
        gridChoices = c;
    }
    void setVisible(const std::string& c, bool v) override { visible[c] = v; }
    void showTab(int t) override { tab = t; }
    void setDialogFont(const FontSpec& f) override { font = f; }
    // Stands in for the modal loop. The user's actions happen synchronously, then Form_Unload runs
    // as when the window closes, so the caller regains control only after both.
    void showModal(OptionsDialog& dialog) override {
        if (whileShown) whileShown(dialog);
        dialog.Form_Unload();
    }
    // Only records the request. Tests read `closed` to tell whether a button ended the dialog.
    void closeDialog() override { closed = true; }
};

// Each test gets a fresh module whose data folder is the "AppData Path" test folder and whose user
// is "Ada". TestApp supplies ui, user, tmp, launcher, folder() and make() used below.
struct OptionsTest : ::testing::Test, testing::TestApp {
    std::unique_ptr<MainModule> m;
    MemoryOptionsView view;
    // Later tests append file names directly to this value, so the returned folder ends in a
    // separator.
    std::string appData = folder("AppData Path");
    // Counts calls of the font-apply callback given in context(), so tests can check that a chosen
    // font is applied once, and only on storing.
    int fontsApplied = 0;
    // Returned as is by the system-report callback; CheckSpecs shows whatever it holds.
    std::string report;

    // The user name is stored before make() builds the module. The data path and name are then set
    // directly, so every dialog starts from the same known settings.
    OptionsTest() {
        storeUserName("Ada");
        m = make();
        m->settings.OrvaPath = appData;
        m->settings.UserName = "Ada";
    }
    OptionsContext context() {
        // The two callbacks let tests observe font application and choose the system report
        // without a real window or system query.
        return {ui,
                user,
                m->folders,
                m->settings,
                m->font,
                m->tools,
                "ORVA 4.0 ",
                [this] { ++fontsApplied; },
                [this] { return report; }};
    }
    // A dialog loaded from the settings, as the window shows it.
    std::unique_ptr<OptionsDialog> load() {
        // Form_Load copies the current settings into the view. Calling load() again after storing
        // is how tests check a round trip from settings to view.
        auto d = std::make_unique<OptionsDialog>(context(), view);
        d->Form_Load();
        return d;
    }
};

// The exact question shown before the data folder changes; its "\r" breaks are part of the
// compared text.
const std::string kChangeQuestion =
    "WARNING:  Changing ORVA Path will\r\r"
    "1. Corrupt Data Transfer With All Currently Open ORVA Modules\r"
    "2. Make ORVA Forget About All Previous Imports from ORVA 2.1\r"
    "3. Make ORVA Forget About All of Your Custom Configurations\r\r"
    "Are You Sure to Change ORVA Path Now?";

// Typed paths that differ from the current folder only in letter case, a trailing separator or
// surrounding spaces count as the same folder. No question is asked and the setting is unchanged.
TEST_F(OptionsTest, TheDataFolderInAnotherCaseOrWithoutSeparatorAsksNothing) {
    std::string data = tmp.sub("Data");
    m->settings.OrvaPath = data;
    auto d = load();
    EXPECT_EQ(view.text("ORVAPath_Tbx"), data);
    // Each typed variant is checked against the same stored folder, and Options_Mapout returns -1
    // for each.
    for (std::string typed : {tmp.path() + "DATA", tmp.path() + "data/", " " + data + " "}) {
        view.texts["ORVAPath_Tbx"] = typed;
        EXPECT_EQ(d->Options_Mapout(), -1) << typed;
        EXPECT_EQ(m->settings.OrvaPath, data);
    }
    // ui.shown records every message and question, so an empty list proves none appeared.
    EXPECT_TRUE(ui.shown.empty());
}

// Options_Mapout returns -1 whether the user refuses or confirms. On No the text box is reset to
// the old folder; on Yes the folder is stored.
TEST_F(OptionsTest, AnotherDataFolderIsTakenOnlyWhenConfirmed) {
    std::string other = tmp.sub("Other");
    auto d = load();
    view.texts["ORVAPath_Tbx"] = other;
    // The fake answers the next question with No; its full text and buttons are compared below.
    ui.expectQuestion("Changing ORVA Path", MsgAnswer::No);
    EXPECT_EQ(d->Options_Mapout(), -1);
    EXPECT_EQ(m->settings.OrvaPath, appData);
    EXPECT_EQ(view.text("ORVAPath_Tbx"), appData);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, kChangeQuestion);
    EXPECT_EQ(ui.shown[0].buttons, MsgButtons::YesNo);

    // Typed without a trailing separator, yet the stored value equals tmp.sub("Other"). This is
    // the same form the browse button writes back with a separator in the database-rows test.
    view.texts["ORVAPath_Tbx"] = tmp.path() + "Other";
    ui.expectQuestion("Changing ORVA Path", MsgAnswer::Yes);
    EXPECT_EQ(d->Options_Mapout(), -1);
    EXPECT_EQ(m->settings.OrvaPath, other);
}

// Ok first checks the data folder. When the folder is missing, nothing is stored: not the name,
// not the folder, not UserInfo.ini, not the time. The dialog stays open on the General tab.
TEST_F(OptionsTest, AMissingDataFolderKeepsTheDialogOnItsTabAndStoresNothing) {
    auto d = load();
    view.texts["ORVAPath_Tbx"] = tmp.path() + "gone";
    view.texts["UserName_Tbx"] = "Grace";
    view.texts["UserID_Tbx"] = "42";
    // Scroll value 7 is the title time, which must reach the user store only after a successful
    // Ok.
    view.scroll = 7;
    d->Ok_Cbt_Click();
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"ORVA Path does not exist"});
    EXPECT_EQ(view.tab, kTabGeneral);
    EXPECT_FALSE(view.closed);
    EXPECT_EQ(m->settings.UserName, "Ada");
    EXPECT_EQ(m->settings.OrvaPath, appData);
    EXPECT_FALSE(FileExists(appData + kUserInfoFile));
    // 100 is the time read when nothing is stored, as the first case of the next test also shows.
    EXPECT_EQ(GetRegSettings_Time(user), 100);

    // Put right, Ok stores and closes.
    view.texts["ORVAPath_Tbx"] = appData;
    // With the folder corrected, the same Ok stores the name, the ID in UserInfo.ini and the time,
    // then closes.
    d->Ok_Cbt_Click();
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(m->settings.UserName, "Grace");
    EXPECT_EQ(ReadUserInfo(appData, kUserIdKey, "-None-"), "42");
    EXPECT_EQ(GetRegSettings_Time(user), 7);
}

// The stored time text is parsed leniently. Surrounding spaces are ignored and unparsable text
// reads as 0. A value past either limit, even one too big for an int, is shown at that limit. The
// label word follows the shown value.
TEST_F(OptionsTest, TimeOutsideTheScrollRangeShowsAtTheNearestEnd) {
    struct Case {
        const char* stored;  // nullptr: not stored
        int shown;
        const char* word;
    } cases[] = {
        {nullptr, 100, "Long"},   {"-5", kTitleTimeMin, "Very short"},
        {"49", 49, "Short"},      {"99999999999", kTitleTimeMax, "Very long"},
        {"abc", 0, "Very short"}, {" 150 ", 150, "Very long"},
    };
    // user.values is cleared each round, so a case without a stored value really reads the
    // default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        user.values.clear();
        if (c.stored) user.set(kTitleApplication, kTitleSection, kTitleTimeKey, c.stored);
        load();
        EXPECT_EQ(view.scrollMin, kTitleTimeMin);
        EXPECT_EQ(view.scrollMax, kTitleTimeMax);
        EXPECT_EQ(view.scroll, c.shown);
        EXPECT_EQ(view.text("TitleTime_Lbl"), c.word);
    }
    // The word boundaries: below 10 "Very short", 10 to 49 "Short", 50 to 99 "Medium", 100 to 149
    // "Long", 150 and up "Very long".
    for (auto [value, word] :
         std::initializer_list<std::pair<int, const char*>>{{9, "Very short"},
                                                            {10, "Short"},
                                                            {50, "Medium"},
                                                            {99, "Medium"},
                                                            {100, "Long"},
                                                            {149, "Long"},
                                                            {150, "Very long"}})
        EXPECT_EQ(TitleTimeWord(value), word) << value;
}

// The three check boxes map to SoundsOff and MenuHelpOff inverted, and to AnimatedMessages
// directly. The five groups fill Choices in the order apply, check, uncheck, update, temp. Metric
// choice 0 gives factor 1 and choice 1 gives kFeetFactor.
TEST_F(OptionsTest, MapoutStoresTheChecksChoicesAndUnit) {
    struct Case {
        const char* what;
        bool sounds, menuHelp, animated;
        int apply, check, uncheck, update, temp, metric;
    } cases[] = {
        {"all on, first choices, metres", true, true, true, 0, 0, 0, 0, 0, 0},
        {"all off, last choices, feet", false, false, false, 2, 2, 2, 2, 2, 1},
        {"mixed", true, false, false, 1, 2, 0, 1, 2, 1},
    };
    auto d = load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.checks["Snd_Chk"] = c.sounds;
        view.checks["MenuHelp_Chk"] = c.menuHelp;
        view.checks["AniMsg_Chk"] = c.animated;
        view.options["CAApply_Obt"] = c.apply;
        view.options["CACheck_Obt"] = c.check;
        view.options["CAUncheck_Obt"] = c.uncheck;
        view.options["CAUpdate_Obt"] = c.update;
        view.options["TempFile_Obt"] = c.temp;
        view.options["Metric_Obt"] = c.metric;
        // Apply stores without closing the dialog, so one dialog serves all cases.
        d->Apply_Cbt_Click();
        const SettingsStore& s = m->settings;
        EXPECT_EQ(s.SoundsOff, !c.sounds);
        EXPECT_EQ(s.MenuHelpOff, !c.menuHelp);
        EXPECT_EQ(s.AnimatedMessages, c.animated);
        EXPECT_EQ(s.Choices,
                  (std::array<std::int32_t, 5>{c.apply, c.check, c.uncheck, c.update, c.temp}));
        EXPECT_EQ(s.LengthUnitFactor, c.metric == 0 ? 1.0f : kFeetFactor);
        EXPECT_FALSE(view.closed);
        // And shown so again.
        load();
        EXPECT_EQ(view.checked("Snd_Chk"), c.sounds);
        EXPECT_EQ(view.option("CAUpdate_Obt"), c.update);
        EXPECT_EQ(view.option("Metric_Obt"), c.metric);
    }
    // A unit factor that is neither 1 nor the feet factor counts as feet.
    m->settings.LengthUnitFactor = 0.5f;
    load();
    EXPECT_EQ(view.option("Metric_Obt"), 1);
}

// A row's box is checked when its folder flags carry the autoupdate bits. A row with no folder
// set, here row 10, shows the data folder unchecked.
TEST_F(OptionsTest, DatabaseRowsShowAndStoreFolderAndAutoupdate) {
    std::string speakers = tmp.sub("Speakers");
    std::int32_t flags = kDirWriteAutoUpdate | kDirAutoUpdateYes;
    SetDatabaseFolder(m->folders, 1, flags, speakers);
    auto d = load();
    EXPECT_EQ(view.text("BasePath_Tbx(1)"), speakers);
    EXPECT_TRUE(view.checked("BasePath_Chk(1)"));
    EXPECT_EQ(view.text("BasePath_Tbx(10)"), appData);
    EXPECT_FALSE(view.checked("BasePath_Chk(10)"));

    view.checks["BasePath_Chk(1)"] = false;
    view.checks["BasePath_Chk(10)"] = true;
    // Typed without a trailing separator; OrvaDryF.dir shows it stored as `speakers`, with the
    // separator.
    view.texts["BasePath_Tbx(10)"] = tmp.path() + "Speakers";
    ui.expectFolder(tmp.sub("Picked"));
    // Browsing for row 3 writes the folder the fake picker returns, with a trailing separator.
    d->BaseBrowse_Cbt_Click(3);
    EXPECT_EQ(view.text("BasePath_Tbx(3)"), tmp.path() + "Picked/");
    // Mapout writes one .dir file per row into the data folder: the folder line, then
    // "Autoupdate::YES" or "NO", each ending in CRLF. Row 1 goes to OrvaSpkr.dir, row 10 to
    // OrvaDryF.dir and row 3 to OrvaBulb.dir.
    EXPECT_EQ(d->Options_Mapout(), -1);
    EXPECT_EQ(*ReadWholeFile(appData + "OrvaSpkr.dir"), speakers + "\r\nAutoupdate::NO\r\n");
    EXPECT_EQ(*ReadWholeFile(appData + "OrvaDryF.dir"), speakers + "\r\nAutoupdate::YES\r\n");
    EXPECT_EQ(*ReadWholeFile(appData + "OrvaBulb.dir"),
              tmp.path() + "Picked/\r\nAutoupdate::NO\r\n");
}

// The grid has 15 rows, with row 0 as the header. Each row shows its stored value, or "Always"
// when none is stored. Row 6 is labelled "Area Mapping" but reads and writes the key "Standard
// Mapping", so Mapout leaves "Area Mapping" unset. Rows that were never stored, such as "Light
// Source Base", are written as "Always".
TEST_F(OptionsTest, TitleGridAndItsPreview) {
    user.set(kTitleApplication, kTitleSection, "Vision", "Never");
    user.set(kTitleApplication, kTitleSection, "Standard Mapping", "Once");
    auto d = load();
    EXPECT_EQ(view.rows, 15);
    EXPECT_EQ(view.gridText("", 0, 1), "Show Title Screen");
    EXPECT_EQ(view.gridChoices, (std::vector<std::string>{"Always", "Once", "Never"}));
    EXPECT_EQ(view.gridText("", 1, 0), "Main");
    EXPECT_EQ(view.gridText("", 1, 1), "Always");
    EXPECT_EQ(view.gridText("", 4, 1), "Never");
    EXPECT_EQ(view.gridText("", 6, 0), "Area Mapping");
    EXPECT_EQ(view.gridText("", 6, 1), "Once");
    EXPECT_EQ(view.gridText("", 14, 0), "Light Source Base");
    EXPECT_EQ(view.gridText("", 14, 2), "Show!");

    view.grid[{6, 1}] = "Never";
    EXPECT_EQ(d->Options_Mapout(), -1);
    EXPECT_EQ(user.get(kTitleApplication, kTitleSection, "Standard Mapping", ""), "Never");
    EXPECT_EQ(user.get(kTitleApplication, kTitleSection, "Area Mapping", "unset"), "unset");
    EXPECT_EQ(user.get(kTitleApplication, kTitleSection, "Light Source Base", ""), "Always");

    // "Show!" previews the row's title screen; other cells start nothing.
    // Without the title tool the user hears where it was looked for.
    m->tools.programFolder = folder("Program Path");
    d->Title_Flex_Click(6, 2);
    EXPECT_EQ(ui.texts(),
              std::vector<std::string>{"Could not find ORVATool.exe in " + folder("Program Path") +
                                       ", " + tmp.path() + " or " + tmp.path() + "ExeFiles/"});
    std::string title = tmp.write("Program Path/ORVATool.exe", "#!/bin/sh\n");
    ::chmod(title.c_str(), 0755);
    d->Title_Flex_Click(6, 2);
    d->Title_Flex_Click(6, 1);
    d->Title_Flex_Click(0, 2);
    // Only the Show! click on a data row starts the tool. The value cell (6,1) and the header's
    // Show! cell (0,2) start nothing, so exactly one launch is recorded.
    EXPECT_EQ(launcher.started, (std::vector<std::vector<std::string>>{{title, "b5"}}));
}

// Hovering an option button puts that button's help text in Help_Lbl. Buttons without a text, such
// as TempFile 3 and Metric 0, clear the label instead of leaving the previous text.
TEST_F(OptionsTest, HelpTextsOfTheOptionGroups) {
    const std::string allows = "Checkmarking this allows the program ";
    struct Case {
        const char* group;
        int index;
        std::string text;
    } cases[] = {
        {"CAApply_Obt", 0,
         allows + "to ask always for check data before it applies data to the other open modules."},
        {"CAApply_Obt", 2,
         "Checkmarking this means that the check data procedure has to be done manually by the "
         "user."},
        {"CACheck_Obt", 1,
         allows + "to apply data automatically to the parent module after finishing data "
                  "checking."},
        {"CAUncheck_Obt", 0,
         allows + "to ask always for closing of all other open module after a child module has "
                  "applied data and data is not checked.Otherwise every other open modules keeps "
                  "the old version until a manual acquire for this module is invoked."},
        {"CAUncheck_Obt", 2,
         "Checkmarking this allows every other open module to keep the old version until a "
         "manual acquire for this module is invoked."},
        {"CAUpdate_Obt", 2,
         "Checkmarking this means that data is never applied to the other open modules after a "
         "child module has applied data and data is checked."},
        {"TempFile_Obt", 0,
         allows + "to ask always for removement of temporarily created paths and projects."},
        {"TempFile_Obt", 2,
         "Checkmarking this means that no temporarily created path or project will be deleted."},
        {"TempFile_Obt", 3, ""},
        {"Metric_Obt", 0, ""},
    };
    auto d = load();
    for (const auto& c : cases) {
        // The cases run in order on one dialog, so each empty expectation also proves the earlier
        // text was replaced.
        d->Option_MouseMove(c.group, c.index);
        EXPECT_EQ(view.text("Help_Lbl"), c.text) << c.group << " " << c.index;
    }
}

// Choosing a font previews it: the preview image is shown, the dialog font is set and a
// description is written. Nothing is applied yet. Apply saves the font into the data folder, hides
// the preview and applies it once. A second Apply with no new choice applies nothing.
TEST_F(OptionsTest, FontIsSavedAndAppliedOnStoring) {
    FontSpec chosen;
    chosen.name = "DejaVu Sans";
    chosen.size = 11;
    chosen.bold = true;
    chosen.weight = 700;
    auto d = load();
    EXPECT_FALSE(view.visible["Letter_Img"]);
    ui.expectFont(chosen);
    d->Font_Cbt_Click();
    EXPECT_TRUE(view.visible["Letter_Img"]);
    EXPECT_EQ(view.font, chosen);
    EXPECT_EQ(view.text("Font_Lbl"), "DejaVu Sans, 11 pt, bold");
    EXPECT_EQ(fontsApplied, 0);

    d->Apply_Cbt_Click();
    EXPECT_FALSE(view.visible["Letter_Img"]);
    EXPECT_EQ(fontsApplied, 1);
    FontSpec saved;
    LoadFontSettings(appData, saved);
    EXPECT_EQ(saved, chosen);
    d->Apply_Cbt_Click();
    EXPECT_EQ(fontsApplied, 1);
}

// LoadDB looks in the Tools folder for VideoQor.rtf, matching the name in any letter case, and
// shows the document as plain text. When no file is found, it shows the path it looked for.
// CheckSpecs shows the report callback's text unchanged, including empty.
TEST_F(OptionsTest, DocumentAndSystemCheck) {
    auto d = load();
    std::string tools = folder("Tools Path");
    d->LoadDB_Cbt_Click();
    EXPECT_EQ(view.text("DB_Tbx"), "Could not find file " + tools + "VideoQor.rtf");
    // \par becomes a newline and \'e9 becomes é; the font table is dropped.
    tmp.write("Tools Path/videoqor.RTF", "{\\rtf1{\\fonttbl{\\f0 Arial;}}Cards\\par Caf\\'e9}");
    d->LoadDB_Cbt_Click();
    EXPECT_EQ(view.text("DB_Tbx"), "Cards\nCaf\u00e9");

    d->CheckSpecs_Cbt_Click();
    EXPECT_EQ(view.text("Check_Tbx"), "");
    report = "OpenGL 4.6";
    d->CheckSpecs_Cbt_Click();
    EXPECT_EQ(view.text("Check_Tbx"), "OpenGL 4.6");
}

// The menu command shows the options window the host returns and waits for it. It then runs
// iniSave once, writes orva30.ini and refreshes the menus.
TEST_F(OptionsTest, TheMenuCommandShowsTheDialogThenStoresAndRefreshes) {
    struct Host : testing::FakeAppHost {
        MemoryOptionsView* options = nullptr;
        OptionsView* optionsWindow() override { return options; }
    } host;
    // The host hands out this view, so whileShown runs during MenuCommand.
    host.options = &view;
    std::vector<std::string> journal;
    m->steps.iniSave = [&] { journal.push_back("iniSave"); };
    m->host = &host;
    // The menus are refreshed after the dialog: without a project, Save is
    // disabled again.
    m->view = &host.view;
    host.view.setMenuEnabled("Project_Save", true);
    // Types a firm, then cancels. UserFirm keeps its value afterwards, so Cancel stores nothing
    // typed.
    view.whileShown = [&](OptionsDialog& d) {
        view.texts["UserFirm_Tbx"] = "Acme";
        d.Cancel_Cbt_Click();
    };
    // Removed first, so its presence afterwards shows the command wrote it.
    RemoveFile(appData + "orva30.ini");
    EXPECT_TRUE(m->MenuCommand("Project_ORVAOptions"));
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(m->settings.UserFirm, "QOR");  // cancelled: nothing taken
    EXPECT_TRUE(FileExists(appData + "orva30.ini"));
    EXPECT_EQ(journal, (std::vector<std::string>{"iniSave"}));
    EXPECT_FALSE(host.view.menuEnabled("Project_Save"));
}

// A key is found only after the two heading lines "ORVA30" and "STRING"; one heading is not
// enough. The first matching line wins, and its value is everything after the first "::". LF-only
// lines work, and the key must match the whole name. A byte such as 0xE9 comes back as UTF-8 é,
// and lines of junk are skipped.
TEST(UserInfo, ReadsTheFirstEntryOfTheKeyUnderTheHeadings) {
    testing::TempFolder tmp;
    struct Case {
        const char* what;
        std::optional<std::string> bytes;
        std::string expected;
    } cases[] = {
        {"missing file", std::nullopt, "-None-"},
        {"no headings", "User ID::7\r\n", "-None-"},
        {"one heading", "ORVA30\r\nUser ID::7\r\n", "-None-"},
        {"first of two", "ORVA30\r\nSTRING\r\nUser ID::7\r\nUser ID::8\r\n", "7"},
        {"LF only, rest after first ::", "ORVA30\nSTRING\nUser ID::a::b", "a::b"},
        {"key must match whole", "ORVA30\r\nSTRING\r\nUser ID2::7\r\nUser::8\r\n", "-None-"},
        {"ANSI", "ORVA30\r\nSTRING\r\nUser ID::Jos\xe9\r\n", "Jos\u00e9"},
        {"NUL and junk", "ORVA30\r\nSTRING\r\n\0\xff::\r\nUser ID::x"s, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveFile(tmp.path() + kUserInfoFile);
        if (c.bytes) tmp.write(kUserInfoFile, *c.bytes);
        EXPECT_EQ(ReadUserInfo(tmp.path(), kUserIdKey, "-None-"), c.expected);
    }
}

// Writing converts the UTF-8 value back to a single byte and writes all line ends as CRLF. It puts
// the two headings first when they are missing, replaces only the first line with the key, and
// appends the key when absent. An empty result means success.
TEST(UserInfo, WritingForcesTheHeadingsAndReplacesOrAppendsTheKey) {
    testing::TempFolder tmp;
    struct Case {
        const char* what;
        std::optional<std::string> before;
        std::string after;
    } cases[] = {
        {"missing file", std::nullopt, "ORVA30\r\nSTRING\r\nUser ID::J\xe9\r\n"},
        {"without headings", "User ID::old\r\nFirm::QOR\r\n",
         "ORVA30\r\nSTRING\r\nUser ID::J\xe9\r\nFirm::QOR\r\n"},
        {"replaces the first", "ORVA30\r\nSTRING\r\nA::1\r\nUser ID::x\r\nUser ID::y\r\n",
         "ORVA30\r\nSTRING\r\nA::1\r\nUser ID::J\xe9\r\nUser ID::y\r\n"},
        {"appends", "ORVA30\nSTRING\nA::1", "ORVA30\r\nSTRING\r\nA::1\r\nUser ID::J\xe9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveFile(tmp.path() + kUserInfoFile);
        if (c.before) tmp.write(kUserInfoFile, *c.before);
        EXPECT_EQ(WriteUserInfo(tmp.path(), kUserIdKey, "J\u00e9"), "");
        // Nothing but the file is left in the folder.
        EXPECT_EQ(testing::FolderFiles(tmp.path()),
                  (std::map<std::string, std::string>{{kUserInfoFile, c.after}}));
        EXPECT_EQ(ReadUserInfo(tmp.path(), kUserIdKey, ""), "J\u00e9");
    }
}

// Temporary names are probed as ORVA0000.txt, ORVA0001.txt and so on. The first name the predicate
// reports free is returned; by default, a name is taken when its file exists. With names below
// ORVA0003.txt reported taken, 0000 to 0002 are skipped and 0003 is returned.
TEST(UserInfo, TemporaryNamesAreNumberedAndMayRunOut) {
    testing::TempFolder tmp;
    auto firstThreeTaken = [&](const std::string& path) {
        return path < tmp.path() + "ORVA0003.txt";
    };
    EXPECT_EQ(FreeUserInfoTempName(tmp.path(), firstThreeTaken), tmp.path() + "ORVA0003.txt");
    tmp.write("ORVA0000.txt", "");
    EXPECT_EQ(FreeUserInfoTempName(tmp.path()), tmp.path() + "ORVA0001.txt");

    tmp.write(kUserInfoFile, "ORVA30\r\nSTRING\r\nUser ID::1\r\n");
    int asked = 0;
    // Reports every name taken. WriteUserInfo probes all 10000 four-digit names, returns
    // kNoFreeNumber and leaves the file's old value in place.
    auto allTaken = [&](const std::string&) { return ++asked > 0; };
    EXPECT_EQ(WriteUserInfo(tmp.path(), kUserIdKey, "2", allTaken), kNoFreeNumber);
    EXPECT_EQ(asked, 10000);
    EXPECT_EQ(ReadUserInfo(tmp.path(), kUserIdKey, ""), "1");
}

TEST(RichText, TextOfADocument) {
    struct Case {
        std::string rtf, text;
    } cases[] = {
        {"plain \xe9", "plain \u00e9"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}\\f0 A\\tab B\\par C}",
         "A\tB\nC"},
        {"{\\rtf1{\\*\\generator X;}\\u8364?\\'80 \\{x\\}\\\\}", "\u20ac\u20ac {x}\\"},
        {"{\\rtf1 unbalanced}}}{{{ \\", "unbalanced "},
        {"{\\rtf1 \\'zz\\'4", "zz4"},
        {"{\\rtf1 \\b99999999999999999999 bold\\b0 }", "bold"},
    };
    for (const auto& c : cases) EXPECT_EQ(RtfToText(c.rtf), c.text) << c.rtf;
}

}  // namespace
}  // namespace orva
