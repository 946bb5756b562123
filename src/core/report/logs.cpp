/*
 * Appends CR LF ended, Windows-1252 lines to log files; each append goes through AppendToFile, so
 * a file's first line creates it. Logs writes single lines to a configurable file. It also
 * collects timestamped error text, which FlushErrorText writes to the first free numbered .log in
 * the data folder and then announces to the user. CLogFile fixes its folder and a free
 * LogNNNNN.txt once in Init and appends there afterwards.
 */
#include "report/logs.h"

#include "platform/files.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kLineEnd = "\r\n";

// The AppData folder, or the program folder when it is gone.
std::string DataFolder(ProgramFolders& folders) {
    std::string appData = folders.GetProgramFolder(kAppDataFolder);
    if (!appData.empty() && FolderExists(appData)) return appData;
    return folders.GetProgramFolder(kProgramFolder);
}

// Missing, or an empty file: free to take for a new log.
bool FreeForLog(const std::string& folder, const std::string& name) {
    auto found = FindNoCase(folder, name);
    return !found || FileSizeOf(*found) == 0;
}

bool AppendLine(const std::string& path, const std::string& line) {
    return AppendToFile(path, Utf8ToAnsi(line + kLineEnd));
}

}  // namespace

void Logs::LogLine(const std::string& line) {
    std::string folder = CleanText(logFolder);
    // An empty folder falls back to AppData, and a missing one to the program folder, which is not
    // checked in turn.
    if (folder.empty()) folder = folders_.GetProgramFolder(kAppDataFolder);
    if (!FolderExists(folder)) folder = folders_.GetProgramFolder(kProgramFolder);
    folder = WithSlash(folder);
    // When no folder is left, the line is dropped.
    if (folder.empty()) return;
    std::string name = CleanText(logFileName);
    if (name.empty()) name = "LogFile$.txt";
    AppendLine(folder + name, line);
}

void Logs::AddErrorText(const std::string& text) {
    // Each entry starts on a new line with the clock's short time.
    ErrorTextBuffer += "\n" + clock_.shortTime() + " " + Trim(text);
}

std::int32_t Logs::FlushErrorText(const std::string& procedure) {
    // A blank buffer writes and shows nothing.
    if (Trim(ErrorTextBuffer).empty()) return 0;
    std::string entry = "Error occurred in " + procedure + ": \r" + ErrorTextBuffer;
    // The buffer is emptied before writing, so it is empty afterwards whether or not the write
    // succeeds.
    ErrorTextBuffer.clear();

    const std::string title = "Error in " + procedure;
    std::string folder = DataFolder(folders_);
    if (!folder.empty()) {
        // Tries ORVA0000.log up to ORVA9999.log. A non-empty log is skipped and an empty one is
        // reused.
        for (int n = 0; n <= 9999; ++n) {
            std::string name = "ORVA" + ZeroPad(n, 4) + ".log";
            if (!FreeForLog(folder, name)) continue;
            std::string path = ResolveNoCase(folder + name);
            // The first failed write ends the search and leads to the "could not be written"
            // message.
            if (!AppendLine(path, entry)) break;
            UserErrorShow(ui_, title, "Error occurred in " + procedure + ": \rSee Logfile " + path);
            return 0;
        }
    }
    UserErrorShow(ui_, title, "Logfile could not be written");
    return kErrorMarker;
}

bool CLogFile::Init(const std::string& folder, std::string& fileName,
                    const std::string& programFolder) {
    // A second Init keeps the first folder and name and does not pass a name back.
    if (ready_) return true;
    std::string dir = WithSlash(CleanText(folder));
    if (dir.empty() || !FolderExists(dir)) dir = WithSlash(programFolder);
    std::string name = CleanText(fileName);
    if (name.empty()) {
        // The first LogNNNNN.txt not present in the folder (ignoring case) is taken. When all
        // 100000 are present, Init fails and the log stays not ready.
        for (long n = 0; n <= 99999 && name.empty(); ++n) {
            std::string candidate = "Log" + ZeroPad(n, 5) + ".txt";
            if (!FindNoCase(dir, candidate)) name = candidate;
        }
        if (name.empty()) return false;
        fileName = name;
    }
    folder_ = dir;
    fileName_ = name;
    ready_ = true;
    return true;
}

bool CLogFile::Add(const std::string& line) {
    return ready_ && AppendLine(path(), line);
}

bool CLogFile::AddLines(const std::vector<std::string>& lines) {
    if (!ready_) return false;
    // An empty list succeeds without touching the file.
    if (lines.empty()) return true;
    std::string text;
    for (const auto& line : lines) text += line + kLineEnd;
    return AppendToFile(path(), Utf8ToAnsi(text));
}

void CLogFile::Show(Ui& ui, Launcher& launcher, const std::string& versionTitle) {
    // Nothing is asked before Init, or before a first line has created the file.
    if (!ready_ || !FileExists(path())) return;
    if (YesOrNoShow(ui, versionTitle,
                    "A logfile has been created: " + folder_ + fileName_ + "\r\nView it now?"))
        launcher.open(ResolveNoCase(path()));
}

}  // namespace orva
