// Feeds arbitrary bytes as a book file (header, PathList, entries) to the six
// book readers. They must never crash, hang or allocate without bound; what
// they read must survive writing and reading again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/kind_read.h"
#include "data/kind_write.h"
#include "fuzz_support.h"

using orva::fuzz::QuietReport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QuietReport report;
    for (int kind : {1, 2, 3, 4, 15, 16}) {
        orva::ItemSet set;
        std::int32_t flags = 0;
        if (orva::ReadKindBytes(report, bytes, kind, set, flags) != 0) continue;
        std::int32_t upper = orva::UpperBound(set, kind);
        std::string written = orva::EncodeKindFile(set, kind, 0, upper);
        orva::ItemSet again;
        std::int32_t flags2 = 0;
        if (orva::ReadKindBytes(report, written, kind, again, flags2) != 0 || flags2 != 0)
            __builtin_trap();
        // A list read without entries is written as one empty folder; from
        // then on the file stays as it is.
        const orva::PathList& before = orva::BookOf(set, kind)->paths;
        const orva::PathList& after = orva::BookOf(again, kind)->paths;
        if (!before.empty() && before != after) __builtin_trap();
        if (orva::EncodeKindFile(again, kind, 0, upper) != written) __builtin_trap();
    }
    return 0;
}
