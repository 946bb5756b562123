// The reference check of the project in hand.
#include "libraries/reference_check.h"

#include <array>
#include <initializer_list>

#include "data/base_lists.h"
#include "data/book_files.h"
#include "data/item_access.h"
#include "data/item_names.h"
#include "data/kinds.h"
#include "libraries/speaker_check.h"
#include "libraries/speaker_library.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

const std::string kUnknown = "<UNKNOWN>";

// One reference of an item: the entry id it holds (null where the item
// names its entry only) and the entry name.
struct Reference {
    // id stays null for face textures, which hold only a name; CheckPair then resolves them by
    // name.
    std::int32_t* id = nullptr;
    Text* name = nullptr;
};

// The references of one item: at most two, kept in place.
struct References {
    std::array<Reference, 2> refs{};
    size_t count = 0;
    // count tracks how many of refs are filled, and begin and end walk only those.
    References(std::initializer_list<Reference> list) {
        for (const Reference& r : list) refs[count++] = r;
    }
    void add(Reference r) { refs[count++] = r; }
    const Reference* begin() const { return refs.data(); }
    const Reference* end() const { return refs.data() + count; }
};

// The references of item `id` to book `bookKind`: faces have a front and,
// when two-fold, a rear one; the other items one.
References ReferencesOf(ItemSet& set, int itemKind, int bookKind, size_t id) {
    // For faces, the wall book gives material references (id and name) and any other book gives
    // texture references (name only); the two-fold flag adds the rear one.
    if (itemKind == kKindFace) {
        Face& f = set.faces[id];
        bool twoFold = (f.kindFlags & kFlagTwoFold) != 0;
        if (bookKind == kKindWallBook) {
            References refs{{&f.frontMaterialId, &f.frontMaterial}};
            if (twoFold) refs.add({&f.rearMaterialId, &f.rearMaterial});
            return refs;
        }
        References refs{{nullptr, &f.frontTexture}};
        if (twoFold) refs.add({nullptr, &f.rearTexture});
        return refs;
    }
    if (itemKind == kKindLamp) return {{&set.lamps[id].lightSourceId, &set.lamps[id].lightSource}};
    IrEmitter& e = set.irEmitters[id];
    // IR emitters hold both a radiator and a modulator; any book other than the radiator book
    // selects the modulator.
    if (bookKind == kKindRadiatorBook) return {{&e.radiatorId, &e.radiator}};
    return {{&e.modulatorId, &e.modulator}};
}

// Every kind other than faces and lamps counts as IR emitters.
size_t ItemCount(const ItemSet& set, int itemKind) {
    switch (itemKind) {
        case kKindFace:
            return set.faces.size();
        case kKindLamp:
            return set.lamps.size();
        default:
            return set.irEmitters.size();
    }
}

struct PairOf {
    int itemKind;
    int bookKind;
};
// Pairs 2..6; the loudspeakers' speaker models come first and are checked
// by the speaker library.
constexpr PairOf kPairs[] = {{kKindFace, kKindWallBook},
                             {kKindFace, kKindTapeBook},
                             {kKindLamp, kKindBulbBook},
                             {kKindIrEmitter, kKindRadiatorBook},
                             {kKindIrEmitter, kKindModulatorBook}};

// Gives, for example, "Checking <book label> References of <item label>", using the plural label
// for the items.
std::string Heading(int bookKind, int itemKind) {
    return "Checking " + KindLabel(bookKind, false, false) + " References of " +
           KindLabel(itemKind, true, false);
}

}  // namespace

// Writes nothing without lines or a log, and nothing once a write has failed. The first failure
// sets logBroken_ and calls logFailed_ once, so the user is told only once. Each block opens with
// an 80-dash rule, the program line and the heading.
void ReferenceCheck::Write(const std::string& heading, const std::vector<std::string>& lines) {
    if (lines.empty() || log_ == nullptr || logBroken_) return;
    std::vector<std::string> all{std::string(80, '-'), setup_.programLine, heading};
    all.insert(all.end(), lines.begin(), lines.end());
    if (!log_->AddLines(all)) {
        logBroken_ = true;
        if (logFailed_) logFailed_();
    }
}

