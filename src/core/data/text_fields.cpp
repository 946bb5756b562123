#include "data/text_fields.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "text/text.h"

namespace orva {

void Text::init(std::string_view s) {
    if (s.size() <= kInline) {
        std::memset(b_, 0, sizeof b_);
        b_[0] = static_cast<unsigned char>(s.size() * 2 + 1);
        if (!s.empty()) std::memcpy(b_ + 1, s.data(), s.size());
        return;
    }
    if (s.size() > 0xFFFFFFFFu) throw std::length_error("text too long");
    // malloc memory is aligned to at least 8 bytes: the lowest bit stays 0.
    auto* p = static_cast<char*>(std::malloc(4 + s.size()));
    if (p == nullptr) throw std::bad_alloc();
    auto n = static_cast<std::uint32_t>(s.size());
    std::memcpy(p, &n, 4);
    std::memcpy(p + 4, s.data(), s.size());
    auto word = reinterpret_cast<std::uintptr_t>(p);
    std::memset(b_, 0, sizeof b_);
    std::memcpy(b_, &word, sizeof word);
}

void Text::release() noexcept {
    if (!isInline()) std::free(heap());
    setEmpty();
}

void Text::assignAnsiSlow(std::string_view ansi) {
    bool ascii = true;
    for (char c : ansi) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        release();
        init(ansi);  // leaves the text empty when it throws
    } else {
        assign(AnsiToUtf8(ansi));
    }
}

std::string FixedToUtf8(const char* bytes, size_t n) {
    return AnsiToUtf8(std::string_view(bytes, n));
}

std::string FixedClean(const char* bytes, size_t n) {
    return CleanText(FixedToUtf8(bytes, n));
}

void FixedFromUtf8(std::string_view utf8, char* bytes, size_t n) {
    std::string ansi = Utf8ToAnsi(utf8);
    ansi.resize(n, ' ');
    std::memcpy(bytes, ansi.data(), n);
}

}  // namespace orva
