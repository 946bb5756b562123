#include "data/project_files.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "data/file_header.h"
#include "data/kind_write.h"
#include "data/kinds.h"
#include "platform/files.h"
#include "report/logs.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// Tells what a kind reader's code means, naming the file. A file of the
// project in hand that could not be read is kept, and the user is told so.
void ShowReadResult(DataReport& report, int kind, std::int32_t code, const std::string& file,
                    bool kept) {
    if (code == 0) return;
    std::string text;
    if (code == 1 || code == 2) {
        text = "Could not find file - error " + std::to_string(kind) + ": " + file;
    } else {
        text = std::string(code == kErrorMarker ? "Could not read file - error"
                                                : "Could not read file - error in header") +
               ": " + file + " (" + ReadFailureReason(file, kind, code) + ")";
        if (kept) text += "\rThe file is kept unchanged: saving the project does not write it.";
    }
    report.Show("ReadFileAs", text);
}

// A FormatVersion the readers of the kind take: the current one or an older
// one they convert.
bool KnownVersion(int kind, std::int16_t version) {
    std::int16_t current = CurrentVersion(kind);
    return version == current || version == 0 || (current == 2 && version == 1);
}

// Why a set is not saved that has no room: its room data file would go.
std::string NoRoomText(const ProjectPlace& place) {
    return "the project holds no room data, so its files were not written: " +
           KindFileName(place.folder, ProjectBaseName(place.name), kKindRoom);
}

// The name a kind's file takes in `folder`: an existing file of the kind in
// any case keeps its name, so that the set keeps one file per kind.
std::string TargetName(const std::string& folder, const std::string& baseName, int kind) {
    std::string dir, name;
    SplitPath(KindFileName(folder, baseName, kind), dir, name);
    return NameInFolder(ResolveNoCase(dir), name);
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

// Reads one kind into set `mode` without telling the user what came of it.
std::int32_t ReadInto(ProjectData& data, DataReport& report, const std::string& folder,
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
    return code;
}

}  // namespace

std::int32_t ReadFileAs(ProjectData& data, DataReport& report, const std::string& folder,
                        const std::string& baseName, int kind, std::int32_t& flags, int mode,
                        std::int32_t& first, std::int32_t& last) {
    if (!IsKind(kind)) return 0;
    std::int32_t code = ReadInto(data, report, folder, baseName, kind, flags, mode, first, last);
    ShowReadResult(report, kind, code, ResolveNoCase(KindFileName(folder, baseName, kind)), false);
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
    const std::string file = ResolveNoCase(KindFileName(place.folder, baseName, kind));
    data.unreadFiles[static_cast<size_t>(kind)].clear();
    std::int64_t size = FileSizeOf(file);
    // A file that holds no more than a sound header of a version this
    // program knows has no records and is skipped; anything else that short
    // is read, so that it is reported and kept.
    bool read = size >= kHeaderSize + 1 || OtherThanFileAt(file);
    if (size > 0 && size <= kHeaderSize) {
        QuietReport quiet;
        OpenedKindFile header;
        read = i_GetFileHeader(quiet, place.folder, baseName, kind, header) != 0 ||
               !KnownVersion(kind, header.header.formatVersion);
    }
    std::int32_t code = 0;
    if (read) {
        std::int32_t flags = 0, first = 0, last = 0;
        code = ReadInto(data, report, place.folder, baseName, kind, flags, 0, first, last);
        bool unread = code != 0 && code != 1 && code != 2;
        if (unread) {
            // Whatever the reader left (blank records sized to the count) is
            // none of the file's records: the kind keeps its default entry.
            DefineKind(data.set(0), kind, data.defaults);
            data.unreadFiles[static_cast<size_t>(kind)] = file;
        }
        const std::string shown =
            place.shownFolder.empty()
                ? file
                : ResolveNoCase(
                      KindFileName(place.shownFolder, ProjectBaseName(place.shownName), kind));
        ShowReadResult(report, kind, code, shown, unread);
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
            if (hooks.kindRead) hooks.kindRead(kind);
        }
        step = "CheckBooks";
        if (hooks.beforeBooks) hooks.beforeBooks();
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
    // A kind whose file could not be read holds none of its records.
    if (!data.unreadFiles[static_cast<size_t>(kind)].empty()) return 0;
    std::string label = KindLabel(kind, true, false);
    if (CleanText(place.name).empty()) {
        report.Show("SaveFile", label + ": no project name");
        return kErrorMarker;
    }
    std::int32_t last = IsItemKind(kind) ? std::max(ITEM_LastFree_ID(data, 0, kind), 0) : upper;
    if (kind == kKindRoom && last < 1) {
        report.Show("SaveFile", label + ": " + NoRoomText(place));
        return kErrorMarker;
    }
    std::string error;
    std::int32_t code = WriteFileAs(data, report, place.folder, ProjectBaseName(place.name), kind,
                                    0, last, 0, &error);
    if (code != 0)
        report.Show("SaveFile", label + ": Could not write " +
                                    ResolveNoCase(KindFileName(place.folder,
                                                               ProjectBaseName(place.name), kind)) +
                                    " (" + error + ")");
    return code;
}

