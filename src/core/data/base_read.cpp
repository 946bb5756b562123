/*
 * Reads one base record from a database file or from bytes in memory. ReadBaseFile opens the file
 * and checks its header through i_GetBaseHeader, then ReadBaseRecord seeks to the header's data
 * start and reads the record in the current layout, or reads the version 0 layout and converts it.
 * BaseInfo ties each record type to its book kind and older layout, and ReaderOf supplies the
 * reader name used in error reports. Header codes are mapped onto the reader codes, and exceptions
 * are trapped per step and answered with kErrorMarker.
 */
#include "data/base_read.h"

#include "data/book_files.h"
#include "data/kind_read.h"
#include "report/logs.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// How each base record is read: its book kind, part, reader name and older
// layout.
template <class Record>
struct BaseInfo;
template <>
struct BaseInfo<SpeakerModelBase> {
    using Old = SpeakerModelBaseV0;
    static constexpr int kind = kKindHornBook;
};
// Lobe and phase records share one type, so the kind is the horn book and the part is passed
// separately.
template <>
struct BaseInfo<PatternBase> {
    using Old = PatternBaseV0;
    static constexpr int kind = kKindHornBook;
};
template <>
struct BaseInfo<WallBase> {
    using Old = WallBaseV0;
    static constexpr int kind = kKindWallBook;
};

// Wall books have a single reader; for horns the part picks lobe, phase or, for any other part,
// the main reader.
const char* ReaderOf(int kind, int part) {
    if (kind == kKindWallBook) return "i_GetBaseWall";
    if (part == kPartLobes) return "i_GetBaseLobe";
    if (part == kPartPhases) return "i_GetBasePhas";
    return "i_GetBaseHorn";
}

// Maps -1 (missing) to 1, -2 (empty) to 2, keeps kErrorMarker, and turns every other nonzero
// header code into 3, header rejected.
std::int32_t HeaderToReaderCode(std::int32_t code) {
    if (code == -1) return 1;
    if (code == -2) return 2;
    if (code == kErrorMarker) return kErrorMarker;
    return 3;
}

// Reads the record after a checked header.
template <class Record>
std::int32_t ReadBaseRecord(DataReport& report, InputStream& in, const FileHeader& h,
                            const char* reader, Record& target, std::int32_t& flags,
                            const std::string& path = "") {
    using Old = typename BaseInfo<Record>::Old;
    // Only versions 1 and 0 are accepted; a header stating version 2, for example, answers 4.
    const bool current = h.formatVersion == kBaseVersion;
    if (!current && h.formatVersion != 0) return 4;
    // The stated record length must equal the layout size of that version's record, so a version 1
    // header with the version 0 length answers 5.
    if (h.recordLength != (current ? LayoutSize<Record>() : LayoutSize<Old>())) return 5;
    const char* step = "Seek";
    try {
        // dataStart is 1-based, so 1 means offset 0; 0, negative values or a start past the end
        // throw and are trapped as kErrorMarker.
        if (h.dataStart < 1 || static_cast<std::uint64_t>(h.dataStart) - 1 > in.size())
            throw ReadError("DataStart outside the file");
        in.seek(static_cast<std::uint64_t>(h.dataStart) - 1);
        FieldReader<InputStream> io(in);
        // The record is read into a local and moved into target only on success, so any failure
        // leaves target unchanged.
        Record read;
        if (current) {
            step = "Get Record";
            fields(io, read);
        } else {
            step = "Convert Record";
            Old old;
            fields(io, old);
            Convert(old, read);
            // The converted bit is or-ed into the caller's flags, leaving its other bits as they
            // were.
            flags |= kReadConverted;
        }
        target = std::move(read);
        return 0;
    } catch (...) {
        report.Trapped(reader, StepInFile(step, path));
        return kErrorMarker;
    }
}

template <class Record>
std::int32_t ReadBaseFile(DataReport& report, const std::string& folder,
                          const std::string& baseName, int part, Record& target,
                          std::int32_t& flags) {
    constexpr int kind = BaseInfo<Record>::kind;
    OpenedKindFile file;
    std::int32_t code = i_GetBaseHeader(report, folder, baseName, kind, part, file);
    if (code != 0) return HeaderToReaderCode(code);
    return ReadBaseRecord(report, *file.stream, file.header, ReaderOf(kind, part), target, flags,
                          file.path);
}

