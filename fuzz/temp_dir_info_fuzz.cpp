// Feeds arbitrary bytes to the reader of a working folder's description
// ("TDirInfo.txt"). It must never crash or read out of bounds, and what it
// yields is clean UTF-8 that survives writing and reading again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/text.h"
#include "windows/temp_organizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string value = orva::TempDirInfoValue(bytes);
    if (!orva::IsUtf8(value) || value.size() > 4 * bytes.size()) std::abort();
    if (value.find('"') == std::string::npos &&
        orva::TempDirInfoValue("\"" + orva::Utf8ToAnsi(value) + "\"") != value)
        std::abort();
    return 0;
}
