#pragma once
// pblOrganize: the project options dialog run for a new project (create
// mode) or the project in hand (edit mode), with its confirm questions and
// the two files it writes.
#include <string>

#include "project/project_options_dialog.h"

namespace orva {

class Busy;

// The modal form, as the core drives it. The GUI shows ProjectOptions_Form;
// tests play a script of events.
class ProjectOptionsForm {
  public:
    virtual ~ProjectOptionsForm() = default;
    // Shows `dialog` modally, forwarding every user event to it and showing
    // its state after each, and returns once an event has set
    // dialog.closeRequested (Ok_Cbt, Cancel_Cbt or closing the window).
    virtual void ShowModal(ProjectOptionsDialog& dialog) = 0;
};

struct OrganizeContext {
    Ui& ui;
    Busy& busy;
    ProjectOptionsForm& form;
    std::string versionTitle;    // the title of the dialog's messages
    std::string orvaPath;        // where ORVASubF.ini lives
    std::string projectsFolder;  // where Browse starts when the path box names no folder
};

inline constexpr int kOrganizeCancelled = -1;
inline constexpr int kOrganizeUnchanged = 0;  // at most the label changed
inline constexpr int kOrganizeMoved = 1;      // folder or base name changed, or create mode

// Shows the dialog for `folder` + `baseName` and, when confirmed, passes back
// the folder (with a trailing '/'), base name and label and writes the
// project's options file and ORVASubF.ini. Returns kOrganizeCancelled
// without showing anything when folder or base name is blank, or in edit
// mode when folder + baseName + ".frd" does not exist; also when the folder
// could not be created (reported).
int pblOrganize(const OrganizeContext& context, std::string& folder, std::string& baseName,
                std::string& label, bool createMode);

}  // namespace orva
