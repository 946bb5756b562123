/*
 * Holds the fixed table of output file types with its two default folder columns and builds from
 * it the default folder tables, the default name list and the display line of a type. The name
 * helpers compare names trimmed and without regard to case, so a list built through AddUniqueName
 * keeps one spelling per folder name.
 */
#include "project/output_folders.h"

#include "text/text.h"

namespace orva {

const std::array<OutputFileType, kOutputFileTypes>& OutputFileTypes() {
    static constexpr std::array<OutputFileType, kOutputFileTypes> kTypes = {{
        {"emp", "Mapping File", "Mapping", "Mapping"},
        {"egl", "OpenGL File", "3D-Files", "3D-Files"},
        {"trc", "Trace File", "Raytracing", "Trace"},
        {"mpc", "Impact File", "Raytracing", "Impact"},
        {"rsp", "Response File", "Raytracing", "Response"},
        {"bir", "Binaural Impulse Response", "Auralisation", "Auralisation"},
        {"eye", "Viewer Location File", "Mapping", "Mapping"},
        {"ppj", "Packed Project", "Archive", "Archive"},
        {"etx", "GL Texture Map", "3D-Files", "Texture-Mappings"},
        {"exr", "User Defined RT", "Archive", "Archive"},
        {"exf", "User Defined Filter", "Archive", "Archive"},
        {"exn", "User Defined Noise", "Archive", "Archive"},
        {"x*", "Exported ASCII File", "Archive", "Ascii"},
        {"dxf", "Exported DXF File", "Archive", "DXF"},
        {"bmp,jpg,gif,png,tif,lwf,pcx,.ico,emf,tga,psp", "Picture File", "Pictures", "Pictures"},
    }};
    return kTypes;
}

void DefaultOutputFolders(OutputFolderTable& table, DefaultColumn mode) {
    table.clear();
    // The table is cleared first, so it always ends with exactly kOutputFileTypes entries; any
    // mode other than Advanced gives the Beginner column.
    for (const auto& t : OutputFileTypes())
        table.emplace_back(mode == DefaultColumn::Advanced ? t.advancedFolder : t.beginnerFolder);
}

OutputFolderNames DefaultOutputFolderNames() {
    return {"Mapping",  "Raytracing", "Auralisation", "Archive", "Pictures",
            "3D-Files", "Trace",      "Impact",       "Response"};
}

int FindName(const OutputFolderNames& list, std::string_view name) {
    std::string wanted = Trim(name);
    for (size_t i = 0; i < list.size(); ++i)
        if (EqualsNoCase(Trim(list[i]), wanted)) return static_cast<int>(i);
    return -1;
}

// With the default names, " trace" returns 6 and adds nothing, while "Texture-Mappings" is
// appended and returns 9.
int AddUniqueName(OutputFolderNames& list, std::string_view name) {
    std::string trimmed = Trim(name);
    if (trimmed.empty()) return -1;
    int found = FindName(list, trimmed);
    if (found >= 0) return found;
    list.push_back(trimmed);
    return static_cast<int>(list.size()) - 1;
}

std::string FileTypeLine(int type) {
    // Type 13 gives "Exported DXF File - (*.dxf)"; an index outside 0..14 gives an empty string.
    if (type < 0 || type >= kOutputFileTypes) return {};
    const auto& t = OutputFileTypes()[static_cast<size_t>(type)];
    return std::string(t.description) + " - (*." + t.extension + ")";
}

}  // namespace orva
