/*
 * Writes one kind's records from a set to a file, to a new staged file, or to memory. Each entry
 * point first cuts first..last to the array with ClampRange. WriteKind then puts the header, a
 * book's PathList and the records, in that order. It records each step so that a caught error can
 * name it. WriteFileAs also picks the target file without regard to case and removes the file when
 * given the range 0..0.
 */
#include "data/kind_write.h"

#include <algorithm>
#include <cerrno>

#include "data/file_header.h"
#include "platform/files.h"
#include "report/logs.h"
#include "text/paths.h"

namespace orva {
namespace {

// Writes the header, the PathList and the records; the range is already
// inside the array.
void WriteKind(OutputStream& out, const ItemSet& set, int kind, std::int32_t first,
               std::int32_t last, const char*& step) {
    step = "Put Header";
    // The header's count is last - first, so a reader taking 0..count gets every written record:
    // writing 0..9 gives count 9 and 10 records.
    FileHeader header = MakeFileHeader(kind, last - first);
    const Book* book = BookOf(set, kind);
    if (book != nullptr) {
        header.headerType = kHeaderWithPathList;
        // DataStart is 1-based: the first byte after the header and the PathList.
        header.dataStart = static_cast<std::int32_t>(kHeaderSize + 1 + PathListSize(book->paths));
    }
    WriteRecord(out, header);
    if (book != nullptr) {
        step = "Put PathList";
        WritePathList(out, book->paths);
    }
    step = "Put Records";
    auto& s = const_cast<ItemSet&>(set);
    DispatchKind(kind, 0, [&](auto k) {
        constexpr ItemKind K = decltype(k)::value;
        if constexpr (K != kKindBond) {
            const auto& records = RecordsOf<K>(s);
            FieldWriter io(out);
            // The range is inclusive and already clamped by the caller, so the index stays inside
            // the array.
            for (std::int32_t i = first; i <= last; ++i)
                fields(io, const_cast<RecordOf<K>&>(records[static_cast<size_t>(i)]));
        }
        return 0;
    });
}

// Where to write `name`: an existing file of that name in any case is
// replaced, so that a project copied from Windows keeps one file per kind.
std::string WriteTarget(const std::string& name) {
    std::string folder, file;
    SplitPath(name, folder, file);
    // The folder is matched without regard to case, then the file within it; an empty folder is
    // left as it is.
    std::string realFolder = folder.empty() ? folder : ResolveNoCase(folder);
    if (auto existing = FindNoCase(realFolder, file)) return *existing;
    return realFolder + file;
}

// Cuts first..last to the array; false when nothing of it is left.
bool ClampRange(const ItemSet& set, int kind, std::int32_t& first, std::int32_t& last) {
    std::int32_t upper = UpperBound(set, kind);
    // Example: -3..50 on an array with upper bound 20 becomes 0..20, and a first above 20 leaves
    // nothing.
    first = std::max(first, 0);
    last = std::min(last, upper);
    return last >= first;
}

// The failing step, with the system's reason when a system call failed.
std::string StepWithReason(const char* step, int err) {
    return err == 0 ? std::string(step) : std::string(step) + ": " + SystemReason(err);
}

}  // namespace

std::int32_t WriteFileAs(ProjectData& data, DataReport& report, const std::string& folder,
                         const std::string& baseName, int kind, std::int32_t first,
                         std::int32_t last, int mode, std::string* errorText) {
    if (!IsKind(kind)) return 0;
    const char* step = "Name";
    try {
        std::string name = KindFileName(folder, baseName, kind);
        // Tested before clamping, so only a literal 0..0 removes the file; a range cut down to
        // 0..0 writes a file holding record 0.
        if (first == 0 && last == 0) {
            step = "Kill";
            if (!RemoveFile(name)) throw WriteError("cannot remove " + name, errno);
            return 0;
        }
        const ItemSet& set = data.set(mode);
        step = "Range";
        if (!ClampRange(set, kind, first, last)) throw WriteError("no records in the range");
        step = "Open";
        OutputStream out = OutputStream::ToFile(WriteTarget(name));
        WriteKind(out, set, kind, first, last, step);
        step = "Close";
        // Commit is its own step, so a failure while finishing the file is reported as Close.
        out.commit();
        return 0;
    } catch (const WriteError& e) {
        report.Trapped("WriteFileAs", step);
        // Only a WriteError carries a system error number; any other exception gives the bare
        // step.
        if (errorText != nullptr) *errorText = StepWithReason(step, e.error);
        return kErrorMarker;
    } catch (...) {
        report.Trapped("WriteFileAs", step);
        if (errorText != nullptr) *errorText = step;
        return kErrorMarker;
    }
}

std::string WriteKindToNewFile(const ItemSet& set, int kind, std::int32_t first, std::int32_t last,
                               const std::string& path) {
    const char* step = "Range";
    try {
        // Unlike WriteFileAs, 0..0 writes a file holding record 0, and nothing is reported; the
        // caller gets the text instead.
        if (!IsKind(kind) || !ClampRange(set, kind, first, last))
            throw WriteError("no records in the range");
        step = "Open";
        OutputStream out = OutputStream::ToNewFile(path);
        WriteKind(out, set, kind, first, last, step);
        step = "Close";
        out.commit();
        return "";
    } catch (const WriteError& e) {
        return StepWithReason(step, e.error);
    } catch (...) {
        return step;
    }
}

std::string EncodeKindFile(const ItemSet& set, int kind, std::int32_t first, std::int32_t last) {
    OutputStream out = OutputStream::ToMemory();
    // WriteKind needs a step slot; nothing here catches, so any exception reaches the caller.
    const char* step = "";
    // An invalid kind or an empty range writes nothing into the stream.
    if (IsKind(kind) && ClampRange(set, kind, first, last))
        WriteKind(out, set, kind, first, last, step);
    return out.bytes();
}

}  // namespace orva
