// Unpacking a package, trusting nothing in it: every member's name and kind
// of entry, its size against the limits, and at the end the manifest
// against what was unpacked.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "package_parts.h"
#include "platform/files.h"
#include "sha256.h"
#include "text/letter_case.h"
#include "text/text.h"

namespace orva::imex {
namespace {

// Owns one libarchive read handle from construction to destruction; Unpacker borrows it by
// reference, and the unpack functions keep it alive for the whole walk.
struct ArchiveReader {
    archive* a = archive_read_new();
    ArchiveReader() {
        // Only zip, read from its central directory.
        archive_read_support_format_zip_seekable(a);
    }
    ~ArchiveReader() { archive_read_free(a); }
    // Gives libarchive's last error text for this handle, or a fixed phrase when there is none, so
    // every refusal message carries some reason.
    std::string why() const {
        const char* text = archive_error_string(a);
        return text ? text : "unknown fault";
    }
};

// What was written to disk for one non-manifest member: its name as spelt in the archive, the
// bytes actually read rather than the header's claim, and their SHA-256 in hex, all compared with
// the manifest by check().
struct Unpacked {
    std::string name;
    std::uint64_t size = 0;
    std::string sha256;
};

// Used once per package: run() takes the entries in archive order through member(), then check()
// compares the result with the manifest; the first refusal stops everything and leaves its message
// in the caller's error string.
class Unpacker {
  public:
    // The target folder gets a trailing slash here so that every output path is simply into_ plus
    // a relative name.
    Unpacker(ArchiveReader& reader, std::uint64_t packedSize, const std::string& shown,
             const std::string& into, const PackageLimits& limits, std::string& error)
        : r_(reader),
          packedSize_(packedSize),
          shown_(shown),
          into_(WithSlash(into)),
          limits_(limits),
          error_(error) {}

    // Members are counted before they are examined, so with maxMembers 100 the 101st header is
    // refused at once; the manifest is parsed only after the last entry, since it may sit anywhere
    // in the archive.
    bool run(PackageManifest& manifest) {
        for (;;) {
            archive_entry* entry = nullptr;
            const int rc = archive_read_next_header(r_.a, &entry);
            if (rc == ARCHIVE_EOF) break;
            // Any status other than OK, a warning included, counts as damage.
            if (rc != ARCHIVE_OK) return damaged();
            if (++count_ > limits_.maxMembers)
                return refuse("more than " + std::to_string(limits_.maxMembers) + " members");
            if (!member(entry)) return false;
        }
        return check(manifest);
    }

  private:
    // Prefixes the shown package name and always returns false, so callers can return its result
    // directly.
    bool refuse(const std::string& why) {
        error_ = shown_ + ": " + why;
        return false;
    }
    bool fault(const std::string& name, const std::string& why) {
        return refuse("member \"" + name + "\": " + why);
    }
    bool damaged() { return refuse("damaged or truncated archive (" + r_.why() + ")"); }

    // Checks an entry before anything touches disk: a readable name, no encryption, no hard or
    // symbolic link, a regular file, a name MemberNameFault accepts, and no repeat. The manifest
    // is kept in memory; every other member is created fresh under into_ and hashed while the
    // limits are enforced on the bytes read.
    bool member(archive_entry* entry) {
        const char* path = archive_entry_pathname_utf8(entry);
        // Falls back to the raw name when libarchive cannot give it as UTF-8.
        if (path == nullptr) path = archive_entry_pathname(entry);
        if (path == nullptr) return refuse("a member whose name cannot be read");
        const std::string name = path;
        if (archive_entry_is_encrypted(entry)) return fault(name, "encrypted");
        if (archive_entry_hardlink(entry) != nullptr) return fault(name, "a hard link");
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFLNK || archive_entry_symlink(entry) != nullptr)
            return fault(name, "a symbolic link");
        if (type != AE_IFREG) return fault(name, "not a regular file");
        if (std::string why = MemberNameFault(name); !why.empty()) return fault(name, why);
        // Names are compared in lower case, so "Room.frd" and "room.frd" count as the same member.
        const std::string key = UnicodeLowerCase(name);
        // The manifest never enters found_, so a second manifest is caught through haveManifest_
        // instead.
        if (found_.count(key) != 0 || (name == kManifestMember && haveManifest_))
            return fault(name, "a second member of that name");
        const std::uint64_t cap =
            name == kManifestMember ? limits_.maxManifestSize : limits_.maxMemberSize;
        // The header size is only an early check: an unset or negative size passes here, and the
        // read loop below applies the same cap to the bytes actually read.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) >= 0 &&
            static_cast<std::uint64_t>(archive_entry_size(entry)) > cap)
            return fault(name, "larger than " + std::to_string(cap) + " bytes");

