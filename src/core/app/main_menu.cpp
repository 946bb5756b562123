/*
 * Holds the main window's menu bar and toolbar as two constant tables in static storage, handed
 * out as spans so that the GUI and the tests read the same definitions. Each menu item's name is
 * also the key under which MainModule::commands keeps its handler. A toolbar button names one of
 * those items, and Main_Atb_ButtonClick runs it through MenuCommand. RecentItemName builds the
 * names of the recent-project slots, so callers can reach them without scanning the table.
 */
#include "app/main_menu.h"

#include <array>

namespace orva {
namespace {

// Top-level menus have an empty parent, and every submenu parent (File_MainDB_Menu, File_SendPic,
// View_Room, OLE_Test) appears before its children, so a single pass can build the tree. Each
// separator ("-") still gets its own unique name. File_s6 and the ten File_Path slots start
// hidden, as does Menu_OLE, which Form_KeyDown toggles on Ctrl+Shift+F3. Edit_Check is the only
// checkable item.
constexpr MenuItemDef kItems[] = {
    {"File_Menu", "", "&File", ""},
    {"Project_New", "File_Menu", "&New Project...", "Ctrl+N"},
    {"File_s0", "File_Menu", "-", ""},
    {"Project_Open", "File_Menu", "&Open Project...", "Ctrl+O"},
    {"Project_Close", "File_Menu", "&Close Project", ""},
    {"File_Temp", "File_Menu", "&Temporary Projects...", ""},
    {"View_OpenGLFile", "File_Menu", "Open Open&GL File...", ""},
    {"File_s1", "File_Menu", "-", ""},
    {"Edit_ProjectOptions", "File_Menu", "Project O&ptions...", ""},
    {"Edit_ImEx", "File_Menu", "&Import/Export...", ""},
    {"File_LocalizeBase", "File_Menu", "&Localize Databases...", ""},
    {"File_s2", "File_Menu", "-", ""},
    {"Project_Save", "File_Menu", "&Save Project", "Ctrl+S"},
    {"Project_SaveAs", "File_Menu", "Save Project &As...", "Ctrl+Shift+S"},
    {"Project_Ship", "File_Menu", "S&hip Project...", ""},
    {"Project_Install", "File_Menu", "Install Proj&ect...", ""},
    {"File_s3", "File_Menu", "-", ""},
    {"File_MainDB_Menu", "File_Menu", "&Databases", ""},
    {"File_MainDB_SpeakerBase", "File_MainDB_Menu", "&Speaker Base", ""},
    {"File_MainDB_Membrix", "File_MainDB_Menu", "&Membrix", ""},
    {"File_MainDB_ZLDViewer", "File_MainDB_Menu", "&ZLD Viewer", ""},
    {"Project_WallBase", "File_MainDB_Menu", "&Wall Material Base", ""},
    {"File_MainDB_Bulb", "File_MainDB_Menu", "&Light Source Base", ""},
    {"File_MainDB_Tape", "File_MainDB_Menu", "&Texture Base", ""},
    {"Project_IRBase", "File_MainDB_Menu", "&IR Base", ""},
    {"File_s4", "File_Menu", "-", ""},
    {"File_SendPic", "File_Menu", "Send Pict&ure", ""},
    {"File_SendPic_OrvaPad", "File_SendPic", "to &Picture Pad", ""},
    {"File_SendPic_File", "File_SendPic", "to &File...", ""},
    {"File_SendPic_Clipboard", "File_SendPic", "to &Clipboard", ""},
    {"File_s5", "File_Menu", "-", ""},
    {"Project_ORVAOptions", "File_Menu", "O&RVA Options...", ""},
    {"File_ModifyToolbar", "File_Menu", "&Modify Toolbar...", ""},
    {"File_s6", "File_Menu", "-", "", false},
    {"File_Path1", "File_Menu", "&1", "", false},
    {"File_Path2", "File_Menu", "&2", "", false},
    {"File_Path3", "File_Menu", "&3", "", false},
    {"File_Path4", "File_Menu", "&4", "", false},
    {"File_Path5", "File_Menu", "&5", "", false},
    {"File_Path6", "File_Menu", "&6", "", false},
    {"File_Path7", "File_Menu", "&7", "", false},
    {"File_Path8", "File_Menu", "&8", "", false},
    {"File_Path9", "File_Menu", "&9", "", false},
    {"File_Path10", "File_Menu", "1&0", "", false},
    {"File_s7", "File_Menu", "-", ""},
    {"Project_Exit", "File_Menu", "E&xit", "Ctrl+Q"},

    {"Edit_Menu", "", "&Edit", ""},
    {"Room_EditRoom", "Edit_Menu", "&Room Data Editor", ""},
    {"Edit_Check", "Edit_Menu", "&Check Data", "", true, true},

    {"View_Menu", "", "&View", ""},
    {"View_Room", "View_Menu", "&Room", ""},
    {"View_Room_Data", "View_Room", "Room &Data", ""},
    {"Room_LookRoom", "View_Room", "Room &Viewer", ""},
    {"View_FromLoudspeaker", "View_Room", "From &Loudspeaker...", ""},
    {"View_FromSeat", "View_Room", "From Listener &Seat...", ""},
    {"View_RT", "View_Menu", "Ray &Tracing Results", ""},
    {"View_Vision", "View_Menu", "&Vision", ""},

    {"Mapping_Menu", "", "&Calculate", ""},
    {"Calc_Mapping", "Mapping_Menu", "Standard &Mapping", ""},
    {"Mapping_Render", "Mapping_Menu", "Mapping &Render", ""},
    {"Calc_s1", "Mapping_Menu", "-", ""},
    {"Ray_x", "Mapping_Menu", "Ray &Tracing", ""},
    {"Calc_s2", "Mapping_Menu", "-", ""},
    {"Calc_Probe", "Mapping_Menu", "&Probe", ""},
    {"Calc_Aural", "Mapping_Menu", "&Auralisation", ""},
    {"Calc_AuralFilter", "Mapping_Menu", "Auralisation &Filter", ""},

    {"Window_Menu", "", "&Window", ""},
    {"Window_Quarter_UL", "Window_Menu", "Upper &Left", ""},
    {"Window_Quarter_UR", "Window_Menu", "Upper &Right", ""},
    {"Window_Quarter_LL", "Window_Menu", "Lo&wer Left", ""},
    {"Window_Quarter_LR", "Window_Menu", "Low&er Right", ""},
    {"Window_Quarter_Center", "Window_Menu", "&Center", ""},
    {"Window_CascadeWindows", "Window_Menu", "C&ascade Windows", ""},

    {"Help_Menu", "", "&Help", ""},
    {"Help_Topics", "Help_Menu", "Help &Topics", "F1"},
    {"Help_Report", "Help_Menu", "System &Report...", ""},
    {"Help_SystemInfo", "Help_Menu", "System &Information...", ""},
    {"Help_Memory", "Help_Menu", "&Memory...", ""},
    {"Help_LibraryLog", "Help_Menu", "&Library Log", ""},
    {"Help_SpkrUpdate", "Help_Menu", "&Speaker Models Update...", ""},
    {"Help_ORVAUpdate", "Help_Menu", "ORVA &Update...", ""},
    {"Help_Info", "Help_Menu", "&About ORVA...", ""},

    // Diagnostics, hidden until Ctrl+Shift+F3.
    {"Menu_OLE", "", "&OLE", "", false},
    {"OLE_Test", "Menu_OLE", "&Test Modules", ""},
    {"OLE_Test1", "OLE_Test", "&1 Viewer", ""},
    {"OLE_Test2", "OLE_Test", "&2 Speaker Model", ""},
    {"OLE_Test3", "OLE_Test", "&3 Import/Export", ""},
    {"OLE_Test4", "OLE_Test", "&4 Vision", ""},
    {"OLE_Test5", "OLE_Test", "&5 Mapping", ""},
    {"OLE_Test6", "OLE_Test", "&6 Ray Tracing", ""},
    {"OLE_Test7", "OLE_Test", "&7 Room", ""},
    {"OLE_Test8", "OLE_Test", "&8 Auralisation", ""},
    {"OLE_Test9", "OLE_Test", "&9 Wall Material", ""},
    {"OLE_Test10", "OLE_Test", "1&0 Probe", ""},
    {"Ole_CheckCompVersions", "Menu_OLE", "Check Component &Versions", ""},
    {"OLE_Comp", "Menu_OLE", "&Components", ""},
};

// The item field must match a name in kItems exactly, because the click is dispatched through
// MenuCommand on that name. A guarded button does nothing while its item is disabled or hidden, or
// while there is no view. The six window-arrangement buttons are unguarded, so they always run
// their command.
constexpr ToolbarButtonDef kButtons[] = {
    {"ID_OpenProject", "Project_Open", true, "Open Project", "document-open"},
    {"ID_Save", "Project_Save", true, "Save Project", "document-save"},
    {"ID_Options", "Project_ORVAOptions", true, "ORVA Options", "preferences-system"},
    {"ID_ViewProData", "Room_EditRoom", true, "Room Data Editor", "document-edit"},
    {"ID_RenderRoom", "Room_LookRoom", true, "Room Viewer", "view-preview"},
    {"ID_StandardMapping", "Calc_Mapping", true, "Standard Mapping", "view-grid"},
    {"ID_InvokeProbe", "Calc_Probe", true, "Probe", ""},
    {"ID_RayTracing", "Ray_x", true, "Ray Tracing", ""},
    {"ID_Doda", "Calc_Aural", true, "Auralisation", "audio-volume-high"},
    {"ID_Print", "File_SendPic_OrvaPad", true, "Send Picture to Picture Pad", "document-print"},
    {"ID_SavePicture", "File_SendPic_File", true, "Save Picture", ""},
    {"ID_CopyPicture", "File_SendPic_Clipboard", true, "Copy Picture", "edit-copy"},
    {"ID_UpperLeft", "Window_Quarter_UL", false, "Upper Left", ""},
    {"ID_UpperRight", "Window_Quarter_UR", false, "Upper Right", ""},
    {"ID_LowerLeft", "Window_Quarter_LL", false, "Lower Left", ""},
    {"ID_LowerRight", "Window_Quarter_LR", false, "Lower Right", ""},
    {"ID_Center", "Window_Quarter_Center", false, "Center", ""},
    {"ID_Cascade", "Window_CascadeWindows", false, "Cascade Windows", ""},
};

}  // namespace

// The span points into a static array, so it stays valid for the whole life of the program and is
// never copied.
std::span<const ToolbarButtonDef> ToolbarButtons() {
    return kButtons;
}

// The span is in menu order, which places every parent before its children. This is the table the
// GUI builds from and the in-memory test view mirrors.
std::span<const MenuItemDef> MainMenuItems() {
    return kItems;
}

// Builds the item name from a 1-based index, for example 3 gives "File_Path3" and 10 gives
// "File_Path10". There is no range check: an index outside 1 to kRecentItems yields a name that no
// item in kItems carries, so a lookup on it will not find a menu item.
std::string RecentItemName(int index) {
    return "File_Path" + std::to_string(index);
}

}  // namespace orva
