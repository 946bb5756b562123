#pragma once
// Project packages: one zip file (".shp"; ".zip" and ".ppj" are read the
// same way) holding a project's kind files, its extra files (desktop,
// options), every database file its books name that exists, and a manifest
// that lists each member with its role, size and SHA-256.
//
// Members: "project/<file>" for the project's own files, "<kit>/<file>" for
// database files ("Speaker.kit", "Material.kit", "Texture.kit",
// "LSource.kit", "InfraRed.kit"), and "manifest.json". Installing puts the
// project into a folder of its own with the kit folders inside it and points
// the books at them; localising does the same for a project on disk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orva::imex {

inline constexpr int kPackageFormatVersion = 1;
inline constexpr const char* kManifestMember = "manifest.json";
inline constexpr const char* kProjectMembers = "project";
inline constexpr const char* kPackageExtension = ".shp";

// What a package may hold before it is refused. The ratio guards against
// archives that unpack to far more than they weigh: it is checked once more
// than `ratioFloor` bytes were unpacked.
struct PackageLimits {
    std::size_t maxMembers = 10000;
    std::uint64_t maxMemberSize = std::uint64_t{2} << 30;
    std::uint64_t maxTotalSize = std::uint64_t{8} << 30;
    std::uint64_t maxRatio = 200;
    std::uint64_t ratioFloor = std::uint64_t{1} << 20;
    std::uint64_t maxManifestSize = std::uint64_t{8} << 20;
};

struct PackageMember {
    std::string name;  // the member's path inside the package
    std::string role;  // "project", "extra", "speaker-model", "wall-material" ...
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
};

struct PackageManifest {
    int formatVersion = kPackageFormatVersion;
    std::string baseName;  // the project's base name (lower case)
    std::vector<PackageMember> members;
};

// A further file to pack beside the project's own ("<base>.edk", "<base>.ini").
struct ExtraFile {
    std::string folder;
    std::string name;
};

// One file on disk and the member it becomes.
struct PackFile {
    std::string source;
    std::string member;
    std::string role;
};

// Where a book entry's database files are looked for when its own folder
// lacks them, as the reference check looks: the kit folders under `root`
// ("Speaker.kit/", "Speakers/" ...), then the program-wide folder lists
// (".dir" files) in `settingsFolder`. Empty: the entry's folder only.
struct BaseSearch {
    std::string root;
    std::string settingsFolder;
};

// The base search of the installation this program runs in (found as every
// program of the suite finds it): its per-user data folder for both.
BaseSearch InstallationBaseSearch();

// The files of the project `projectFile` (its room data file name, or base
// name) in `folder`: every kind file that exists, the extra files, and the
// database files of every entry of its books, from the entry's folder or
// else the first folder of `search` that holds the entry's main file.
// False with `error` naming the file when the room data file or an extra file
// is missing or a name cannot be stored.
bool CollectPackFiles(const std::string& folder, const std::string& projectFile,
                      const std::vector<ExtraFile>& extras, std::string& baseName,
                      std::vector<PackFile>& files, std::string& error,
                      const BaseSearch& search = {});

// Writes the package `target` (replaced atomically: a temporary name beside
// it, then a rename) with the files and their manifest.
bool WritePackage(const std::string& target, const std::string& baseName,
                  const std::vector<PackFile>& files, std::string& error);

// CollectPackFiles, then WritePackage.
bool CreatePackage(const std::string& folder, const std::string& projectFile,
                   const std::vector<ExtraFile>& extras, const std::string& target,
                   std::string& error, const BaseSearch& search = {});

// `name` with ".shp" added unless it ends in a package extension.
std::string PackageFileName(const std::string& name);
// True when the name ends in ".shp", ".zip" or ".ppj" (any case).
bool IsPackageFileName(const std::string& name);

// Unpacks a package into the empty folder `into`: the project's own files
// straight into it, the database files into its kit folders. Every member is
// checked (name, kind of entry, size, the limits, the manifest's sizes and
// hashes); the first fault ends it with `error` naming the package and the
// member. Nothing is written outside `into`; on failure `into` may hold part
// of the package and is the caller's to remove.
bool UnpackPackageFile(const std::string& package, const std::string& into,
                       PackageManifest& manifest, std::string& error,
                       const PackageLimits& limits = {});
// The same for a package held in memory; `shownName` names it in errors.
bool UnpackPackageMemory(const void* bytes, std::size_t size, const std::string& shownName,
                         const std::string& into, PackageManifest& manifest, std::string& error,
                         const PackageLimits& limits = {});

// Asked whether the existing project folder may be replaced.
using OverwriteQuestion = std::function<bool(const std::string& projectFolder)>;

struct InstalledProject {
    std::string folder;    // with a trailing '/'
    std::string baseName;  // without ".frd"
};

// Installs a package into `projectsFolder` (made when missing) as the
// project folder "<base>/": unpacked and checked in a temporary folder
// inside `projectsFolder`, its books pointed at its kit folders, then moved
// into place. An existing project folder is replaced only when `mayOverwrite`
// says so. A failure leaves nothing behind.
bool InstallPackage(const std::string& package, const std::string& projectsFolder,
                    const OverwriteQuestion& mayOverwrite, InstalledProject& installed,
                    std::string& error, const PackageLimits& limits = {});

// Writes a copy of the project (`folder`, `projectFile`) into `target`, with
// the database files of its books in the kit folders of `target` and the
// books pointing there. Files of the same names in `target` are replaced.
bool LocalizeProject(const std::string& folder, const std::string& projectFile,
                     const std::string& target, std::string& error, const BaseSearch& search = {});

}  // namespace orva::imex
