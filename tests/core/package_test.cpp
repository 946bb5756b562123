// The packing engine: a project with its databases packed, installed into an
// empty folder and localised; every hostile package refused with nothing
// written outside the target.
#include "package.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <functional>

#include "data/book_files.h"
#include "data/data_check.h"
#include "data/kinds.h"
#include "libraries/reference_check.h"
#include "libraries/speaker_library.h"
#include "package_fixture.h"
#include "package_parts.h"
#include "sha256.h"
#include "text/paths.h"

namespace orva {
namespace {

using imex::InstalledProject;
using imex::PackageLimits;
using testing::FolderFiles;
using testing::PackedProject;

const int kBookKinds[] = {kKindHornBook, kKindBulbBook,      kKindWallBook,
                          kKindTapeBook, kKindModulatorBook, kKindRadiatorBook};

// A linear search of kBookKinds. Any kind not among these six counts as a plain database file,
// which the tests compare byte for byte.
bool IsBook(int kind) {
    for (int k : kBookKinds)
        if (k == kind) return true;
    return false;
}

std::string Bytes(const std::string& path) {
    // A missing file reads as "<missing>". Comparing two paths therefore also checks that both
    // exist or both are absent, and a missing file never equals an empty one.
    return ReadWholeFile(path).value_or("<missing>");
}

// The reference check (explicit, replacing what it finds nowhere) and the
// data check of a project on disk: what the check replaced, and whether the
// data check failed.
std::vector<std::string> Replaced(const std::string& folder, const std::string& name,
                                  const std::string& settings) {
    ProjectData data;
    QuietReport quiet;
    // A return of 0 means the project was read. If the read fails, the expectation fails but the
    // check still runs on whatever was read.
    EXPECT_EQ(i_ReadOrvaProject(data, quiet, {folder, name}, 0x3fffe), 0);
    SpeakerLibrary speakers;
    // The speaker library starts empty, so a reference can only be met by files the check finds on
    // disk.
    ReferenceCheck check(data, speakers, {settings, "ORVA 4.0 orva", 1.0f});
    check.Run("", ReferenceMode::RepairAndReplace, nullptr);
    std::vector<std::string> replaced;
    // Only changes flagged as replaced are kept, each as "item: entry". An empty result means
    // every reference resolved without a substitute.
    for (const auto& c : check.changes())
        if (c.replaced) replaced.push_back(c.itemLabel + ": " + c.entryLabel);
    return replaced;
}

// Each book's entries (name and base name) and the folders they point at.
std::vector<std::string> BookView(const std::string& folder, const std::string& name) {
    ProjectData data;
    std::string error;
    EXPECT_TRUE(imex::ReadBooks(folder, name, data, error)) << error;
    std::vector<std::string> view;
    QuietReport quiet;
    for (int kind : kBookKinds) {
        // Only the first set's books are viewed. Each line is "kind name baseName folder", with
        // the folder resolved through ITEM_BookPath.
        const Book& book = *BookOf(data.set(0), kind);
        // Ids start at 1, so entry 0 of each book never appears in the view.
        for (size_t id = 1; id < book.entries.size(); ++id)
            view.push_back(std::to_string(kind) + " " + book.entries[id].name.str() + " " +
                           book.entries[id].baseName.str() + " " +
                           ITEM_BookPath(data, quiet, kind, static_cast<ItemId>(id)));
    }
    return view;
}

TEST(Package, RoundTripInstallsTheProjectWithItsDatabasesInKits) {
    PackedProject p;
    const std::string package = p.tmp.path() + "hall.shp";
    std::string error;
    // Packs the room file with two extra files named beside it. The later byte checks of hall.edk
    // and hall.ini depend on their being in this list.
    ASSERT_TRUE(imex::CreatePackage(
        p.project, "hall.frd", {{p.project, "hall.edk"}, {p.project, "hall.ini"}}, package, error))
        << error;
    // On another machine the installation's databases are not there.
    ASSERT_TRUE(RemoveTree(p.databases));

    const std::string installs = p.tmp.sub("installs");
    InstalledProject installed;
    ASSERT_TRUE(imex::InstallPackage(package, installs, nullptr, installed, error)) << error;
    // The project lands in a subfolder named after its base name, and nothing else is left in the
    // install folder.
    EXPECT_EQ(installed.folder, installs + "hall/");
    EXPECT_EQ(installed.baseName, "hall");
    EXPECT_EQ(EntryNames(installs), std::vector<std::string>{"hall"});  // nothing left aside

    // Every kind's file must exist in the installation exactly when it existed in the source. Only
    // the non-book files, whose bytes hold no folder paths, must also match byte for byte.
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        const std::string from = KindFileName(p.project, "hall", kind);
        const std::string to = KindFileName(installed.folder, "hall", kind);
        EXPECT_EQ(FileExists(from), FileExists(to)) << to;
        if (!IsBook(kind)) {
            EXPECT_EQ(Bytes(from), Bytes(to)) << to;
        }
    }
    for (const char* extra : {"hall.edk", "hall.ini"})
        EXPECT_EQ(Bytes(p.project + extra), Bytes(installed.folder + extra)) << extra;
    // Kit files arrive with their bytes and keep the case of their source names, as X12.LOB beside
    // x12.spk shows.
    const std::map<std::string, std::string> kits{
        {"Speaker.kit/X12.LOB", "lobes"},      {"Material.kit/concrete.txt", "concrete notes"},
        {"Texture.kit/oak.tex", "oak"},        {"LSource.kit/spot.blb", "light"},
        {"InfraRed.kit/rad1.irr", "radiator"}, {"InfraRed.kit/mod1.irm", "modulator"}};
    for (const auto& [file, bytes] : kits) EXPECT_EQ(Bytes(installed.folder + file), bytes);
    for (const char* file :
         {"Speaker.kit/x12.spk", "Material.kit/concrete.mat", "Material.kit/holz.mat"})
        EXPECT_TRUE(FileExists(installed.folder + file)) << file;

