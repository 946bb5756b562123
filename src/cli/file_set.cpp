/*
 * Turns a PATH/NAME.frd argument into a folder and base name, brings that folder out of any
 * interrupted save, and reads each kind into a FileSet. For every kind it records the reader's
 * code and the header's format version. ReadFileSet handles each kind in a fixed order: define it,
 * read it, then write its default entry; kKindBond is defined and given its default but never
 * read. FindProject is the shared entry point. ReadFileSetAt and LoadFileSet both call it and then
 * ReadFileSet; they differ only in whether an unread room file makes them return false.
 */
#include "file_set.h"

#include <cstdio>

#include "cli_ui.h"
#include "data/file_header.h"
#include "data/kind_read.h"
#include "data/kinds.h"
#include "data/project_files.h"
#include "platform/folder_transaction.h"
#include "report/logs.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva::cli {
namespace {

// The header's FormatVersion when the file holds a whole header.
std::optional<std::int16_t> FileVersion(const std::string& folder, const std::string& name,
                                        int kind) {
    QuietReport quiet;
    OpenedKindFile file;
    std::int32_t code = i_GetFileHeader(quiet, folder, name, kind, file);
    // Codes -1, -2 and kErrorMarker mean no whole header was read; after any other code the
    // version is taken from `file.header`.
    if (code == -1 || code == -2 || code == kErrorMarker) return std::nullopt;
    return file.header.formatVersion;
}

// Splits PATH/NAME.frd into folder and project name; false (with `reason`)
// for a name that is not a room data file.
bool ParseProjectPath(const std::string& path, std::string& folder, std::string& name,
                      std::string& reason) {
    std::string file;
    SplitPath(path, folder, file);
    // The length test rejects a bare ".frd": at least one character must stand before the
    // extension.
    if (!EndsWithNoCase(file, ".frd") || file.size() <= 4) {
        reason = "not a room data file (NAME.frd): " + path;
        return false;
    }
    // A path with no folder part is taken relative to the current folder.
    if (folder.empty()) folder = CurrentFolder();
    folder = WithSlash(folder);
    name = BaseNameOf(file);
    return true;
}

}  // namespace

void ReadFileSet(const std::string& folder, const std::string& name, DataReport& report,
                 FileSet& out) {
    out.folder = folder;
    out.name = ProjectBaseName(name);
    ItemSet& set = out.data.set(0);
    const ProjectPlace place{folder, name};
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        KindRead& r = out.kinds[static_cast<size_t>(kind)];
        DefineKind(set, kind, out.data.defaults);
        // kKindBond is never read here, so its KindRead keeps code 0 and no version.
        if (kind != kKindBond) {
            std::int64_t size = FileSizeOf(KindFileName(folder, out.name, kind));
            r.fileVersion = FileVersion(folder, out.name, kind);
            r.code = ReadProjectFile(out.data, report, place, kind);
            // A file of at most kHeaderSize bytes (size < kHeaderSize + 1) that the project reader
            // did not list as unread takes its code from ReadKindFile instead.
            if (size < kHeaderSize + 1 && out.data.unreadFiles[kind].empty()) {
                // The project reader skipped such a file; ask the kind reader
                // what it makes of it without touching the arrays.
                QuietReport quiet;
                // The scratch set and the flags are thrown away; only the returned code is kept in
                // `r.code`.
                ItemSet scratch;
                std::int32_t flags = 0;
                r.code = ReadKindFile(quiet, folder, out.name, kind, scratch, flags);
            }
        }
        // The default entry is written for every kind, including kKindBond and kinds whose read
        // failed.
        WriteDefaultEntry(set, kind, out.data.defaults);
    }
    const KindRead& room = out.kinds[kKindRoom];
    std::int64_t roomSize = FileSizeOf(KindFileName(folder, out.name, kKindRoom));
    // The room counts as read only when its reader returned 0 and the file is longer than a
    // header. A header-only room file fails even with code 0.
    out.roomRead = room.code == 0 && roomSize >= kHeaderSize + 1;
    // A negative size marks a missing file. Otherwise the reason quotes the reader's code, or
    // "error" for kErrorMarker.
    if (roomSize < 0)
        out.reason = "room data file not found: " + KindFileName(folder, out.name, kKindRoom);
    else if (!out.roomRead)
        out.reason =
            "room data could not be read (code " +
            (room.code == kErrorMarker ? std::string("error") : std::to_string(room.code)) + ")";
}

bool FindProject(const std::string& path, std::string& folder, std::string& name) {
    std::string reason;
    if (!ParseProjectPath(path, folder, name, reason)) {
        std::fprintf(stderr, "orva-cli: %s\n", reason.c_str());
        return false;
    }
    // What a killed save left in the folder is finished or undone first:
    // read as it lies, it would be a mix of two sets.
    std::string problem;
    if (!RecoverFolder(folder, &problem)) {
        std::fprintf(stderr, "orva-cli: cannot read the project in %s: %s\n", folder.c_str(),
                     problem.c_str());
        return false;
    }
    return true;
}

bool ReadFileSetAt(const std::string& path, DataReport& report, FileSet& out) {
    std::string folder, name;
    if (!FindProject(path, folder, name)) return false;
    ReadFileSet(folder, name, report, out);
    return true;
}

bool LoadFileSet(const std::string& path, DataReport& report, FileSet& out) {
    std::string folder, name;
    if (!FindProject(path, folder, name)) return false;
    ReadFileSet(folder, name, report, out);
    // ReadFileSet only stores the reason, so it is printed here.
    if (!out.roomRead) std::fprintf(stderr, "orva-cli: %s\n", out.reason.c_str());
    return out.roomRead;
}

// Tabs and line breaks become spaces so a value cannot split a tab-separated record: "a\tb" prints
// as "a b".
std::string Field(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace orva::cli