        int fd = -1;
        if (name == kManifestMember) {
            haveManifest_ = true;
        } else {
            const std::string rel = UnpackedPath(name);
            // Only one folder level is made, the part of rel before its first slash; a folder that
            // already exists is accepted.
            if (const size_t slash = rel.find('/'); slash != std::string::npos) {
                const std::string kit = into_ + rel.substr(0, slash);
                if (::mkdir(kit.c_str(), 0777) != 0 && errno != EEXIST)
                    return fault(name, kit + ": " + SystemReason(errno));
            }
            const std::string target = into_ + rel;
            // O_EXCL refuses any file already there, including one written by an earlier member,
            // and O_NOFOLLOW refuses a symbolic link at the target.
            fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) return fault(name, target + ": " + SystemReason(errno));
        }
        Sha256 sha;
        std::uint64_t size = 0;
        std::vector<char> block(1 << 16);
        bool ok = true;
        for (;;) {
            const la_ssize_t n = archive_read_data(r_.a, block.data(), block.size());
            if (n == 0) break;
            if (n < 0) {
                ok = damaged();
                break;
            }
            size += static_cast<std::uint64_t>(n);
            total_ += static_cast<std::uint64_t>(n);
            if (size > cap) {
                ok = fault(name, "larger than " + std::to_string(cap) + " bytes");
                break;
            }
            if (total_ > limits_.maxTotalSize) {
                ok = fault(name, "the package unpacks to more than " +
                                     std::to_string(limits_.maxTotalSize) + " bytes");
                break;
            }
            // Ratio check, only once total_ passes ratioFloor. Example: ratioFloor 1,000,000,
            // maxRatio 100, packedSize_ 50,000: refused when total_ reaches 5,000,100, since
            // 5,000,100 / 100 = 50,001 > 50,000.
            if (total_ > limits_.ratioFloor && total_ / limits_.maxRatio > packedSize_) {
                ok = fault(name, "the package unpacks to more than " +
                                     std::to_string(limits_.maxRatio) + " times its size");
                break;
            }
            // Only the manifest has no descriptor: its text is collected unhashed for
            // ParseManifest.
            if (fd < 0) {
                manifestText_.append(block.data(), static_cast<size_t>(n));
                continue;
            }
            sha.add(block.data(), static_cast<size_t>(n));
            // write may take fewer bytes than asked, so this loops until the block is out,
            // retrying on EINTR.
            for (la_ssize_t done = 0; done < n;) {
                ssize_t w = ::write(fd, block.data() + done, static_cast<size_t>(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w < 0) {
                    ok = fault(name, SystemReason(errno));
                    break;
                }
                done += w;
            }
            // A write fault only ends the inner loop; this ends the read loop too.
            if (!ok) break;
        }
        if (fd >= 0) {
            // The install moves this folder into place: its files must be on disk first.
            if (ok && ::fsync(fd) != 0) ok = fault(name, SystemReason(errno));
            // close runs even after a failure, so the descriptor is not leaked, but its error is
            // reported only when nothing failed earlier.
            if (::close(fd) != 0 && ok) ok = fault(name, SystemReason(errno));
        }
        // Only a file fully written, synced and closed enters found_; the manifest never does.
        if (ok && fd >= 0) found_[key] = {name, size, sha.hex()};
        return ok;
    }

