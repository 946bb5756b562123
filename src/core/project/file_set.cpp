#include "project/file_set.h"

#include <cerrno>

#include "data/kinds.h"
#include "platform/files.h"
#include "platform/folder_transaction.h"
#include "text/letter_case.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// True for the characters Windows allows in a file name that the project
// names keep: letters and digits of any script and most punctuation, but no
// control character, no '.', and none of \ / : * ? " < > |.
bool KeptInFileName(char32_t c) {
    if (c < 0x20 || (c >= 0x80 && c <= 0x9F)) return false;  // C0 and C1 controls
    switch (c) {
        case '"':
        case '*':
        case '.':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '\\':
        case '|':
            return false;
        default:
            return true;
    }
}

}  // namespace

std::string MakeValidFileName(const std::string& name, size_t maxLength) {
    // The user's UTF-8 name, counted in characters; a byte that is no UTF-8
    // counts as one character and is replaced.
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < name.size() && characters < maxLength; ++characters) {
        char32_t c = 0;
        size_t length = DecodeUtf8(name, i, c);
        if (length == 0 || !KeptInFileName(c))
            out.push_back('_');
        else
            out.append(name, i, length);
        i += length == 0 ? 1 : length;
    }
    return out;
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
        if (temp.empty()) return;
        bool copied = CopyFileContents(from, temp);
        tx.Staged(temp, copied,
                  "Could not copy " + ResolveNoCase(from) + " to " + folder + targetName + ": " +
                      SystemReason(errno));
    };
    for (int kind = 1; kinds && kind <= 17 && tx.ok(); ++kind) {
        std::string from = ProjectFileName(fromFolder, fromName, kind);
        std::string target = ProjectFileName(folder, toName, kind);
        std::string targetName = NameInFolder(folder, target.substr(folder.size()));
        if (FileExists(from))
            copy(from, targetName);
        else if (OtherThanFileAt(from))
            tx.Staged(tx.Stage(targetName), false,
                      "Could not read file: " + ResolveNoCase(from) + " (not a regular file)");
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
    if (workFolder.empty() || !FileExists(ProjectFileName(workFolder, workName, kKindRoom))) {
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
