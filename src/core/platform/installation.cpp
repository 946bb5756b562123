#include "platform/installation.h"

#include <cstdlib>

#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {

InstallationRegistry::InstallationRegistry(const std::string& file) : file_(file) {
    if (file.empty()) return;
    if (auto text = ReadWholeFile(file, 1 << 20)) ini_ = IniFile::Parse(*text);
}

std::optional<std::string> InstallationRegistry::value(const std::string& key,
                                                       const std::string& name) const {
    const std::string* v = ini_.find(key, name);
    if (!v) return std::nullopt;
    std::string expanded = ExpandHome(*v);
    // Only folder values ("... Path") are created; other values may name files.
    if (expanded != *v && EndsWithNoCase(name, " Path") && !expanded.empty() &&
        !FolderExists(expanded))
        MakeFolders(expanded);
    return expanded;
}

std::string InstallationRegistry::folder() const {
    std::string dir, name;
    SplitPath(file_, dir, name);
    return dir;
}

std::string InstallationRegistry::Locate(const std::string& programFolder) {
    if (const char* env = std::getenv(kInstallationEnv); env && *env) return env;
    std::string dir = WithSlash(programFolder);
    for (const char* candidate : {"registry.ini", "../etc/orva/registry.ini"})
        if (FileExists(dir + candidate)) return dir + candidate;
    return "";
}

IniUserSettings::IniUserSettings(std::string folder) : folder_(WithSlash(folder)) {}

std::string IniUserSettings::DefaultFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base = (xdg && *xdg) ? std::string(xdg) : HomeFolder() + "/.config";
    return WithSlash(base) + "orva/";
}

std::string IniUserSettings::fileOf(const std::string& application) const {
    std::string name = application;
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return folder_ + name + ".ini";
}

std::string IniUserSettings::get(const std::string& application, const std::string& section,
                                 const std::string& key, const std::string& defaultValue) const {
    auto text = ReadWholeFile(fileOf(application), 1 << 20);
    if (!text) return defaultValue;
    IniFile ini = IniFile::Parse(*text);
    const std::string* v = ini.find(section, key);
    return v ? *v : defaultValue;
}

void IniUserSettings::set(const std::string& application, const std::string& section,
                          const std::string& key, const std::string& value) {
    MakeFolders(folder_);
    std::string file = fileOf(application);
    IniFile ini;
    if (auto text = ReadWholeFile(file, 1 << 20)) ini = IniFile::Parse(*text);
    ini.set(section, key, value);
    WriteFileAtomic(file, ini.Serialize());
}

}  // namespace orva
