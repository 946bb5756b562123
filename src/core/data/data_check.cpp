// The data check of a file set and the data-checked test.
#include "data/data_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <set>

#include "data/base_read.h"
#include "data/book_files.h"
#include "data/file_header.h"
#include "data/item_names.h"
#include "data/kinds.h"
#include "data/project_files.h"
#include "platform/files.h"
#include "report/messages.h"
#include "text/letter_case.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

std::int32_t SurveyKinds(const std::string& folder, const std::string& baseName) {
    QuietReport quiet;
    std::int32_t present = 0;
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        OpenedKindFile opened;
        if (i_GetFileHeader(quiet, folder, baseName, kind, opened) == 0)
            present |= std::int32_t{1} << kind;
    }
    return present;
}

// True when folder holds `name`, folder and name found without regard to case.
bool Holds(const std::string& folder, const std::string& name) {
    return !folder.empty() && FileExists(WithSlash(folder) + name);
}

enum class Look { Found, Missing, Unreadable };

// Looks for the main base file of entry `id` of a book of set `index`;
// `why` says what is wrong with a file that is there but cannot be read.
Look LookForBase(const ProjectData& data, int index, int kind, ItemId id, std::string& why) {
    QuietReport quiet;
    std::string folder = ITEM_BookPath(data, quiet, index, kind, id);
    const BookEntry& entry = BookOf(data.set(index), kind)->entries[static_cast<size_t>(id)];
    std::string baseName = LowerCase(CleanText(entry.baseName.view()));
    if (folder.empty() || baseName.empty()) return Look::Missing;
    std::string name = kind == kKindHornBook ? SpeakerModelFile(folder, baseName)
                                             : BaseFileName(baseName, kind, kPartMain);
    // SpeakerModelFile has found its file already.
    if (name.empty() || (kind != kKindHornBook && !Holds(folder, name))) return Look::Missing;
    // A library-defined model has no record here to read.
    if (kind == kKindHornBook && !EndsWithNoCase(name, "." + BaseFileExtension(kind, kPartMain)) &&
        !EndsWithNoCase(name, std::string(".") + kOlderHornExtension))
        return Look::Found;
    OpenedKindFile opened;
    std::int32_t code = i_GetBaseHeader(quiet, folder, name, kind, kPartMain, opened);
    if (code == 0) return Look::Found;
    why = ReadFailureReason(folder + name, kind, code);
    return Look::Unreadable;
}

// The entries of the book that the items of set `index` use: the
// loudspeakers' speaker models, the faces' front materials and the rear
// materials of two-fold faces. Only the project's own faces count: the
// cases generated behind them are never saved.
std::vector<ItemId> UsedEntries(const ProjectData& data, int index, int kind) {
    const ItemSet& s = data.set(index);
    const Book& book = *BookOf(s, kind);
    // Marked per entry first: a million faces name a handful of entries.
    std::vector<std::uint8_t> marked(book.entries.size(), 0);
    NameMemo byName(
        [&](const std::string& name) { return ITEM_IdByName(data, index, kind, name); });
    auto use = [&](std::int32_t id, const Text& name) {
        if (id <= 0 || static_cast<size_t>(id) >= book.entries.size()) id = byName(name.view());
        if (id > 0 && static_cast<size_t>(id) < book.entries.size())
            marked[static_cast<size_t>(id)] = 1;
    };
    if (kind == kKindHornBook) {
        for (size_t i = 1; i < s.loudspeakers.size(); ++i)
            use(s.loudspeakers[i].modelId, s.loudspeakers[i].model);
    } else {
        const auto own = static_cast<size_t>(std::max(0, ITEM_LastFree_ID(data, index, kKindFace)));
        for (size_t i = 1; i <= own && i < s.faces.size(); ++i) {
            use(s.faces[i].frontMaterialId, s.faces[i].frontMaterial);
            if (s.faces[i].kindFlags & kFlagTwoFold)
                use(s.faces[i].rearMaterialId, s.faces[i].rearMaterial);
        }
    }
    std::vector<ItemId> used;
    for (size_t id = 1; id < marked.size(); ++id)
        if (marked[id]) used.push_back(static_cast<ItemId>(id));
    return used;
}

