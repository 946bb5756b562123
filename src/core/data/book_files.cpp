/*
 * Maps a book entry of an item set to the files of its base: the extension of each part, the
 * folder from the book's PathList and the file name from the entry's base name. EntryOf checks the
 * book kind and the entry id for every accessor and reports a failure through the DataReport, so
 * callers only see an empty result. Speaker models are found by probing a folder with a fixed list
 * of extensions, either on disk or through a per-run memo. The overloads without an item set work
 * on set 0.
 */
#include "data/book_files.h"

#include <array>
#include <optional>

#include "data/item_names.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// The entry `id` of a book kind, or nullptr after reporting under `procedure`.
const BookEntry* EntryOf(const ProjectData& data, DataReport& report, int itemSet, int kind,
                         ItemId id, const char* procedure) {
    // A null book from BookOf is reported as "Book Kind".
    const Book* book = BookOf(data.set(itemSet), kind);
    if (book == nullptr) {
        report.Trapped(procedure, "Book Kind");
        return nullptr;
    }
    // Entry 0 passes this check; a negative id, or one at or past the entry count, is reported as
    // "Page Number".
    if (id < 0 || static_cast<size_t>(id) >= book->entries.size()) {
        report.Trapped(procedure, "Page Number");
        return nullptr;
    }
    return &book->entries[static_cast<size_t>(id)];
}

// The entry's folder; nullopt after reporting a failure.
std::optional<std::string> BookFolder(const ProjectData& data, DataReport& report, int itemSet,
                                      int kind, ItemId id) {
    const BookEntry* entry = EntryOf(data, report, itemSet, kind, id, "ITEM_BookPath");
    if (entry == nullptr) return std::nullopt;
    // BookOf cannot give null here, since EntryOf already found this book.
    const PathList& paths = BookOf(data.set(itemSet), kind)->paths;
    // A failure here is reported as ITEM_BookPath even when ITEM_BookPathFile asked.
    if (entry->pathIndex < 0 || static_cast<size_t>(entry->pathIndex) >= paths.size()) {
        report.Trapped("ITEM_BookPath", "PathList");
        return std::nullopt;
    }
    // The stored folder is cleaned, converted with FolderFromStored, then given its trailing
    // slash, so the result can be put directly in front of a file name.
    return WithSlash(FolderFromStored(CleanText(paths[static_cast<size_t>(entry->pathIndex)])));
}

}  // namespace

std::string BaseFileExtension(int kind, int part) {
    switch (kind) {
        case kKindHornBook: {
            // Indexed by part number 0..13: kPartMain gives "spk", kPartLobes "lob", kPartLibrary
            // "dll" and kPartZld "zld"; the range check keeps other numbers from indexing past the
            // table.
            static const char* const kHorn[] = {"frd", "spk", "lob", "phs", "fvt", "fed", "ffc",
                                                "txt", "bmp", "fld", "fhn", "fwm", "dll", "zld"};
            return part >= 0 && part <= kPartZld ? kHorn[part] : "";
        }
        case kKindBulbBook:
            return part == kPartMain ? "blb" : "";
        case kKindWallBook:
            if (part == kPartMain) return "mat";
            if (part == kPartText) return "txt";
            if (part == kPartPicture) return "bmp";
            return "";
        case kKindTapeBook:
            return part == kPartMain ? "tex" : "";
        case kKindModulatorBook:
            return part == kPartMain ? "irm" : "";
        case kKindRadiatorBook:
            return part == kPartMain ? "irr" : "";
        default:
            return "";
    }
}

namespace {
// The extensions of a speaker model's files, in the order they are looked for.
const std::array<std::string, 4>& SpeakerModelExtensions() {
    // Built once on first use, in the order spk, hor, dll, zld; both the stripping and the probing
    // below follow this order.
    static const std::array<std::string, 4> extensions{
        BaseFileExtension(kKindHornBook, kPartMain), kOlderHornExtension,
        BaseFileExtension(kKindHornBook, kPartLibrary), BaseFileExtension(kKindHornBook, kPartZld)};
    return extensions;
}
}  // namespace

std::string SpeakerModelBaseName(const std::string& baseName) {
    std::string name = LowerCase(CleanText(baseName));
    // Only the first listed extension that matches is removed, and only once: "a.spk.hor" loses
    // ".hor" and stays "a.spk", while "model.spk" becomes "model".
    for (const std::string& extension : SpeakerModelExtensions())
        if (EndsWithNoCase(name, "." + extension))
            return name.substr(0, name.size() - extension.size() - 1);
    return name;
}

