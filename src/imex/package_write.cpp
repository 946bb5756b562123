// Collecting a project's files and writing them as a package.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "data/base_lists.h"
#include "data/book_files.h"
#include "data/kinds.h"
#include "package_parts.h"
#include "platform/files.h"
#include "platform/installation.h"
#include "platform/posix_system.h"
#include "platform/program_folders.h"
#include "sha256.h"
#include "text/letter_case.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva::imex {
namespace {

// Adds a file unless a member of that name (without regard to case) is there.
bool Add(std::vector<PackFile>& files, std::set<std::string>& taken, PackFile file,
         std::string& error) {
    // taken holds lower-cased member names. A clash from a project or extra file is refused; a
    // clash from any other role is dropped quietly, and the first file stays.
    if (!taken.insert(UnicodeLowerCase(file.member)).second) {
        if (file.role == "project" || file.role == "extra") {
            error = file.source + ": a second file named \"" + file.member + "\" in the package";
            return false;
        }
        return true;  // the same database file named by two entries travels once
    }
    files.push_back(std::move(file));
    return true;
}

// Owns one libarchive write handle until destruction; why() gives a fallback phrase when
// libarchive has no message.
struct ArchiveWriter {
    archive* a = archive_write_new();
    ~ArchiveWriter() { archive_write_free(a); }
    std::string why() const {
        const char* text = archive_error_string(a);
        return text ? text : "cannot be written";
    }
};

// Writes one member from bytes in memory or else from the file (streamed,
// hashed on the way), and fills its manifest entry. A file member keeps its
// file's time and raises `newest` to it; bytes take `newest`, so that the
// same files always make the same package.
bool WriteMember(ArchiveWriter& w, const PackFile& file, const std::string* bytes,
                 std::int64_t& newest, PackageMember& member, const std::string& target,
                 std::string& error) {
    int fd = -1;
    // For bytes the size is known up front. For a file it comes from fstat, and the header
    // promises that size before any data is written.
    std::uint64_t size = bytes ? bytes->size() : 0;
    std::int64_t mtime = newest;
    if (!bytes) {
        fd = OpenRegularForReading(file.source);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            error = file.source + ": " + SystemReason(errno);
            if (fd >= 0) ::close(fd);
            return false;
        }
        size = static_cast<std::uint64_t>(st.st_size);
        mtime = st.st_mtime;
        // newest only rises, so the manifest, written after every file, takes the latest file
        // time; with no files it stays at the 0 WritePackage starts with.
        newest = std::max(newest, mtime);
    }
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, file.member.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    // Every member is stored as a regular file with mode 0644, whatever the source's mode.
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(size));
    archive_entry_set_mtime(entry, static_cast<time_t>(mtime), 0);
    const bool headerOk = archive_write_header(w.a, entry) == ARCHIVE_OK;
    archive_entry_free(entry);
    if (!headerOk) {
        error = target + ": " + w.why();
        if (fd >= 0) ::close(fd);
        return false;
    }
    Sha256 sha;
    std::uint64_t written = 0;
    // Hashes and counts exactly the bytes handed to the archive; true only when libarchive took
    // all n of them.
    auto put = [&](const char* data, size_t n) {
        sha.add(data, n);
        written += n;
        return archive_write_data(w.a, data, n) == static_cast<la_ssize_t>(n);
    };
    bool ok = true;
    if (bytes) {
        ok = put(bytes->data(), bytes->size());
    } else {
        std::vector<char> block(1 << 16);
        for (;;) {
            ssize_t n = ::read(fd, block.data(), block.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = file.source + ": " + SystemReason(errno);
                ::close(fd);
                return false;
            }
            if (n == 0) break;
            // A short archive write stops the reading; the descriptor is closed just below either
            // way.
            if (!(ok = put(block.data(), static_cast<size_t>(n)))) break;
        }
        ::close(fd);
    }
    if (!ok) {
        error = target + ": " + w.why();
        return false;
    }
    // The header already promised size bytes, so a file that grew or shrank since fstat is
    // refused. Example: fstat says 1000, reads return 1200 in all, and 1200 ≠ 1000 fails.
    if (written != size) {
        error = file.source + ": changed while it was packed";
        return false;
    }
    // The manifest entry: the member name, its role, its size and the hex hash of what was
    // written.
    member = {file.member, file.role, size, sha.hex()};
    return true;
}

}  // namespace

