/*
 * Reads one kind's file, or a file's bytes in memory, into that kind's record array, converting
 * older layouts. ReadKind opens the file and checks its header, and ReadKindFromBytes checks a
 * header held in memory. Both then pass the stream and header to ReadRecords. ReadRecords reads a
 * book's PathList, seeks to the records and bounds the count by the bytes left. It then lets
 * ChoosePlan pick the current layout, an older one or a refusal code, and reads each record. The
 * step text, updated as reading advances, is what a trapped error reports.
 */
#include "data/kind_read.h"

#include <algorithm>
#include <optional>

#include "data/file_header.h"
#include "data/records_legacy.h"
#include "report/logs.h"

namespace orva {
namespace {

// Bytes made to lie in place before each record: more than almost every
// record takes, so that its fields are read without a slow path.
constexpr size_t kRecordGather = 4096;

// The chosen way of reading the records of a file.
template <class Record>
struct Plan {
    // When nonzero, this is the reader's result: ReadRecords then sizes the target and returns
    // without reading records.
    std::int32_t code = 0;                   // 0, 4 or 5
    // Set only when a file of an older version matches an older layout's version and length;
    // records are then read through that layout's read function.
    const OldLayout<Record>* old = nullptr;  // nullptr: the current layout
    // True for every older version, including one stored in the current layout, which is then read
    // field by field as a current file.
    bool converted = false;
};

// A current-version header reads in the current layout unless its record length differs (5). Only
// version 0, or version 1 of a kind now at 2, counts as older; any other version gives 4. For an
// older file, the first layout whose version matches (or is -1, for any) and whose length matches
// is chosen. Example: a face file (current 2) of version 3 gives 4.
template <class Record>
Plan<Record> ChoosePlan(int kind, const FileHeader& h) {
    Plan<Record> plan;
    std::int16_t current = CurrentVersion(kind);
    if (h.formatVersion == current) {
        if (h.recordLength != RecordLength(kind)) plan.code = 5;
        return plan;
    }
    bool older = h.formatVersion == 0 || (current == 2 && h.formatVersion == 1);
    if (!older) {
        plan.code = 4;
        return plan;
    }
    plan.converted = true;
    for (const auto& layout : OldLayouts(static_cast<const Record*>(nullptr))) {
        if ((layout.version == -1 || layout.version == h.formatVersion) &&
            layout.length == h.recordLength) {
            plan.old = &layout;
            return plan;
        }
    }
    // An older version stored in the current layout reads as it stands.
    if (h.recordLength != RecordLength(kind)) plan.code = 5;
    return plan;
}

// The fewest bytes one record of any layout of the kind takes.
template <class Record>
std::int64_t SmallestRecord() {
    // Taken before the plan is chosen so that the count is bounded by the file even for codes 4
    // and 5, which still size the target.
    std::int64_t smallest = MinSize<Record>();
    for (const auto& layout : OldLayouts(static_cast<const Record*>(nullptr)))
        smallest = std::min<std::int64_t>(smallest, layout.minSize);
    // At least 1, so the division in fits never divides by zero.
    return std::max<std::int64_t>(smallest, 1);
}

// Returns 0 after reading, a plan code of 4 or 5, or kErrorMarker after any exception has been
// reported with the step it happened in.
template <ItemKind K>
std::int32_t ReadRecords(DataReport& report, InputStream& in, const FileHeader& h,
                         std::vector<RecordOf<K>>& target, PathList* paths, std::int32_t& flags,
                         const std::string& path = "") {
    using Record = RecordOf<K>;
    const char* step = "Get PathList";
    try {
        // Only a version 1 or 2 header that says it carries a PathList has one, and only book
        // readers pass paths.
        if (paths != nullptr && h.headerType == kHeaderWithPathList &&
            (h.formatVersion == 1 || h.formatVersion == 2))
            ReadPathList(in, *paths, report, ReaderName(K), path);

        step = "Seek";
        // DataStart counts from 1, so a value below 1 or one more than one past the end is refused
        // before the seek.
        if (h.dataStart < 1 || static_cast<std::uint64_t>(h.dataStart) - 1 > in.size())
            throw ReadError("DataStart outside the file");
        in.seek(static_cast<std::uint64_t>(h.dataStart) - 1);

        // Records 0..count must fit in what is left before anything is sized.
        step = "ReDim";
        // Records run 0..count, one more than the count; 64 bits keep count + 1 from overflowing.
        const std::int64_t records = static_cast<std::int64_t>(h.count) + 1;
        auto fits = [&](std::int64_t minSize) {
            // Dividing the bytes left keeps the test from overflowing. Example: 1000 bytes left
            // and 48-byte records fit 20, so a count of 20 asks for 21 and is refused.
            return records <= static_cast<std::int64_t>(in.remaining()) / minSize;
        };
        if (!fits(SmallestRecord<Record>())) throw ReadError("count past the end of the file");

        Plan<Record> plan = ChoosePlan<Record>(K, h);
        if (plan.code != 0) {
            // Swapping with a fresh vector gives count + 1 default records and drops the old
            // array's storage.
            std::vector<Record>(static_cast<size_t>(records)).swap(target);
            return plan.code;
        }
        if (plan.converted) flags |= kReadConverted;
        // Checked again with the chosen layout's own minimum, which may exceed the smallest of all
        // layouts.
        if (!fits(plan.old ? plan.old->minSize : MinSize<Record>()))
            throw ReadError("count past the end of the file");

        step = plan.converted ? "Convert Records" : "Get Records";
        // The old records go first; an error thrown partway leaves target holding the records read
        // so far.
        std::vector<Record>().swap(target);
        target.reserve(static_cast<size_t>(records));
        FieldReader<InputStream> io(in);
        for (std::int64_t i = 0; i < records; ++i) {
            in.gather(kRecordGather);
            // Each record is built empty at the end of the array, and its fields are read into it
            // in place.
            Record& r = target.emplace_back();
            if (plan.old)
                plan.old->read(io, r, paths);
            else
                fields(io, r);
        }
        return 0;
    } catch (...) {
        report.Trapped(ReaderName(K), StepInFile(step, path));
        return kErrorMarker;
    }
}

// -1 becomes 1 (missing), -2 becomes 2 (empty), kErrorMarker is kept, and any other nonzero code
// becomes 3 (rejected).
std::int32_t HeaderCodeToReaderCode(std::int32_t code) {
    if (code == -1) return 1;
    if (code == -2) return 2;
    if (code == kErrorMarker) return kErrorMarker;
    return 3;
}

template <ItemKind K>
std::int32_t ReadKind(DataReport& report, const std::string& folder, const std::string& baseName,
                      std::vector<RecordOf<K>>& target, PathList* paths, std::int32_t& flags) {
    OpenedKindFile file;
    // Fills file with the opened stream, its header and its path; the path names the file in error
    // reports.
    std::int32_t code = i_GetFileHeader(report, folder, baseName, K, file);
    if (code != 0) return HeaderCodeToReaderCode(code);
    return ReadRecords<K>(report, *file.stream, file.header, target, paths, flags, file.path);
}

template <ItemKind K>
std::int32_t ReadKindFromBytes(DataReport& report, std::string_view bytes,
                               std::vector<RecordOf<K>>& target, PathList* paths,
                               std::int32_t& flags) {
    // An empty buffer answers 2, like an empty file, without checking a header.
    if (bytes.empty()) return 2;
    InputStream in = InputStream::FromMemory(bytes);
    FileHeader header;
    std::int32_t code;
    try {
        code = CheckFileHeader(in, K, header);
    } catch (...) {
        report.Trapped("i_GetFileHeader", "Get Header");
        return kErrorMarker;
    }
    // Any rejection of a header in memory answers 3.
    if (code != 0) return 3;
    return ReadRecords<K>(report, in, header, target, paths, flags);
}

}  // namespace

// Book readers pass their PathList; item readers pass nullptr, so ReadRecords skips the PathList.
#define ORVA_BOOK_READER(Name, Kind)                                                              \
    std::int32_t Name(DataReport& report, const std::string& folder, const std::string& baseName, \
                      BookEntries& target, PathList& paths, std::int32_t& flags) {                \
        return ReadKind<Kind>(report, folder, baseName, target, &paths, flags);                   \
    }
#define ORVA_ITEM_READER(Name, Kind)                                                              \
    std::int32_t Name(DataReport& report, const std::string& folder, const std::string& baseName, \
                      std::vector<RecordOf<Kind>>& target, std::int32_t& flags) {                 \
        return ReadKind<Kind>(report, folder, baseName, target, nullptr, flags);                  \
    }

ORVA_BOOK_READER(i_GetFileHornBook, kKindHornBook)
ORVA_BOOK_READER(i_GetFileBulbBook, kKindBulbBook)
ORVA_BOOK_READER(i_GetFileWallBook, kKindWallBook)
ORVA_BOOK_READER(i_GetFileTapeBook, kKindTapeBook)
ORVA_BOOK_READER(i_GetFileIModBook, kKindModulatorBook)
ORVA_BOOK_READER(i_GetFileIRadBook, kKindRadiatorBook)
ORVA_ITEM_READER(i_GetFileRoom, kKindRoom)
ORVA_ITEM_READER(i_GetFileVrtx, kKindVertex)
ORVA_ITEM_READER(i_GetFileEdge, kKindEdge)
ORVA_ITEM_READER(i_GetFileFace, kKindFace)
ORVA_ITEM_READER(i_GetFileLspk, kKindLoudspeaker)
ORVA_ITEM_READER(i_GetFileArea, kKindArea)
ORVA_ITEM_READER(i_GetFileSeat, kKindSeat)
ORVA_ITEM_READER(i_GetFileBody, kKindObject)
ORVA_ITEM_READER(i_GetFileLamp, kKindLamp)
ORVA_ITEM_READER(i_GetFileDiod, kKindIrEmitter)

#undef ORVA_BOOK_READER
#undef ORVA_ITEM_READER

std::int32_t ReadKindFile(DataReport& report, const std::string& folder,
                          const std::string& baseName, int kind, ItemSet& target,
                          std::int32_t& flags) {
    // Kind 6 has no reader and answers 0 without touching target.
    if (kind == kKindBond) return 0;
    return DispatchKind(kind, std::int32_t{0}, [&](auto k) {
        constexpr ItemKind K = decltype(k)::value;
        // This branch keeps RecordsOf and ReadKind from being instantiated for kind 6.
        if constexpr (K == kKindBond) {
            return std::int32_t{0};
        } else {
            // The set's PathList is passed only when BookOf finds a book for this kind.
            Book* book = BookOf(target, K);
            return ReadKind<K>(report, folder, baseName, RecordsOf<K>(target),
                               book ? &book->paths : nullptr, flags);
        }
    });
}

std::int32_t ReadKindBytes(DataReport& report, std::string_view bytes, int kind, ItemSet& target,
                           std::int32_t& flags) {
    // Unlike ReadKindFile, kind 6 reaches the lambda here, and its branch answers 0.
    return DispatchKind(kind, std::int32_t{0}, [&](auto k) {
        constexpr ItemKind K = decltype(k)::value;
        if constexpr (K == kKindBond) {
            return std::int32_t{0};
        } else {
            Book* book = BookOf(target, K);
            return ReadKindFromBytes<K>(report, bytes, RecordsOf<K>(target),
                                        book ? &book->paths : nullptr, flags);
        }
    });
}

}  // namespace orva
