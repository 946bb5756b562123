#pragma once
// The program's text logs: the running log line file, the collected error
// text of a project read, and numbered check logs. Lines end in CR LF.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/program_folders.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace orva {

inline constexpr std::int32_t kErrorMarker = static_cast<std::int32_t>(0x80000000u);

class Logs {
  public:
    Logs(ProgramFolders& folders, Ui& ui, const Clock& clock)
        : folders_(folders), ui_(ui), clock_(clock) {}

    // Where LogLine writes (the library check points the name at "Library.log").
    std::string logFolder;
    std::string logFileName = "LogFile$.txt";
    std::string ErrorTextBuffer;

    void LogLine(const std::string& line);
    void AddErrorText(const std::string& text);
    // 0 when the buffer was empty or written, kErrorMarker when no log could be written.
    std::int32_t FlushErrorText(const std::string& procedure);

    ProgramFolders& folders() { return folders_; }

  private:
    ProgramFolders& folders_;
    Ui& ui_;
    const Clock& clock_;
};

// A numbered log of one check run.
class CLogFile {
  public:
    // Ready at once when already ready; an empty or missing folder becomes
    // `programFolder`; an empty name becomes the first free "LogNNNNN.txt",
    // passed back.
    bool Init(const std::string& folder, std::string& fileName, const std::string& programFolder);
    // Appends a line (the first creates the file); false when it could not be written.
    bool Add(const std::string& line);
    // Appends the lines in one write, as Add would one by one.
    bool AddLines(const std::vector<std::string>& lines);
    // Asks whether to view the log and opens it with the text viewer.
    void Show(Ui& ui, Launcher& launcher, const std::string& versionTitle);

    bool ready() const { return ready_; }
    std::string path() const { return folder_ + fileName_; }

  private:
    std::string folder_;
    std::string fileName_;
    bool ready_ = false;
};

}  // namespace orva
