#pragma once
// The 30-byte header that opens every project file, the PathList that
// follows it in book files, and opening a kind's file with its checks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/book_entry.h"
#include "data/data_report.h"
#include "data/field_io.h"
#include "data/streams.h"

namespace orva {

inline constexpr char kProjectMagic[6] = {'O', 'R', 'V', 'A', 3, 0};
// The files that share the header's layout but are read by their own
// readers (project options, output-folder names, desktops) carry the byte
// 4, so that the project file readers reject them.
inline constexpr char kOtherFileMagic[6] = {'O', 'R', 'V', 'A', 4, 0};
inline constexpr std::int16_t kHeaderRevision = 20;
inline constexpr std::int16_t kHeaderPlain = 1;
inline constexpr std::int16_t kHeaderWithPathList = 2;
inline constexpr std::int32_t kHeaderSize = 30;

// Layout signature 30.
struct FileHeader {
    Raw<6> magic{};
    std::int16_t headerType = kHeaderPlain;
    std::int16_t revision = kHeaderRevision;
    Raw<2> code{};
    std::int16_t formatVersion = 0;
    std::int32_t reserved = 0;
    std::int32_t count = 0;         // upper index of the records (0..count follow)
    std::int32_t recordLength = 0;  // layout signature of the records
    std::int32_t dataStart = 31;    // 1-based position of the first record
};

template <class Io>
void fields(Io& io, FileHeader& h) {
    io.raw(h.magic);
    io.i16(h.headerType);
    io.i16(h.revision);
    io.raw(h.code);
    io.i16(h.formatVersion);
    io.i32(h.reserved);
    io.i32(h.count);
    io.i32(h.recordLength);
    io.i32(h.dataStart);
}

// The header a writer puts in front of a kind's records.
FileHeader MakeFileHeader(int kind, std::int32_t count);
// The header of one of the other files: kOtherFileMagic, plain, the two-letter
// `code`, FormatVersion 0, record length 0, data start 31.
FileHeader MakeOtherFileHeader(const char* code, std::int32_t reserved, std::int32_t count);

// Reads the header at the stream's start and checks it for `kind`, in this
// order: magic (1), kind code (2; "rm" passes for kind 5, "hn" for every
// kind, unless `exactCode`), HeaderType >= 0 (3), FormatVersion >= 0 (4),
// count >= 0 (5). Returns 0 or the first failing check; throws ReadError
// when the stream holds fewer than 30 bytes.
std::int32_t CheckFileHeader(InputStream& in, int kind, FileHeader& header, bool exactCode = false);

// An opened kind file: the stream positioned after the header.
struct OpenedKindFile {
    std::optional<InputStream> stream;
    std::string path;  // the file as found on disk
    FileHeader header;
};

// Opens folder + base name (+ ".f" + code) and checks its header: -1 no such
// file, -2 empty file, 1..5 as CheckFileHeader, 0 success, or kErrorMarker
// when a run-time error was trapped (reported as "i_GetFileHeader").
std::int32_t i_GetFileHeader(DataReport& report, const std::string& folder,
                             const std::string& baseName, int kind, OpenedKindFile& out);

// Reads the PathList that follows a header of type 2. A wrong number of
// dimensions or lower bound is shown as "Read File Header Error 1" / "2"
// under `procedure` and reading goes on.
void ReadPathList(InputStream& in, PathList& paths, DataReport& report,
                  const std::string& procedure, const std::string& file = "");
// Writes a PathList (a list without entries is written as one empty folder).
void WritePathList(OutputStream& out, const PathList& paths);
// Bytes WritePathList writes for `paths`.
std::int64_t PathListSize(const PathList& paths);

}  // namespace orva
