#include "data/prefault.h"

#include <sys/mman.h>

#include <cstdint>

namespace orva {

void AdviseHugePages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kWorthIt = std::size_t{1} << 20;
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (p == nullptr || bytes < kWorthIt) return;
    // Huge pages cover only whole, aligned blocks: the ends keep small ones.
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t begin = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = (start + bytes) / kHugePage * kHugePage;
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

}  // namespace orva
