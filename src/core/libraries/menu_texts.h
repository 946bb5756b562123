#pragma once
// The menu texts: one short help text for each menu item, looked up by the
// item's menu path ("File\Open Project..."). They stand in for the suite's
// menu-text library and are kept in a text file of the installation:
//
//   ; comment
//   [All]
//   File=Create, open, save and ship projects; start the database programs.
//   File\Open Project...=Opens a stored project or installs a packed one.
//
// The file is UTF-8; one that is not valid UTF-8 is read as Windows-1252, as
// an older editor may have saved it. The installation file names it in
// section "Libraries", key "orvalmen" (relative to the installation file's
// folder); without that key it is "menu-help.ini" beside the installation
// file, or "share/orva/menu-help.ini" of the installation prefix. A key
// ending in "*" serves every path that begins with the text before it,
// where no key names the path itself (the recent projects' items, whose
// texts name the project).
#include <string>

#include "platform/ini_file.h"
#include "platform/system.h"

namespace orva {

inline constexpr const char* kMenuTextKey = "orvalmen";
inline constexpr const char* kMenuTextFileName = "menu-help.ini";
// The longest text GetString gives, in characters.
inline constexpr size_t kMenuTextLength = 254;

class MenuTexts {
  public:
    // Reads the texts of `file`; false (and no texts) when it cannot be read
    // or is larger than any file of menu texts can be (256 KiB).
    bool Load(const std::string& file);
    // The text of `path` in `section`, cut at its first NUL, trimmed and
    // shortened to kMenuTextLength characters; "" when there is none.
    std::string GetString(const std::string& section, const std::string& path) const;
    bool empty() const { return ini_.sections().empty(); }

    // The file of the installation's menu texts; "" when there is none.
    static std::string Locate(const Registry& registry, const std::string& installationFolder);

  private:
    IniFile ini_;
};

}  // namespace orva
