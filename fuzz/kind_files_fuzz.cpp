// Feeds arbitrary bytes as a kind file to every item and room reader. They
// must never crash, hang or allocate without bound; records they read in the
// current version must be written back to exactly the bytes they came from,
// and converted records must read back as written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/kind_read.h"
#include "data/kind_write.h"
#include "fuzz_support.h"

namespace {

using orva::fuzz::QuietReport;

std::int32_t I32At(std::string_view b, size_t pos) {
    std::int32_t v;
    std::memcpy(&v, b.data() + pos, 4);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QuietReport report;
    for (int kind = orva::kKindRoom; kind <= orva::kLastKind; ++kind) {
        if (orva::IsBookKind(kind) || kind == orva::kKindBond) continue;
        orva::ItemSet set;
        std::int32_t flags = 0;
        if (orva::ReadKindBytes(report, bytes, kind, set, flags) != 0) continue;
        std::int32_t upper = orva::UpperBound(set, kind);
        std::string written = orva::EncodeKindFile(set, kind, 0, upper);
        if ((flags & orva::kReadConverted) == 0) {
            // The records as read start at DataStart; they must come back unchanged.
            std::string records = written.substr(30);
            auto start = static_cast<size_t>(I32At(bytes, 26) - 1);
            if (bytes.substr(start, records.size()) != records) __builtin_trap();
        } else {
            orva::ItemSet again;
            std::int32_t flags2 = 0;
            if (orva::ReadKindBytes(report, written, kind, again, flags2) != 0 || flags2 != 0 ||
                orva::EncodeKindFile(again, kind, 0, upper) != written)
                __builtin_trap();
        }
    }
    return 0;
}