void ReferenceCheck::CheckSpeakerModels(const std::vector<std::string>& folders) {
    ItemSet& set = data_.set(0);
    Book& book = set.hornBook;
    // What each loudspeaker named before, to tell the changes apart after.
    struct Before {
        std::string model;
        std::int32_t pathIndex = -1;
        std::string folder;
    };
    QuietReport quiet;
    std::vector<Before> before(set.loudspeakers.size());
    // Slot 0 is never compared; pathIndex stays -1 where modelId is 0, negative or out of range,
    // so a later valid entry always differs from it.
    for (size_t i = 1; i < set.loudspeakers.size(); ++i) {
        const Loudspeaker& l = set.loudspeakers[i];
        before[i].model = CleanText(l.model.view());
        if (l.modelId > 0 && static_cast<size_t>(l.modelId) < book.entries.size()) {
            before[i].pathIndex = book.entries[static_cast<size_t>(l.modelId)].pathIndex;
            before[i].folder = ITEM_BookPath(data_, quiet, 0, kKindHornBook, l.modelId);
        }
    }
    std::vector<std::string> lines;
    // SpeakerModelCheck may change the loudspeakers' models; the loops before and after compare
    // their state across this call.
    SpeakerModelCheck(speakers_, data_, setup_.lengthUnitFactor, folders, lines, mode_);
    for (size_t i = 1; i < set.loudspeakers.size(); ++i) {
        const Loudspeaker& l = set.loudspeakers[i];
        ReferenceChange change{kKindLoudspeaker,
                               ITEM_Label_ID(data_, 0, kKindLoudspeaker, static_cast<ItemId>(i)),
                               before[i].model.empty() ? kUnknown : before[i].model, false, ""};
        std::string model = CleanText(l.model.view());
        // A replacement is counted only when the model ends at id 0 under the default name and
        // that name differs (ignoring case) from the one before, so a loudspeaker that already
        // named the default is not reported.
        if (l.modelId == 0 && EqualsNoCase(model, DefaultBookName(kKindHornBook)) &&
            !EqualsNoCase(before[i].model, model)) {
            change.replaced = true;
            change.detail = ITEM_Label_ID(data_, 0, kKindHornBook, 0);
        } else if (l.modelId > 0 && static_cast<size_t>(l.modelId) < book.entries.size() &&
                   book.entries[static_cast<size_t>(l.modelId)].pathIndex != before[i].pathIndex) {
            const BookEntry& entry = book.entries[static_cast<size_t>(l.modelId)];
            change.detail = ITEM_BookPath(data_, quiet, 0, kKindHornBook, l.modelId) +
                            LowerCase(CleanText(entry.baseName.view()));
        } else {
            // Loudspeakers that did not change add no ReferenceChange.
            continue;
        }
        changes_.push_back(std::move(change));
    }
    Write(Heading(kKindHornBook, kKindLoudspeaker), lines);
}

void ReferenceCheck::CheckPair(int pair, const std::vector<std::string>& folders) {
    const int itemKind = kPairs[pair].itemKind, bookKind = kPairs[pair].bookKind;
    ItemSet& set = data_.set(0);
    Book& book = *BookOf(set, bookKind);
    QuietReport quiet;
    std::vector<std::string> lines;
    const std::string defaultLabel = DefaultBookName(bookKind);

    // Whether each entry's base is there, asked once per entry: a million
    // faces name a handful of materials. An entry pointed at another folder
    // is asked again.
    std::vector<std::int8_t> known(book.entries.size(), -1);
    // present caches one answer per entry: -1 not yet asked, 0 missing, 1 found. A million faces
    // naming five materials make at most five file lookups. Entry 0 counts as present without a
    // lookup.
    auto present = [&](ItemId entryId) {
        if (entryId == 0) return true;
        std::int8_t& answer = known[static_cast<size_t>(entryId)];
        if (answer < 0) {
            std::string folder = ITEM_BookPath(data_, quiet, 0, bookKind, entryId);
            std::string file = ITEM_BookFile(data_, quiet, 0, bookKind, kPartMain, entryId);
            answer = !folder.empty() && !file.empty() && files_.FileExists(folder + file);
        }
        return answer == 1;
    };
    // byName caches the id of each name, so texture names repeated on many faces are resolved
    // once.
    NameMemo byName(
        [&](const std::string& name) { return ITEM_IdByName(data_, 0, bookKind, name); });

    const size_t count = ItemCount(set, itemKind);
    for (size_t i = 1; i < count; ++i) {
        const auto itemId = static_cast<ItemId>(i);
        for (Reference ref : ReferencesOf(set, itemKind, bookKind, i)) {
            // A negative or out-of-range id cannot be resolved and goes straight to the report
            // with kUnknown labels.
            std::int32_t entryId = ref.id ? *ref.id : byName(ref.name->view());
            bool resolvable = entryId >= 0 && static_cast<size_t>(entryId) < book.entries.size();
            if (resolvable && present(entryId)) continue;

            ReferenceChange change{itemKind, ITEM_Label_ID(data_, 0, itemKind, itemId), kUnknown,
                                   false, ""};
            std::string oldFolder = kUnknown;
            if (resolvable) {
                BookEntry& entry = book.entries[static_cast<size_t>(entryId)];
                change.entryLabel = ITEM_Label_ID(data_, 0, bookKind, entryId);
                oldFolder = ITEM_BookPath(data_, quiet, 0, bookKind, entryId);
                const std::string file =
                    ITEM_BookFile(data_, quiet, 0, bookKind, kPartMain, entryId);
                // The first listed folder holding the main file wins, so the order of `folders`
                // decides.
                for (const auto& folder : folders) {
                    if (folder.empty() || file.empty() || !files_.FileExists(WithSlash(folder) + file))
                        continue;
                    // The folder as it is spelt on disk (the lists hold upper case).
                    const std::string found = WithSlash(files_.ResolveNoCase(WithSlash(folder)));
                    // pathIndex belongs to the book entry, so the new folder serves every item
                    // naming this entry, not only the current one.
                    entry.pathIndex = PathIndexOf(book.paths, found);
                    // Resetting the answer makes the next item naming this entry ask again at the
                    // new folder; the cached 0 would otherwise report it too.
                    known[static_cast<size_t>(entryId)] = -1;
                    change.detail = found + file;
                    break;
                }
            }
            lines.push_back(change.itemLabel + ": " + change.entryLabel);
            if (!change.detail.empty()) {
                lines.push_back("Base changed to path: " + change.detail);
            } else if (mode_ == ReferenceMode::RepairOnly) {
                // The item keeps what it names, for the data check to report.
                lines.push_back("Base not found, reference kept");
                lines.push_back("Original path: " + oldFolder);
                // In RepairOnly mode, continue skips the second "Original path" line and records
                // no change, so an entry that was not found leaves changes_ untouched.
                continue;
            } else {
                // Nothing holds the file: the item takes the default entry,
                // whose label tells what it was replaced by.
                change.replaced = true;
                change.detail = ITEM_Label_ID(data_, 0, bookKind, 0);
                // Texture references have no id, so only their name is reset to the default label.
                if (ref.id) *ref.id = 0;
                *ref.name = defaultLabel;
                lines.push_back("Base replaced by " + change.detail);
            }
            // Both the found and the replaced case end with the old folder and are recorded in
            // changes_.
            lines.push_back("Original path: " + oldFolder);
            changes_.push_back(std::move(change));
        }
    }
    Write(Heading(bookKind, itemKind), lines);
}

