#pragma once
// How module classes are found: the installation file names each class in
// section [Modules] with the command line that starts its process, e.g.
//   [Modules]
//   Room_Class=/opt/orva/bin/orva-module --class Room_Class
// and section [Module Protocol] may set the timeout of every request.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace orva {

inline constexpr const char* kModulesSection = "Modules";
inline constexpr const char* kModuleProtocolSection = "Module Protocol";
inline constexpr std::chrono::milliseconds kDefaultModuleTimeout{5000};

// Splits a registered command line into its arguments: blanks and tabs
// separate them, double quotes group (`"My Modules/room" --x` gives two
// arguments, `""` an empty one) and are dropped. There is no other escape
// and nothing is expanded: the line never goes through a shell. A quote left
// open runs to the end of the line.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The program to start: an absolute path as it stands; a path with a '/'
// counted from the installation file's folder; a bare name from that folder
// when an executable of that name lies there, else from the PATH. "" when no
// executable regular file is found.
std::string ResolveModuleProgram(const std::string& program, const std::string& installationFolder);

// The request timeout: [Module Protocol] Timeout= in milliseconds (1 to
// 600000), else the default.
std::chrono::milliseconds ModuleTimeout(const Registry& registry);

}  // namespace orva