template <class Record>
std::int32_t ReadFromBytes(DataReport& report, std::string_view bytes, int part, Record& target,
                           std::int32_t& flags) {
    constexpr int kind = BaseInfo<Record>::kind;
    // An empty buffer counts as an empty file (2).
    if (bytes.empty()) return 2;
    InputStream in = InputStream::FromMemory(bytes);
    FileHeader header;
    std::int32_t code;
    try {
        code = CheckFileHeader(in, kind, header, true);
    } catch (...) {
        report.Trapped("i_GetBaseHeader", "Get Header");
        return kErrorMarker;
    }
    // Any nonzero header code from memory becomes 3; there is no missing-file case here.
    if (code != 0) return 3;
    return ReadBaseRecord(report, in, header, ReaderOf(kind, part), target, flags);
}

}  // namespace

std::string BaseFileName(const std::string& baseName, int kind, int part) {
    std::string extension = BaseFileExtension(kind, part);
    if (extension.empty()) return "";
    std::string name = CleanText(baseName);
    // A name already ending in the extension, in any letter case, is kept as given.
    if (EndsWithNoCase(name, "." + extension)) return name;
    if (kind == kKindHornBook && part == kPartMain &&
        EndsWithNoCase(name, std::string(".") + kOlderHornExtension))
        return name;
    return name + "." + extension;
}

std::int32_t i_GetBaseHeader(DataReport& report, const std::string& folder,
                             const std::string& baseName, int kind, int part, OpenedKindFile& out) {
    const char* step = "Name";
    try {
        std::string name = BaseFileName(baseName, kind, part);
        // A part without a file answers -1, like a missing file.
        if (name.empty()) return -1;
        std::string path = WithSlash(folder) + name;
        step = "Exist";
        if (!FileExists(path)) return -1;
        out.path = ResolveNoCase(path);
        step = "Open";
        InputStream in = InputStream::OpenFile(out.path);
        // A zero-length file answers -2 before the header is checked, and out.stream stays empty.
        if (in.size() == 0) return -2;
        step = "Get Header";
        std::int32_t code = CheckFileHeader(in, kind, out.header, true);
        // The stream is stored whatever the header code; callers read on only after a 0.
        out.stream.emplace(std::move(in));
        return code;
    } catch (...) {
        // On a trap, out gives up any stream it held.
        out.stream.reset();
        report.Trapped("i_GetBaseHeader", StepInFile(step, out.path));
        return kErrorMarker;
    }
}

std::int32_t i_GetBaseHorn(DataReport& report, const std::string& folder,
                           const std::string& baseName, SpeakerModelBase& target,
                           std::int32_t& flags) {
    return ReadBaseFile(report, folder, baseName, kPartMain, target, flags);
}

std::int32_t i_GetBaseLobe(DataReport& report, const std::string& folder,
                           const std::string& baseName, PatternBase& target, std::int32_t& flags) {
    return ReadBaseFile(report, folder, baseName, kPartLobes, target, flags);
}

std::int32_t i_GetBasePhas(DataReport& report, const std::string& folder,
                           const std::string& baseName, PatternBase& target, std::int32_t& flags) {
    return ReadBaseFile(report, folder, baseName, kPartPhases, target, flags);
}

std::int32_t i_GetBaseWall(DataReport& report, const std::string& folder,
                           const std::string& baseName, WallBase& target, std::int32_t& flags) {
    return ReadBaseFile(report, folder, baseName, kPartMain, target, flags);
}

std::int32_t ReadBaseBytes(DataReport& report, std::string_view bytes, SpeakerModelBase& target,
                           std::int32_t& flags) {
    return ReadFromBytes(report, bytes, kPartMain, target, flags);
}

std::int32_t ReadBaseBytes(DataReport& report, std::string_view bytes, int part,
                           PatternBase& target, std::int32_t& flags) {
    return ReadFromBytes(report, bytes, part, target, flags);
}

std::int32_t ReadBaseBytes(DataReport& report, std::string_view bytes, WallBase& target,
                           std::int32_t& flags) {
    return ReadFromBytes(report, bytes, kPartMain, target, flags);
}

}  // namespace orva
