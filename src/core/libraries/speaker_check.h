#pragma once
// The speaker-model check: every loudspeaker's model is loaded through the
// speaker library; a model that cannot be loaded is looked for in other
// folders and, when it is found nowhere, replaced by the sphere. What was
// changed goes to a log.
#include <string>
#include <vector>

#include "data/item_set.h"
#include "libraries/reference_mode.h"
#include "libraries/speaker_library.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace orva {

// Checks loudspeakers 1..upper bound of set 0. Each loses bit 65536 and is
// initialised; one whose model fails is tried again with its entry pointed
// at each search folder in turn (the folder added to the book's PathList
// when new). Found elsewhere: the entry keeps the new folder. Found nowhere:
// the loudspeaker takes the sphere (model id 0, "SPHERE") and the entry its
// old folder; in RepairOnly mode the loudspeaker keeps its model and the
// entry its old folder. A loudspeaker whose model loaded gets bit 65536 back
// for a library-defined or ".zld" model. Appends the log lines (without line
// ends); true when any model was changed or replaced. The file system is
// asked once per model file and folder for the whole check, however many
// loudspeakers name them (the files are taken not to change meanwhile).
bool SpeakerModelCheck(SpeakerLibrary& library, ProjectData& data, float lengthUnitFactor,
                       const std::vector<std::string>& searchFolders,
                       std::vector<std::string>& logLines, ReferenceMode mode);

// Where the check writes its log and how it is headed.
struct SpeakerCheckLog {
    std::string folder;           // where the numbered log goes (the data folder)
    std::string programFolder;    // the fall-back when that folder is missing
    std::string versionText;      // "ORVA 4.0 ": heads the log, titles the messages
    std::string programFileName;  // follows the version text in the heading
};

// Runs the check (RepairAndReplace); when it has lines, writes them to a new numbered log
// (heading: version text + program file name) and offers to show it, or
// shows "Could not create Logfile!". Returns the check's result.
bool RunSpeakerModelCheck(SpeakerLibrary& library, ProjectData& data, float lengthUnitFactor,
                          const std::vector<std::string>& searchFolders, const SpeakerCheckLog& log,
                          Ui& ui, Launcher& launcher);

}  // namespace orva
