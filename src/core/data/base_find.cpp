// ReadBase: finding one base file of a book entry and reading it.
#include <optional>

#include "data/base_read.h"
#include "data/book_files.h"
#include "data/book_read.h"
#include "data/kinds.h"
#include "report/logs.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// Appends records made by `make` until the array has `size` elements; it never shrinks, so records
// already read keep their places.
template <class Record>
void GrowTo(std::vector<Record>& records, size_t size, Record (*make)()) {
    while (records.size() < size) records.push_back(make());
}

// Sizes the base arrays of the kind to its book, keeping what they hold.
void EnsureBases(ProjectData& data, int kind) {
    // Only set 0's book decides the size; with no book the size is 0 and GrowTo adds nothing.
    const Book* book = BookOf(data.set(0), kind);
    size_t size = book ? book->entries.size() : 0;
    BookBases& b = data.bases;
    if (kind == kKindHornBook) {
        GrowTo(b.horns, size, &DefaultSpeakerModelBase);
        GrowTo(b.lobes, size, &DefaultPatternBase);
        GrowTo(b.phases, size, &DefaultPatternBase);
    } else if (kind == kKindWallBook) {
        GrowTo(b.walls, size, &DefaultWallBase);
    }
}

// Gives entry `id` the built-in record of the part.
void UseBuiltIn(ProjectData& data, int kind, int part, size_t id) {
    BookBases& b = data.bases;
    // Wall books have only a main part, so any other part leaves the wall record alone.
    if (kind == kKindWallBook && part == kPartMain) b.walls[id] = DefaultWallBase();
    if (kind != kKindHornBook) return;
    if (part == kPartMain) b.horns[id] = DefaultSpeakerModelBase();
    if (part == kPartLobes) b.lobes[id] = DefaultPatternBase();
    if (part == kPartPhases) b.phases[id] = DefaultPatternBase();
}

// The entry's own folder, when its PathList index names one.
std::optional<std::string> EntryFolder(const Book& book, const BookEntry& entry) {
    // A negative or out-of-range index, or an empty stored path, means the entry has no folder of
    // its own and only the shared folders are searched.
    if (entry.pathIndex < 0 || static_cast<size_t>(entry.pathIndex) >= book.paths.size())
        return std::nullopt;
    std::string stored = CleanText(book.paths[static_cast<size_t>(entry.pathIndex)]);
    if (stored.empty()) return std::nullopt;
    return WithSlash(FolderFromStored(stored));
}

struct Found {
    std::string folder;
    std::string name;
};

// Folders form the outer loop, so the first folder holding any of the names wins; with folders
// {own, kit} and names {a, b} the order is own/a, own/b, kit/a, kit/b.
std::optional<Found> Search(const std::vector<std::string>& folders,
                            const std::vector<std::string>& names) {
    for (const auto& folder : folders) {
        // Empty folders, such as element 0 of a folder list, are skipped.
        if (folder.empty()) continue;
        for (const auto& name : names)
            if (FileExists(WithSlash(folder) + name)) return Found{WithSlash(folder), name};
    }
    return std::nullopt;
}

