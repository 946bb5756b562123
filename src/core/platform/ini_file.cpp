#include "platform/ini_file.h"

#include <sstream>

#include "text/text.h"

namespace orva {

IniFile IniFile::Parse(const std::string& text) {
    IniFile ini;
    std::string section;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            section = Trim(t.substr(1, t.size() - 2));
            continue;
        }
        auto eq = t.find('=');
        if (eq == std::string::npos) continue;
        ini.sections_[section][Trim(t.substr(0, eq))] = Trim(t.substr(eq + 1));
    }
    return ini;
}

std::string IniFile::Serialize() const {
    std::string out;
    for (const auto& [name, section] : sections_) {
        if (!name.empty() || !out.empty()) out += "[" + name + "]\n";
        for (const auto& [key, value] : section) out += key + "=" + value + "\n";
        out += "\n";
    }
    return out;
}

const std::string* IniFile::find(const std::string& section, const std::string& key) const {
    auto s = sections_.find(section);
    if (s == sections_.end()) return nullptr;
    auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

void IniFile::set(const std::string& section, const std::string& key, const std::string& value) {
    // Line ends inside a value would split it into another key on reading.
    std::string clean = value;
    for (char& c : clean)
        if (c == '\r' || c == '\n') c = ' ';
    sections_[section][key] = clean;
}

}  // namespace orva
