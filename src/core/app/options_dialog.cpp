/*
 * Drives the Options dialog through the abstract OptionsView. Form_Load sets the font and calls
 * Options_Mapin, which copies settings, database folders, user info, option choices and title
 * screen choices into named controls. Options_Mapout reads them back, checks the data folder, and
 * writes settings, folders, user ID, font and title entries. OK and Apply both map out and switch
 * to the returned tab when one needs attention. ShowOptionsDialog runs load, the modal loop and
 * one unload, which saves program settings, before the after-close callback runs.
 */
#include "app/options_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "app/folders.h"
#include "app/font_settings.h"
#include "app/user_info.h"
#include "modules/tool_programs.h"
#include "modules/tools.h"
#include "platform/files.h"
#include "project/select_path.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/rich_text.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kTitleFlex = "Title_Flex";
constexpr const char* kTitleTime = "TitleTime_HScr";
constexpr const char* kDefaultTitleChoice = "Always";
constexpr const char* kDefaultTime = "100";
constexpr const char* kNoUserId = "-None-";
constexpr const char* kDatabaseDocument = "VideoQor.rtf";
// An 8 MiB cap (8 << 20 bytes) on the database document read by LoadDB_Cbt_Click.
constexpr std::uint64_t kMaxDocumentBytes = 8u << 20;

// Title grid rows 1..14 map to entries row - 1. Title_Flex_Click passes the same zero-based
// position, row - 1, to the title tool.
constexpr const char* kTitleModules[kTitleRows] = {
    "Main",          "Speaker Base",  "Raytracing", "Vision",           "Eyes",
    "Area Mapping",  "Room Editor",   "Probe",      "Balloon",          "Texture Base",
    "Material Base", "Import/Export", "Doda",       "Light Source Base"};
// The area mapping row is stored under the module's former name.
constexpr int kAreaMappingRow = 6;
// Row 6 is "Area Mapping" (entry 5 above). TitleKey gives this key for that row; every other row
// uses its shown name.
constexpr const char* kAreaMappingKey = "Standard Mapping";

// OptionHelpText puts this before each text that does not already start with "Checkmarking this".
// In every group, only the third text starts that way.
constexpr const char* kHelpPrefix = "Checkmarking this allows the program ";

// One option group's three help texts, indexed by option 0..2.
struct HelpTexts {
    const char* group;
    const char* texts[3];
};
// Texts that do not begin with "Checkmarking this" get the prefix above.
constexpr HelpTexts kHelp[] = {
    {"CAApply_Obt",
     {"to ask always for check data before it applies data to "
      "the other open modules.",
      "to check data automatically before it applies data to the "
      "other open modules.",
      "Checkmarking this means that the check data procedure "
      "has to be done manually by the user."}},
    {"CACheck_Obt",
     {"to ask always for applying data to the parent module "
      "after finishing data checking.",
      "to apply data automatically to the parent module "
      "after finishing data checking.",
      "Checkmarking this means that checking data "
      "is never followed by an apply data command."}},
    {"CAUncheck_Obt",
     {"to ask always for closing of all other open module "
      "after a child module has applied data and data is not checked."
      "Otherwise every other open modules keeps the old version "
      "until a manual acquire for this module is invoked.",
      "to close automatically all other open modules "
      "after a child module has applied data and data is not checked.",
      "Checkmarking this allows "
      "every other open module to keep the old version "
      "until a manual acquire for this module is invoked."}},
    {"CAUpdate_Obt",
     {"to ask always for applying data to the other open modules "
      "after a child module has applied data and data is checked.",
      "to apply data automatically to the other open modules "
      "after a child module has applied data and data is checked.",
      "Checkmarking this means that data is never applied to the other open modules "
      "after a child module has applied data and data is checked."}},
    {"TempFile_Obt",
     {"to ask always for removement of temporarily created "
      "paths and projects.",
      "to remove temporarily created paths "
      "and projects automatically.",
      "Checkmarking this means that no "
      "temporarily created path or project "
      "will be deleted."}},
};

std::string BaseTbx(int row) {
    return ControlName("BasePath_Tbx", row);
}
std::string BaseChk(int row) {
    return ControlName("BasePath_Chk", row);
}

}  // namespace

std::string ControlName(const std::string& name, int index) {
    return name + "(" + std::to_string(index) + ")";
}

std::string TitleModule(int row) {
    return row >= 1 && row <= kTitleRows ? kTitleModules[row - 1] : "";
}

std::string TitleKey(int row) {
    return row == kAreaMappingRow ? kAreaMappingKey : TitleModule(row);
}

