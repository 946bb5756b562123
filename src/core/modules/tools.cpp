#include "modules/tools.h"

#include <exception>
#include <utility>

#include "data/book_files.h"
#include "modules/memory_check.h"
#include "modules/tool_programs.h"
#include "platform/posix_system.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kMemoryMonitor = "OrvaMem.exe";
constexpr const char* kComponentChecker = "CheckComponents.exe";
constexpr const char* kReportSampler = "Orva40InfoSampler.exe";
constexpr const char* kDatabaseUpdater = "OrvaDataBaseUpdate.exe";

// The database and viewer commands and the kind of program each starts.
struct DatabaseCommandDef {
    const char* item;
    int kind;
};
constexpr DatabaseCommandDef kDatabaseCommands[] = {
    {"File_MainDB_SpeakerBase", kToolSpeakerModels},
    {"File_MainDB_Bulb", kToolLightSources},
    {"Project_WallBase", kToolWallMaterials},
    {"File_MainDB_Tape", kToolTextures},
    {"Project_IRBase", kToolRadiators},
    {"View_OpenGLFile", kToolOpenGLViewer},
};

// What the user is told when the program of a kind cannot be started.
std::string ToolMissingMessage(int kind) {
    switch (kind) {
        case kToolSpeakerModels:
            return "Cannot find ORVASpkr.Exe";
        case kToolLightSources:
            return "Cannot find ORVABulb.Exe";
        case kToolWallMaterials:
            return "Cannot find ORVAWall.exe";
        case kToolTextures:
            return "Cannot find ORVATape.Exe";
        case kToolModulators:
        case kToolRadiators:
            return "Cannot find ORVAIRBase.Exe";
        case kToolOpenGLViewer:
            return "Cannot find ORVAView.Exe";
        default:
            return "Cannot find " + ToolProgram(kind);
    }
}

std::string SiblingProgramFile(int which) {
    switch (which) {
        case kSiblingMembrix:
            return "ORVA Membrix.exe";
        case kSiblingZldViewer:
            return "ORVA ZLDViewer.exe";
        default:
            return "";
    }
}

}  // namespace

Tools::Tools(Ui& ui, Launcher& launcher, const Registry& registry, ProgramFolders& folders,
             const ProjectData& data, DataReport& report, std::string title)
    : programFolder(OwnProgramFolder()),
      ui_(ui),
      launcher_(launcher),
      registry_(registry),
      folders_(folders),
      data_(data),
      report_(report),
      title_(std::move(title)) {}

bool Tools::StartFile(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return launcher_.start(argv) > 0;
}