    // The books keep their entries and point at the kits beside the project.
    const std::string k = installed.folder;
    // The order follows kBookKinds and then the entry id. Every folder now points inside the
    // installed project, none at the removed databases.
    EXPECT_EQ(BookView(k, "hall"),
              (std::vector<std::string>{
                  "1 X12 x12 " + k + "Speaker.kit/", "2 Spot spot " + k + "LSource.kit/",
                  "3 Concrete concrete " + k + "Material.kit/",
                  "3 Zürich Holz holz " + k + "Material.kit/", "4 Oak oak " + k + "Texture.kit/",
                  "15 Mod1 mod1 " + k + "InfraRed.kit/", "16 Rad1 rad1 " + k + "InfraRed.kit/"}));
    // The databases are gone, so an empty list proves every reference resolves to the kits the
    // package brought.
    EXPECT_EQ(Replaced(installed.folder, "hall", p.tmp.sub("settings")),
              std::vector<std::string>{});
    DataCheckResult check = RunDataCheck(installed.folder, "hall");
    EXPECT_FALSE(check.anyFailed()) << check.text();
}

TEST(Package, InstallReplacesAnExistingProjectOnlyWhenAllowed) {
    PackedProject p;
    const std::string package = p.tmp.path() + "hall.shp";
    std::string error;
    ASSERT_TRUE(imex::CreatePackage(p.project, "hall", {}, package, error)) << error;
    const std::string installs = p.tmp.sub("installs");
    // This folder's name differs from the package's base name only in case, and it holds a file
    // the package does not contain.
    p.tmp.write("installs/Hall/mine.txt", "the user's own");

    std::vector<std::string> asked;
    // Builds a replace callback that records each folder it is asked about and answers `yes`. Each
    // callback captures `asked` by reference, so all questions land in one vector.
    auto answer = [&](bool yes) {
        return [&asked, yes](const std::string& folder) {
            asked.push_back(folder);
            return yes;
        };
    };
    InstalledProject installed;
    EXPECT_FALSE(imex::InstallPackage(package, installs, answer(false), installed, error));
    // The refusal names the existing folder. It asks once and leaves the folder exactly as it was.
    EXPECT_EQ(error, installs + "Hall/: a project of that name exists and is not replaced");
    EXPECT_EQ(asked, std::vector<std::string>{installs + "Hall/"});
    EXPECT_EQ(FolderFiles(installs + "Hall/"),
              (std::map<std::string, std::string>{{"mine.txt", "the user's own"}}));
    // With no callback at all, the install also refuses, and the existing folder stays the only
    // entry.
    EXPECT_FALSE(imex::InstallPackage(package, installs, nullptr, installed, error));
    EXPECT_EQ(EntryNames(installs), std::vector<std::string>{"Hall"});

    // Once allowed, the old folder and its file are gone, and the project sits under the package's
    // base name, hall.
    ASSERT_TRUE(imex::InstallPackage(package, installs, answer(true), installed, error)) << error;
    EXPECT_EQ(installed.folder, installs + "hall/");
    EXPECT_EQ(EntryNames(installs), std::vector<std::string>{"hall"});
    EXPECT_FALSE(FileExists(installed.folder + "mine.txt"));
    EXPECT_TRUE(FileExists(installed.folder + "hall.frd"));
}

TEST(Package, LocalizeWritesTheProjectWithItsDatabasesInTheTargetsKits) {
    PackedProject p;
    const std::string target = p.tmp.path() + "local/";
    std::string error;
    // The target folder is not made beforehand here, so LocalizeProject creates it.
    ASSERT_TRUE(imex::LocalizeProject(p.project, "hall", target, error)) << error;
    // Removing the databases after localising shows the target no longer depends on them.
    ASSERT_TRUE(RemoveTree(p.databases));
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        if (IsBook(kind)) continue;
        EXPECT_EQ(Bytes(KindFileName(p.project, "hall", kind)),
                  Bytes(KindFileName(target, "hall", kind)));
    }
    EXPECT_EQ(Bytes(target + "hall.edk"), Bytes(p.project + "hall.edk"));
    EXPECT_EQ(Bytes(target + "Speaker.kit/X12.LOB"), "lobes");
    // Index 2 of the view is the first wall-material entry, as in the round-trip list above.
    EXPECT_EQ(BookView(target, "hall")[2], "3 Concrete concrete " + target + "Material.kit/");
    EXPECT_EQ(Replaced(target, "hall", p.tmp.sub("settings")), std::vector<std::string>{});
    EXPECT_FALSE(RunDataCheck(target, "hall").anyFailed());
    // No entry starting with a dot, such as a hidden temporary file, may remain in the target.
    for (const auto& name : EntryNames(target)) EXPECT_NE(name[0], '.') << name;
}