std::string OptionHelpText(const std::string& group, int index) {
    // An index outside 0..2 or an unknown group gives "". Example: ("TempFile_Obt", 1) gives the
    // prefix followed by "to remove temporarily created paths and projects automatically."
    if (index < 0 || index > 2) return "";
    for (const auto& h : kHelp) {
        if (group != h.group) continue;
        std::string text = h.texts[index];
        // rfind with position 0 only matches at the start, so this tests whether the text begins
        // with the phrase.
        return text.rfind("Checkmarking this", 0) == 0 ? text : kHelpPrefix + text;
    }
    return "";
}

// Values below 10 are very short, 10..49 short, 50..99 medium, 100..149 long, and 150 or more very
// long. The default time of 100 shows "Long".
std::string TitleTimeWord(int value) {
    if (value < 10) return "Very short";
    if (value < 50) return "Short";
    if (value < 100) return "Medium";
    if (value < 150) return "Long";
    return "Very long";
}

std::string FontDescription(const FontSpec& font) {
    // An empty name and a size of 0 or less stand for the desktop defaults. Example: Arial, size
    // 10, bold gives "Arial, 10 pt, bold".
    std::string d = font.name.empty() ? std::string("Desktop font") : font.name;
    d += font.size > 0 ? ", " + std::to_string(font.size) + " pt" : std::string(", desktop size");
    if (font.bold) d += ", bold";
    if (font.italic) d += ", italic";
    if (font.underline) d += ", underlined";
    if (font.strikethrough) d += ", struck through";
    return d;
}

