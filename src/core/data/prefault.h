#pragma once
// Filling a large, freshly allocated array touches its memory page by page,
// and every first touch costs the kernel a page fault. For arrays the
// readers are about to fill whole, asking the kernel to map the block in
// one call is much cheaper. A hint only: where the system lacks it, nothing
// happens.
#include <cstddef>

namespace orva {

// Maps the pages that lie wholly inside [p, p + bytes) for writing; blocks
// below a megabyte are left alone.
void PrefaultForWrite(void* p, std::size_t bytes);

}  // namespace orva
