#pragma once
// The two desktops of links: the program-wide desktop in the data folder
// ("ORVADesk.edk") and the project desktop, kept in the working copy while
// the project is open and carried to the project's folder when it is saved.
#include <cstdint>
#include <memory>
#include <string>

#include "navigator/desk_file.h"
#include "navigator/stored_table.h"

namespace orva {

class Clock;
class Navigator;
struct ProjectInHand;
class Ui;

inline constexpr const char* kProgramDeskFile = "ORVADesk.edk";

class Desktops {
  public:
    // `orvaPath` is the program's data folder, read whenever the program
    // desktop's file is named (it is known once the settings are loaded).
    // `ui` tells about unreadable desk files; `clock` stamps their new names.
    Desktops(ProjectInHand& project, const std::string& orvaPath, Ui& ui, const Clock& clock);

    // Element 0 of each list is the empty leading record.
    DeskList ProgramDesk{DeskLink{}};
    DeskList ProjectDesk{DeskLink{}};

    // OrvaPath + "ORVADesk.edk".
    std::string ProgramDeskFile() const;
    // The working copy's desk file (WorkPath + WorkFile + ".edk"); empty
    // while there is no working folder.
    std::string ProjectDeskFile() const;

    // Reads the program desktop (at start-up); a missing, foreign or
    // damaged file gives an empty desktop. A file that is there but could
    // not be read is never written over: before the first change of the
    // desktop is written, it is moved aside to its name + ".unreadable-" +
    // the local time ("YYYYMMDD-HHMMSS"), and a warning names both files.
    // When it cannot be moved, the user is told so once and the links made
    // meanwhile live for the run only.
    void ReadProgramDesk();
    // Reads the project desktop from the working copy (after the project's
    // files were copied in); without a usable file it is empty. An
    // unreadable one is kept the same way before the first change, beside
    // the project's files when the project has a folder (the working copy
    // goes when the project is closed, and the next save writes over the
    // project's own desk file).
    void ReadProjectDesk();
    // A new project starts with an empty project desktop.
    void ClearProjectDesk();

    // With add and remove false: whether entry `id` is on the desktop. With
    // both true: toggles the link (appended when absent, removed when
    // present); the answer is then false. The program desktop is written to
    // its file after every call, the working copy's project desktop only
    // when the list changed, which also marks the project changed.
    bool ProgramDeskLink(std::int32_t id, bool add, bool remove);
    bool ProjectDeskLink(std::int32_t id, bool add, bool remove);

  private:
    // What became of a desk file that was there but could not be read.
    enum class Unreadable {
        No,       // read, or not there: written as the desktop changes
        Standing, // not written over; moved aside before the first change
        Stuck,    // could not be moved aside (the user was told): never written
    };
    // Before a change is written over the unreadable file `source`: keeps
    // its bytes as `named` + ".unreadable-" + the local time, says so once
    // (naming `named`, the desk file as the user knows it, and the kept
    // file), and returns whether `source` may now be written.
    bool SetAside(Unreadable& state, const std::string& source, const std::string& named);

    ProjectInHand& project_;
    const std::string& orvaPath_;
    Ui& ui_;
    const Clock& clock_;
    Unreadable programDesk_ = Unreadable::No;
    Unreadable projectDesk_ = Unreadable::No;
};

// The desktop table: columns "Project" and "Description", one row per link
// whose entry, and every entry above it, is enabled now, keyed "C" + id for a browsable entry and
// "L" + id for an action, with the entry's text, picture and greyed state
// as the catalogue shows them. Links to unknown or disabled entries (such as
// anything under "[Current Project]" without a project) stay in the list
// but are not shown.
std::shared_ptr<const ListTable> DeskTable(const DeskList& list, const Navigator& navigator,
                                           const TextWidth& textWidth = {});

// The list's background behind a desktop table.
inline constexpr std::uint32_t kDeskBackground = 0xF0F0B2;  // RGB(240, 240, 178)

// The project's desk file copied alone into a working folder (PutTempEDK)
// or back beside the project (GetTempEDK), when the source exists. Opening
// and saving a project need neither: the copies of the file set carry the
// desk file in the same transaction. False when a copy failed.
bool PutTempEDK(const std::string& projectFolder, const std::string& projectName,
                const std::string& workFolder, const std::string& workName);
bool GetTempEDK(const std::string& projectFolder, const std::string& projectName,
                const std::string& workFolder, const std::string& workName);

}  // namespace orva
