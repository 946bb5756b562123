/*
 * Starts the suite's helper programs and files, and tells the user when one cannot be found or
 * started. Most starts go through StartFirstFound, which walks ToolFolders of programFolder and
 * hands the first file found, with its arguments, to the launcher. Sibling programs and
 * installation tools are instead looked for in the single folder that ProgramFolders names.
 * ReportNotStarted builds the failure text and tells a missing program apart from one that is
 * present but did not start. AddCommands binds menu item names to lambdas that capture this, so
 * the Tools object must outlive the command map.
 */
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

// These programs are looked for only in the tools or program folder that ProgramFolders gives,
// never along ToolFolders.
constexpr const char* kMemoryMonitor = "OrvaMem.exe";
constexpr const char* kComponentChecker = "CheckComponents.exe";
constexpr const char* kReportSampler = "Orva40InfoSampler.exe";
constexpr const char* kDatabaseUpdater = "OrvaDataBaseUpdate.exe";
// The program's own manual, where a package installs it: beside the
// program's folder under share/doc/orva, in the first of these forms found.
constexpr const char* kManualFolder = "share/doc/orva/";
constexpr const char* kManualFiles[] = {"manual.html", "index.html", "manual.pdf"};

// The database and viewer commands and the kind of program each starts.
struct DatabaseCommandDef {
    const char* item;
    int kind;
};
// AddCommands turns each entry into a menu command that runs DatabaseCommand for the entry's kind.
constexpr DatabaseCommandDef kDatabaseCommands[] = {
    {"File_MainDB_SpeakerBase", kToolSpeakerModels},
    {"File_MainDB_Bulb", kToolLightSources},
    {"Project_WallBase", kToolWallMaterials},
    {"File_MainDB_Tape", kToolTextures},
    {"Project_IRBase", kToolRadiators},
    {"View_OpenGLFile", kToolOpenGLViewer},
};

// Each sibling program has its own folder from ProgramFolders; an unknown index gives "", so the
// start fails without any search.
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
    // The program path goes first in the argument vector, ahead of the caller's arguments; a
    // launcher result above zero counts as started.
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

std::vector<std::string> Tools::ToolSearchFolders() const {
    return ToolFolders(programFolder);
}

void Tools::ReportNotStarted(const std::string& program, const std::vector<std::string>& folders,
                             bool information) {
    // Found but not started is told apart from not found: the user then
    // knows the file is there and looks at its permissions instead.
    std::string found;
    // Once found is set, the later folders are not searched, so only the first folder that holds
    // the program is named.
    for (const auto& folder : folders)
        if (found.empty()) found = FindProgramIn(folder, program);
    const std::string text =
        found.empty() ? MissingProgramText(program, folders) : "Could not start " + found;
    if (information)
        InformationShow(ui_, title_, text);
    else
        UserErrorShow(ui_, title_, text);
}

bool Tools::StartTool(int kind, const std::vector<std::string>& arguments) {
    std::string program = ToolProgram(kind);
    if (program.empty()) return false;
    return StartFirstFound(program, arguments);
}

bool Tools::StartTitleTool(std::int16_t n, bool preview) {
    // The single argument is the prefix joined to the number: n = 3 gives "/3", or "b3" for the
    // preview.
    return StartFirstFound(kTitleTool, {(preview ? "b" : "/") + std::to_string(n)});
}

bool Tools::StartTextViewer(const std::string& folder, const std::string& file) {
    return StartFirstFound(kTextViewer, {WithSlash(folder) + file});
}

bool Tools::StartSiblingProgram(int which, const std::vector<std::string>& arguments) {
    std::string program = SiblingProgramFile(which);
    if (program.empty()) return false;
    // The program is looked for only in the folder the installation names, with no fallback to
    // ToolFolders.
    std::string path = FindProgramIn(folders_.GetSiblingProgramFolder(which), program);
    return !path.empty() && StartFile(path, arguments);
}

bool Tools::StartFromToolsFolder(const std::string& program, int folderKind) {
    std::string path = FindProgramIn(folders_.GetProgramFolder(folderKind), program);
    if (path.empty()) return false;
    // A file that is not executable is handed to the launcher's open, so a document placed in the
    // tools folder still opens.
    if (IsExecutableFile(path)) return StartFile(path, {});
    return launcher_.open(path);
}

bool Tools::StartNamedProgram(const std::string& program, int folderKind) {
    if (StartFromToolsFolder(program, folderKind)) return true;
    ReportNotStarted(program, {folders_.GetProgramFolder(folderKind)});
    return false;
}

void Tools::ViewTextFile(const std::string& path) {
    if (!FileExists(path)) {
        UserErrorShow(ui_, title_, "Could not find " + path);
        return;
    }
    std::string folder, file;
    SplitPath(path, folder, file);
    // The desktop opener is tried only when the text viewer could not be started.
    if (StartTextViewer(folder, file) || launcher_.open(path)) return;
    UserErrorShow(ui_, title_,
                  "Could not show " + path + ": " +
                      MissingProgramText(kTextViewer, ToolSearchFolders()) +
                      ", and the desktop has no program that opens it");
}

