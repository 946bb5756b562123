#include "project/file_set.h"

#include "data/kinds.h"
#include "platform/files.h"
#include "platform/folder_transaction.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

bool KeptInFileName(unsigned char c) {
    unsigned char lower = static_cast<unsigned char>(std::tolower(c));
    if ((lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'z')) return true;
    switch (c) {
        case 0x20:
        case 0x21:
        case 0x23:
        case 0x24:
        case 0x25:
        case 0x26:
        case 0x27:
        case 0x28:
        case 0x29:
        case 0x2B:
        case 0x2C:
        case 0x2D:
        case 0x3B:
        case 0x3D:
        case 0x40:
        case 0x5B:
        case 0x5D:
        case 0x5E:
        case 0x5F:
        case 0x60:
        case 0x7B:
        case 0x7D:
        case 0x7E:
        case 0x7F:
            return true;
        case 0x81:
        case 0x8D:
        case 0x8E:
        case 0x8F:
        case 0x90:
        case 0x9D:
        case 0x9E:
            return false;
        default:
            return c >= 0x80;
    }
}

// A kind's file of the project set with base name `name`, named as the
// project's files are named (lower-case base name); an existing file of
// another case is found on disk.
std::string KindFile(const std::string& folder, const std::string& name, int kind) {
    return ProjectFileName(folder, name, kind);
}

}  // namespace

std::string MakeValidFileName(const std::string& name, size_t maxLength) {
    // Work in Windows-1252 so that a character is one byte, as in the file system
    // the projects are shared with.
    std::string ansi = Utf8ToAnsi(name);
    std::string out;
    for (char ch : ansi) {
        if (out.size() >= maxLength) break;
        out.push_back(KeptInFileName(static_cast<unsigned char>(ch)) ? ch : '_');
    }
    return AnsiToUtf8(out);
}

namespace {

// Copies the set (and its desk file) from one place to another as one
// transaction: every file written under a temporary name, then all renamed
// into place or none. With `exact`, kinds the source lacks are removed at
// the target, so that the stored set matches the source set exactly.
// Without `kinds` only the desk file travels.
bool CopySet(const std::string& fromFolder, const std::string& fromName,
             const std::string& toFolder, const std::string& toName, bool exact, std::string& error,
             const FaultHook* hook, bool kinds = true) {
    const std::string folder = WithSlash(ResolveNoCase(WithSlash(toFolder)));
    FolderTransaction tx(folder, hook);
    auto copy = [&](const std::string& from, const std::string& targetName) {
        std::string temp = tx.Stage(targetName);
        if (!temp.empty())
            tx.Staged(temp, CopyFileContents(from, temp),
                      "Could not copy " + ResolveNoCase(from) + " to " + folder + targetName);
    };
    for (int kind = 1; kinds && kind <= 17 && tx.ok(); ++kind) {
        std::string from = KindFile(fromFolder, fromName, kind);
        std::string target = KindFile(folder, toName, kind);
        std::string targetName = NameInFolder(folder, target.substr(folder.size()));
        if (FileExists(from))
            copy(from, targetName);
        else if (exact && FindNoCase(folder, targetName))
            tx.Remove(targetName);
    }
    std::string desk = WithSlash(fromFolder) + Trim(fromName) + ".edk";
    if (tx.ok() && FileExists(desk)) copy(desk, NameInFolder(folder, Trim(toName) + ".edk"));
    if (tx.Commit()) return true;
    error = tx.error();
    return false;
}

}  // namespace

bool CopyFileSetIn(const std::string& fromFolder, const std::string& fromName,
                   const std::string& toFolder, const std::string& toName, std::string* error) {
    std::string why;
    bool ok = CopySet(fromFolder, fromName, toFolder, toName, false, why, nullptr);
    if (error) *error = why;
    return ok;
}

bool CopyFileSetBack(const std::string& workFolder, const std::string& workName,
                     const std::string& toFolder, const std::string& toName, std::string& error,
                     const FaultHook* hook) {
    if (!FolderExists(toFolder)) {
        error = "Folder not found: " + toFolder;
        return false;
    }
    // Without its room data file there is no working copy to save, and the
    // stale-file rule would empty the project.
    if (workFolder.empty() || !FileExists(KindFile(workFolder, workName, kKindRoom))) {
        error = "The working copy is missing: " + workFolder + workName;
        return false;
    }
    return CopySet(workFolder, workName, toFolder, toName, true, error, hook);
}

bool CopyDeskFile(const std::string& fromFolder, const std::string& fromName,
                  const std::string& toFolder, const std::string& toName) {
    std::string error;
    return CopySet(fromFolder, fromName, toFolder, toName, false, error, nullptr, false);
}

bool IsWorkFolder(const std::string& folder) {
    std::string f = folder;
    while (!f.empty() && f.back() == '/') f.pop_back();
    auto slash = f.rfind('/');
    std::string last = slash == std::string::npos ? f : f.substr(slash + 1);
    return last.size() > 4 && EndsWithNoCase(last, ".or$");
}

}  // namespace orva
