// Installing a package into a projects folder, and localising a project.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/kinds.h"
#include "package_parts.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva::imex {
namespace {

// A fresh folder ".orva-<what>-XXXXXX/" inside `root`, or "" with `error`.
std::string ScratchFolder(const std::string& root, const std::string& what, std::string& error) {
    // mkdtemp replaces the six X's and makes the folder with owner-only access, so two runs into
    // the same root never share a scratch folder. Keeping it inside `root` lets the later renames
    // stay within one file system.
    std::string pattern = root + ".orva-" + what + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = root + ": " + SystemReason(errno);
        return "";
    }
    return pattern + "/";
}

// The target folder with a trailing '/', made when missing; "" with `error`.
std::string TargetFolder(const std::string& folder, std::string& error) {
    // The empty check runs on the cleaned text. After making the folders, FolderExists must also
    // confirm a folder, so a path taken by a file is refused.
    const std::string root = WithSlash(CleanText(folder));
    if (CleanText(folder).empty()) {
        error = "no target folder given";
        return "";
    }
    const std::string resolved = WithSlash(ResolveNoCase(root));
    if (!MakeFolders(resolved) || !FolderExists(resolved)) {
        error = resolved + ": the folder cannot be made";
        return "";
    }
    return resolved;
}

// A lone "/" is kept as it is, so the root never becomes an empty path. rename and rmdir get names
// without the trailing slash.
std::string WithoutSlash(const std::string& folder) {
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

// Moves the checked project folder `staged` to `final`; an existing one is
// replaced only when allowed, and kept when the move fails.
bool MoveIntoPlace(const std::string& root, const std::string& staged, const std::string& final,
                   const OverwriteQuestion& mayOverwrite, std::string& error) {
    // lstat does not follow a symbolic link, so a link standing at the place is not taken for a
    // folder and is refused below.
    const std::string wanted = WithoutSlash(final);
    const std::string existing = ResolveNoCase(wanted);
    struct stat st {};
    if (::lstat(existing.c_str(), &st) != 0) {
        if (::rename(WithoutSlash(staged).c_str(), wanted.c_str()) != 0) {
            error = wanted + ": " + SystemReason(errno);
            return false;
        }
        SyncFolderOf(wanted);
        return true;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = existing + ": something other than a project folder stands there";
        return false;
    }
    if (!mayOverwrite || !mayOverwrite(WithSlash(existing))) {
        error = WithSlash(existing) + ": a project of that name exists and is not replaced";
        return false;
    }
    // The old project is first moved aside into an empty scratch folder so that it can be put back
    // if the new one cannot be moved in. It is removed only once the new one is in place.
    const std::string old = ScratchFolder(root, "old", error);
    if (old.empty()) return false;
    // A folder renamed onto an empty folder replaces it.
    if (::rename(existing.c_str(), WithoutSlash(old).c_str()) != 0) {
        error = existing + ": " + SystemReason(errno);
        ::rmdir(WithoutSlash(old).c_str());
        return false;
    }
    if (::rename(WithoutSlash(staged).c_str(), wanted.c_str()) != 0) {
        error = wanted + ": " + SystemReason(errno);
        ::rename(WithoutSlash(old).c_str(), existing.c_str());
        return false;
    }
    SyncFolderOf(wanted);
    RemoveTree(old);
    return true;
}

}  // namespace

bool InstallPackage(const std::string& package, const std::string& projectsFolder,
                    const OverwriteQuestion& mayOverwrite, InstalledProject& installed,
                    std::string& error, const PackageLimits& limits) {
    const std::string root = TargetFolder(projectsFolder, error);
    if (root.empty()) return false;
    const std::string staged = ScratchFolder(root, "install", error);
    if (staged.empty()) return false;
    PackageManifest manifest;
    bool ok = UnpackPackageFile(package, staged, manifest, error, limits);
    // When unpacking failed, this path is built but never used, because both later steps test
    // `ok`.
    const std::string final = root + manifest.baseName + "/";
    // The books are rewritten in the scratch folder but pointed at the kit folders under `final`,
    // where they will be after the move.
    if (ok && !PointBooksAtKits(staged, manifest.baseName, staged, final, error)) {
        // A book the package holds cannot be read: name its member, not the
        // temporary folder.
        if (error.rfind(staged, 0) == 0)
            error.replace(0, staged.size(), kProjectMembers + std::string("/"));
        error = package + ": member " + error;
        ok = false;
    }
    // The move is the last step, and any failure before or during it removes the scratch folder.
    ok = ok && MoveIntoPlace(root, staged, final, mayOverwrite, error);
    if (!ok) {
        RemoveTree(staged);
        return false;
    }
    installed = {final, manifest.baseName};
    return true;
}

bool LocalizeProject(const std::string& folder, const std::string& projectFile,
                     const std::string& target, std::string& error, const BaseSearch& search) {
    const std::string from = WithSlash(CleanText(folder));
    // The base name is used for the extra file names and for the final sync.
    const std::string base = ProjectBaseName(BaseNameOf(CleanText(projectFile)));
    // The desktop and options files travel with the project when they are there.
    std::vector<ExtraFile> extras;
    for (const char* extension : {".edk", ".ini"})
        if (FileExists(from + base + extension)) extras.push_back({from, base + extension});
    std::string baseName;
    std::vector<PackFile> files;
    // Every file is collected before anything is made at the target, so a project with a missing
    // file leaves the target untouched.
    if (!CollectPackFiles(from, projectFile, extras, baseName, files, error, search)) return false;
    const std::string root = TargetFolder(target, error);
    if (root.empty()) return false;
    const std::string staged = ScratchFolder(root, "localize", error);
    if (staged.empty()) return false;
    auto fail = [&](const std::string& why) {
        error = why;
        RemoveTree(staged);
        return false;
    };
    // Copied and re-pointed aside first, so that a failure leaves the target as it was.
    for (const PackFile& file : files) {
        // A kit member keeps its one kit folder, so a single level of folder is made. Project
        // members land at the top.
        const std::string rel = UnpackedPath(file.member);
        if (const size_t slash = rel.find('/'); slash != std::string::npos)
            MakeFolder(staged + rel.substr(0, slash));
        if (!CopyFileContents(file.source, staged + rel))
            return fail(file.source + ": cannot be copied to " + root + " (" + SystemReason(errno) +
                        ")");
    }
    // The copies are checked against the kit folders inside the scratch folder but pointed at
    // those of `root`.
    if (!PointBooksAtKits(staged, baseName, staged, root, error)) return fail(error);
    for (const PackFile& file : files) {
        const std::string rel = UnpackedPath(file.member);
        if (const size_t slash = rel.find('/'); slash != std::string::npos) {
            const std::string kit = root + rel.substr(0, slash);
            if (!MakeFolder(kit)) return fail(kit + ": the folder cannot be made");
        }
        if (::rename((staged + rel).c_str(), (root + rel).c_str()) != 0)
            return fail(root + rel + ": " + SystemReason(errno));
    }
    // Runs once, after every rename, through the path of the project's room data file.
    SyncFolderOf(root + base + ".frd");
    RemoveTree(staged);
    return true;
}

}  // namespace orva::imex
