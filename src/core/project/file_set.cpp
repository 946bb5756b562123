#include "project/file_set.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "data/kinds.h"
#include "platform/files.h"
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

// A kind's file of a project set, named as the project's files are named
// (lower-case base name); an existing file of another case is found on disk.
std::string KindFile(const std::string& folder, const std::string& name, int kind) {
    return ProjectFileName(folder, BaseNameOf(name), kind);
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

std::string BaseNameOf(const std::string& fileName) {
    std::string name = Trim(fileName);
    for (int kind = 1; kind <= 17; ++kind) {
        std::string ext = ".f" + KindCode(kind);
        if (name.size() > ext.size() && EndsWithNoCase(name, ext))
            return Trim(name.substr(0, name.size() - ext.size()));
    }
    return name;
}

bool CopyFileSetIn(const std::string& fromFolder, const std::string& fromName,
                   const std::string& toFolder, const std::string& toName) {
    bool ok = true;
    for (int kind = 1; kind <= 17; ++kind) {
        std::string from = KindFile(fromFolder, fromName, kind);
        if (!FileExists(from)) continue;
        ok = CopyFileAtomic(from, KindFile(toFolder, toName, kind)) && ok;
    }
    return ok;
}

bool CopyFileSetBack(const std::string& workFolder, const std::string& workName,
                     const std::string& toFolder, const std::string& toName, std::string& error) {
    struct Staged {
        std::string temp;
        std::string target;
    };
    std::vector<Staged> staged;
    std::vector<std::string> stale;
    auto discard = [&] {
        for (const auto& s : staged) std::remove(s.temp.c_str());
    };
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
    for (int kind = 1; kind <= 17; ++kind) {
        std::string from = KindFile(workFolder, workName, kind);
        // An existing project file keeps its name on disk, whatever its case.
        std::string target = ResolveNoCase(KindFile(toFolder, toName, kind));
        if (!FileExists(from)) {
            if (FileExists(target)) stale.push_back(target);
            continue;
        }
        std::string temp = TempNameBeside(target);
        staged.push_back({temp, target});
        if (!CopyFileContents(from, temp)) {
            error = "Could not write " + target;
            discard();
            return false;
        }
    }
    // Each replaced file keeps a second name until every rename has worked,
    // so that a rename failing half-way can put the earlier ones back.
    std::vector<std::string> backups(staged.size());
    for (size_t i = 0; i < staged.size(); ++i) {
        if (!FileExists(staged[i].target)) continue;
        std::string backup = TempNameBeside(staged[i].target);
        if (::link(staged[i].target.c_str(), backup.c_str()) == 0) backups[i] = backup;
    }
    auto dropBackups = [&] {
        for (const auto& b : backups)
            if (!b.empty()) std::remove(b.c_str());
    };
    for (size_t i = 0; i < staged.size(); ++i) {
        if (std::rename(staged[i].temp.c_str(), staged[i].target.c_str()) == 0) continue;
        error = "Could not write " + staged[i].target;
        for (size_t j = 0; j < i; ++j) {
            if (!backups[j].empty())
                std::rename(backups[j].c_str(), staged[j].target.c_str());
            else
                std::remove(staged[j].target.c_str());  // it did not exist before
        }
        discard();
        dropBackups();
        return false;
    }
    dropBackups();
    for (const auto& file : stale) RemoveFile(file);
    return true;
}

bool IsWorkFolder(const std::string& folder) {
    std::string f = folder;
    while (!f.empty() && f.back() == '/') f.pop_back();
    auto slash = f.rfind('/');
    std::string last = slash == std::string::npos ? f : f.substr(slash + 1);
    return last.size() > 4 && EndsWithNoCase(last, ".or$");
}

}  // namespace orva
