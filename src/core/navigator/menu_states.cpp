/*
 * Sets the main window's menus from the project in hand. SetMenu shows a fixed set of items and
 * enables the project-bound ones only when a room beyond the default entry exists. It also sets
 * the data-check mark and the status-bar path, then lets SetMenuSeparators derive each separator
 * from its group's items. The group tables here are the one list that SetMenuSeparators and
 * MenuSeparatorGroups both read, so separators must be set again after any change of visibility.
 */
#include "navigator/menu_states.h"

#include <initializer_list>

#include "data/data_check.h"
#include "text/paths.h"

namespace orva {
namespace {

constexpr const char* kFileS0[] = {"Project_Open", "Project_Close", "File_Temp", "View_OpenGLFile"};
constexpr const char* kFileS1[] = {"Edit_ProjectOptions", "Edit_ImEx", "File_LocalizeBase"};
constexpr const char* kFileS2[] = {"Project_Save", "Project_SaveAs", "Project_Ship"};
constexpr const char* kFileS3[] = {"File_MainDB_Menu"};
constexpr const char* kFileS4[] = {"File_SendPic"};
constexpr const char* kFileS5[] = {"Project_ORVAOptions", "File_ModifyToolbar"};
constexpr const char* kFileS6[] = {"File_Path1", "File_Path2", "File_Path3", "File_Path4",
                                   "File_Path5", "File_Path6", "File_Path7", "File_Path8",
                                   "File_Path9", "File_Path10"};
constexpr const char* kFileS7[] = {"Project_Exit"};
constexpr const char* kCalcS1[] = {"Ray_x"};
constexpr const char* kCalcS2[] = {"Calc_Probe", "Calc_Aural", "Calc_AuralFilter"};

// Each separator with the items it frames; the spans point into the static arrays above, so they
// stay valid for the whole run.
constexpr MenuSeparatorGroup kGroups[] = {
    {"File_s0", kFileS0}, {"File_s1", kFileS1}, {"File_s2", kFileS2}, {"File_s3", kFileS3},
    {"File_s4", kFileS4}, {"File_s5", kFileS5}, {"File_s6", kFileS6}, {"File_s7", kFileS7},
    {"Calc_s1", kCalcS1}, {"Calc_s2", kCalcS2},
};

// Makes each item visible and enabled; later EnableWhen calls in SetMenu may disable some again,
// so their order after Show matters.
void Show(MainView& view, std::initializer_list<const char*> items) {
    for (const char* item : items) {
        view.setMenuVisible(item, true);
        view.setMenuEnabled(item, true);
    }
}

void EnableWhen(MainView& view, bool enabled, std::initializer_list<const char*> items) {
    for (const char* item : items) view.setMenuEnabled(item, enabled);
}

}  // namespace

std::span<const MenuSeparatorGroup> MenuSeparatorGroups() {
    return kGroups;
}

void SetMenu(MainView& view, const ProjectData& data, const ProjectInHand& project) {
    // Index 0 of the rooms is the default entry: a loaded project has one more.
    const bool loaded = data.set(0).rooms.size() >= 2;
    // 1.
    Show(view, {"Project_New",    "Project_Open",   "Project_Close", "File_Temp",
                "Project_Save",   "Project_SaveAs", "Project_Ship",  "Edit_Menu",
                "View_Menu",      "Mapping_Menu",   "Room_EditRoom", "Edit_Check",
                "View_Room",      "View_Room_Data", "View_RT",       "Calc_Mapping",
                "Mapping_Render", "Room_LookRoom",  "Edit_ImEx",     "Project_ORVAOptions"});
    // 2.-4.
    EnableWhen(view, loaded, {"Project_Save", "Project_SaveAs", "Project_Ship"});
    // The project's path and file name, joined as they stand, go into status field 2.
    view.setStatusText(2, project.ProjectPath + project.ProjectFile);
    EnableWhen(view, loaded, {"Edit_Menu", "Edit_Check"});
    // 5. The data-checked state of the working copy.
    view.setMenuChecked("Edit_Check", false);
    // The data check is asked only when the working folder and its .frd file exist; otherwise the
    // mark stays cleared from the line above.
    if (!project.WorkPath.empty() && FolderExists(project.WorkPath) &&
        FileExists(project.WorkPath + project.WorkFile + ".frd"))
        view.setMenuChecked("Edit_Check",
                           project.dataCheck.IsDataChecked(project.WorkPath, project.WorkFile));
    // 6.-8.
    EnableWhen(view, loaded,
               {"Room_EditRoom", "Edit_ProjectOptions", "View_Menu", "Room_LookRoom",
                "View_Room_Data", "View_RT"});
    // The mapping menu itself stays enabled without a project; only its entries follow the loaded
    // state.
    view.setMenuEnabled("Mapping_Menu", true);
    EnableWhen(view, loaded, {"Mapping_Render", "Calc_Mapping", "Ray_x"});
    EnableWhen(view, true, {"Calc_Probe", "Calc_Aural"});
    for (const char* item : {"Ray_x", "Calc_Probe", "Calc_Aural"}) view.setMenuVisible(item, true);
    // 9.
    Show(view, {"File_MainDB_SpeakerBase", "File_MainDB_Membrix", "Project_WallBase",
                "File_MainDB_Bulb", "File_MainDB_Tape", "Project_IRBase", "View_Vision"});
    // 10.
    SetMenuSeparators(view);
}

void SetMenuSeparators(MainView& view) {
    // A separator shows if any item of its group is visible, enabled or not; for example File_s7
    // follows Project_Exit alone.
    for (const auto& group : kGroups) {
        bool any = false;
        for (const char* item : group.items) any = any || view.menuVisible(item);
        view.setMenuVisible(group.separator, any);
    }
}

}  // namespace orva
