/*
 * Maps tool kinds to program file names and finds those files on disk, matching names without
 * regard to case and trying the name without ".exe" next. ToolFolders gives the order in which a
 * caller walks folders with FindProgramIn. MissingProgramText and FolderListText turn the same
 * folder list into the message shown when none of the folders holds the program.
 */
#include "modules/tool_programs.h"

#include "text/paths.h"
#include "text/text.h"

namespace orva {

std::string ToolProgram(int kind) {
    switch (kind) {
        case kToolSpeakerModels:
            return "ORVASpkr.exe";
        case kToolLightSources:
            return "ORVABulb.exe";
        case kToolWallMaterials:
            return "ORVAWall.exe";
        case kToolTextures:
            return "ORVATape.exe";
        case kToolImportExport:
            return "ORVAImEx.exe";
        case kToolOpenGLViewer:
            return "ORVAView.exe";
        case kToolVision:
            return "ORVAVisi.exe";
        case kToolModulators:
        case kToolRadiators:
            return "ORVAIRBase.exe";
        default:
            return "";
    }
}

std::string FindProgramIn(const std::string& folder, const std::string& program) {
    if (folder.empty() || program.empty()) return "";
    std::string dir = ResolveNoCase(WithSlash(folder));
    std::vector<std::string> names{program};
    // The size check keeps a bare ".exe" from being cut down to an empty name; "Tool.exe" gives
    // the candidates "Tool.exe", then "Tool".
    if (EndsWithNoCase(program, ".exe") && program.size() > 4)
        names.push_back(program.substr(0, program.size() - 4));
    for (const auto& name : names) {
        auto hit = FindNoCase(dir, name);
        // A match that FileExists does not accept falls through to the next candidate name.
        if (hit && FileExists(*hit)) return *hit;
    }
    return "";
}

std::vector<std::string> ToolFolders(const std::string& ownFolder) {
    std::vector<std::string> folders;
    if (ownFolder.empty()) return folders;
    std::string own = WithSlash(ownFolder);
    folders.push_back(own);
    // With own ending in '/', dropping that character and finding the last remaining slash gives
    // the parent. For "/opt/app/bin/" the list is "/opt/app/bin/", "/opt/app/" and
    // "/opt/app/ExeFiles/"; "bin/" has no slash left and gives only itself.
    std::string bare = own.substr(0, own.size() - 1);
    auto slash = bare.rfind('/');
    if (slash == std::string::npos) return folders;
    std::string parent = bare.substr(0, slash + 1);
    folders.push_back(parent);
    folders.push_back(parent + kExeFilesFolder + "/");
    return folders;
}

std::string FolderListText(const std::vector<std::string>& folders) {
    std::string text;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) text += i + 1 == folders.size() ? " or " : ", ";
        text += folders[i];
    }
    return text;
}

std::string MissingProgramText(const std::string& program,
                               const std::vector<std::string>& folders) {
    std::vector<std::string> named;
    // Empty folder names are dropped so the message names only real locations; when none remain,
    // the text says no folder is set.
    for (const auto& f : folders)
        if (!f.empty()) named.push_back(f);
    if (named.empty())
        return "Could not find " + program + ": the installation names no folder for it";
    return "Could not find " + program + " in " + FolderListText(named);
}

}  // namespace orva
