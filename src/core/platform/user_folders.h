#pragma once
// The per-user folders of the XDG base directory and user directory rules,
// and the expansion of installation values that name them.
#include <string>

namespace orva {

// $HOME, else the home folder of the user in the password database.
std::string HomeFolder();
// $XDG_CONFIG_HOME, else ~/.config (no trailing '/').
std::string XdgConfigHome();
// $XDG_DATA_HOME, else ~/.local/share (no trailing '/').
std::string XdgDataHome();
// XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents.
std::string XdgDocumentsDir();

// `value` with a leading "~", "$HOME", "$XDG_CONFIG_HOME", "$XDG_DATA_HOME"
// or "$XDG_DOCUMENTS_DIR" (or "${NAME}") replaced by the folder it names.
// `perUser` tells whether one was. Other values are returned unchanged.
std::string ExpandUserFolder(const std::string& value, bool* perUser = nullptr);

// A folder value of an installation file: a per-user folder expanded and
// created when missing; a relative value taken from `fileFolder`; the
// result without "." and ".." steps. An empty value stays empty.
std::string InstalledFolder(const std::string& value, const std::string& fileFolder);

}  // namespace orva
