/*
 * Finds and reads the installation INI file, and keeps per-user settings in one INI file per
 * application. InstallationRegistry parses its file once, in the constructor, and answers value()
 * from that parsed copy. Values whose name ends in " Path" are resolved against the installation
 * file's folder. IniUserSettings caches nothing: get rereads the application's file on every call,
 * and set reads, edits and rewrites the whole file.
 */
#include "platform/installation.h"

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/user_folders.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {

// An empty path or an unread file leaves ini_ empty, so every value() returns nullopt.
InstallationRegistry::InstallationRegistry(const std::string& file) : file_(file) {
    if (file.empty()) return;
    if (auto text = ReadWholeFile(file, 1 << 20)) ini_ = IniFile::Parse(*text);
}

std::optional<std::string> InstallationRegistry::value(const std::string& key,
                                                       const std::string& name) const {
    const std::string* v = ini_.find(key, name);
    if (!v) return std::nullopt;
    // Only folder values ("... Path") are taken from the file's folder and
    // created; other values may name files or addresses.
    if (!EndsWithNoCase(name, " Path")) return ExpandUserFolder(*v);
    return InstalledFolder(*v, folder());
}

std::string InstallationRegistry::folder() const {
    std::string dir, name;
    SplitPath(file_, dir, name);
    return dir;
}

// Candidates in priority order. Locate takes the first one that exists.
std::vector<std::string> InstallationRegistry::SearchOrder(const std::string& programFolder) {
    constexpr const char* kFile = "orva/registry.ini";
    std::vector<std::string> order;
    order.push_back(WithSlash(XdgConfigHome()) + kFile);
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    // Relative entries are invalid and ignored, as the XDG rules say.
    for (const std::string& dir : SplitOn((dirs && *dirs) ? dirs : "/etc/xdg", ':'))
        if (!dir.empty() && dir[0] == '/') order.push_back(WithSlash(dir) + kFile);
    if (!programFolder.empty()) {
        // A program in <root>/usr/bin reads <root>/etc, as one in /usr/bin
        // reads /etc: a package unpacked under another root keeps its layout.
        // "<prefix>/bin/" -> "<prefix>/bin" -> "<prefix>"
        const std::filesystem::path prefix = std::filesystem::path(WithSlash(programFolder))
                                                 .lexically_normal()
                                                 .parent_path()
                                                 .parent_path();
        // For example, "/opt/x/usr/bin" gives prefix "/opt/x/usr" and so
        // "/opt/x/etc/orva/registry.ini", while "/usr/local/bin" gives
        // "/usr/local/etc/orva/registry.ini".
        if (prefix.filename() == "usr")
            order.push_back(WithSlash(prefix.parent_path().string()) + "etc/orva/registry.ini");
        else if (!prefix.empty())
            order.push_back(WithSlash(prefix.string()) + "etc/orva/registry.ini");
        order.push_back(WithSlash(programFolder) + "registry.ini");
    }
    return order;
}

std::string InstallationRegistry::Locate(const std::string& programFolder) {
    // The environment variable wins without any check that its file exists.
    if (const char* env = std::getenv(kInstallationEnv); env && *env) return env;
    for (const std::string& candidate : SearchOrder(programFolder))
        if (FileExists(candidate)) return candidate;
    // With nothing found, the empty path makes the constructor build an empty registry.
    return "";
}

// This text must be kept in step with Locate and SearchOrder by hand.
const char* InstallationRegistry::SearchOrderText() {
    return "The installation file is the first of: the file named by the environment\n"
           "variable ORVA_INSTALLATION; $XDG_CONFIG_HOME/orva/registry.ini (by default\n"
           "~/.config/orva/registry.ini); orva/registry.ini in each folder of\n"
           "$XDG_CONFIG_DIRS (by default /etc/xdg); PREFIX/etc/orva/registry.ini for\n"
           "the PREFIX the program is installed in (/etc/orva/registry.ini for /usr,\n"
           "ROOT/etc/orva/registry.ini for ROOT/usr); registry.ini beside the program.\n";
}

// folder_ ends in a slash so that fileOf can append a file name directly.
IniUserSettings::IniUserSettings(std::string folder) : folder_(WithSlash(folder)) {}

std::string IniUserSettings::DefaultFolder() {
    return WithSlash(XdgConfigHome()) + "orva/";
}

// Each slash or backslash becomes '_', so "a/b" maps to the single file a_b.ini in folder_.
std::string IniUserSettings::fileOf(const std::string& application) const {
    std::string name = application;
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return folder_ + name + ".ini";
}

std::string IniUserSettings::get(const std::string& application, const std::string& section,
                                 const std::string& key, const std::string& defaultValue) const {
    // A missing or unreadable file yields defaultValue, as a missing key does.
    auto text = ReadWholeFile(fileOf(application), 1 << 20);
    if (!text) return defaultValue;
    IniFile ini = IniFile::Parse(*text);
    const std::string* v = ini.find(section, key);
    return v ? *v : defaultValue;
}

void IniUserSettings::set(const std::string& application, const std::string& section,
                          const std::string& key, const std::string& value) {
    // The folder is created first so the write has somewhere to go.
    MakeFolders(folder_);
    std::string file = fileOf(application);
    IniFile ini;
    // Without a readable file, the edit starts from an empty IniFile, which gains a new section
    // block.
    if (auto text = ReadWholeFile(file, 1 << 20)) ini = IniFile::Parse(*text);
    ini.set(section, key, value);
    WriteFileAtomic(file, ini.Serialize());
}

}  // namespace orva
