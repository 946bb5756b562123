#pragma once
// A small text INI reader and writer: "[section]" lines and "key=value" lines.
// Used by the installation file and the per-user store.
#include <map>
#include <string>

namespace orva {

class IniFile {
  public:
    using Section = std::map<std::string, std::string>;

    static IniFile Parse(const std::string& text);
    std::string Serialize() const;

    const std::string* find(const std::string& section, const std::string& key) const;
    void set(const std::string& section, const std::string& key, const std::string& value);

    const std::map<std::string, Section>& sections() const { return sections_; }

  private:
    std::map<std::string, Section> sections_;
};

}  // namespace orva
