#pragma once
// The program's version as the captions and logs show it.
#include <string>

namespace orva {

// "ORVA 4.0 " (with the trailing blank).
inline std::string VersionTitle() {
    return "ORVA " + std::to_string(ORVA_VERSION_MAJOR) + "." + std::to_string(ORVA_VERSION_MINOR) +
           " ";
}

}  // namespace orva
