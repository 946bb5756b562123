#include "app/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kDirFiles[kDatabaseKinds] = {
    "OrvaPro.dir",  "OrvaSpkr.dir", "OrvaWall.dir", "OrvaBulb.dir", "OrvaTape.dir", "OrvaIRed.dir",
    "OrvaIm21.dir", "OrvaImC2.dir", "OrvaImAC.dir", "OrvaImAI.dir", "OrvaDryF.dir"};

constexpr const char* kFolderNames[kDatabaseKinds] = {
    "Projects", "Speakers", "Walls",    "LightSources", "Textures",  "IREmitters",
    "Import21", "ImportC2", "ImportAC", "ImportAI",     "DrySignals"};

constexpr const char* kAutoUpdateYes = "Autoupdate::YES";
constexpr const char* kAutoUpdateNo = "Autoupdate::NO";
constexpr std::uint64_t kMaxDirFileBytes = 1u << 20;

bool ValidKind(int kind) {
    return kind >= 0 && kind < kDatabaseKinds;
}

// The folder that holds the .dir files: the AppData folder, or the program
// folder when the AppData folder is gone.
std::string DirFileFolder(ProgramFolders& folders) {
    std::string appData = folders.GetProgramFolder(kAppDataFolder);
    if (!appData.empty() && FolderExists(appData)) return appData;
    return folders.GetProgramFolder(kProgramFolder);
}

// The lines of a text file (CR LF or LF), converted from ANSI; none when it
// cannot be read.
std::vector<std::string> ReadLines(const std::string& path) {
    auto bytes = ReadWholeFile(path, kMaxDirFileBytes);
    if (!bytes) return {};
    return SplitLines(AnsiToUtf8(*bytes));
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return WriteFileAtomic(path, Utf8ToAnsi(text));
}

std::string FolderLine(const std::vector<std::string>& lines) {
    if (lines.empty()) return "";
    return WithSlash(FolderFromStored(CleanText(lines[0])));
}

// The folder a kind starts in: the installation's choice when it names an
// existing folder (a per-user one is made on the way), else the .dir file's
// own folder.
std::string FirstDatabaseFolder(const ProgramFolders& folders, int kind, const std::string& home) {
    auto named = folders.registry().value(kDatabaseFoldersSection,
                                          std::string(kFolderNames[kind]) + " Path");
    if (!named) return home;
    std::string folder = WithSlash(CleanText(*named));
    return !folder.empty() && FolderExists(folder) ? folder : home;
}

}  // namespace

const char* DatabaseFolderFile(int kind) {
    return ValidKind(kind) ? kDirFiles[kind] : "";
}

const char* DatabaseFolderName(int kind) {
    return ValidKind(kind) ? kFolderNames[kind] : "";
}

std::string GetDatabaseFolder(ProgramFolders& folders, int kind, std::int32_t& flags) {
    if (!ValidKind(kind)) return "";
    std::string home = DirFileFolder(folders);
    if (home.empty()) return "";
    std::string file = home + DatabaseFolderFile(kind);

    if (!FileExists(file)) WriteLines(file, {FirstDatabaseFolder(folders, kind, home)});
    auto lines = ReadLines(file);
    std::string folder = FolderLine(lines);
    if (folder.empty() || !FolderExists(folder)) {
        // The database folder is gone: point the file back at its own folder.
        WriteLines(file, {home});
        lines = ReadLines(file);
        folder = FolderLine(lines);
        // The repair could not be written: answer what the file should say.
        if (folder.empty() || !FolderExists(folder)) folder = home;
    }
    if (lines.size() > 1 && Trim(lines[1]) == kAutoUpdateYes) flags |= kDirAutoUpdate;
    return folder;
}

void SetDatabaseFolder(ProgramFolders& folders, int kind, std::int32_t flags,
                       const std::string& folder) {
    if (!ValidKind(kind)) return;
    std::string home = DirFileFolder(folders);
    if (home.empty()) return;
    std::string file = home + DatabaseFolderFile(kind);

    std::string line1 = WithSlash(folder);
    if (line1.empty() || !FolderExists(line1)) line1 = home;

    std::string line2;
    if (flags & kDirWriteAutoUpdate) {
        line2 = (flags & kDirAutoUpdateYes) ? kAutoUpdateYes : kAutoUpdateNo;
    } else {
        auto lines = ReadLines(file);
        if (lines.size() > 1 && !Trim(lines[1]).empty()) line2 = lines[1];
        if (line2.empty()) line2 = kAutoUpdateNo;
    }
    WriteLines(file, {line1, line2});
}

std::string NewWorkFolder(const std::string& base, FolderLock& lock) {
    lock.Release();
    std::string folder = base.empty() ? CurrentFolder() : WithSlash(base);
    if (!FolderExists(folder)) return "";
    folder = WithSlash(ResolveNoCase(folder));
    for (int n = 0; n <= 9999; ++n) {
        std::string name = "Dir$" + ZeroPad(n, 4) + ".or$";
        if (FindNoCase(folder, name)) continue;
        std::string candidate = folder + name;
        // Created exclusively: a folder that appeared meanwhile is never shared.
        if (::mkdir(candidate.c_str(), 0755) != 0) {
            if (errno != EEXIST) return "";
            continue;
        }
        // Another program's organiser may have taken the new folder for a
        // leftover between the two calls; it keeps it, we take the next. Where
        // the file system cannot lock at all, the folder is used unmarked.
        if (lock.TryLock(candidate) != LockResult::InUse) return candidate + "/";
    }
    return "";
}

std::string NewWorkFolder(const std::string& base) {
    FolderLock lock;
    return NewWorkFolder(base, lock);
}

}  // namespace orva
