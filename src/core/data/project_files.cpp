#include "data/project_files.h"

#include <algorithm>
#include <stdexcept>

#include "data/file_header.h"
#include "data/kind_write.h"
#include "report/logs.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

void ShowReadResult(DataReport& report, int kind, std::int32_t code) {
    if (code == 0) return;
    if (code == kErrorMarker)
        report.Show("ReadFileAs", "Could not read file - error");
    else if (code == 1 || code == 2)
        report.Show("ReadFileAs", "Could not find file - error " + std::to_string(kind));
    else
        report.Show("ReadFileAs", "Could not read file - error in header");
}

// The index of `folder` in `paths`, appended when absent.
std::int32_t PathIndexIn(PathList& paths, const std::string& folder) {
    std::string wanted = CleanText(folder);
    for (size_t i = 0; i < paths.size(); ++i)
        if (EqualsNoCase(CleanText(paths[i]), wanted)) return static_cast<std::int32_t>(i);
    paths.push_back(folder);
    return static_cast<std::int32_t>(paths.size()) - 1;
}

// Appends records 1..n of `from` to `into`; returns n.
template <ItemKind K>
std::int32_t AppendRecords(ItemSet& from, ItemSet& into, const DefaultNames& names) {
    auto& source = RecordsOf<K>(from);
    auto& target = RecordsOf<K>(into);
    // An undefined target gets its default entry first, so that appended
    // records never take index 0.
    if (target.empty()) WriteDefaultEntry(into, K, names);
    if (source.size() < 2) return 0;
    target.reserve(target.size() + source.size() - 1);
    const Book* fromBook = BookOf(from, K);
    Book* intoBook = BookOf(into, K);
    for (size_t i = 1; i < source.size(); ++i) {
        auto& record = target.emplace_back(std::move(source[i]));
        if constexpr (std::is_same_v<RecordOf<K>, BookEntry>) {
            std::int32_t index = record.pathIndex;
            std::string folder;
            if (index >= 0 && static_cast<size_t>(index) < fromBook->paths.size())
                folder = fromBook->paths[static_cast<size_t>(index)];
            record.pathIndex = PathIndexIn(intoBook->paths, folder);
        }
    }
    return static_cast<std::int32_t>(source.size()) - 1;
}

std::string CompletionStep(std::int32_t options, const char* book, int& mode) {
    if (options & kCompleteUsed) {
        mode = 1;
        return std::string("Read") + book + " Used";
    }
    if (options & kCompleteActive) {
        mode = 3;
        return std::string("Read") + book + " Active";
    }
    mode = 0;
    return std::string("Read") + book + " All";
}

}  // namespace

std::int32_t ReadFileAs(ProjectData& data, DataReport& report, const std::string& folder,
                        const std::string& baseName, int kind, std::int32_t& flags, int mode,
                        std::int32_t& first, std::int32_t& last) {
    if (!IsKind(kind)) return 0;
    ItemSet& target = data.set(mode);
    std::int32_t code;
    if ((flags & kReadAppend) == 0) {
        code = ReadKindFile(report, folder, baseName, kind, target, flags);
        first = 0;
        last = UpperBound(target, kind);
    } else {
        ItemSet read;
        code = ReadKindFile(report, folder, baseName, kind, read, flags);
        std::int32_t n = 0;
        if (code == 0) {
            n = DispatchKind(kind, std::int32_t{0}, [&](auto k) {
                return AppendRecords<decltype(k)::value>(read, target, data.defaults);
            });
        }
        last = UpperBound(target, kind);
        first = last - n + 1;
    }
    ShowReadResult(report, kind, code);
    return code;
}

std::int32_t ReadProjectFile(ProjectData& data, DataReport& report, const ProjectPlace& place,
                             int kind, const ProjectReadHooks& hooks) {
    if (!IsKind(kind)) return 0;
    if (CleanText(place.name).empty()) {
        report.Show("ReadFile", "ReadFile Code 1");
        return 1;
    }
    std::string baseName = ProjectBaseName(place.name);
    std::int32_t code = 0;
    // A file that holds no more than a header is skipped.
    if (FileSizeOf(KindFileName(place.folder, baseName, kind)) >= kHeaderSize + 1) {
        std::int32_t flags = 0, first = 0, last = 0;
        code = ReadFileAs(data, report, place.folder, baseName, kind, flags, 0, first, last);
    }
    if (kind == kKindRoom && hooks.afterRoomRead) hooks.afterRoomRead();
    return code;
}

std::int32_t i_ReadOrvaProject(ProjectData& data, DataReport& report, const ProjectPlace& place,
                               std::int32_t kindMask, std::int32_t options,
                               const ProjectReadHooks& hooks) {
    std::string step = "Read";
    try {
        ItemSet& set = data.set(0);
        for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
            if ((kindMask & (std::int32_t{1} << kind)) == 0) continue;
            try {
                DefineKind(set, kind, data.defaults);
            } catch (...) {
                report.Show("i_ReadOrvaProject", "DefineFile " + std::to_string(kind));
                continue;
            }
            if (kind != kKindBond) ReadProjectFile(data, report, place, kind, hooks);
            WriteDefaultEntry(set, kind, data.defaults);
        }
        if ((options & kCompleteBooks) == 0 || !hooks.completeBook) return 0;
        struct Completion {
            int kind;
            const char* name;
        };
        for (auto [kind, name] :
             {Completion{kKindWallBook, "Wall"}, Completion{kKindHornBook, "Horn"}}) {
            if (UpperBound(set, kind) < 1) continue;
            int mode = 0;
            step = CompletionStep(options, name, mode);
            if (hooks.completeBook(kind, mode) != 0) throw std::runtime_error(step);
        }
        return 0;
    } catch (...) {
        report.Trapped("i_ReadOrvaProject", step);
        return kErrorMarker;
    }
}

std::int32_t SaveProjectFile(ProjectData& data, DataReport& report, const ProjectPlace& place,
                             int kind) {
    if (!IsKind(kind)) return 0;
    std::int32_t upper = UpperBound(data.set(0), kind);
    if (upper < 0) return 0;
    std::string label = KindLabel(kind, true, false);
    if (CleanText(place.name).empty()) {
        report.Show("SaveFile", label + ": no project name");
        return kErrorMarker;
    }
    std::int32_t last = IsItemKind(kind) ? std::max(ITEM_LastFree_ID(data, 0, kind), 0) : upper;
    std::string error;
    std::int32_t code = WriteFileAs(data, report, place.folder, ProjectBaseName(place.name), kind,
                                    0, last, 0, &error);
    if (code != 0) report.Show("SaveFile", label + ": " + error);
    return code;
}

std::int32_t SaveOrvaProject(ProjectData& data, DataReport& report, const ProjectPlace& place) {
    std::int32_t result = 0;
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        std::int32_t code = SaveProjectFile(data, report, place, kind);
        if (result == 0) result = code;
    }
    return result;
}

}  // namespace orva
