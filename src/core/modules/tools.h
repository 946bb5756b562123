#pragma once
// Starting the suite's separate programs: the database editors and viewers,
// the title and text-viewer tools, the sibling programs and the tools of the
// installation's folders, with the menu commands that start them and the
// memory check that guards every heavy start. Programs are started from
// argument vectors and never waited for; the user hears only of a program
// that cannot be found or started.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/data_report.h"
#include "data/item_set.h"
#include "data/kinds.h"
#include "platform/program_folders.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace orva {

// The installation value that holds the address of the update portal.
inline constexpr const char* kUpdateAddressValue = "Update Address";
inline constexpr const char* kDefaultUpdateAddress = "https://www.orva.example/update/";

// Indices of StartSiblingProgram.
enum SiblingProgram : int { kSiblingMembrix = 0, kSiblingZldViewer = 1 };

class Tools {
  public:
    // `title` heads the messages (the version title).
    Tools(Ui& ui, Launcher& launcher, const Registry& registry, ProgramFolders& folders,
          const ProjectData& data, DataReport& report, std::string title);

    // The folder the running program was started from (trailing '/'); the
    // database programs and tools are looked for from here.
    std::string programFolder;

    // Starts the program of a ToolKind from the first of ToolFolders that
    // holds it; false when the kind has no program or none could start.
    bool StartTool(int kind, const std::vector<std::string>& arguments = {});
    // "ORVATool" with "/n", or "bn" for the preview of the Options dialog.
    bool StartTitleTool(std::int16_t n, bool preview);
    // The text viewer on folder + file.
    bool StartTextViewer(const std::string& folder, const std::string& file);
    // The measurement program (kSiblingMembrix) or the loudspeaker data
    // viewer (kSiblingZldViewer), from the folder its installation names.
    bool StartSiblingProgram(int which, const std::vector<std::string>& arguments = {});
    // Opens a file of a program folder (GetProgramFolder's index) as the
    // desktop would: a program is run, any other file handed to its default
    // application. False when the file is missing or nothing started.
    bool StartFromToolsFolder(const std::string& program, int folderKind);
    // StartFromToolsFolder, with the message of ReportNotStarted when
    // nothing started.
    bool StartNamedProgram(const std::string& program, int folderKind);
    // The folders StartTool looks in, in order.
    std::vector<std::string> ToolSearchFolders() const;
    // Tells the user that `program` did not start: "Could not find NAME in
    // FOLDERS" when it is in none of `folders`, "Could not start PATH" when
    // it is there; an information box with `information`, else an error.
    void ReportNotStarted(const std::string& program, const std::vector<std::string>& folders,
                          bool information = false);
    // Shows a text file (a log, a report) in the text viewer, or, without
    // one, with the desktop's program for it; says so, naming the file, when
    // it is missing or neither starts.
    void ViewTextFile(const std::string& path);
    // A program of the suite, looked for as StartTool looks for its
    // programs; false when it is in none of those folders or did not start.
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
        return StartFirstFound(program, arguments);
    }
    // Starts the program file at `path`; false when it did not start.
    bool StartFile(const std::string& path, const std::vector<std::string>& arguments);
    // True when the caller may go on with a heavy start.
    bool MemoryCheck();
    // Opens the main file of a book entry in the editing program of its kind;
    // a speaker model whose ".spk" file is missing opens its ".dll" or, failing
    // that, its ".zld" file. Shows the kind's message when the program cannot
    // be started.
    bool OpenBookEntry(int kind, ItemId entry);
    // Opens a database file in the editing program of its book kind; shows
    // the kind's message when the program cannot be started.
    bool OpenDatabaseFile(int kind, const std::string& file);

    // Menu commands.
    void Help_Report_Click();
    void Help_Memory_Click();
    void Ole_CheckCompVersions_Click();
    // Opens the help file with the desktop's viewer or, without it, the
    // program's own manual; says where it looked when there is neither.
    void Help_Topics_Click(const std::string& helpFile);
    // Where a package puts the program's manual: share/doc/orva/ beside the
    // program's folder ("" when the program's folder is unknown).
    std::string ManualFolder() const;
    void Help_ORVAUpdate_Click();
    // The speaker-model update ends the program, so it runs in two halves
    // around the modules' shut-down: the question (true: go on), then the
    // updater (with its message when it cannot be found; false then).
    bool ConfirmDatabaseUpdate();
    bool StartDatabaseUpdate();
    // True when the updater is where StartDatabaseUpdate looks for it.
    bool DatabaseUpdaterPresent() const;

    // Adds the handlers of the database programs and of the tool commands
    // that need nothing of the program around them, by menu item name.
    void AddCommands(std::map<std::string, std::function<void()>>& commands);

  private:
    bool StartFirstFound(const std::string& program, const std::vector<std::string>& arguments);
    void DatabaseCommand(int kind);
    void SiblingCommand(int which);

    Ui& ui_;
    Launcher& launcher_;
    const Registry& registry_;
    ProgramFolders& folders_;
    const ProjectData& data_;
    DataReport& report_;
    std::string title_;
};

}  // namespace orva