std::int32_t SaveOrvaProject(ProjectData& data, DataReport& report, const ProjectPlace& place,
                             const FaultHook* hook) {
    const std::string roomLabel = KindLabel(kKindRoom, true, false);
    if (CleanText(place.name).empty()) {
        report.Show("SaveFile", roomLabel + ": no project name");
        return kErrorMarker;
    }
    const ItemSet& set = data.set(0);
    if (UpperBound(set, kKindRoom) < 1 && data.unreadFiles[kKindRoom].empty()) {
        report.Show("SaveFile", roomLabel + ": " + NoRoomText(place));
        return kErrorMarker;
    }
    const std::string folder = WithSlash(ResolveNoCase(WithSlash(place.folder)));
    const std::string baseName = ProjectBaseName(place.name);
    // Every file of the set is written under a temporary name first; the set
    // is replaced as a whole or not at all.
    FolderTransaction tx(folder, hook);
    for (int kind = kFirstKind; kind <= kLastKind && tx.ok(); ++kind) {
        const std::string name = TargetName(folder, baseName, kind);
        const std::string& unread = data.unreadFiles[static_cast<size_t>(kind)];
        if (!unread.empty()) {
            // Kept byte for byte: left where it is, or copied along.
            if (SameEntry(unread, folder + name)) continue;
            std::string path = tx.Stage(name);
            if (!path.empty()) {
                bool copied = CopyFileContents(unread, path);
                tx.Staged(path, copied,
                          "Could not copy " + unread + " to " + folder + name + ": " +
                              SystemReason(errno));
            }
            continue;
        }
        std::int32_t upper = UpperBound(set, kind);
        if (upper < 0) continue;
        std::int32_t last = IsItemKind(kind) ? std::max(ITEM_LastFree_ID(data, 0, kind), 0) : upper;
        if (last == 0) {
            tx.Remove(name);  // only the default entry: the kind has no file
            continue;
        }
        std::string path = tx.Stage(name);
        if (path.empty()) break;
        std::string step = WriteKindToNewFile(set, kind, 0, last, path);
        tx.Staged(path, step.empty(),
                  KindLabel(kind, true, false) + ": Could not write " + folder + name + " (" +
                      step + ")");
    }
    if (!tx.Commit()) {
        if (!tx.stopped()) report.Show("SaveFile", tx.error());
        return kErrorMarker;
    }
    return 0;
}

void MoveUnreadFiles(ProjectData& data, const ProjectPlace& to) {
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        auto& unread = data.unreadFiles[static_cast<size_t>(kind)];
        if (!unread.empty())
            unread = ResolveNoCase(KindFileName(to.folder, ProjectBaseName(to.name), kind));
    }
}

std::string ReadFailureReason(const std::string& file, int kind, std::int32_t code) {
    if (OtherThanFileAt(file)) return "not a regular file";
    switch (code) {
        case 1:
            return "file not found";
        case 2:
            return "the file is empty";
        case 4:
            return "a record version this program does not know";
        case 5:
            return "a record length this program does not know";
        case 3: {
            QuietReport quiet;
            OpenedKindFile opened;
            std::string folder, name;
            SplitPath(file, folder, name);
            std::int32_t header =
                i_GetFileHeader(quiet, folder, KindFileBase(name, kind), kind, opened);
            if (header == 1) return "not an ORVA project file";
            if (header == 2) return "a file of another kind";
            return "a damaged file header";
        }
        default:
            return "the file is damaged or cut short";
    }
}

}  // namespace orva