bool Tools::MemoryCheck() {
    return orva::MemoryCheck(ui_, title_, FreeResourcePercentages());
}

bool Tools::OpenBookEntry(int kind, ItemId entry) {
    std::string file = ITEM_BookPathFile(data_, report_, kind, kPartMain, entry);
    if (file.empty()) return false;
    // Entry 0 keeps the main path. Otherwise the library path is tried, then the ".zld" path; the
    // loop stops at the first that exists, and when neither does, file is left holding the ".zld"
    // path.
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
    ReportNotStarted(ToolProgram(kind), ToolSearchFolders());
    return false;
}

void Tools::DatabaseCommand(int kind) {
    // A failed memory check stops the command before any search or message.
    if (!MemoryCheck()) return;
    if (!StartTool(kind)) ReportNotStarted(ToolProgram(kind), ToolSearchFolders());
}

void Tools::SiblingCommand(int which) {
    if (!MemoryCheck()) return;
    if (StartSiblingProgram(which)) return;
    ReportNotStarted(SiblingProgramFile(which), {folders_.GetSiblingProgramFolder(which)});
}

void Tools::Help_Report_Click() {
    StartNamedProgram(kReportSampler, kToolsFolder);
}

void Tools::Help_Memory_Click() {
    const std::string folder = folders_.GetProgramFolder(kToolsFolder);
    std::string path = FindProgramIn(folder, kMemoryMonitor);
    // Unlike the other missing tools, the memory monitor is reported in an information box instead
    // of an error.
    if (path.empty() || !StartFile(path, {})) ReportNotStarted(kMemoryMonitor, {folder}, true);
}

void Tools::Ole_CheckCompVersions_Click() {
    std::string folder = folders_.GetProgramFolder(kProgramFolder);
    std::string path = FindProgramIn(folder, kComponentChecker);
    if (path.empty())
        PlainShow(ui_, "", "File not found " + folder + kComponentChecker);
    else if (!StartFile(path, {}))
        PlainShow(ui_, "", "Could not open " + folder + kComponentChecker);
}

std::string Tools::ManualFolder() const {
    if (programFolder.empty()) return "";
    std::vector<std::string> up = ToolFolders(programFolder);
    // The second of ToolFolders is the parent of the program folder, and a root folder, having no
    // parent, uses itself. For "/opt/app/bin/" this gives "/opt/app/share/doc/orva/".
    return (up.size() > 1 ? up[1] : up[0]) + kManualFolder;
}

void Tools::Help_Topics_Click(const std::string& helpFile) {
    // The help file of the installation first, then the program's own manual.
    std::vector<std::string> candidates;
    // The help file is put first, and only when it exists; the manual files that are found follow
    // in kManualFiles order.
    if (!helpFile.empty() && FileExists(helpFile)) candidates.push_back(ResolveNoCase(helpFile));
    const std::string manuals = ManualFolder();
    for (const char* name : kManualFiles)
        if (auto hit = FindNoCase(ResolveNoCase(manuals), name); hit && FileExists(*hit))
            candidates.push_back(*hit);
    for (const auto& file : candidates)
        if (launcher_.open(file)) return;
    // At least one candidate existed, but the opener took none of them; the message names only the
    // first.
    if (!candidates.empty()) {
        InformationShow(
            ui_, title_,
            "Could not open " + candidates.front() + ": the desktop has no program that opens it");
        return;
    }
    std::string helpFolder, helpName;
    SplitPath(helpFile, helpFolder, helpName);
    // This point is reached only when neither the help file nor any manual file was found.
    InformationShow(ui_, title_,
                    "Could not find " + helpName + " in " + helpFolder + ", nor " +
                        FolderListText({kManualFiles[0], kManualFiles[1], kManualFiles[2]}) +
                        " in " + manuals);
}

void Tools::Help_ORVAUpdate_Click() {
    std::string address = Trim(registry_.value(kRegistryKey, kUpdateAddressValue).value_or(""));
    // Trim keeps a value of only spaces from being used; a blank or missing value falls back to
    // the default address.
    if (address.empty()) address = kDefaultUpdateAddress;
    if (!launcher_.open(address))
        UserErrorShow(ui_, title_, "No web browser could be started to open " + address);
}

bool Tools::ConfirmDatabaseUpdate() {
    // Nothing is closed for an updater that is not there.
    if (!DatabaseUpdaterPresent()) {
        ReportNotStarted(kDatabaseUpdater, {folders_.GetProgramFolder(kToolsFolder)});
        return false;
    }
    return YesOrNoShow(ui_, title_, "ORVA must be closed - proceed");
}

bool Tools::DatabaseUpdaterPresent() const {
    return !FindProgramIn(folders_.GetProgramFolder(kToolsFolder), kDatabaseUpdater).empty();
}

bool Tools::StartDatabaseUpdate() {
    return StartNamedProgram(kDatabaseUpdater, kToolsFolder);
}

// Each lambda captures its own copy of kind, so every command keeps the kind of its own entry.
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