// Looks for the base of every entry of the book of set `index` that its
// items use.
void CheckEntries(const ProjectData& data, int index, int kind, DataCheckResult& result) {
    const Book* book = BookOf(data.set(index), kind);
    for (ItemId id : UsedEntries(data, index, kind)) {
        const BookEntry& entry = book->entries[static_cast<size_t>(id)];
        if (IsBuiltInBase(kind, entry)) continue;
        std::string name = CleanText(entry.name.view());
        std::string why;
        Look look = LookForBase(data, index, kind, id, why);
        if (look == Look::Found) continue;
        if (kind == kKindWallBook)
            result.wallMaterialsNotFound.push_back(name);
        else if (look == Look::Missing)
            result.speakerModelsNotFound.push_back(name);
        else
            result.speakerModelsNotChecked.emplace_back(name, why);
    }
}

// Reads one book and the items that use it into set 1 and looks for the
// base of every entry in use.
void CheckBook(const std::string& folder, const std::string& baseName, int kind,
               DataCheckResult& result) {
    ProjectData scratch;
    QuietReport quiet;
    std::int32_t flags = 0, first = 0, last = 0;
    const int itemKind = kind == kKindHornBook ? kKindLoudspeaker : kKindFace;
    ReadFileAs(scratch, quiet, folder, baseName, itemKind, flags, 1, first, last);
    flags = 0;
    std::int32_t code = ReadFileAs(scratch, quiet, folder, baseName, kind, flags, 1, first, last);
    if (code != 0 && code != 1 && code != 2) {
        // The book itself cannot be read, so none of its entries can be examined.
        std::string file = ResolveNoCase(KindFileName(folder, baseName, kind));
        std::string why = ReadFailureReason(file, kind, code);
        if (kind == kKindHornBook)
            result.speakerModelsNotChecked.emplace_back(file, why);
        else
            result.wallMaterialsNotFound.push_back(file + " (" + why + ")");
        return;
    }
    CheckEntries(scratch, 1, kind, result);
}

// RunDataCheck's steps, with the books and their items taken from `held`
// (set 0) where it holds what the files hold, else read from the files.
DataCheckResult CheckSet(const ProjectData* held, const std::string& folder,
                         const std::string& fileName, const DataCheckSeam& seam) {
    DataCheckResult result;
    // Only the room data extension goes: "hall.v2.frd" is the set "hall.v2".
    const std::string baseName = BaseNameOf(CleanText(fileName));
    auto step = [&](const char* name) {
        if (seam) seam(name);
    };
    auto book = [&](int kind) {
        const int itemKind = kind == kKindHornBook ? kKindLoudspeaker : kKindFace;
        // A kind that could not be read stays on disk as it was, and memory
        // holds its defaults instead: that book is checked from the files.
        if (held != nullptr && held->unreadFiles[static_cast<size_t>(kind)].empty() &&
            held->unreadFiles[static_cast<size_t>(itemKind)].empty())
            CheckEntries(*held, 0, kind, result);
        else
            CheckBook(folder, baseName, kind, result);
    };
    try {
        step("kinds");
        result.presentKinds = SurveyKinds(folder, baseName);
        step("speaker models");
        book(kKindHornBook);
        step("wall materials");
        book(kKindWallBook);
    } catch (const std::exception& e) {
        result.error = e.what();
    } catch (...) {
        result.error = "unknown error";
    }
    return result;
}

bool Passes(const DataCheckResult& result, std::int32_t requiredKinds) {
    requiredKinds |= kRequireRoomData;
    return (result.presentKinds & requiredKinds) == requiredKinds && !result.anyFailed();
}

}  // namespace

std::string DataCheckResult::text() const {
    std::string out;
    auto line = [&out](const std::string& s) { out += s + "\r\n"; };
    if (!speakerModelsNotFound.empty()) {
        line("Speaker Model not found:");
        for (const auto& name : speakerModelsNotFound) line(name);
    }
    for (const auto& [name, why] : speakerModelsNotChecked) {
        line("Speaker Model " + name + " not checked:");
        line(why);
    }
    if (!wallMaterialsNotFound.empty()) {
        line("Wall Material not found:");
        for (const auto& name : wallMaterialsNotFound) line(name);
    }
    return out;
}

