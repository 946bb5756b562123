// Feeds arbitrary bytes as a database file (header and one record) to the
// readers of speaker-model main records, lobes, phases and wall materials.
// They must never crash, hang or allocate without bound; a record they read
// must survive writing and reading again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/base_read.h"
#include "data/book_files.h"
#include "fuzz_support.h"

namespace {

using orva::fuzz::QuietReport;

template <class Record>
std::string Encode(const char* code, const Record& r) {
    orva::FileHeader h;
    std::memcpy(h.magic.data(), orva::kProjectMagic, 6);
    std::memcpy(h.code.data(), code, 2);
    h.formatVersion = orva::kBaseVersion;
    h.recordLength = orva::LayoutSize<Record>();
    orva::OutputStream out = orva::OutputStream::ToMemory();
    orva::WriteRecord(out, h);
    orva::WriteRecord(out, r);
    return out.bytes();
}

// Reads, and when that succeeds, checks the round trip.
template <class Record, class Read>
void Check(const char* code, Read&& read) {
    Record r;
    std::int32_t flags = 0;
    if (read(r, flags) != 0) return;
    std::string written = Encode(code, r);
    Record again;
    std::int32_t flags2 = 0;
    QuietReport report;
    if constexpr (std::is_same_v<Record, orva::PatternBase>) {
        if (orva::ReadBaseBytes(report, written, orva::kPartLobes, again, flags2) != 0)
            __builtin_trap();
    } else {
        if (orva::ReadBaseBytes(report, written, again, flags2) != 0) __builtin_trap();
    }
    if (flags2 != 0 || Encode(code, again) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QuietReport report;
    Check<orva::SpeakerModelBase>("hn", [&](auto& r, std::int32_t& flags) {
        return orva::ReadBaseBytes(report, bytes, r, flags);
    });
    for (int part : {orva::kPartLobes, orva::kPartPhases}) {
        Check<orva::PatternBase>("hn", [&](auto& r, std::int32_t& flags) {
            return orva::ReadBaseBytes(report, bytes, part, r, flags);
        });
    }
    Check<orva::WallBase>("wm", [&](auto& r, std::int32_t& flags) {
        return orva::ReadBaseBytes(report, bytes, r, flags);
    });
    return 0;
}