// Both members of the returned BaseSearch are set to the installation's kAppDataFolder folder.
BaseSearch InstallationBaseSearch() {
    InstallationRegistry registry(InstallationRegistry::Locate(OwnProgramFolder()));
    ProgramFolders folders(registry);
    const std::string data = folders.GetProgramFolder(kAppDataFolder);
    return {data, data};
}

// Names ending in .shp, .zip or .ppj, in any letter case, count as package names.
bool IsPackageFileName(const std::string& name) {
    return EndsWithNoCase(name, ".shp") || EndsWithNoCase(name, ".zip") ||
           EndsWithNoCase(name, ".ppj");
}

// Example: "x.ZIP" stays as it is, while "x" gains kPackageExtension.
std::string PackageFileName(const std::string& name) {
    return IsPackageFileName(name) ? name : name + kPackageExtension;
}

// Builds the ordered file list: the project's kind files, then the extras, then every book entry's
// files for each kit. baseName is derived and checked before any file is read. On the first fault
// it returns false with error set, and files may already be partly filled.
bool CollectPackFiles(const std::string& folder, const std::string& projectFile,
                      const std::vector<ExtraFile>& extras, std::string& baseName,
                      std::vector<PackFile>& files, std::string& error, const BaseSearch& search) {
    files.clear();
    baseName = ProjectBaseName(BaseNameOf(CleanText(projectFile)));
    const std::string from = WithSlash(CleanText(folder));
    if (std::string fault = FileNameFault(baseName); !fault.empty()) {
        error = from + projectFile + ": " + fault;
        return false;
    }
    std::set<std::string> taken;
    const std::string project = std::string(kProjectMembers) + "/";
    // Every kind from kFirstKind to kLastKind is tried; only the room data file must exist.
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        const std::string path = ResolveNoCase(KindFileName(from, baseName, kind));
        if (!FileExists(path)) {
            if (kind == kKindRoom) {
                error = path + ": room data file not found";
                return false;
            }
            continue;
        }
        std::string at, name;
        // The member name comes from the unresolved KindFileName and the source from the
        // case-resolved path, so the package spells the name as KindFileName forms it even when
        // the disk's case differs.
        SplitPath(KindFileName(from, baseName, kind), at, name);
        if (!Add(files, taken, {path, project + name, "project"}, error)) return false;
    }
    for (const ExtraFile& extra : extras) {
        const std::string name = CleanText(extra.name);
        const std::string path = ResolveNoCase(WithSlash(CleanText(extra.folder)) + name);
        if (std::string fault = FileNameFault(name); !fault.empty()) {
            error = path + ": " + fault;
            return false;
        }
        if (!FileExists(path)) {
            error = path + ": file not found";
            return false;
        }
        // Extras go under the same project folder, so an extra named like a project file is
        // refused by Add.
        if (!Add(files, taken, {path, project + name, "extra"}, error)) return false;
    }
    ProjectData data;
    if (!ReadBooks(from, baseName, data, error)) return false;
    QuietReport quiet;
    BaseFolderLists lists;
    for (const Kit& kit : Kits()) {
        const Book& book = *BookOf(data.set(0), kit.bookKind);
        std::vector<std::string> elsewhere;
        // Base folder lists are loaded per book kind only when a settings folder is given; further
        // search folders are built when either root or settings folder is set.
        if (!search.settingsFolder.empty())
            lists.lists[static_cast<size_t>(kit.bookKind)] =
                LoadBaseFolderList(search.settingsFolder, kit.bookKind);
        if (!search.root.empty() || !search.settingsFolder.empty())
            elsewhere = BaseSearchFolders(search.root, kit.bookKind, lists);
        // Ids run from 1, so book entry 0 is never packed.
        for (size_t id = 1; id < book.entries.size(); ++id) {
            const auto entryId = static_cast<ItemId>(id);
            std::string at = ITEM_BookPath(data, quiet, kit.bookKind, entryId);
            // A base moved away from its folder travels from where the
            // reference check would find it.
            if (!HoldsMainFile(data, kit.bookKind, entryId, at)) {
                for (const std::string& other : elsewhere) {
                    if (!HoldsMainFile(data, kit.bookKind, entryId, other)) continue;
                    at = WithSlash(ResolveNoCase(WithSlash(other)));
                    break;
                }
            }
            // Each entry's files go under the kit's folder with the kit's role; a name already
            // taken is dropped by Add unless that role is project or extra.
            for (const std::string& name : EntryFiles(data, kit.bookKind, entryId, at))
                if (!Add(files, taken,
                         {ResolveNoCase(at) + name, std::string(kit.folder) + "/" + name, kit.role},
                         error))
                    return false;
        }
    }
    return true;
}

