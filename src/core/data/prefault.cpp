#include "data/prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace orva {
namespace {

constexpr std::size_t kWorthIt = std::size_t{1} << 20;

// Rounds [begin, end) inward to multiples of `unit`; false when nothing is left.
bool Inward(std::uintptr_t& begin, std::uintptr_t& end, std::uintptr_t unit) {
    begin = (begin + unit - 1) / unit * unit;
    end = end / unit * unit;
    return end > begin;
}

}  // namespace

void AdviseHugePages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (p == nullptr || bytes < kWorthIt) return;
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    auto begin = reinterpret_cast<std::uintptr_t>(p);
    std::uintptr_t end = begin + bytes;
    if (Inward(begin, end, kHugePage))
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void PrefaultForWrite(void* p, std::size_t bytes) {
    AdviseHugePages(p, bytes);
#ifdef MADV_POPULATE_WRITE
    if (p == nullptr || bytes < kWorthIt) return;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    auto begin = reinterpret_cast<std::uintptr_t>(p);
    std::uintptr_t end = begin + bytes;
    if (Inward(begin, end, static_cast<std::uintptr_t>(pageSize)))
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace orva
