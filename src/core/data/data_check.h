#pragma once
// The data check of a project file set: which speaker models and wall
// materials of its books cannot be found, and whether the set counts as
// data-checked (the state the Edit menu's check mark and the module starts
// that need checked data ask for).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace orva {

class ProjectData;

// What the data check found for one file set.
struct DataCheckResult {
    // Kinds 1..17 whose file exists and whose header is accepted (bit 2^kind).
    std::int32_t presentKinds = 0;
    std::vector<std::string> speakerModelsNotFound;
    // Entry name and why it could not be examined.
    std::vector<std::pair<std::string, std::string>> speakerModelsNotChecked;
    std::vector<std::string> wallMaterialsNotFound;

    // What stopped the check, when a run-time error did; the lists then hold
    // what was found before it.
    std::string error;

    bool anyFailed() const {
        return !speakerModelsNotFound.empty() || !speakerModelsNotChecked.empty() ||
               !wallMaterialsNotFound.empty() || !error.empty();
    }
    // The text shown to the user ("Speaker Model not found:" and the names
    // one per line ...); "" when nothing failed. Lines end in CR LF.
    std::string text() const;
};

// The file set `folder` + `fileName` (a final ".frd" removed): surveys the
// headers of kinds 1..17, then looks for the main base file of every entry
// of the speaker-model book that a loudspeaker uses (".spk", the older
// ".hor", or a library-defined model's ".dll" / ".zld") and of every entry of
// the wall-material book that a face uses (".mat"), in the entry's folder.
// Entries no item uses do not count. Reads nothing of the project in hand.
// A run-time error inside ends the check with `error` set; nothing escapes.
// `seam` is called before each step ("kinds", "speaker models", "wall
// materials"), so that a test can make a step fail.
using DataCheckSeam = std::function<void(const std::string& step)>;
DataCheckResult RunDataCheck(const std::string& folder, const std::string& fileName,
                             const DataCheckSeam& seam = {});

// The same check of a set whose records are in memory: `written` (its set
// 0) holds what was just written to folder + fileName, or read from there
// unchanged. The kinds' headers are surveyed on disk and the bases looked
// for in the databases as above, but the books and the items that use them
// are taken from memory instead of being read again; a book or item kind
// that could not be read (kept on disk as it was) is read from the files.
DataCheckResult RunDataCheck(const ProjectData& written, const std::string& folder,
                             const std::string& fileName, const DataCheckSeam& seam = {});

// Shows what a check found: its text titled "Check Data Base" when something
// was not found (under the same title that everything was found otherwise),
// or an "Unhandled Error" naming the procedure when the check stopped on a
// run-time error.
void ShowDataCheck(Ui& ui, const DataCheckResult& result);
// Runs the check and shows what it found. Returns the result.
DataCheckResult DataCheck(Ui& ui, const std::string& folder, const std::string& fileName,
                          const DataCheckSeam& seam = {});

// The kinds a data-checked set must hold by default: the room data.
inline constexpr std::int32_t kRequireRoomData = std::int32_t{1} << 5;

// True when the set holds every kind of `requiredKinds` (the room data is
// always required) and the data check finds every speaker model and wall
// material. Otherwise "Please check data first!" goes to `status` (unless
// `silent` or `status` is empty) and the answer is false.
bool IsDataChecked(const std::string& folder, const std::string& fileName, bool silent,
                   const std::function<void(const std::string&)>& status = {},
                   std::int32_t requiredKinds = kRequireRoomData);

// The data-checked state of one file set (the working copy), kept with what
// it was computed for: the name, size, modification time and inode of every
// kind file of the set, and a generation that the program moves on whenever
// it reads or writes the set itself. Asking again only looks at the folder
// and those files; the check runs anew when any of them changed, so that a
// module's rewrite of the working copy is seen without rereading it on
// every question.
class DataCheckCache {
  public:
    // IsDataChecked(folder, fileName, true) for the set.
    bool IsDataChecked(const std::string& folder, const std::string& fileName) const;
    // The program read or wrote the set: the next question checks anew.
    void Renew() { ++generation_; }
    // The program has just written `written` to the set (or read it from
    // there unchanged): the state is taken from the records in memory and
    // kept until the files change.
    void Know(const ProjectData& written, const std::string& folder, const std::string& fileName);
    // Checks the set's files anew (bases installed since count), keeps the
    // state and returns what the check found.
    DataCheckResult CheckAgain(const std::string& folder, const std::string& fileName);

  private:
    struct Stamp {
        std::string name;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Key {
        std::string folder, baseName;
        std::uint64_t generation = 0;
        std::vector<Stamp> files;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const std::string& folder, const std::string& baseName);
    // Runs `check` for the set under a new generation and keeps its answer.
    template <class Check>
    DataCheckResult Remember(const std::string& folder, const std::string& fileName, Check check);
    void Keep(Key key, bool checked) const;

    std::uint64_t generation_ = 0;
    mutable std::optional<Key> key_;
    mutable bool checked_ = false;
};

}  // namespace orva