bool Tools::StartFirstFound(const std::string& program, const std::vector<std::string>& arguments) {
    // A location without the program, or where it would not start, only
    // moves the search on.
    try {
        for (const auto& folder : ToolFolders(programFolder)) {
            std::string path = FindProgramIn(folder, program);
            if (!path.empty() && StartFile(path, arguments)) return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

bool Tools::StartTool(int kind, const std::vector<std::string>& arguments) {
    std::string program = ToolProgram(kind);
    if (program.empty()) return false;
    return StartFirstFound(program, arguments);
}

bool Tools::StartTitleTool(std::int16_t n, bool preview) {
    return StartFirstFound(kTitleTool, {(preview ? "b" : "/") + std::to_string(n)});
}

bool Tools::StartTextViewer(const std::string& folder, const std::string& file) {
    return StartFirstFound(kTextViewer, {WithSlash(folder) + file});
}

bool Tools::StartSiblingProgram(int which, const std::vector<std::string>& arguments) {
    std::string program = SiblingProgramFile(which);
    if (program.empty()) return false;
    std::string path = FindProgramIn(folders_.GetSiblingProgramFolder(which), program);
    return !path.empty() && StartFile(path, arguments);
}

bool Tools::StartFromToolsFolder(const std::string& program, int folderKind) {
    std::string path = FindProgramIn(folders_.GetProgramFolder(folderKind), program);
    if (path.empty()) return false;
    if (IsExecutableFile(path)) return StartFile(path, {});
    return launcher_.open(path);
}

bool Tools::StartNamedProgram(const std::string& program, int folderKind) {
    if (StartFromToolsFolder(program, folderKind)) return true;
    UserErrorShow(ui_, title_, "Could not find " + program + "!");
    return false;
}

bool Tools::MemoryCheck() {
    return orva::MemoryCheck(ui_, title_, FreeResourcePercentages());
}

bool Tools::OpenBookEntry(int kind, ItemId entry) {
    std::string file = ITEM_BookPathFile(data_, report_, kind, kPartMain, entry);
    if (file.empty()) return false;
    if (kind == kKindHornBook && entry != 0 && !FileExists(file)) {
        // A model may be given by its library or its ".zld" file instead; the
        // last one is passed even when it is missing too.
        for (int part : {kPartLibrary, kPartZld}) {
            file = ITEM_BookPathFile(data_, report_, kind, part, entry);
            if (FileExists(file)) break;
        }
    }
    return OpenDatabaseFile(kind, ResolveNoCase(file));
}

bool Tools::OpenDatabaseFile(int kind, const std::string& file) {
    if (StartTool(kind, {file})) return true;
    UserErrorShow(ui_, title_, ToolMissingMessage(kind));
    return false;
}

void Tools::DatabaseCommand(int kind) {
    if (!MemoryCheck()) return;
    if (!StartTool(kind)) UserErrorShow(ui_, title_, ToolMissingMessage(kind));
}

void Tools::SiblingCommand(int which) {
    if (!MemoryCheck()) return;
    if (StartSiblingProgram(which)) return;
    UserErrorShow(
        ui_, title_,
        which == kSiblingMembrix ? "Cannot find ORVA Membrix!" : "Cannot find ORVA ZLD Viewer!");
}

void Tools::Help_Report_Click() {
    StartNamedProgram(kReportSampler, kToolsFolder);
}

void Tools::Help_Memory_Click() {
    std::string path = FindProgramIn(folders_.GetProgramFolder(kToolsFolder), kMemoryMonitor);
    if (path.empty())
        InformationShow(ui_, title_, "Could not find OrvaMem.exe");
    else if (!StartFile(path, {}))
        InformationShow(ui_, title_, "Could not open OrvaMem.exe");
}

void Tools::Ole_CheckCompVersions_Click() {
    std::string folder = folders_.GetProgramFolder(kProgramFolder);
    std::string path = FindProgramIn(folder, kComponentChecker);
    if (path.empty())
        PlainShow(ui_, "", "File not found " + folder + kComponentChecker);
    else if (!StartFile(path, {}))
        PlainShow(ui_, "", "Could not open " + folder + kComponentChecker);
}

void Tools::Help_Topics_Click(const std::string& helpFile) {
    if (helpFile.empty() || !FileExists(helpFile))
        InformationShow(ui_, title_, "Could not find " + helpFile);
    else if (!launcher_.open(ResolveNoCase(helpFile)))
        InformationShow(ui_, title_, "Could not open " + helpFile);
}

void Tools::Help_ORVAUpdate_Click() {
    std::string address = Trim(registry_.value(kRegistryKey, kUpdateAddressValue).value_or(""));
    if (address.empty()) address = kDefaultUpdateAddress;
    if (!launcher_.open(address)) UserErrorShow(ui_, title_, "Could not open " + address);
}

bool Tools::ConfirmDatabaseUpdate() {
    return YesOrNoShow(ui_, title_, "ORVA must be closed - proceed");
}

void Tools::StartDatabaseUpdate() {
    StartNamedProgram(kDatabaseUpdater, kToolsFolder);
}

void Tools::AddCommands(std::map<std::string, std::function<void()>>& commands) {
    for (const auto& c : kDatabaseCommands) {
        int kind = c.kind;
        commands[c.item] = [this, kind] { DatabaseCommand(kind); };
    }
    commands["File_MainDB_Membrix"] = [this] { SiblingCommand(kSiblingMembrix); };
    commands["File_MainDB_ZLDViewer"] = [this] { SiblingCommand(kSiblingZldViewer); };
    commands["Help_Report"] = [this] { Help_Report_Click(); };
    commands["Help_Memory"] = [this] { Help_Memory_Click(); };
    commands["Ole_CheckCompVersions"] = [this] { Ole_CheckCompVersions_Click(); };
    commands["Help_ORVAUpdate"] = [this] { Help_ORVAUpdate_Click(); };
}

}  // namespace orva
