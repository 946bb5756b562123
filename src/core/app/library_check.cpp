/*
 * Finds out which external libraries and tool programs the installation can use and writes a
 * report about them. CheckLibraries fills the bit mask LibraryMissing and
 * FirstMissingNumericLibrary. WriteLibraryLog borrows the shared Logs to write the report into the
 * orva folder, and its OpenGL and LKconv lines read LibraryMissing, so they reflect the last
 * CheckLibraries run. Loads turns a library name into a file through the registry's
 * system-libraries section and asks the replaceable loader, which starts as CanLoadLibrary.
 */
#include "app/library_check.h"

#include <ctime>
#include <utility>

#include "libraries/shared_library.h"
#include "modules/tool_programs.h"
#include "platform/files.h"
#include "platform/user_folders.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kConverterLibrary = "ucs_conv.dll";
constexpr const char* kSoundLibrary = "Dsound.dll";
constexpr const char* kVmaxxLibrary = "Vmaxxtc.dll";
constexpr const char* kMathLibrary = "orvamath.dll";
constexpr const char* kArchiver = "pkzip25.exe";
constexpr const char* kImageViewer = "i_view32.exe";

// The local date of `when`, year first ("2026-01-15").
std::string DateText(std::chrono::system_clock::time_point when) {
    return LocalTimeText(std::chrono::system_clock::to_time_t(when), "%Y-%m-%d");
}

// For example "Dsound.dll: Missing in /sys/".
std::string Presence(const std::string& name, bool found, const std::string& folder) {
    return name + (found ? ": Found in " : ": Missing in ") + folder;
}

}  // namespace

LibraryCheck::LibraryCheck(const Registry& registry, ProgramFolders& folders, Logs& logs,
                           Tools& tools, const Clock& clock)
    : loader(CanLoadLibrary),
      registry_(registry),
      folders_(folders),
      logs_(logs),
      tools_(tools),
      clock_(clock) {}

std::string LibraryCheck::NamedSystemFolder() const {
    auto value = registry_.value(kSystemLibrariesSection, kSystemFolderValue);
    // The registry value with user folder expanded and a slash added; "" when the registry names
    // no folder.
    return value ? WithSlash(ExpandUserFolder(CleanText(*value))) : "";
}

std::string LibraryCheck::SystemFolder() const {
    std::string folder = NamedSystemFolder();
    // Used only for the folders shown in the log; the tests themselves load through
    // NamedSystemFolder, which may be empty.
    return folder.empty() ? kDefaultSystemFolder : folder;
}

bool LibraryCheck::Loads(const std::string& name, const std::string& folder) const {
    auto value = registry_.value(kSystemLibrariesSection, name);
    // Without a registry entry only the OpenGL library has a default file; every other library
    // then counts as not loading.
    std::string file;
    if (value)
        file = ExpandUserFolder(CleanText(*value));
    else if (EqualsNoCase(name, kOpenGLLibrary))
        file = kDefaultOpenGLFile;
    if (file.empty() || !loader) return false;
    // A path containing '/' is used as given, a relative one taken from the registry's folder; a
    // bare name goes into `folder`, or to the loader as is when `folder` is "". For example "m.so"
    // with "/lib/" becomes "/lib/m.so", resolved ignoring case.
    if (file.find('/') != std::string::npos) {
        if (file.front() != '/') file = WithSlash(registry_.folder()) + file;
        file = ResolveNoCase(file);
    } else if (!folder.empty()) {
        file = ResolveNoCase(WithSlash(folder) + file);
    }
    return loader(file);
}

bool LibraryCheck::ToolPresent(const std::string& program) {
    return !FindProgramIn(folders_.GetProgramFolder(kToolsFolder), program).empty();
}

void LibraryCheck::CheckLibraries() {
    // Each test stands alone: a library that does not load sets only its bit.
    const std::string system = NamedSystemFolder();
    // Reset first, so a repeated check drops bits of libraries that load now.
    LibraryMissing = 0;
    FirstMissingNumericLibrary = -1;
    if (!Loads(kOpenGLLibrary, system)) LibraryMissing |= kMissingOpenGL;
    for (std::size_t i = 0; i < kNumericLibraries.size(); ++i) {
        if (Loads(kNumericLibraries[i], system)) continue;
        LibraryMissing |= kMissingNumeric;
        // Keeps the index of the first numeric library that failed; it stays -1 when all load.
        if (FirstMissingNumericLibrary < 0)
            FirstMissingNumericLibrary = static_cast<std::int16_t>(i);
    }
    // The first numeric library also sets its own bit, besides kMissingNumeric.
    if (!Loads(kNumericLibraries[0], system)) LibraryMissing |= kMissingLKConv;
    if (!ToolPresent(kArchiver)) LibraryMissing |= kMissingArchiver;
    if (!ToolPresent(kImageViewer)) LibraryMissing |= kMissingImageViewer;
    if (!Loads(kVmaxxLibrary, system)) LibraryMissing |= kMissingVmaxx;
    if (!Loads(kMathLibrary, system)) LibraryMissing |= kMissingOrvaMath;
}

void LibraryCheck::WriteLibraryLog(const std::string& orvaPath) {
    const std::string folder = WithSlash(orvaPath);
    // An old log under any letter case is removed, so only the new one is found afterwards.
    if (auto old = FindNoCase(folder, kLibraryLogName)) RemoveFile(*old);
    // The log line writer serves the running log too; it goes back to its
    // own file when the report is written.
    std::string savedFolder = std::exchange(logs_.logFolder, folder);
    std::string savedName = std::exchange(logs_.logFileName, kLibraryLogName);

    const std::string named = NamedSystemFolder();
    const std::string system = SystemFolder();
    const std::string tools = folders_.GetProgramFolder(kToolsFolder);
    logs_.LogLine("ORVA Library Check on " + DateText(clock_.now()));
    logs_.LogLine(folder + kLibraryLogName);
    logs_.LogLine("");
    logs_.LogLine(std::string("OpenGL32.dll: ") +
                  ((LibraryMissing & kMissingOpenGL) ? "Missing" : "Found"));
    // The converter is looked for in the orva folder itself, not in the system folder.
    logs_.LogLine(Presence(kConverterLibrary, Loads(kConverterLibrary, folder), folder));
    logs_.LogLine(Presence(kSoundLibrary, Loads(kSoundLibrary, named), system));
    for (const char* library : kNumericLibraries)
        logs_.LogLine(Presence(library, Loads(library, named), system));
    logs_.LogLine(std::string("LKconv32.dll: ") +
                  ((LibraryMissing & kMissingLKConv) ? "Missing" : "Found"));
    logs_.LogLine(Presence(kImageViewer, ToolPresent(kImageViewer), tools));
    logs_.LogLine(Presence(kArchiver, ToolPresent(kArchiver), tools));

    logs_.logFolder = std::move(savedFolder);
    logs_.logFileName = std::move(savedName);
}

void LibraryCheck::Help_LibraryLog_Click(const std::string& orvaPath) {
    WriteLibraryLog(orvaPath);
    const std::string folder = WithSlash(orvaPath);
    // A log that could not be written is named in ViewTextFile's message.
    auto log = FindNoCase(folder, kLibraryLogName);
    // When no log exists, the expected path is still passed.
    tools_.ViewTextFile(log ? *log : folder + kLibraryLogName);
}

}  // namespace orva
