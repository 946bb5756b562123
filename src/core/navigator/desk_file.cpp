/*
 * Writes and reads desktop files as a header, a 32-bit zero and records 0..n, using the shared
 * record writers and readers for the field layout. Decoding checks the header against the one this
 * file writes, bounds the record count by the bytes left, and reads into a fresh list that is
 * swapped in only on success.
 */
#include "navigator/desk_file.h"

#include "data/file_header.h"
#include "data/streams.h"
#include "platform/files.h"

namespace orva {
namespace {

// A desktop holds each entry once and short texts: a file of this size is
// far beyond any desktop, and it is not read into memory.
constexpr std::uint64_t kMaxDeskBytes = 64u << 20;

FileHeader DeskHeader(std::int32_t count) {
    return MakeOtherFileHeader(kDeskKindCode, 0, count);
}

bool IsDeskHeader(const FileHeader& h) {
    // The expected header is built with the file's own count, so count is the one field that is
    // not fixed; the only requirement on it is that it is non-negative.
    const FileHeader expected = DeskHeader(h.count);
    return h.magic == expected.magic && h.headerType == expected.headerType &&
           h.revision == expected.revision && h.code == expected.code &&
           h.formatVersion == expected.formatVersion && h.reserved == expected.reserved &&
           h.count >= 0 && h.recordLength == expected.recordLength &&
           h.dataStart == expected.dataStart;
}

}  // namespace

std::string EncodeDeskFile(const DeskList& list) {
    static const DeskList kEmpty{DeskLink{}};
    const DeskList& records = list.empty() ? kEmpty : list;
    OutputStream out = OutputStream::ToMemory();
    // count is the upper index, one less than the number of records written: a list with three
    // links plus the leading record stores 3.
    WriteRecord(out, DeskHeader(static_cast<std::int32_t>(records.size()) - 1));
    out.put<std::int32_t>(0);
    for (const DeskLink& link : records) WriteRecord(out, link);
    return out.bytes();
}

bool DecodeDeskFile(std::string_view bytes, DeskList& list) {
    try {
        InputStream in = InputStream::FromMemory(bytes);
        FileHeader h;
        ReadRecord(in, h);
        if (!IsDeskHeader(h) || in.get<std::int32_t>() != 0) return false;
        // Every record takes at least its fixed fields and two text lengths.
        const std::uint64_t records = static_cast<std::uint64_t>(h.count) + 1;
        // Checked before allocating, and in 64 bits so that count + 1 cannot overflow. A header
        // claiming 2^31 - 1 links followed by only a few bytes is refused instead of sizing a
        // vector that large.
        if (records * static_cast<std::uint64_t>(MinSize<DeskLink>()) > in.remaining())
            return false;
        DeskList read(records);
        for (DeskLink& link : read) ReadRecord(in, link);
        // Swapped in only after every record has been read, so a ReadError partway through leaves
        // list as it was.
        list.swap(read);
        return true;
    } catch (const ReadError&) {
        return false;
    }
}

bool ReadDeskFile(const std::string& file, DeskList& list) {
    auto bytes = ReadWholeFile(file, kMaxDeskBytes);
    return bytes && DecodeDeskFile(*bytes, list);
}

bool WriteDeskFile(const std::string& file, const DeskList& list) {
    return WriteFileAtomic(file, EncodeDeskFile(list));
}

}  // namespace orva