namespace {
template <class Exists>
std::string FindSpeakerModelFile(const std::string& folder, const std::string& baseName,
                                 Exists&& exists) {
    const std::string base = SpeakerModelBaseName(baseName);
    const std::string dir = CleanText(folder);
    // An empty folder or base name answers "" without any probe.
    if (dir.empty() || base.empty()) return "";
    // The answer is the file name without the folder, with the base in lower case; the first
    // extension whose path the probe accepts wins.
    for (const std::string& extension : SpeakerModelExtensions())
        if (exists(WithSlash(dir) + base + "." + extension)) return base + "." + extension;
    return "";
}
}  // namespace

std::string SpeakerModelFile(const std::string& folder, const std::string& baseName) {
    return FindSpeakerModelFile(folder, baseName,
                                [](const std::string& path) { return FileExists(path); });
}

std::string SpeakerModelFile(const std::string& folder, const std::string& baseName,
                             PathMemo& files) {
    // The same search, but each path probe goes through `files`.
    return FindSpeakerModelFile(folder, baseName,
                                [&](const std::string& path) { return files.FileExists(path); });
}

int CasePartKind(int part) {
    switch (part) {
        case kPartCaseRoom:
            return kKindRoom;
        case kPartCaseVertices:
            return kKindVertex;
        case kPartCaseEdges:
            return kKindEdge;
        case kPartCaseFaces:
            return kKindFace;
        case kPartCaseLoudspeakers:
            return kKindLoudspeaker;
        case kPartCaseHornBook:
            return kKindHornBook;
        case kPartCaseWallBook:
            return kKindWallBook;
        default:
            return 0;
    }
}

std::string DefaultBaseFirm(int kind) {
    switch (kind) {
        case kKindHornBook:
            return "LOUDSPEAKER, Inc.";
        case kKindBulbBook:
            return "SPHERELIGHTS Inc.";
        case kKindWallBook:
            return "Totally Sound-Absorbing";
        case kKindTapeBook:
            return "WALLS Inc.";
        case kKindModulatorBook:
            return "MODULATORS Inc.";
        case kKindRadiatorBook:
            return "RADIATORS Inc.";
        default:
            return "";
    }
}

bool IsBuiltInBase(int kind, const BookEntry& entry) {
    // Only the speaker-model and wall-material books have a built-in base; for them, the entry's
    // name key must equal the kind's default name.
    if (kind != kKindHornBook && kind != kKindWallBook) return false;
    return NameKey(entry.name.view()) == DefaultBookName(kind);
}

std::string ITEM_BookPath(const ProjectData& data, DataReport& report, int itemSet, int kind,
                          ItemId id) {
    // A failure, already reported, turns into "".
    return BookFolder(data, report, itemSet, kind, id).value_or("");
}

std::string ITEM_BookPath(const ProjectData& data, DataReport& report, int kind, ItemId id) {
    return ITEM_BookPath(data, report, 0, kind, id);
}

std::string ITEM_BookFile(const ProjectData& data, DataReport& report, int itemSet, int kind,
                          int part, ItemId id) {
    const BookEntry* entry = EntryOf(data, report, itemSet, kind, id, "ITEM_BookFile");
    if (entry == nullptr) return "";
    // Entry 0 answers the bare default name whatever the part, with no extension and no check of
    // the part.
    if (id == 0) return DefaultBookName(kind);
    std::string extension = BaseFileExtension(kind, part);
    std::string base = CleanText(entry->baseName.view());
    // A part without a file for this kind, or an entry with an empty base name, gives "" without a
    // report.
    if (extension.empty() || base.empty()) return "";
    return base + "." + extension;
}

std::string ITEM_BookFile(const ProjectData& data, DataReport& report, int kind, int part,
                          ItemId id) {
    return ITEM_BookFile(data, report, 0, kind, part, id);
}

std::string ITEM_BookPathFile(const ProjectData& data, DataReport& report, int itemSet, int kind,
                              int part, ItemId id) {
    // The file is resolved first; when it is "", the folder is never looked up, so a failure is
    // reported only once.
    std::string file = ITEM_BookFile(data, report, itemSet, kind, part, id);
    if (file.empty()) return "";
    // EntryOf runs again inside BookFolder on the same data and passes, so only a bad PathList
    // index can be reported here.
    auto folder = BookFolder(data, report, itemSet, kind, id);
    return folder ? *folder + file : "";
}

std::string ITEM_BookPathFile(const ProjectData& data, DataReport& report, int kind, int part,
                              ItemId id) {
    return ITEM_BookPathFile(data, report, 0, kind, part, id);
}

}  // namespace orva
