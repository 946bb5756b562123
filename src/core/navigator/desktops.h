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

class Navigator;
struct ProjectInHand;

inline constexpr const char* kProgramDeskFile = "ORVADesk.edk";

class Desktops {
  public:
    // `orvaPath` is the program's data folder, read whenever the program
    // desktop's file is named (it is known once the settings are loaded).
    Desktops(ProjectInHand& project, const std::string& orvaPath);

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
    // not be read is never written over: links made while it stands stay
    // in memory for the run.
    void ReadProgramDesk();
    // Reads the project desktop from the working copy (after the project's
    // files were copied in); without a usable file it is empty.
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
    ProjectInHand& project_;
    const std::string& orvaPath_;
    // The desk file was there but could not be read: it is kept as it is.
    bool programDeskKept_ = false;
    bool projectDeskKept_ = false;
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
