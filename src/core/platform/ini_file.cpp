#include "platform/ini_file.h"

#include <algorithm>

#include "text/text.h"

namespace orva {
namespace {

constexpr const char kBom[] = "\xEF\xBB\xBF";

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

}  // namespace

bool IniFile::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(AsciiLower(x)) <
               static_cast<unsigned char>(AsciiLower(y));
    });
}

std::string IniFile::Decode(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
        text.find('"', 1) == text.size() - 1)
        return text.substr(1, text.size() - 2);
    return text;
}

std::string IniFile::Encode(const std::string& value) {
    // Quotes keep the blanks at its ends. A value with quotes of its own
    // cannot be quoted again: it is written as it is.
    if (Trim(value) != value && value.find('"') == std::string::npos) return "\"" + value + "\"";
    return value;
}

IniFile IniFile::Parse(const std::string& text) {
    IniFile ini;
    std::string_view body = text;
    if (body.substr(0, 3) == kBom) {
        ini.bom_ = true;
        body.remove_prefix(3);
    }
    for (std::string& line : SplitLines(body)) {
        const std::string t = Trim(line);
        Line l;
        const size_t close = t.rfind(']');
        if (!t.empty() && t[0] == '[' && close != std::string::npos) {
            Block block;
            block.name = Trim(t.substr(1, close - 1));
            block.header = std::move(line);
            block.hasHeader = true;
            ini.blocks_.push_back(std::move(block));
            continue;
        }
        const size_t eq = t.find('=');
        if (!t.empty() && t[0] != ';' && t[0] != '#' && eq != std::string::npos) {
            l.entry = true;
            l.key = Trim(t.substr(0, eq));
            // The first section and key of a name win.
            ini.sections_[ini.blocks_.back().name].emplace(l.key, Decode(Trim(t.substr(eq + 1))));
        }
        l.text = std::move(line);
        ini.blocks_.back().lines.push_back(std::move(l));
    }
    return ini;
}

std::string IniFile::Serialize() const {
    std::string out = bom_ ? kBom : "";
    for (const Block& block : blocks_) {
        if (block.hasHeader) out += block.header + "\n";
        for (const Line& line : block.lines) out += line.text + "\n";
    }
    return out;
}

const std::string* IniFile::find(const std::string& section, const std::string& key) const {
    auto s = sections_.find(section);
    if (s == sections_.end()) return nullptr;
    auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

void IniFile::set(const std::string& sectionName, const std::string& key,
                  const std::string& value) {
    const std::string section = Trim(sectionName), name = Trim(key);
    // Line ends inside a value would split it into another key on reading.
    std::string clean = value;
    for (char& c : clean)
        if (c == '\r' || c == '\n') c = ' ';
    const std::string written = Encode(clean);
    // What reading the line gives back is what the file now holds.
    const std::string read = Decode(Trim(written));

    // The key where it stands, under the spelling it has.
    Block* first = nullptr;
    for (Block& block : blocks_) {
        if (!SameName(block.name, section)) continue;
        if (!first) first = &block;
        for (Line& line : block.lines) {
            if (line.entry && SameName(line.key, name)) {
                line.text = line.key + "=" + written;
                sections_[section][line.key] = read;
                return;
            }
        }
    }
    Line line{name + "=" + written, name, true};
    if (first) {
        // After the section's last key, before the comments and blank lines
        // that end it.
        auto last = std::find_if(first->lines.rbegin(), first->lines.rend(),
                                 [](const Line& l) { return l.entry; });
        first->lines.insert(last.base(), std::move(line));
    } else {
        Block block;
        block.name = section;
        block.header = "[" + section + "]";
        block.hasHeader = true;
        block.lines.push_back(std::move(line));
        block.lines.push_back(Line{});  // a blank line between sections
        blocks_.push_back(std::move(block));
    }
    sections_[section].emplace(name, read);
}

}  // namespace orva