DataCheckResult RunDataCheck(const std::string& folder, const std::string& fileName,
                             const DataCheckSeam& seam) {
    return CheckSet(nullptr, folder, fileName, seam);
}

DataCheckResult RunDataCheck(const ProjectData& written, const std::string& folder,
                             const std::string& fileName, const DataCheckSeam& seam) {
    return CheckSet(&written, folder, fileName, seam);
}

DataCheckResult DataCheck(Ui& ui, const std::string& folder, const std::string& fileName,
                          const DataCheckSeam& seam) {
    DataCheckResult result = RunDataCheck(folder, fileName, seam);
    ShowDataCheck(ui, result);
    return result;
}

void ShowDataCheck(Ui& ui, const DataCheckResult& result) {
    if (!result.error.empty())
        UnhandledErrorShow(ui, "DataCheck", result.error);
    else if (result.anyFailed())
        InformationShow(ui, "Check Data Base", result.text());
    else
        InformationShow(ui, "Check Data Base", "All speaker models and wall materials were found.");
}

bool IsDataChecked(const std::string& folder, const std::string& fileName, bool silent,
                   const std::function<void(const std::string&)>& status,
                   std::int32_t requiredKinds) {
    bool checked = Passes(RunDataCheck(folder, fileName), requiredKinds);
    if (!checked && !silent && status) status("Please check data first!");
    return checked;
}

DataCheckCache::Key DataCheckCache::KeyOf(const std::string& folder,
                                          const std::string& baseName) {
    Key key{folder, baseName, 0, {}};
    // One listing of the folder finds the kind files whatever the case of
    // their names; only those are looked at.
    std::set<std::string> kindNames;
    for (int kind = kFirstKind; kind <= kLastKind; ++kind)
        kindNames.insert(UnicodeLowerCase(CleanText(baseName) + ".f" + KindCode(kind)));
    const std::string dir = WithSlash(folder);
    for (const std::string& name : EntryNames(dir)) {
        if (!kindNames.count(UnicodeLowerCase(name))) continue;
        struct stat st {};
        if (::stat((dir + name).c_str(), &st) != 0) continue;
        key.files.push_back({name, static_cast<std::int64_t>(st.st_size),
                             static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                                 st.st_mtim.tv_nsec,
                             static_cast<std::uint64_t>(st.st_dev),
                             static_cast<std::uint64_t>(st.st_ino)});
    }
    std::sort(key.files.begin(), key.files.end(),
              [](const Stamp& a, const Stamp& b) { return a.name < b.name; });
    return key;
}

bool DataCheckCache::IsDataChecked(const std::string& folder, const std::string& fileName) const {
    Key key = KeyOf(folder, BaseNameOf(CleanText(fileName)));
    key.generation = generation_;
    if (key_ && *key_ == key) return checked_;
    Keep(std::move(key), Passes(RunDataCheck(folder, fileName), kRequireRoomData));
    return checked_;
}

template <class Check>
DataCheckResult DataCheckCache::Remember(const std::string& folder, const std::string& fileName,
                                         Check check) {
    ++generation_;
    Key key = KeyOf(folder, BaseNameOf(CleanText(fileName)));
    key.generation = generation_;
    DataCheckResult result = check();
    Keep(std::move(key), Passes(result, kRequireRoomData));
    return result;
}

void DataCheckCache::Know(const ProjectData& written, const std::string& folder,
                          const std::string& fileName) {
    Remember(folder, fileName, [&] { return RunDataCheck(written, folder, fileName); });
}

DataCheckResult DataCheckCache::CheckAgain(const std::string& folder, const std::string& fileName) {
    return Remember(folder, fileName, [&] { return RunDataCheck(folder, fileName); });
}

void DataCheckCache::Keep(Key key, bool checked) const {
    checked_ = checked;
    // A set that changed while it was checked is checked again next time.
    if (KeyOf(key.folder, key.baseName).files == key.files)
        key_ = std::move(key);
    else
        key_.reset();
}

}  // namespace orva
