/*
 * Works out the per-user folders from the environment, the password database and the user's XDG
 * settings file, and expands installation values that begin with one of them. HomeFolder is the
 * base the others fall back on: the config and data folders default under it, and the documents
 * folder is read from user-dirs.dirs in the config folder. ExpandUserFolder swaps a leading "~" or
 * variable for the result of the matching function, called at the moment of expansion.
 * InstalledFolder builds on it, making a relative result absolute against the file's folder,
 * normalizing it, and creating missing per-user folders.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

std::string Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An XDG variable that holds an absolute folder, else the fallback; relative
// values are invalid under the XDG rules and ignored.
std::string AbsoluteOr(const char* name, const std::string& fallback) {
    std::string v = Environment(name);
    // An empty value falls back too, so an unset and an empty variable act alike.
    return !v.empty() && v[0] == '/' ? v : fallback;
}

// A lone "/" is kept so the root stays a folder: "/x//" gives "/x", "/" stays "/".
std::string WithoutSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: shell-quoted, either
// "$HOME/..." or an absolute path. "" when the file does not name one.
std::string DocumentsFromUserDirs(const std::string& home) {
    auto text = ReadWholeFile(WithSlash(XdgConfigHome()) + "user-dirs.dirs", 64 * 1024);
    if (!text) return "";
    for (const std::string& raw : SplitLines(*text)) {
        std::string line = Trim(raw);
        const std::string key = "XDG_DOCUMENTS_DIR=";
        // Lines not starting with the key, comments included, are skipped; the first matching line
        // decides.
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // With home "/home/u", "$HOME/Docs" becomes "/home/u/Docs".
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        // "$HOME/" alone means the folder is switched off: the default stands.
        if (v.empty() || v[0] != '/' || WithoutSlash(v) == WithoutSlash(home)) return "";
        return WithoutSlash(v);
    }
    return "";
}

}  // namespace

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return WithoutSlash(home);
    // Reached when HOME is unset or empty; an empty home entry in the database counts as none.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return WithoutSlash(pw->pw_dir);
    // Callers then build on "", so XdgConfigHome gives "/.config".
    return "";
}

std::string XdgConfigHome() {
    return WithoutSlash(AbsoluteOr("XDG_CONFIG_HOME", HomeFolder() + "/.config"));
}

std::string XdgDataHome() {
    return WithoutSlash(AbsoluteOr("XDG_DATA_HOME", HomeFolder() + "/.local/share"));
}

std::string XdgDocumentsDir() {
    const std::string home = HomeFolder();
    std::string named = DocumentsFromUserDirs(home);
    return named.empty() ? home + "/Documents" : named;
}

std::string ExpandUserFolder(const std::string& value, bool* perUser) {
    struct Variable {
        const char* name;
        std::string (*folder)();
    };
    static const Variable kVariables[] = {{"XDG_CONFIG_HOME", XdgConfigHome},
                                          {"XDG_DATA_HOME", XdgDataHome},
                                          {"XDG_DOCUMENTS_DIR", XdgDocumentsDir},
                                          {"HOME", HomeFolder}};
    // Reset first, so an unchanged value reports false.
    if (perUser) *perUser = false;
    auto expanded = [&](std::string folder, size_t used) {
        if (perUser) *perUser = true;
        // `used` is the length of the prefix replaced; the rest is appended, so "$HOME/x" keeps
        // "/x".
        return folder + value.substr(used);
    };
    // Only "~" and "~/..." expand; "~name/x" is returned unchanged.
    if (value == "~" || value.rfind("~/", 0) == 0) return expanded(HomeFolder(), 1);
    for (const Variable& v : kVariables) {
        const std::string plain = std::string("$") + v.name,
                          braced = "${" + std::string(v.name) + "}";
        // "$HOMEX" is not "$HOME" followed by "X".
        auto ends = [&](size_t n) { return value.size() == n || value[n] == '/'; };
        // The braced form is tried before the plain one for each name.
        if (value.rfind(braced, 0) == 0 && ends(braced.size()))
            return expanded(v.folder(), braced.size());
        if (value.rfind(plain, 0) == 0 && ends(plain.size()))
            return expanded(v.folder(), plain.size());
    }
    return value;
}

std::string InstalledFolder(const std::string& value, const std::string& fileFolder) {
    if (value.empty()) return value;
    bool perUser = false;
    std::string folder = ExpandUserFolder(value, &perUser);
    // An expansion can be empty, e.g. "$HOME" with no home folder found.
    if (folder.empty()) return folder;
    if (folder[0] != '/') {
        // Kept as it stands when there is no folder to take it from.
        if (fileFolder.empty()) return folder;
        // "data" with fileFolder "/opt/app" becomes "/opt/app/data".
        folder = WithSlash(fileFolder) + folder;
    }
    // Normalizing can change the trailing '/', so the value's own ending is restored:
    // "/opt/app/../data/" gives "/opt/data/".
    const bool slash = folder.back() == '/';
    folder = std::filesystem::path(folder).lexically_normal().string();
    if (slash && folder.back() != '/') folder += '/';
    // Only per-user folders are created here; others are returned whether or not they exist.
    if (perUser && !FolderExists(folder)) MakeFolders(folder);
    return folder;
}

}  // namespace orva
