/*
 * Reads and writes the two options files as byte images. Each encoder writes the shared header and
 * then a string array. Each decoder checks that header with ReadOptionsHeader and reads the array
 * back. The Read functions fetch the whole file, capped at kMaxOptionsBytes, and pass it to the
 * decoder; the Write functions encode and write atomically. A reader never fails outright: a
 * missing file or any ReadError leaves defaults in the output, and only the result code tells
 * which case occurred.
 */
#include "project/options_files.h"

#include <cstring>

#include "data/file_header.h"
#include "platform/files.h"
#include "project/byte_fields.h"
#include "project/string_array.h"
#include "text/text.h"

namespace orva {
namespace {

// Neither file has any reason to be large; anything bigger is not one of them.
constexpr std::uint64_t kMaxOptionsBytes = 16u << 20;

// Both files share the kind code; only the reserved and count fields tell the folder table (0, 0)
// from the name list (1, upper index).
FileHeader OptionsHeader(std::int32_t reserved, std::int32_t count) {
    return MakeOtherFileHeader(kOptionsKindCode, reserved, count);
}

// Reads the header and moves to its data start; throws ReadError when the
// bytes are not an options file.
FileHeader ReadOptionsHeader(ByteReader& in) {
    FileHeader h;
    ReadFields(in, h);
    if (std::memcmp(h.magic.data(), kOtherFileMagic, 6) != 0)
        throw ReadError("not an options file");
    if (h.dataStart <= kHeaderSize) throw ReadError("data start inside the header");
    // dataStart - 1 is at least kHeaderSize after the check above, so the data read next never
    // overlaps the header.
    in.seek(static_cast<size_t>(h.dataStart) - 1);
    return h;
}

}  // namespace

std::string ProjectOptionsFile(const std::string& folder, const std::string& baseName) {
    return WithSlash(folder) + baseName + ".ini";
}

std::string EncodeOutputFolderList(const OutputFolderTable& table) {
    ByteWriter out;
    WriteFields(out, OptionsHeader(0, 0));
    out.i32(static_cast<std::int32_t>(table.size()));
    WriteStringArray(out, table);
    return out.take();
}

int DecodeOutputFolderList(std::string_view bytes, OutputFolderTable& table) {
    // Parsed into a local table so that `table` is never left half filled: it gets either the
    // whole read table or the defaults.
    OutputFolderTable read;
    try {
        ByteReader in(bytes);
        ReadOptionsHeader(in);
        in.i32();  // number of entries; the array's descriptor decides
        read = ReadStringArray(in);
    } catch (const ReadError&) {
        DefaultOutputFolders(table, DefaultColumn::Beginner);
        return kOptionsDamaged;
    }
    OutputFolderTable beginner;
    DefaultOutputFolders(beginner, DefaultColumn::Beginner);
    // For example, a stored table of 12 entries gets entries 12 to 14 of the Beginner column
    // ("Archive", "Archive", "Pictures"); a table of 15 or more is kept as read.
    for (size_t i = read.size(); i < beginner.size(); ++i) read.push_back(beginner[i]);
    table.swap(read);
    return kOptionsRead;
}

int ReadOutputFolderList(const std::string& folder, const std::string& baseName,
                         OutputFolderTable& table) {
    auto bytes = ReadWholeFile(ProjectOptionsFile(folder, baseName), kMaxOptionsBytes);
    if (!bytes) {
        DefaultOutputFolders(table, DefaultColumn::Beginner);
        return kOptionsMissing;
    }
    return DecodeOutputFolderList(*bytes, table);
}

bool WriteOutputFolderList(const std::string& folder, const std::string& baseName,
                           const OutputFolderTable& table) {
    return WriteFileAtomic(ProjectOptionsFile(folder, baseName), EncodeOutputFolderList(table));
}

std::string EncodeOutputFolderNames(const OutputFolderNames& names) {
    ByteWriter out;
    // The count is size - 1, so a list of 9 names stores 8; an empty list stores -1, which
    // DecodeOutputFolderNames answers with the default names.
    WriteFields(out, OptionsHeader(1, static_cast<std::int32_t>(names.size()) - 1));
    WriteStringArray(out, names);
    return out.take();
}

int DecodeOutputFolderNames(std::string_view bytes, OutputFolderNames& names) {
    try {
        ByteReader in(bytes);
        FileHeader h = ReadOptionsHeader(in);
        // A valid header whose reserved field is 0, as a folder table writes it, is turned away
        // here just like damaged bytes.
        if (h.reserved != 1 || h.count < 0) throw ReadError("no stored list");
        names = ReadStringArray(in);
        return kOptionsRead;
    } catch (const ReadError&) {
        names = DefaultOutputFolderNames();
        return kOptionsDamaged;
    }
}

int ReadOutputFolderNames(const std::string& orvaPath, OutputFolderNames& names) {
    auto bytes = ReadWholeFile(WithSlash(orvaPath) + kOutputFolderNamesFile, kMaxOptionsBytes);
    if (!bytes) {
        names = DefaultOutputFolderNames();
        return kOptionsMissing;
    }
    return DecodeOutputFolderNames(*bytes, names);
}

bool WriteOutputFolderNames(const std::string& orvaPath, const OutputFolderNames& names) {
    // With no program folder there is no place for the list, so nothing is written.
    if (orvaPath.empty()) return false;
    return WriteFileAtomic(WithSlash(orvaPath) + kOutputFolderNamesFile,
                           EncodeOutputFolderNames(names));
}

}  // namespace orva