// Builds the archive under a temporary name beside target and renames it into place only after it
// is closed and synced; every failure path removes the temporary and leaves an existing target as
// it was.
bool WritePackage(const std::string& target, const std::string& baseName,
                  const std::vector<PackFile>& files, std::string& error) {
    const std::string temp = TempNameBeside(target);
    // O_EXCL makes an existing file at the temporary name fail rather than be overwritten.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = target + ": " + SystemReason(errno);
        return false;
    }
    // Closes the descriptor and removes the temporary before returning false.
    auto fail = [&](const std::string& why) {
        error = why;
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    PackageManifest manifest;
    manifest.baseName = baseName;
    std::int64_t newest = 0;
    {
        ArchiveWriter w;
        // No padding after the archive's end: zip readers look for it there.
        if (archive_write_set_format_zip(w.a) != ARCHIVE_OK ||
            archive_write_set_bytes_in_last_block(w.a, 1) != ARCHIVE_OK ||
            archive_write_open_fd(w.a, fd) != ARCHIVE_OK)
            return fail(target + ": " + w.why());
        for (const PackFile& file : files) {
            PackageMember member;
            if (!WriteMember(w, file, nullptr, newest, member, target, error)) return fail(error);
            manifest.members.push_back(std::move(member));
        }
        // The manifest goes last: it carries the hashes of all before it.
        const std::string text = ManifestText(manifest);
        PackageMember ignored;
        // The manifest is written from memory under kManifestMember with empty source and role,
        // and takes newest as its time; it does not list itself.
        if (!WriteMember(w, {"", kManifestMember, ""}, &text, newest, ignored, target, error))
            return fail(error);
        if (archive_write_close(w.a) != ARCHIVE_OK) return fail(target + ": " + w.why());
    }
    KeepModeOf(target, fd);
    if (::fsync(fd) != 0) return fail(target + ": " + SystemReason(errno));
    // After a failed close the descriptor is not closed again; the temporary is removed directly.
    if (::close(fd) != 0) {
        fd = -1;
        ::unlink(temp.c_str());
        error = target + ": " + SystemReason(errno);
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = target + ": " + SystemReason(errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(target);
    return true;
}

// Nothing is written when collecting fails; error holds the first fault from either step.
bool CreatePackage(const std::string& folder, const std::string& projectFile,
                   const std::vector<ExtraFile>& extras, const std::string& target,
                   std::string& error, const BaseSearch& search) {
    std::string baseName;
    std::vector<PackFile> files;
    return CollectPackFiles(folder, projectFile, extras, baseName, files, error, search) &&
           WritePackage(target, baseName, files, error);
}

}  // namespace orva::imex