std::string WithoutExtension(const std::string& name) {
    // Cuts at the last dot only, so "a.b.x" becomes "a.b"; a name without a dot is kept whole.
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Reads the found file of the part into its base array or set 1.
std::int32_t ReadFound(BaseContext& ctx, int kind, int part, size_t id, const Found& f) {
    std::int32_t flags = 0;
    BookBases& b = ctx.data.bases;
    if (kind == kKindHornBook && part == kPartMain) {
        SpeakerModelBase r;
        std::int32_t code = i_GetBaseHorn(ctx.report, f.folder, f.name, r, flags);
        // The array element is replaced only on code 0, so a failed read leaves the earlier record
        // in place.
        if (code == 0) b.horns[id] = std::move(r);
        return code;
    }
    if (kind == kKindHornBook && (part == kPartLobes || part == kPartPhases)) {
        PatternBase r;
        std::int32_t code = part == kPartLobes
                                ? i_GetBaseLobe(ctx.report, f.folder, f.name, r, flags)
                                : i_GetBasePhas(ctx.report, f.folder, f.name, r, flags);
        if (code == 0) (part == kPartLobes ? b.lobes : b.phases)[id] = std::move(r);
        return code;
    }
    if (kind == kKindWallBook && part == kPartMain) {
        WallBase r;
        std::int32_t code = i_GetBaseWall(ctx.report, f.folder, f.name, r, flags);
        if (code == 0) b.walls[id] = std::move(r);
        return code;
    }
    // Other horn parts that map to a case kind are read into data set 1 through the general kind
    // reader.
    if (int caseKind = kind == kKindHornBook ? CasePartKind(part) : 0; caseKind != 0) {
        std::int32_t first = 0, last = 0;
        return ReadFileAs(ctx.data, ctx.report, f.folder, KindFileBase(f.name, caseKind), caseKind,
                          flags, 1, first, last);
    }
    return 0;  // a file the program only needs to find (text, picture, library ...)
}

std::int32_t FindAndRead(BaseContext& ctx, int kind, int part, ItemId entryId, std::int32_t flags,
                         const char*& step) {
    Book* book = BookOf(ctx.data.set(0), kind);
    if (book == nullptr) return 0;
    // Negative or too-large ids are reported and rejected before any base array is touched.
    if (entryId < 0 || static_cast<size_t>(entryId) >= book->entries.size()) {
        ctx.report.Show("ReadBase", "Wrong Page" + std::to_string(entryId));
        return kBaseWrongPage;
    }
    const auto id = static_cast<size_t>(entryId);
    // Growing the arrays first keeps the index writes below in range.
    EnsureBases(ctx.data, kind);
    BookEntry& entry = book->entries[id];
    // Entry 0 and built-in entries take the default record without looking for any file.
    if (id == 0 || IsBuiltInBase(kind, entry)) {
        UseBuiltIn(ctx.data, kind, part, id);
        return 0;
    }
    std::string baseName = LowerCase(CleanText(entry.baseName.view()));
    if (baseName.empty()) {
        ctx.report.Show("Read Base", "Base File Not Defined " + CleanText(entry.name.view()));
        return kBaseNotDefined;
    }
    std::string extension = BaseFileExtension(kind, part);
    // A part with no file extension has nothing to find and answers 1, the missing-file code.
    if (extension.empty()) return 1;
    std::vector<std::string> names{baseName + "." + extension};
    // Speaker main records are also looked for under the older extension, after the current one.
    if (kind == kKindHornBook && part == kPartMain)
        names.push_back(baseName + "." + kOlderHornExtension);

    std::vector<std::string> folders;
    // The entry's own folder is searched first, then the folders from the searchFolders callback
    // when one is set.
    if (auto own = EntryFolder(*book, entry)) folders.push_back(*own);
    if (ctx.searchFolders)
        for (auto& folder : ctx.searchFolders(kind)) folders.push_back(std::move(folder));

    // step records the stage reached, so a trapped error in ReadBase can name it.
    step = "Search";
    std::optional<Found> found = Search(folders, names);
    if (!found) {
        // Only main and lobe parts prompt the user, and not when kBaseSilent is set; phases and
        // other parts answer 1 without a dialog.
        bool ask = (part == kPartMain || part == kPartLobes) && (flags & kBaseSilent) == 0;
        if (!ask) return 1;
        step = "OpenFile";
        const std::string& name = names.front();
        ctx.report.Show("ReadBase", "Cannot Find Base File " + name);
        std::string folder = folders.empty() ? std::string() : folders.front();
        std::string picked = name;
        // The dialog starts in the first search folder with the current-extension name; cancelling
        // answers kBaseCancelled.
        if (!OpenFile(ctx.ui, folder, picked, name, name)) return kBaseCancelled;
        found = Found{WithSlash(folder), picked};
        // The picked file stands for the entry from now on.
        entry.baseName = WithoutExtension(picked);
        // The picked folder is found in, or appended to, the book's path list, so later reads of
        // this entry look there first.
        entry.pathIndex = PathIndexOf(book->paths, found->folder);
    }
    step = "Read";
    return ReadFound(ctx, kind, part, id, *found);
}

}  // namespace

// Each stored path is cleaned and given a trailing slash before a case-insensitive compare; when
// none matches, the folder is appended and its new index returned.
std::int32_t PathIndexOf(PathList& paths, const std::string& folder) {
    for (size_t i = 0; i < paths.size(); ++i) {
        if (EqualsNoCase(WithSlash(FolderFromStored(CleanText(paths[i]))), folder))
            return static_cast<std::int32_t>(i);
    }
    paths.push_back(folder);
    return static_cast<std::int32_t>(paths.size()) - 1;
}

std::int32_t ReadBase(BaseContext& ctx, int kind, int part, ItemId entryId, std::int32_t flags) {
    const char* step = "Entry";
    try {
        // Any exception from the search or the read ends here, is reported with the last step
        // reached and becomes kErrorMarker.
        return FindAndRead(ctx, kind, part, entryId, flags, step);
    } catch (...) {
        ctx.report.Trapped("ReadBase", step);
        return kErrorMarker;
    }
}

}  // namespace orva