TEST(Package, BasesMovedAwayTravelFromWhereTheReferenceCheckFindsThem) {
    PackedProject p;
    // The materials moved under the data folder's "Materials/", the light
    // source to a folder its program-wide list names.
    const std::string root = p.tmp.sub("appdata");
    const std::string listed = p.tmp.sub("listed");
    // rename returns 0 on success. Here the materials folder becomes "Materials" under the appdata
    // folder.
    ASSERT_EQ(::rename(p.materials.c_str(), (root + "Materials").c_str()), 0);
    // The light file also changes to upper case, and the installed kit keeps that name, SPOT.BLB.
    ASSERT_EQ(::rename((p.lights + "spot.blb").c_str(), (listed + "SPOT.BLB").c_str()), 0);
    // The program-wide list names the folder on one line ending in CRLF.
    p.tmp.write("appdata/BulbBase.dir", listed + "\r\n");

    const std::string package = p.tmp.path() + "hall.shp";
    std::string error;
    ASSERT_TRUE(imex::CreatePackage(p.project, "hall", {}, package, error, {root, root})) << error;
    const std::string installs = p.tmp.sub("installs");
    InstalledProject installed;
    ASSERT_TRUE(imex::InstallPackage(package, installs, nullptr, installed, error)) << error;
    EXPECT_TRUE(FileExists(installed.folder + "Material.kit/holz.mat"));
    EXPECT_EQ(Bytes(installed.folder + "Material.kit/concrete.txt"), "concrete notes");
    EXPECT_EQ(Bytes(installed.folder + "LSource.kit/SPOT.BLB"), "light");
    // All three source locations are deleted before the checks. An empty replaced list then proves
    // the installed kits alone meet every reference.
    ASSERT_TRUE(RemoveTree(p.databases));
    ASSERT_TRUE(RemoveTree(root));
    ASSERT_TRUE(RemoveTree(listed));
    EXPECT_EQ(Replaced(installed.folder, "hall", p.tmp.sub("settings")),
              std::vector<std::string>{});
    EXPECT_FALSE(RunDataCheck(installed.folder, "hall").anyFailed());
}

