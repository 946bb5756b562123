// Feeds arbitrary bytes as a desktop file (".edk"), written to disk and read
// through ReadDeskFile. It must never crash, hang or allocate without bound.
// A rejected file leaves the list as it was; an accepted one holds the
// leading record and the links, and writing it and reading it again gives
// the same list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "navigator/desk_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    static const std::string file = fuzz::PrivateFolder() + "input.edk";
    static const std::string again = fuzz::PrivateFolder() + "again.edk";
    fuzz::WriteInput(file, std::string_view(reinterpret_cast<const char*>(data), size));

    DeskLink marker;
    marker.LeafId = -7;
    DeskList list{marker};
    if (!ReadDeskFile(file, list)) {
        if (list.size() != 1 || !(list[0] == marker)) __builtin_trap();
        return 0;
    }
    if (list.empty()) __builtin_trap();
    if (!WriteDeskFile(again, list)) __builtin_trap();
    DeskList reread;
    if (!ReadDeskFile(again, reread) || reread != list) __builtin_trap();
    return 0;
}
