// Feeds arbitrary bytes as a project package, unpacked into a private
// folder. The reader must never crash, hang or allocate without bound, must
// write nothing outside that folder, and when it accepts the package every
// member the manifest lists must lie where it was unpacked, at its size.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "package.h"
#include "package_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    const std::string& folder = fuzz::PrivateFolder();
    const std::string into = folder + "into/";
    if (!MakeFolder(into)) __builtin_trap();
    imex::PackageLimits limits;
    limits.maxMemberSize = 1 << 20;
    limits.maxTotalSize = 4 << 20;
    limits.ratioFloor = 1 << 16;
    imex::PackageManifest manifest;
    std::string error;
    const bool ok =
        imex::UnpackPackageMemory(data, size, "fuzz.shp", into, manifest, error, limits);
    if (!ok && error.rfind("fuzz.shp: ", 0) != 0) __builtin_trap();
    if (ok) {
        for (const imex::PackageMember& m : manifest.members) {
            struct stat st {};
            const std::string path = into + imex::UnpackedPath(m.name);
            if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
                static_cast<std::uint64_t>(st.st_size) != m.size)
                __builtin_trap();
        }
    }
    if (EntryNames(folder) != std::vector<std::string>{"into"}) __builtin_trap();
    if (!RemoveTree(into)) __builtin_trap();
    return 0;
}
