#pragma once
// The project in hand. A project is never edited where it lives: opening
// copies its file set into a numbered working folder, the modules work on
// that copy, and saving copies it back.
#include <string>

#include "data/data_check.h"
#include "platform/folder_lock.h"

namespace orva {

struct ProjectInHand {
    std::string ProjectPath;  // with a trailing '/'; empty for an unsaved project
    std::string ProjectFile;  // base name without extension
    std::string WorkPath;     // the working copy's folder ("Dir$NNNN.or$/")
    std::string WorkFile;     // the working copy's base name
    bool ProjectLoaded = false;
    bool ProjectChanged = false;
    // The in-use mark of the working folder, held for as long as it is the
    // working folder, so that no other program offers it as a leftover.
    FolderLock workLock;
    // The mark of a leftover working folder opened as the project: held
    // while the project lives there.
    FolderLock projectLock;
    // The data-checked state of the working copy, checked again only when
    // its files changed or the program read or wrote it.
    DataCheckCache dataCheck;
};

// What the temporary-folder organiser asks of the project commands when it
// opens a leftover working folder as the project.
class ProjectOpener {
  public:
    virtual ~ProjectOpener() = default;
    // False only when the user cancelled (or chose to save and the save failed).
    virtual bool CloseThisProject() = 0;
    // False when nothing was opened (the message has been shown).
    virtual bool OpenProject(const std::string& folder, const std::string& baseName) = 0;
    // The folder where the project dialogs start.
    virtual std::string ProjectsFolder() = 0;
};

}  // namespace orva
