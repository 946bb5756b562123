#pragma once
// The reference check: repairs the database references of the project in
// hand (set 0) after a project moved to another computer or its databases
// moved. A reference whose base file is missing is pointed at the first
// search folder that holds the file; when none does, the reference is kept
// (RepairOnly: opening, re-reading) or the item falls back to its book's
// default entry (RepairAndReplace: the explicit check). Every change and
// every reference kept without its base is logged.
#include <functional>
#include <string>
#include <vector>

#include "data/item_set.h"
#include "libraries/reference_mode.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "report/logs.h"
#include "text/paths.h"

namespace orva {

class SpeakerLibrary;

// One reference the check changed or replaced.
struct ReferenceChange {
    int itemKind = 0;
    std::string itemLabel;
    std::string entryLabel;  // "<UNKNOWN>" when the id named no entry
    bool replaced = false;
    // Changed: the new folder + file name; replaced: the default entry's label.
    std::string detail;
};

struct ReferenceCheckSetup {
    // Where the program-wide database folder lists (".dir" files) are.
    std::string settingsFolder;
    // The log's heading line: the version text and the program's file name.
    std::string programLine;
    // Millimetres per length unit / 1000, passed to the speaker library.
    float lengthUnitFactor = 1.0f;
    // After each of the pairs checked: how many are done of how many.
    std::function<void(int done, int pairs)> pairChecked = {};
};

class ReferenceCheck {
  public:
    ReferenceCheck(ProjectData& data, SpeakerLibrary& speakers, ReferenceCheckSetup setup)
        : data_(data), speakers_(speakers), setup_(std::move(setup)) {}

    // Runs the six pairs (loudspeakers / speaker models, faces / wall
    // materials, faces / textures, lamps / light sources, IR emitters / IR
    // radiators, IR emitters / IR modulators) with the search folders under
    // `root`; each pair's program-wide list is loaded afresh from its ".dir"
    // file first. Log lines go to `log` (nothing when it is null); a log
    // that cannot be written is reported once through `logFailed`. True when
    // any reference was changed or replaced.
    bool Run(const std::string& root, ReferenceMode mode, CLogFile* log,
             const std::function<void()>& logFailed = {});

    const std::vector<ReferenceChange>& changes() const { return changes_; }

  private:
    void Write(const std::string& heading, const std::vector<std::string>& lines);
    void CheckSpeakerModels(const std::vector<std::string>& folders);
    void CheckPair(int pair, const std::vector<std::string>& folders);

    ProjectData& data_;
    SpeakerLibrary& speakers_;
    ReferenceCheckSetup setup_;
    ReferenceMode mode_ = ReferenceMode::RepairOnly;
    CLogFile* log_ = nullptr;
    std::function<void()> logFailed_;
    bool logBroken_ = false;
    std::vector<ReferenceChange> changes_;
    // What the run has learnt of the base files.
    PathMemo files_;
};

// The check as the program runs it: a numbered log in `logFolder`,
// "Could not create Logfile!" when it cannot be written, and at the end the
// offer to show the log. `logPath` receives the log's path when one was
// written. True when anything changed.
bool RunReferenceCheck(ProjectData& data, SpeakerLibrary& speakers,
                       const ReferenceCheckSetup& setup, ReferenceMode mode,
                       const std::string& root, const std::string& logFolder, Ui& ui,
                       Launcher& launcher, const std::string& title, std::string* logPath = nullptr,
                       std::vector<ReferenceChange>* changes = nullptr);

}  // namespace orva