std::int32_t GetRegSettings_Time(const UserSettings& user) {
    // A missing key reads as "100".
    std::string text =
        Trim(user.get(kTitleApplication, kTitleSection, kTitleTimeKey, kDefaultTime));
    // The leading number, as far as it goes; beyond 32 bits it stops at the limit.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll gives 0 when there are no leading digits, so "450 ms" gives 450 and "abc" gives 0.
    // The clamp keeps huge values inside int32 instead of wrapping them.
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// chosenFont_ starts as the program font. fontChanged_ decides which of the two fonts is shown and
// which is stored.
OptionsDialog::OptionsDialog(OptionsContext context, OptionsView& view)
    : c_(std::move(context)), view_(view), chosenFont_(c_.font) {}

void OptionsDialog::Form_Load() {
    // The controls take the program font before they are filled, and the letter image starts
    // hidden.
    view_.setDialogFont(c_.font);
    Letter(false);
    Options_Mapin();
}

void OptionsDialog::Form_Unload() {
    // unloaded_ ensures the settings are saved once, even though both the view and
    // ShowOptionsDialog may call Form_Unload.
    if (unloaded_) return;
    unloaded_ = true;
    SaveProgramSettings(c_.settings);
}

void OptionsDialog::Options_Mapin() {
    // loading_ stays true while the controls are filled, so handlers of events the view raises
    // meanwhile can check loading().
    loading_ = true;
    SettingsStore& s = c_.settings;
    // The stored path is given its trailing slash here, so Options_Mapout compares it in the same
    // form it reads from the box.
    s.OrvaPath = WithSlash(s.OrvaPath);
    view_.setText("ORVAPath_Tbx", s.OrvaPath);

    for (int row = 0; row < kDatabaseKinds; ++row) {
        // flags is set by GetDatabaseFolder, and only the autoupdate bit reaches the check box.
        std::int32_t flags = 0;
        view_.setText(BaseTbx(row), GetDatabaseFolder(c_.folders, row, flags));
        view_.setChecked(BaseChk(row), (flags & kDirAutoUpdate) != 0);
    }

    view_.setText("UserName_Tbx", s.UserName);
    view_.setText("UserFirm_Tbx", s.UserFirm);
    view_.setChecked("AniMsg_Chk", s.AnimatedMessages);
    view_.setChecked("Snd_Chk", !s.SoundsOff);
    view_.setChecked("MenuHelp_Chk", !s.MenuHelpOff);
    for (const auto& g : kOptionGroups) {
        // A stored choice outside 0..2 shows as no option selected (-1).
        int choice = s.Choices[static_cast<size_t>(g.choice)];
        view_.setOption(g.name, choice >= 0 && choice <= 2 ? choice : -1);
    }
    // Only a factor of exactly 1.0 selects metric (option 0); any other factor selects option 1.
    view_.setOption("Metric_Obt", s.LengthUnitFactor == 1.0f ? 0 : 1);
    view_.setText("UserID_Tbx",
                  ReadUserInfo(c_.folders.GetProgramFolder(kAppDataFolder), kUserIdKey, kNoUserId));

    // Creates the kTitleRows module rows plus a header row, in three columns: module name, choice,
    // and the Show! cell.
    view_.setGridSize(kTitleFlex, kTitleRows + 1, 3);
    view_.setGridText(kTitleFlex, 0, 0, "Module");
    view_.setGridText(kTitleFlex, 0, 1, "Show Title Screen");
    view_.setGridText(kTitleFlex, 0, 2, "");
    view_.setGridChoices(kTitleFlex, 1, {"Always", "Once", "Never"});
    for (int row = 1; row <= kTitleRows; ++row) {
        // The area mapping row is stored under its former name; a choice made
        // before that name was used is still found under the shown one.
        std::string shown =
            c_.user.get(kTitleApplication, kTitleSection, TitleModule(row), kDefaultTitleChoice);
        // For row 6 the fallback is the value under the shown name, which itself defaults to
        // "Always".
        std::string choice = row == kAreaMappingRow ? c_.user.get(kTitleApplication, kTitleSection,
                                                                  TitleKey(row), shown)
                                                    : shown;
        view_.setGridText(kTitleFlex, row, 0, TitleModule(row));
        view_.setGridText(kTitleFlex, row, 1, choice);
        view_.setGridText(kTitleFlex, row, 2, "Show!");
    }
    view_.setScrollRange(kTitleTime, kTitleTimeMin, kTitleTimeMax);
    // The stored time is clamped to the scroll range, so 450 shows as 300 and a negative value
    // shows as 0.
    view_.setScrollValue(kTitleTime, std::clamp<std::int32_t>(GetRegSettings_Time(c_.user),
                                                              kTitleTimeMin, kTitleTimeMax));
    // Updates the time label for the value just set.
    TitleTime_HScr_Change();

    // If a font was chosen but not yet stored, a later remap still shows that chosen font.
    view_.setText("Font_Lbl", FontDescription(fontChanged_ ? chosenFont_ : c_.font));
    loading_ = false;
}

int OptionsDialog::Options_Mapout() {
    SettingsStore& s = c_.settings;
    // 1.-2. The data folder.
    std::string folder = WithSlash(Trim(view_.text("ORVAPath_Tbx")));
    // An empty or missing folder stops the mapout before anything is stored and returns the
    // General tab.
    if (folder.empty() || !FolderExists(folder)) {
        UserErrorShow(c_.ui, c_.versionTitle, "ORVA Path does not exist");
        return kTabGeneral;
    }
    // The comparison ignores case and uses trailing slashes on both sides, so only a real change
    // of path triggers the warning.
    if (!EqualsNoCase(folder, WithSlash(s.OrvaPath))) {
        const std::string cr = "\r";
        bool change =
            YesOrNoShow(c_.ui, c_.versionTitle,
                        "WARNING:  Changing ORVA Path will" + cr + cr +
                            "1. Corrupt Data Transfer With All Currently Open ORVA Modules" + cr +
                            "2. Make ORVA Forget About All Previous Imports from ORVA 2.1" + cr +
                            "3. Make ORVA Forget About All of Your Custom Configurations" + cr +
                            cr + "Are You Sure to Change ORVA Path Now");
        // If the user declines, the old path is put back in the box and the rest of the mapout
        // still runs.
        if (change)
            s.OrvaPath = folder;
        else
            view_.setText("ORVAPath_Tbx", s.OrvaPath);
    }

    // 3. The database folders, each with its autoupdate line.
    for (int row = 0; row < kDatabaseKinds; ++row) {
        // Every folder is written with the autoupdate and write-autoupdate bits set; a checked box
        // adds kDirAutoUpdateYes.
        std::int32_t flags = kDirAutoUpdate | kDirWriteAutoUpdate;
        if (view_.checked(BaseChk(row))) flags |= kDirAutoUpdateYes;
        SetDatabaseFolder(c_.folders, row, flags, WithSlash(Trim(view_.text(BaseTbx(row)))));
    }

    // 4.-5.
    s.UserName = view_.text("UserName_Tbx");
    s.UserFirm = view_.text("UserFirm_Tbx");
    s.AnimatedMessages = view_.checked("AniMsg_Chk");
    s.SoundsOff = !view_.checked("Snd_Chk");
    s.MenuHelpOff = !view_.checked("MenuHelp_Chk");
    for (const auto& g : kOptionGroups) {
        int index = view_.option(g.name);
        // A group with no option selected keeps its stored choice.
        if (index >= 0) s.Choices[static_cast<size_t>(g.choice)] = index;
    }
    // Option 0 sets the factor to 1.0 (metric); any other option sets kFeetFactor.
    s.LengthUnitFactor = view_.option("Metric_Obt") == 0 ? 1.0f : kFeetFactor;

    // 6.
    std::string error = WriteUserInfo(c_.folders.GetProgramFolder(kAppDataFolder), kUserIdKey,
                                      Trim(view_.text("UserID_Tbx")));
    // A failed user ID write is reported, but the remaining steps still run.
    if (!error.empty()) UserErrorShow(c_.ui, c_.versionTitle, error);

    // 7.
    if (fontChanged_) {
        // The chosen font becomes the program font, is saved under the data path (which may have
        // changed above), and is applied. fontChanged_ is then cleared so a second Apply does not
        // save it again.
        c_.font = chosenFont_;
        SaveFontSettings(s.OrvaPath, c_.font);
        if (c_.applyFont) c_.applyFont();
        fontChanged_ = false;
    }

    // 8.
    for (int row = 1; row <= kTitleRows; ++row)
        c_.user.set(kTitleApplication, kTitleSection, TitleKey(row),
                    view_.gridText(kTitleFlex, row, 1));
    // The loop above writes each grid choice under TitleKey, so the area mapping row goes to its
    // former key. The scroll value is then stored as the time.
    c_.user.set(kTitleApplication, kTitleSection, kTitleTimeKey,
                std::to_string(view_.scrollValue(kTitleTime)));
    // -1 tells OK and Apply that nothing needs attention.
    return -1;
}

void OptionsDialog::Letter(bool visible) {
    view_.setVisible("Letter_Img", visible);
}

void OptionsDialog::Ok_Cbt_Click() {
    // A tab index means the mapout stopped: that tab is shown and the dialog stays open.
    int tab = Options_Mapout();
    if (tab >= 0) {
        view_.showTab(tab);
        return;
    }
    Letter(false);
    view_.closeDialog();
}

void OptionsDialog::Apply_Cbt_Click() {
    // Apply stores the same way as OK but keeps the dialog open; on success it only hides the
    // letter image.
    int tab = Options_Mapout();
    if (tab >= 0)
        view_.showTab(tab);
    else
        Letter(false);
}

// Cancel only closes the dialog. Form_Unload still saves the program settings, but the edits in
// the controls are not mapped out.
void OptionsDialog::Cancel_Cbt_Click() {
    view_.closeDialog();
}

void OptionsDialog::Font_Cbt_Click() {
    // The picker starts from the font chosen earlier, if there is one.
    FontSpec font = fontChanged_ ? chosenFont_ : c_.font;
    if (!c_.ui.chooseFont(font)) return;
    chosenFont_ = font;
    fontChanged_ = true;
    view_.setDialogFont(font);
    view_.setText("Font_Lbl", FontDescription(font));
    // The letter image marks a font that was chosen but not yet stored.
    Letter(true);
}

void OptionsDialog::TitleTime_HScr_Change() {
    view_.setText("TitleTime_Lbl", TitleTimeWord(view_.scrollValue(kTitleTime)));
}

void OptionsDialog::Title_Flex_Click(int row, int column) {
    // Only clicks in the Show! column of a module row start a preview. The row is passed as row -
    // 1, its zero-based index.
    if (column != 2 || row < 1 || row > kTitleRows) return;
    if (!c_.tools.StartTitleTool(static_cast<std::int16_t>(row - 1), true))
        c_.tools.ReportNotStarted(kTitleTool, c_.tools.ToolSearchFolders());
}

void OptionsDialog::BaseBrowse_Cbt_Click(int row) {
    if (row < 0 || row >= kDatabaseKinds) return;
    std::string folder = view_.text(BaseTbx(row));
    // pblSelectPath edits folder in place; if it comes back empty, the box keeps its text.
    pblSelectPath(c_.ui, folder);
    if (!folder.empty()) view_.setText(BaseTbx(row), folder);
}

void OptionsDialog::LoadDB_Cbt_Click() {
    std::string tools = c_.folders.GetProgramFolder(kToolsFolder);
    std::string path = tools + NameInFolder(tools, kDatabaseDocument);
    std::optional<std::string> bytes;
    // A missing tools folder, a missing file, or a read that returns nothing all show "Could not
    // find file" with the path.
    if (!tools.empty() && FileExists(path)) bytes = ReadWholeFile(path, kMaxDocumentBytes);
    view_.setText("DB_Tbx", bytes ? RtfToText(*bytes) : "Could not find file " + path);
}

void OptionsDialog::CheckSpecs_Cbt_Click() {
    // Without a systemReport function the box is cleared.
    view_.setText("Check_Tbx", c_.systemReport ? c_.systemReport() : std::string());
}

void OptionsDialog::Option_MouseMove(const std::string& group, int index) {
    view_.setText("Help_Lbl", OptionHelpText(group, index));
}

void ShowOptionsDialog(const OptionsContext& context, OptionsView& view,
                       const std::function<void()>& afterClose) {
    // The dialog gets its own copy of the context. Copying an OptionsContext keeps its references,
    // so they still point at the main module's settings, folders and font.
    OptionsDialog dialog(context, view);
    dialog.Form_Load();
    view.showModal(dialog);
    // However the window went away, the settings are stored once.
    dialog.Form_Unload();
    // afterClose may be empty.
    if (afterClose) afterClose();
}

}  // namespace orva
