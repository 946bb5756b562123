#pragma once
// A throw-away installation for the application-shell tests: the four
// installation folders exist as real folders under a temporary folder and
// the registry stand-in names them.
#include <string>

#include "fakes.h"
#include "platform/program_folders.h"

namespace orva::testing {

struct Installation {
    TempFolder tmp;
    MapRegistry registry;
    std::string tools = tmp.sub("tools");
    std::string appData = tmp.sub("appdata");
    std::string program = tmp.sub("program");
    std::string userData = tmp.sub("userdata");

    Installation() {
        registry.put(kRegistryKey, "Tools Path", tools);
        registry.put(kRegistryKey, "AppData Path", appData);
        registry.put(kRegistryKey, "Program Path", program);
        registry.put(kRegistryKey, "UserData Path", userData);
    }
    // A folder path below the temporary folder that does not exist.
    std::string gone(const std::string& name = "gone") const { return tmp.path() + name + "/"; }
};

}  // namespace orva::testing