TEST(Package, PackingNamesTheFileItMisses) {
    PackedProject p;
    std::string error;
    // A room file that does not exist fails the pack, and the error gives its full path.
    EXPECT_FALSE(imex::CreatePackage(p.project, "other.frd", {}, p.tmp.path() + "x.shp", error));
    EXPECT_EQ(error, p.project + "other.frd: room data file not found");
    // A missing extra file fails too, with wording that differs from the room-file case.
    EXPECT_FALSE(imex::CreatePackage(p.project, "hall.frd", {{p.project, "hall.ppp"}},
                                     p.tmp.path() + "x.shp", error));
    EXPECT_EQ(error, p.project + "hall.ppp: file not found");
    // Neither failure leaves a package file behind.
    EXPECT_FALSE(FileExists(p.tmp.path() + "x.shp"));
}

// ---- Hostile packages, each built here with libarchive ----

struct Member {
    std::string name;
    std::string bytes = {};
    // The entry type handed to libarchive. It stays a regular file unless a case needs a folder or
    // a link.
    unsigned type = AE_IFREG;
    std::string link = {};  // a symbolic link's target
};

// Builds a zip in memory with libarchive. With `encrypt`, every member, the manifest included, is
// written with ZipCrypto under a fixed passphrase.
std::string Zip(const std::vector<Member>& members, bool encrypt = false) {
    std::string out;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // Without this, libarchive pads the output to its block size. One byte per block keeps the
    // archive exactly as long as its content, so the truncation cases below cut real zip
    // structures.
    archive_write_set_bytes_in_last_block(a, 1);
    if (encrypt) {
        EXPECT_EQ(archive_write_set_options(a, "zip:encryption=zipcrypt"), ARCHIVE_OK);
        EXPECT_EQ(archive_write_set_passphrase(a, "secret"), ARCHIVE_OK);
    }
    // The write callback appends each block to the std::string passed as client data. Returning n
    // reports that all bytes were taken.
    auto write = [](archive*, void* sink, const void* data, size_t n) -> la_ssize_t {
        static_cast<std::string*>(sink)->append(static_cast<const char*>(data), n);
        return static_cast<la_ssize_t>(n);
    };
    archive_write_open2(a, &out, nullptr, write, nullptr, nullptr);
    for (const Member& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.name.c_str());
        archive_entry_set_filetype(e, m.type);
        archive_entry_set_perm(e, 0644);
        // Only members with a link target become symbolic links.
        if (!m.link.empty()) archive_entry_set_symlink(e, m.link.c_str());
        archive_entry_set_size(e, static_cast<la_int64_t>(m.bytes.size()));
        // A failed header fails the test, but the loop goes on with the next member.
        EXPECT_EQ(archive_write_header(a, e), ARCHIVE_OK) << m.name;
        archive_write_data(a, m.bytes.data(), m.bytes.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

// The hex SHA-256 of the bytes, in the form the manifest stores for each member.
std::string Sha(const std::string& bytes) {
    imex::Sha256 sha;
    sha.add(bytes.data(), bytes.size());
    return sha.hex();
}

// The manifest of the members (regular files), as the writer would make it.
Member ManifestOf(const std::vector<Member>& members, const std::string& base = "hall") {
    imex::PackageManifest manifest;
    manifest.baseName = base;
    // A name starting with "project/" gets the role "project"; every other member gets
    // "wall-material". Size and hash come from the given bytes, so listing bytes that differ from
    // the packed ones gives a mismatch.
    for (const Member& m : members)
        manifest.members.push_back({m.name,
                                    m.name.rfind("project/", 0) == 0 ? "project" : "wall-material",
                                    m.bytes.size(), Sha(m.bytes)});
    // Returns the manifest itself as a member, ready to append to a package.
    return {imex::kManifestMember, imex::ManifestText(manifest)};
}

std::vector<Member> Sound() {
    // The smallest content that installs: a room file and one wall material.
    return {{"project/hall.frd", "room data"}, {"Material.kit/brick.mat", "brick"}};
}

// A sound package with the members added and a manifest of `listed`.
std::string Package(std::vector<Member> added, std::vector<Member> listed = Sound()) {
    // The zip holds the two sound members first, then the added ones, then the manifest. The
    // manifest lists only `listed`, so added members are unlisted unless they are passed there
    // too.
    std::vector<Member> all = Sound();
    all.insert(all.end(), added.begin(), added.end());
    all.push_back(ManifestOf(listed));
    return Zip(all);
}

// The unix mode of a member set in the central directory, as another tool
// would store a FIFO or a device (libarchive writes only files, folders and
// links into zip).
std::string WithMode(std::string zip, const std::string& name, unsigned mode) {
    // The signature of a central directory file header. Each match is one member's header.
    const std::string central("PK\1\2", 4);
    for (size_t at = zip.find(central); at != std::string::npos; at = zip.find(central, at + 4)) {
        // Reads the little-endian 16-bit field at offset o from the header's start.
        const auto u16 = [&](size_t o) {
            return static_cast<size_t>(static_cast<unsigned char>(zip[at + o]) |
                                       static_cast<unsigned char>(zip[at + o + 1]) << 8);
        };
        // The file-name length sits at offset 28 and the name at offset 46. Headers of other
        // members are skipped.
        if (zip.compare(at + 46, u16(28), name) != 0) continue;
        // Setting the high byte of "version made by" to 3 (Unix) makes readers take the upper 16
        // bits of the external attributes as a Unix mode.
        zip[at + 5] = 3;  // made on unix
        const unsigned attributes = mode << 16;
        // The external attributes at offset 38 are written little-endian, with the mode in their
        // upper half.
        for (int i = 0; i < 4; ++i) zip[at + 38 + i] = static_cast<char>(attributes >> (8 * i));
    }
    return zip;
}

// One refused package: a builder for its bytes, a substring the error must contain, and the limits
// to install with.
struct HostileCase {
    const char* what;
    std::function<std::string()> bytes;
    std::string fault;  // a part of the error
    // Tight limits so small packages can break them: 5 members, 4096 bytes a member, 6000 bytes in
    // all, and an unpacked size at most 200 times the package's.
    PackageLimits limits = {5, 4096, 6000, 200, 1 << 20, 4096};
};

TEST(Package, HostilePackagesAreRefusedWithNothingWrittenOutsideTheTarget) {
    // Built once, because the truncation and damage cases derive their bytes from it.
    const std::string sound = Package({});
    std::vector<HostileCase> cases{
        {"parent name",
         [] {
             return Package({{"../evil", "x"}});
         },
         "member \"../evil\": a name that leaves its folder"},
        {"parent inside",
         [] {
             return Package({{"project/../../evil", "x"}});
         },
         "member \"project/../../evil\": a name that leaves its folder"},
        {"absolute name",
         [] {
             return Package({{"/tmp/evil", "x"}});
         },
         "member \"/tmp/evil\": an absolute name"},
        {"backslash name",
         [] {
             return Package({{"project\\..\\evil", "x"}});
         },
         "a name that leaves its folder"},  // read as "project/../evil"
        {"outside the folders",
         [] {
             return Package({{"other/x", "x"}});
         },
         "member \"other/x\": a member outside the package's folders"},
        {"hidden name",
         [] {
             return Package({{"project/.orva-x", "x"}});
         },
         "member \"project/.orva-x\": a hidden name"},
        {"symbolic link",
         [] {
             return Package({{"project/link", "", AE_IFLNK, "/etc/passwd"}});
         },
         "member \"project/link\": a symbolic link"},
        {"folder",
         [] {
             return Package({{"Speaker.kit/", "", AE_IFDIR}});
         },
         "member \"Speaker.kit/\": not a regular file"},
        {"device",
         [] {
             // In POSIX terms, 0060644 is a block-device mode with 0644 permissions.
             return WithMode(Package({{"project/disk", ""}}), "project/disk", 0060644);
         },
         "member \"project/disk\": not a regular file"},
        {"duplicate",
         [] {
             return Package({{"project/hall.frd", "again"}});
         },
         "member \"project/hall.frd\": a second member of that name"},
        {"case-only duplicate",
         [] {
             // Names that differ only in case count as the same member.
             return Package({{"project/HALL.frd", "again"}});
         },
         "member \"project/HALL.frd\": a second member of that name"},
        {"second manifest", [] { return Package({ManifestOf(Sound())}); },
         "member \"manifest.json\": a second member of that name"},
        {"too many members",
         [] {
             // Three sound members plus four added make seven, over the limit of 5.
             return Package(
                 {{"project/a", ""}, {"project/b", ""}, {"project/c", ""}, {"project/d", ""}});
         },
         "more than 5 members"},
        {"member too large",
         [] {
             // 5000 bytes exceeds the 4096-byte limit for one member.
             return Package({{"project/big", std::string(5000, 'x')}});
         },
         "member \"project/big\": larger than 4096 bytes"},
        {"total too large",
         [] {
             // The running total is 9 + 5 + 3000 = 3014 after project/a and 6014 after project/b.
             // That passes 6000, so b is the member named.
             return Package(
                 {{"project/a", std::string(3000, 'a')}, {"project/b", std::string(3000, 'b')}});
         },
         "member \"project/b\": the package unpacks to more than 6000 bytes"},
        {"unpacks far beyond its size",
         [] {
             // Three MiB of zeros compress to very little. The default limits are used so the
             // tight member-size limit above does not fire before the ratio check.
             return Package({{"project/zeros", std::string(3 << 20, '\0')}});
         },
         "member \"project/zeros\": the package unpacks to more than 200 times its size",
         PackageLimits{}},
        {"no manifest", [] { return Zip(Sound()); }, "no manifest (manifest.json)"},
        {"member missing",
         [] {
             // The manifest lists a member that the zip does not hold.
             auto listed = Sound();
             listed.push_back({"project/hall.edk", "desk"});
             return Package({}, listed);
         },
         "member \"project/hall.edk\": listed in the manifest but missing"},
        {"member not listed",
         [] {
             return Package({{"project/hall.ini", "x"}});
         },
         "member \"project/hall.ini\": not listed in the manifest"},
        {"wrong size",
         [] {
             // The listed bytes are one longer than the packed ones, so the sizes differ.
             return Package({}, {{"project/hall.frd", "room data!"}, Sound()[1]});
         },
         "member \"project/hall.frd\": its size differs from the manifest's"},
        {"wrong hash",
         [] {
             // Same length but different bytes, so only the hash differs.
             return Package({}, {{"project/hall.frd", "ROOM DATA"}, Sound()[1]});
         },
         "member \"project/hall.frd\": its SHA-256 differs from the manifest's"},
        {"wrong role",
         [] {
             auto all = Sound();
             Member m = ManifestOf(all);
             // Both quoted words are 15 characters long. The manifest keeps its length, and the
             // role is the only change.
             const size_t at = m.bytes.find("\"wall-material\"");
             m.bytes.replace(at, 15, "\"speaker-model\"");
             all.push_back(m);
             return Zip(all);
         },
         "member \"Material.kit/brick.mat\": no role that fits its folder"},
        {"unreadable book",
         [] {
             auto listed = Sound();
             listed.push_back({"project/hall.fwm", "not a wall-material book"});
             // The book is listed and present, so every earlier check passes and the failure comes
             // from reading its content. The expected text stops before the reason.
             return Package({listed.back()}, listed);
         },
         "member project/hall.fwm: "},
        {"no room data",
         [] {
             // The only room file is named something other than the base name hall.
             std::vector<Member> all{{"project/other.frd", "room"}};
             all.push_back(ManifestOf(all));
             return Zip(all);
         },
         "no room data file (project/hall.frd)"},
        {"truncated", [sound] { return sound.substr(0, sound.size() / 2); }, "not a package"},
        {"cut in its directory", [sound] { return sound.substr(0, sound.size() - 30); },
         "not a package"},
        {"damaged data",
         [sound] {
             std::string bytes = sound;
             // The last byte of the first member's data, before its descriptor.
             size_t at = bytes.find(std::string("PK\7\x08", 4));
             // Without a data descriptor, the next local file header (searched from offset 4, past
             // the first one) marks the end of the first member's data.
             if (at == std::string::npos) at = bytes.find(std::string("PK\3\4", 4), 4);
             // XOR with 0x55 always changes the byte, so the member's data no longer matches its
             // checksum.
             bytes[at - 1] = static_cast<char>(bytes[at - 1] ^ 0x55);
             return bytes;
         },
         "damaged or truncated archive"},
        {"not a zip", [] { return std::string("PK not really a zip file at all"); }, ""},
        {"encrypted",
         [] {
             auto all = Sound();
             all.push_back(ManifestOf(all));
             // The room file is the first member written, so it is the first one the error names.
             return Zip(all, true);
         },
         "member \"project/hall.frd\": encrypted"},
    };
    // Each case installs into a fresh sandbox. The error must name the package path and the case's
    // fault text, the target must stay empty, and nothing else may appear beside it.
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder sandbox;
        const std::string package = sandbox.write("p.shp", c.bytes());
        const std::string target = sandbox.sub("target");
        InstalledProject installed;
        std::string error;
        // Every case installs under its own limits, which are the tight ones except in the ratio
        // case.
        EXPECT_FALSE(imex::InstallPackage(package, target, nullptr, installed, error, c.limits));
        EXPECT_NE(error.find(package + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(FolderFiles(target).size(), 0u);
        EXPECT_EQ(FolderFiles(sandbox.path()).size(), 2u);  // the package and the target
    }
    // The sound package itself installs.
    testing::TempFolder sandbox;
    InstalledProject installed;
    std::string error;
    // The same sound bytes install into a sandbox, so each refusal above comes from its injected
    // fault.
    EXPECT_TRUE(imex::InstallPackage(sandbox.write("p.shp", sound), sandbox.path(), nullptr,
                                     installed, error))
        << error;
    EXPECT_EQ(Bytes(installed.folder + "Material.kit/brick.mat"), "brick");
}

// libarchive reads a FIFO's mode in a zip as a plain file's: such a member,
// even listed in the manifest, is unpacked as a regular file, never a FIFO.
TEST(Package, AFifoMemberIsUnpackedAsAPlainFile) {
    std::vector<Member> members = Sound();
    members.push_back({"project/pipe", "never a pipe"});
    members.push_back(ManifestOf(members));
    testing::TempFolder sandbox;
    const std::string package =
        sandbox.write("p.shp", WithMode(Zip(members), "project/pipe", 0010644));
    InstalledProject installed;
    std::string error;
    ASSERT_TRUE(imex::InstallPackage(package, sandbox.path(), nullptr, installed, error)) << error;
    // Members under "project/" land directly in the project folder, so project/pipe becomes folder
    // + "pipe".
    EXPECT_EQ(ReadWholeFile(installed.folder + "pipe"), "never a pipe");
}

}  // namespace
}  // namespace orva
