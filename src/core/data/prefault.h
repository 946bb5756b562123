#pragma once
// Filling a large, freshly allocated array touches its memory page by page,
// and every first touch costs the kernel a page fault (on a virtual machine
// often several microseconds). For arrays the readers are about to fill
// whole, huge pages where the kernel offers them (one fault per 2 MB instead
// of per 4 KB) are much cheaper. Hints only: where the system lacks them,
// nothing happens.
#include <cstddef>

namespace orva {

// Asks for huge pages over the part of [p, p + bytes) that huge pages can
// cover (whole, aligned 2 MB blocks); blocks below a megabyte are left alone.
// The pages are still cleared and mapped when first written, while the
// writer has them in its cache (mapping them all at once beforehand costs
// more: the cleared pages leave the cache before they are written).
void AdviseHugePages(void* p, std::size_t bytes);

}  // namespace orva
