#pragma once
// Real implementations of the installation and per-user stores.
//
// The installation file stands in for the installer's registry values:
//   [SOFTWARE\KLIR\ORVA 4.0]
//   Tools Path=/opt/orva/tools
//   AppData Path=$XDG_DATA_HOME/orva/
// Values may start with "~", "$HOME", "$XDG_DATA_HOME", "$XDG_CONFIG_HOME" or
// "$XDG_DOCUMENTS_DIR" (also written "${NAME}"); a per-user folder
// ("... Path") named that way is created when it is read and missing, so a
// fresh installation starts cleanly. A relative folder value is taken from the
// file's folder, so that an installed tree can move to another prefix.
// Section [Libraries] names the component libraries
// ("orvallsp.dll=../lib/liborvallsp.so"), relative to the file's folder too.
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/system.h"

namespace orva {

inline constexpr const char* kInstallationEnv = "ORVA_INSTALLATION";

class InstallationRegistry : public Registry {
  public:
    // An empty file name or a missing file gives no values.
    explicit InstallationRegistry(const std::string& file);
    std::optional<std::string> value(const std::string& key,
                                     const std::string& name) const override;
    const std::string& file() const { return file_; }
    // The installation file's folder.
    std::string folder() const override;
    std::string source() const override { return file_; }

    // The first of the files below that exists, "" when none does:
    // $ORVA_INSTALLATION (taken as it stands), $XDG_CONFIG_HOME/orva/registry.ini,
    // orva/registry.ini in each of $XDG_CONFIG_DIRS, <prefix>/etc/orva/registry.ini
    // for the prefix the program lies in (<prefix>/bin/; <root>/etc/orva/ for
    // <root>/usr, so /etc/orva/ for /usr),
    // registry.ini beside the program.
    static std::string Locate(const std::string& programFolder);
    // The candidates after $ORVA_INSTALLATION, in the order they are tried.
    static std::vector<std::string> SearchOrder(const std::string& programFolder);
    // The search order in words, for the programs' --help.
    static const char* SearchOrderText();

  private:
    std::string file_;
    IniFile ini_;
};

// One INI file per application in $XDG_CONFIG_HOME/orva (or ~/.config/orva).
class IniUserSettings : public UserSettings {
  public:
    explicit IniUserSettings(std::string folder);
    static std::string DefaultFolder();

    std::string get(const std::string& application, const std::string& section,
                    const std::string& key, const std::string& defaultValue) const override;
    void set(const std::string& application, const std::string& section, const std::string& key,
             const std::string& value) override;

  private:
    std::string fileOf(const std::string& application) const;
    std::string folder_;
};

}  // namespace orva
