/*
 * Builds and frees the out-of-line parts of the record field types: a Text goes either into its 8
 * inline bytes or into a counted heap block that the last holder frees, the non-ASCII path of
 * Windows-1252 assignment converts before storing, IdValues grows into one heap block, and
 * fixed-width texts convert between Windows-1252 and UTF-8. Text::init expects released or fresh
 * storage, so its callers release first. Within this code only IdValues::reserve allocates an
 * IdValues block, and resize and assign both go through it.
 */
#include "data/text_fields.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "text/text.h"

namespace orva {

void Text::init(std::string_view s) {
    // Inline form: the first byte is length * 2 + 1, so its low bit marks the text as inline;
    // "abc" stores 7, and b_[0] >> 1 reads back 3. Zeroing first keeps the unused bytes defined.
    if (s.size() <= kInline) {
        std::memset(b_, 0, sizeof b_);
        b_[0] = static_cast<unsigned char>(s.size() * 2 + 1);
        if (!s.empty()) std::memcpy(b_ + 1, s.data(), s.size());
        return;
    }
    // Block::size is 32 bits, so longer texts cannot be counted.
    if (s.size() > 0xFFFFFFFFu) throw std::length_error("text too long");
    // malloc memory is aligned to at least 8 bytes: the lowest bit stays 0.
    void* memory = std::malloc(offsetof(Block, bytes) + s.size());
    if (memory == nullptr) throw std::bad_alloc();
    auto* p = static_cast<Block*>(memory);
    ::new (&p->refs) std::atomic<std::uint32_t>(1);
    p->size = static_cast<std::uint32_t>(s.size());
    std::memcpy(p->bytes, s.data(), s.size());
    auto word = reinterpret_cast<std::uintptr_t>(p);
    // Zeroing before copying the pointer keeps the rest of b_ defined when a pointer is shorter
    // than 8 bytes; the pointer's low bit 0 marks the heap form.
    std::memset(b_, 0, sizeof b_);
    std::memcpy(b_, &word, sizeof word);
}

void Text::releaseBlock() noexcept {
    Block* p = block();
    // Only the holder that drops the count from 1 to 0 frees the block; acq_rel makes the other
    // holders' earlier work visible before the free.
    if (p->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) std::free(p);
}

void Text::assignAnsiSlow(std::string_view ansi) {
    bool ascii = true;
    for (char c : ansi) {
        // One byte at or above 0x80 is enough to need conversion, so the scan stops there.
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        // ASCII bytes are the same in UTF-8, so they are stored unconverted after the old block is
        // released.
        release();
        init(ansi);  // leaves the text empty when it throws
    } else {
        assign(AnsiToUtf8(ansi));
    }
}

void IdValues::reserve(size_t n) {
    if (n <= capacity()) return;
    // The size shares meta_ with the kHeap bit, so it must fit in 31 bits.
    if (n > kSizeMask) throw std::length_error("list too long");
    auto* p = static_cast<std::int32_t*>(std::malloc(n * sizeof(std::int32_t)));
    if (p == nullptr) throw std::bad_alloc();
    // The count is read before freeHeap, which zeroes meta_.
    const size_t count = size();
    if (count != 0) std::memcpy(p, data(), count * sizeof(std::int32_t));
    freeHeap();
    // On the heap, inline_ is reused: the capacity goes into slot 0 and the pointer into slots 1
    // and 2.
    inline_[0] = static_cast<std::int32_t>(n);
    std::memcpy(inline_ + 1, &p, sizeof p);
    meta_ = kHeap | static_cast<std::uint32_t>(count);
}

void IdValues::resize(size_t n, std::int32_t value) {
    reserve(n);
    const size_t count = size();
    // Only slots past the old size take `value`; shrinking keeps the capacity.
    if (n > count) std::fill(data() + count, data() + n, value);
    setSize(n);
}

void IdValues::assign(const std::int32_t* v, size_t n) {
    // Clearing first means reserve copies nothing of the old ids into a new block.
    clear();
    reserve(n);
    if (n != 0) std::memcpy(data(), v, n * sizeof(std::int32_t));
    setSize(n);
}

void IdValues::freeHeap() noexcept {
    if (onHeap()) std::free(heapData());
    meta_ = 0;
}

std::string FixedToUtf8(const char* bytes, size_t n) {
    return AnsiToUtf8(std::string_view(bytes, n));
}

std::string FixedClean(const char* bytes, size_t n) {
    return CleanText(FixedToUtf8(bytes, n));
}

void FixedFromUtf8(std::string_view utf8, char* bytes, size_t n) {
    std::string ansi = Utf8ToAnsi(utf8);
    // Cuts or pads with blanks to exactly n bytes; no NUL is added.
    ansi.resize(n, ' ');
    std::memcpy(bytes, ansi.data(), n);
}

}  // namespace orva