bool ReferenceCheck::Run(const std::string& root, ReferenceMode mode, CLogFile* log,
                         const std::function<void()>& logFailed) {
    // All per-run state is reset here, so the same ReferenceCheck can be run again.
    mode_ = mode;
    log_ = log;
    logFailed_ = logFailed;
    logBroken_ = false;
    changes_.clear();
    files_ = PathMemo();
    const std::string r = WithSlash(CleanText(root));
    BaseFolderLists lists;
    // Loads the folder list of this book kind into `lists` before BaseSearchFolders reads it,
    // resolved against the cleaned root.
    auto foldersOf = [&](int bookKind) {
        lists.lists[static_cast<size_t>(bookKind)] =
            LoadBaseFolderList(setup_.settingsFolder, bookKind);
        return BaseSearchFolders(r, bookKind, lists);
    };
    // One speaker step plus five pairs: pairChecked sees 1 through 6 of 6.
    const int pairs = 1 + static_cast<int>(std::size(kPairs));
    auto checked = [&](int done) {
        if (setup_.pairChecked) setup_.pairChecked(done, pairs);
    };
    CheckSpeakerModels(foldersOf(kKindHornBook));
    checked(1);
    for (int pair = 0; pair < static_cast<int>(std::size(kPairs)); ++pair) {
        CheckPair(pair, foldersOf(kPairs[pair].bookKind));
        checked(pair + 2);
    }
    // True when any change was recorded. In RepairOnly mode only references moved to a found
    // folder count.
    return !changes_.empty();
}

bool RunReferenceCheck(ProjectData& data, SpeakerLibrary& speakers,
                       const ReferenceCheckSetup& setup, ReferenceMode mode,
                       const std::string& root, const std::string& logFolder, Ui& ui,
                       Launcher& launcher, const std::string& title, std::string* logPath,
                       std::vector<ReferenceChange>* changes) {
    CLogFile log;
    std::string name;
    // Without a log the check still runs, but writes no lines; the user is told at once by
    // failed().
    bool haveLog = log.Init(logFolder, name, logFolder);
    auto failed = [&] {
        UserErrorShow(ui, title,
                      "Could not create Logfile!" + (haveLog ? "\r" + log.path() : std::string()));
    };
    if (!haveLog) failed();
    ReferenceCheck check(data, speakers, setup);
    // The same lambda serves as logFailed, so a write that fails later shows the same message,
    // with the log path.
    bool changed = check.Run(root, mode, haveLog ? &log : nullptr, failed);
    // The changes are handed out even when nothing changed (then the list is empty).
    if (changes) *changes = check.changes();
    // The log path is returned and the log shown only when its file exists on disk.
    if (haveLog && FileExists(log.path())) {
        if (logPath) *logPath = log.path();
        log.Show(ui, launcher, title);
    }
    return changed;
}

}  // namespace orva