    // Requires a two-way match: each listed name is unpacked with exactly that spelling, size and
    // hash, and each unpacked file is listed. The room data file kProjectMembers/<baseName>.frd
    // must also be present.
    bool check(PackageManifest& manifest) {
        if (!haveManifest_) return refuse(std::string("no manifest (") + kManifestMember + ")");
        std::string why;
        if (!ParseManifest(manifestText_, manifest, why)) return refuse(why);
        std::map<std::string, const PackageMember*> listed;
        for (const PackageMember& m : manifest.members) {
            // Listed names are compared in lower case too, so two entries that differ only in case
            // count as listed twice.
            if (!listed.emplace(UnicodeLowerCase(m.name), &m).second)
                return fault(m.name, "listed twice in the manifest");
            auto it = found_.find(UnicodeLowerCase(m.name));
            // The lookup ignores case, but the spelling must match the manifest exactly.
            if (it == found_.end() || it->second.name != m.name)
                return fault(m.name, "listed in the manifest but missing");
            if (it->second.size != m.size)
                return fault(m.name, "its size differs from the manifest's");
            if (it->second.sha256 != m.sha256)
                return fault(m.name, "its SHA-256 differs from the manifest's");
        }
        for (const auto& [key, unpacked] : found_)
            if (listed.count(key) == 0) return fault(unpacked.name, "not listed in the manifest");
        // With baseName "Hall" this is kProjectMembers followed by "/Hall.frd".
        const std::string room = std::string(kProjectMembers) + "/" + manifest.baseName + ".frd";
        if (found_.count(UnicodeLowerCase(room)) == 0)
            return refuse("no room data file (" + room + ")");
        return true;
    }

    ArchiveReader& r_;
    std::uint64_t packedSize_;
    std::string shown_;
    std::string into_;
    const PackageLimits& limits_;
    std::string& error_;
    // Headers seen so far; checked against maxMembers.
    std::size_t count_ = 0;
    // Bytes read over all members, manifest included; checked against maxTotalSize and the ratio.
    std::uint64_t total_ = 0;
    bool haveManifest_ = false;
    std::string manifestText_;
    std::map<std::string, Unpacked> found_;  // by name in lower case
};

}  // namespace

// The size from fstat is the packed size for the ratio check. The reader is freed at the end of
// its block, before the descriptor is closed here.
bool UnpackPackageFile(const std::string& package, const std::string& into,
                       PackageManifest& manifest, std::string& error, const PackageLimits& limits) {
    const int fd = OpenRegularForReading(package);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        error =
            package + ": " + (fd < 0 ? "not found or not a readable file" : SystemReason(errno));
        if (fd >= 0) ::close(fd);
        return false;
    }
    bool ok = false;
    {
        ArchiveReader reader;
        if (archive_read_open_fd(reader.a, fd, 1 << 16) != ARCHIVE_OK) {
            error = package + ": not a package (" + reader.why() + ")";
        } else {
            ok = Unpacker(reader, static_cast<std::uint64_t>(st.st_size), package, into, limits,
                          error)
                     .run(manifest);
        }
    }
    ::close(fd);
    return ok;
}

// Same checks over a buffer, whose size is the packed size; the bytes must stay valid until the
// call returns.
bool UnpackPackageMemory(const void* bytes, std::size_t size, const std::string& shownName,
                         const std::string& into, PackageManifest& manifest, std::string& error,
                         const PackageLimits& limits) {
    ArchiveReader reader;
    if (archive_read_open_memory(reader.a, bytes, size) != ARCHIVE_OK) {
        error = shownName + ": not a package (" + reader.why() + ")";
        return false;
    }
    return Unpacker(reader, size, shownName, into, limits, error).run(manifest);
}

}  // namespace orva::imex
