// Feeds arbitrary bytes as a kind's file on disk: written into a private
// folder under each kind's file name and read there by that kind's reader
// (i_GetFileHeader, then the records through the buffered file stream). The
// reader must never crash, hang or allocate without bound, and must answer
// what reading the same bytes from memory answers: the same code, the same
// flags and, when it succeeds, the same records and PathList.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/kind_read.h"
#include "data/kind_write.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    const std::string& folder = fuzz::PrivateFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::QuietReport report;
    // Odd sizes name the file in upper case, as projects copied from Windows
    // carry them; every other pair of sizes passes the base name as the file
    // spells it, the others in another case.
    const bool upperCase = size % 2 == 1;
    const bool asSpelled = size % 4 >= 2;
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        if (kind == kKindBond) continue;
        std::string file = "set.f" + KindCode(kind);
        if (upperCase)
            for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        fuzz::WriteInput(folder + file, bytes);

        ItemSet fromFile, fromMemory;
        std::int32_t fileFlags = 0, memoryFlags = 0;
        const std::int32_t code =
            ReadKindFile(report, folder, asSpelled ? KindFileBase(file, kind) : "Set", kind,
                         fromFile, fileFlags);
        const std::int32_t expected = ReadKindBytes(report, bytes, kind, fromMemory, memoryFlags);
        RemoveFile(folder + file);

        if (code != expected || fileFlags != memoryFlags) __builtin_trap();
        if (code != 0) continue;
        const std::int32_t upper = UpperBound(fromFile, kind);
        if (upper != UpperBound(fromMemory, kind) ||
            EncodeKindFile(fromFile, kind, 0, upper) != EncodeKindFile(fromMemory, kind, 0, upper))
            __builtin_trap();
        if (const Book* book = BookOf(fromFile, kind);
            book && book->paths != BookOf(fromMemory, kind)->paths)
            __builtin_trap();
    }
    return 0;
}
