#pragma once
// The suite's separate programs: their file names and the folders they are
// looked for in. Programs keep their Windows names; installed here they may
// lack the ".exe", and their names are matched without regard to case.
#include <string>
#include <vector>

namespace orva {

// The number that selects a database or viewer program in StartTool: the
// ItemKind whose data the program edits.
enum ToolKind : int {
    kToolSpeakerModels = 1,
    kToolLightSources = 2,
    kToolWallMaterials = 3,
    kToolTextures = 4,
    kToolImportExport = 5,
    kToolOpenGLViewer = 11,
    kToolVision = 14,
    kToolModulators = 15,
    kToolRadiators = 16,
};

// The program file of a tool kind ("ORVASpkr.exe" ...); "" for any other number.
std::string ToolProgram(int kind);

inline constexpr const char* kTitleTool = "ORVATool.exe";
inline constexpr const char* kTextViewer = "ORVATPed.exe";
// The sub-folder in which the suite's programs may be installed.
inline constexpr const char* kExeFilesFolder = "ExeFiles";

// The program file in `folder`: the name as given, else without its ".exe",
// each matched without regard to case; a regular file only. "" when there is
// none, or when the folder is "".
std::string FindProgramIn(const std::string& folder, const std::string& program);

// The folders a tool is looked for in, in order: the program's own folder,
// its parent and the parent's "ExeFiles" sub-folder. A folder with no parent
// (the root) gives only itself. Each ends in '/'.
std::vector<std::string> ToolFolders(const std::string& ownFolder);

// The folders as a reader names them: "A", "A or B", "A, B or C".
std::string FolderListText(const std::vector<std::string>& folders);
// What the user is told of a program that is in none of the folders looked
// in: "Could not find NAME in FOLDER" (or "in A, B or C"), or, when the
// installation names no folder for it, that no folder is set.
std::string MissingProgramText(const std::string& program, const std::vector<std::string>& folders);

}  // namespace orva
