#pragma once
// A small text INI reader and writer, reading as Windows reads its profile
// files: "[section]" lines and "key=value" lines, section and key names
// without regard to (ASCII) case, the first of two equal keys winning (and
// the keys of two equal sections merged), blanks around names and values
// trimmed, a value's surrounding pair of double quotes removed, lines
// starting with ';' or '#' as comments, an optional UTF-8 byte-order mark,
// LF or CR LF line ends.
//
// Writing keeps the file as it was read, line by line: comments, the order
// of sections and keys and their spelling; a changed key is rewritten where
// it stands, a new one follows its section's last key.
// Used by the installation file, the menu help texts and the per-user store.
#include <map>
#include <string>
#include <vector>

namespace orva {

class IniFile {
  public:
    // ASCII letters compared without regard to case.
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Section = std::map<std::string, std::string, NoCaseLess>;
    using Sections = std::map<std::string, Section, NoCaseLess>;

    static IniFile Parse(const std::string& text);
    std::string Serialize() const;

    const std::string* find(const std::string& section, const std::string& key) const;
    void set(const std::string& section, const std::string& key, const std::string& value);

    // Every section that holds a key, with its keys and values as read: the
    // first spelling of a name, the first value of a key.
    const Sections& sections() const { return sections_; }

    // A value as it is written in the file: quoted when it has blanks at an
    // end. `Decode` of the trimmed text gives it back, except for a value
    // that is itself one quoted text ("x" is read as x) or has blanks at an
    // end and quotes inside.
    static std::string Encode(const std::string& value);
    // The value of the trimmed text after '=': one pair of double quotes
    // around the whole value removed, when there is no other quote in it, so
    // that a command line such as "/a b/x" --class "C" stays as it is.
    static std::string Decode(const std::string& text);

  private:
    struct Line {
        std::string text;  // as written (without its line end)
        std::string key;   // the key of an entry
        bool entry = false;
    };
    struct Block {
        std::string name;  // the section ("" before the first header)
        std::string header;
        bool hasHeader = false;
        std::vector<Line> lines;
    };

    bool bom_ = false;
    std::vector<Block> blocks_{Block{}};
    Sections sections_;
};

}  // namespace orva
