#pragma once
// The Options dialog without its widgets: what each control shows and what
// each of its events does. The form (Qt, or a memory model in tests) names
// its controls as below and forwards every user event here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/program_folders.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace orva {

class Tools;
class OptionsDialog;

// The dialog's controls by name. Arrays of controls carry their index in
// brackets: "BasePath_Tbx(3)", "CAApply_Obt(1)".
class OptionsView {
  public:
    virtual ~OptionsView() = default;
    // Text boxes and labels.
    virtual void setText(const std::string& control, const std::string& text) = 0;
    virtual std::string text(const std::string& control) const = 0;
    // Check boxes.
    virtual void setChecked(const std::string& control, bool checked) = 0;
    virtual bool checked(const std::string& control) const = 0;
    // Option groups by the group's name ("CAApply_Obt"): the index of the
    // selected option, -1 when none is.
    virtual void setOption(const std::string& group, int index) = 0;
    virtual int option(const std::string& group) const = 0;
    // The scroll bar.
    virtual void setScrollRange(const std::string& control, int minimum, int maximum) = 0;
    virtual void setScrollValue(const std::string& control, int value) = 0;
    virtual int scrollValue(const std::string& control) const = 0;
    // The grid: texts by row and column, row 0 the header; a column with
    // choices offers them for every row below the header.
    virtual void setGridSize(const std::string& control, int rows, int columns) = 0;
    virtual void setGridText(const std::string& control, int row, int column,
                             const std::string& text) = 0;
    virtual std::string gridText(const std::string& control, int row, int column) const = 0;
    virtual void setGridChoices(const std::string& control, int column,
                                const std::vector<std::string>& choices) = 0;
    virtual void setVisible(const std::string& control, bool visible) = 0;
    virtual void showTab(int tab) = 0;
    // The dialog's own controls take the font.
    virtual void setDialogFont(const FontSpec& font) = 0;
    // Shows the dialog modally, forwarding its events to `dialog`; returns
    // once it has closed (and told the dialog with Form_Unload).
    virtual void showModal(OptionsDialog& dialog) = 0;
    virtual void closeDialog() = 0;
};

// What the dialog works on.
struct OptionsContext {
    Ui& ui;
    UserSettings& user;
    ProgramFolders& folders;
    SettingsStore& settings;
    FontSpec& font;  // the program font
    Tools& tools;    // the title screen previews
    std::string versionTitle;
    // After a new program font was saved: apply it to the open forms and
    // the modules. May be empty.
    std::function<void()> applyFont;
    // The system and graphics report; empty: nothing to report.
    std::function<std::string()> systemReport;
};

// The tabs, in order.
enum OptionsTab : int {
    kTabGeneral = 0,
    kTabDatabases,
    kTabUser,
    kTabMessages,
    kTabUnits,
    kTabTitles,
    kTabSystem,
    kOptionsTabCount
};

inline constexpr const char* kTitleApplication = "ORVA 4.0 Tools";
inline constexpr const char* kTitleSection = "Title Screens";
inline constexpr const char* kTitleTimeKey = "Time";
inline constexpr int kTitleRows = 14;  // module rows below the header
// The range of TitleTime_HScr.
inline constexpr int kTitleTimeMin = 0;
inline constexpr int kTitleTimeMax = 300;

// The option groups and their stored choice (index into the five choices).
struct OptionGroup {
    const char* name;
    int choice;
};
inline constexpr std::array<OptionGroup, 5> kOptionGroups{{{"CAApply_Obt", 0},
                                                           {"CACheck_Obt", 1},
                                                           {"CAUncheck_Obt", 2},
                                                           {"CAUpdate_Obt", 3},
                                                           {"TempFile_Obt", 4}}};

// "BasePath_Tbx" and 3 -> "BasePath_Tbx(3)".
std::string ControlName(const std::string& name, int index);
// The module shown in a title row (1..14), "" for others.
std::string TitleModule(int row);
// The key a title row's choice is stored under.
std::string TitleKey(int row);
// The explanation of an option (group name, index 0..2), "" for others.
std::string OptionHelpText(const std::string& group, int index);
// The word TitleTime_Lbl shows for a scroll value.
std::string TitleTimeWord(int value);
// The label text of a font ("Arial, 10 pt, bold").
std::string FontDescription(const FontSpec& font);
// The "Time" setting as a number: its leading integer as text, 0 when it
// has none.
std::int32_t GetRegSettings_Time(const UserSettings& user);

class OptionsDialog {
  public:
    OptionsDialog(OptionsContext context, OptionsView& view);

    void Form_Load();
    // Closing in any way stores the program settings.
    void Form_Unload();
    void Options_Mapin();
    // -1 when everything was stored, else the tab that needs attention.
    int Options_Mapout();
    void Letter(bool visible);

    void Ok_Cbt_Click();
    void Apply_Cbt_Click();
    void Cancel_Cbt_Click();
    void Font_Cbt_Click();
    void TitleTime_HScr_Change();
    void Title_Flex_Click(int row, int column);
    // The folder picker on database row `row`.
    void BaseBrowse_Cbt_Click(int row);
    void LoadDB_Cbt_Click();
    void CheckSpecs_Cbt_Click();
    // The mouse over an option button: its explanation in Help_Lbl.
    void Option_MouseMove(const std::string& group, int index);

    bool loading() const { return loading_; }
    bool fontChanged() const { return fontChanged_; }

  private:
    OptionsContext c_;
    OptionsView& view_;
    FontSpec chosenFont_;
    bool fontChanged_ = false;
    bool loading_ = false;
    bool unloaded_ = false;
};

// The options command of the main window: shows the dialog in `view`; the
// settings are stored when it closes, and `afterClose` runs last (the main
// ini file and the menus).
void ShowOptionsDialog(const OptionsContext& context, OptionsView& view,
                       const std::function<void()>& afterClose);

}  // namespace orva
