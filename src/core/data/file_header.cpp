/*
 * Builds, checks and opens the 30-byte file headers, and reads and writes the path list that can
 * follow one. i_GetFileHeader finds a kind's file, runs CheckFileHeader on it and hands back the
 * stream just after the header. The path list is a 2-byte block size, a dimension count, an upper
 * bound and a lower bound, then one text per entry; PathListSize predicts what WritePathList
 * emits.
 */
#include "data/file_header.h"

#include <algorithm>
#include <cstring>

#include "data/kinds.h"
#include "report/logs.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// A wanted code of any length other than two never matches.
bool CodeIs(const Raw<2>& code, const std::string& wanted) {
    return wanted.size() == 2 && std::memcmp(code.data(), wanted.data(), 2) == 0;
}

// What a list with no entries is written as: one empty folder.
const PathList& Written(const PathList& paths) {
    static const PathList kOneEmpty{""};
    return paths.empty() ? kOneEmpty : paths;
}

}  // namespace

// count is the upper index: records 0..5 give count 5, and the header type stays plain.
FileHeader MakeFileHeader(int kind, std::int32_t count) {
    FileHeader h;
    std::memcpy(h.magic.data(), kProjectMagic, 6);
    std::string code = KindCode(kind);
    std::memcpy(h.code.data(), code.data(), 2);
    h.formatVersion = CurrentVersion(kind);
    h.count = count;
    h.recordLength = RecordLength(kind);
    return h;
}

FileHeader MakeOtherFileHeader(const char* code, std::int32_t reserved, std::int32_t count) {
    FileHeader h;
    std::memcpy(h.magic.data(), kOtherFileMagic, 6);
    std::memcpy(h.code.data(), code, 2);
    h.formatVersion = 0;
    h.reserved = reserved;
    h.count = count;
    h.recordLength = 0;
    h.dataStart = kHeaderSize + 1;
    return h;
}

std::int32_t CheckFileHeader(InputStream& in, int kind, FileHeader& header, bool exactCode) {
    FieldReader<InputStream> io(in);
    // The whole header is read before any check, so the stream already stands after it whatever
    // code is returned.
    fields(io, header);
    if (std::memcmp(header.magic.data(), kProjectMagic, 6) != 0) return 1;
    bool codeOk = CodeIs(header.code, KindCode(kind)) ||
                  (!exactCode &&
                   (CodeIs(header.code, "hn") || (kind == kKindRoom && CodeIs(header.code, "rm"))));
    if (!codeOk) return 2;
    if (header.headerType < 0) return 3;
    if (header.formatVersion < 0) return 4;
    if (header.count < 0) return 5;
    return 0;
}

std::int32_t i_GetFileHeader(DataReport& report, const std::string& folder,
                             const std::string& baseName, int kind, OpenedKindFile& out) {
    // step records the stage reached, so a trapped error is reported with where it happened, such
    // as "Open" for a file that exists but cannot be opened.
    const char* step = "Name";
    try {
        std::string name = KindFileName(folder, baseName, kind);
        step = "Exist";
        // A folder or FIFO where the file should be is there but unreadable.
        if (!FileExists(name)) return OtherThanFileAt(name) ? kErrorMarker : -1;
        std::string path = ResolveNoCase(name);
        out.path = path;
        step = "Open";
        InputStream in = InputStream::OpenFile(path);
        if (in.size() == 0) return -2;
        step = "Get Header";
        std::int32_t code = CheckFileHeader(in, kind, out.header);
        // Moved into out even when a check fails, so callers can look at a rejected header; an
        // empty file returns above without this.
        out.stream.emplace(std::move(in));
        return code;
    } catch (...) {
        // Clears any stream out held from an earlier call, so kErrorMarker always comes back
        // without a stream.
        out.stream.reset();
        report.Trapped("i_GetFileHeader", StepInFile(step, out.path));
        return kErrorMarker;
    }
}

void ReadPathList(InputStream& in, PathList& paths, DataReport& report,
                  const std::string& procedure, const std::string& file) {
    const std::string where = file.empty() ? "" : ": " + file;
    FieldReader<InputStream> io(in);
    std::int16_t blockSize;
    std::int32_t dims, upper, lower;
    io.i16(blockSize);
    io.i32(dims);
    if (dims != 1) report.Show(procedure, "Read File Header Error 1" + where);
    io.i32(upper);
    io.i32(lower);
    if (lower != 0) report.Show(procedure, "Read File Header Error 2" + where);
    // Every entry takes at least its 2-byte length.
    if (upper < -1 ||
        (static_cast<std::int64_t>(upper) + 1) * 2 > static_cast<std::int64_t>(in.remaining()))
        throw ReadError("PathList past the end of the file");
    // Entries collect in a local list that is swapped in only at the end, so a throw partway
    // through leaves paths as it was.
    PathList read;
    read.reserve(static_cast<size_t>(upper + 1));
    for (std::int32_t i = 0; i <= upper; ++i) {
        Text t;
        io.text(t);
        read.push_back(t.str());
    }
    paths.swap(read);
}

std::int64_t PathListSize(const PathList& paths) {
    // 14 is 2 for the block size plus 4 each for dims, upper and lower bound; one empty folder
    // gives 14 + 2 = 16.
    std::int64_t size = 14;
    for (const auto& p : Written(paths)) {
        size += 2 + static_cast<std::int64_t>(std::min<size_t>(Utf8ToAnsi(p).size(), 0xFFFF));
    }
    return size;
}

void WritePathList(OutputStream& out, const PathList& paths) {
    const PathList& list = Written(paths);
    FieldWriter io(out);
    // The block size counts 2 more than the bytes written; readers ignore it,
    // and a list longer than 16-bit counts keeps only the low 16 bits.
    auto blockSize = static_cast<std::int16_t>(PathListSize(list) + 2);
    io.i16(blockSize);
    io.i32(1);
    // The upper bound, not the count: one entry is written as 0, matching ReadPathList's loop from
    // 0 to upper.
    io.i32(static_cast<std::int32_t>(list.size()) - 1);
    io.i32(0);
    for (const auto& p : list) io.text(Text(p));
}

}  // namespace orva
