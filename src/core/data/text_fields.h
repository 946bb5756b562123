#pragma once
// Field types of the binary records that are not plain numbers: variable
// texts, fixed-width texts, blocks kept as read and variable 32-bit lists.
// They are kept small because a project can hold millions of records.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// A variable-length text (UTF-8 in memory), 8 bytes in a record: up to seven
// bytes are kept inline, longer texts in one heap block. A text never
// changes in place, so copies share that block (counted) and a reader gives
// the many records that name the same material one block between them.
class Text {
  public:
    Text() noexcept { setEmpty(); }
    Text(std::string_view s) { init(s); }  // NOLINT: texts convert implicitly
    Text(const char* s) { init(std::string_view(s)); }
    Text(const std::string& s) { init(s); }
    Text(const Text& o) noexcept {
        std::memcpy(b_, o.b_, sizeof b_);
        if (!isInline()) block()->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Text(Text&& o) noexcept {
        std::memcpy(b_, o.b_, sizeof b_);
        o.setEmpty();
    }
    Text& operator=(const Text& o) noexcept {
        if (this != &o) {
            Text copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    Text& operator=(Text&& o) noexcept {
        if (this != &o) {
            release();
            std::memcpy(b_, o.b_, sizeof b_);
            o.setEmpty();
        }
        return *this;
    }
    Text& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    Text& operator=(const std::string& s) { return *this = std::string_view(s); }
    Text& operator=(const char* s) { return *this = std::string_view(s); }
    ~Text() { release(); }

    std::string_view view() const noexcept {
        if (isInline()) return {reinterpret_cast<const char*>(b_ + 1), size_t(b_[0] >> 1)};
        const Block* p = block();
        return {p->bytes, p->size};
    }
    std::string str() const { return std::string(view()); }
    size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return view().empty(); }
    void assign(std::string_view s) {
        Text t(s);
        *this = std::move(t);
    }
    // Takes Windows-1252 bytes as read from a file. Short ASCII texts, most
    // of what large files hold, go straight into the inline bytes.
    void assignAnsi(std::string_view ansi) {
        if (ansi.size() <= kInline) {
            unsigned char high = 0;
            for (char c : ansi) high |= static_cast<unsigned char>(c);
            if (high < 0x80) {
                if (!isInline()) release();
                b_[0] = static_cast<unsigned char>(ansi.size() * 2 + 1);
                std::memcpy(b_ + 1, ansi.data(), ansi.size());
                return;
            }
        }
        assignAnsiSlow(ansi);
    }
    // Takes n <= kInline bytes at p, of which 8 may be read, when they are
    // ASCII (they stay the same in UTF-8); false and unchanged otherwise.
    [[gnu::always_inline]] bool assignAsciiFrom8(const char* p, size_t n) noexcept {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        word <<= 8;  // the length byte goes first (the byte order is little-endian)
        if (n < kInline) word &= (std::uint64_t{1} << (8 * (n + 1))) - 1;
        if ((word & 0x8080808080808080u) != 0) return false;
        if (!isInline()) release();
        word |= n * 2 + 1;
        std::memcpy(b_, &word, 8);
        return true;
    }
    // When the text is kept inline and is ASCII: its length and its bytes as
    // the low bytes of `bytes` (the rest 0).
    [[gnu::always_inline]] bool inlineAscii(std::uint64_t& bytes, std::uint16_t& n) const noexcept {
        if (!isInline()) return false;
        std::uint64_t word;
        std::memcpy(&word, b_, 8);
        n = static_cast<std::uint16_t>(b_[0] >> 1);
        bytes = word >> 8;
        if (n < kInline) bytes &= (std::uint64_t{1} << (8 * n)) - 1;
        return (bytes & 0x8080808080808080u) == 0;
    }
    // True when the text is kept inline (it owns no block).
    bool isInline() const noexcept { return (b_[0] & 1) != 0; }
    static constexpr size_t kInline = 7;

    friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
    friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const Text& a, const char* b) { return a.view() == b; }

  private:
    // The heap block: how many texts share it, the length, the bytes.
    struct Block {
        std::atomic<std::uint32_t> refs;
        std::uint32_t size;
        char bytes[1];
    };
    Block* block() const noexcept {
        std::uintptr_t p = 0;
        std::memcpy(&p, b_, sizeof p);
        return reinterpret_cast<Block*>(p);
    }
    void setEmpty() noexcept {
        std::memset(b_, 0, sizeof b_);
        b_[0] = 1;
    }
    void init(std::string_view s);
    void release() noexcept {
        if (!isInline()) releaseBlock();
        setEmpty();
    }
    void releaseBlock() noexcept;
    void assignAnsiSlow(std::string_view ansi);

    // Inline: b_[0] = length * 2 + 1, the bytes follow. Heap: the pointer to
    // the Block (its lowest bit is 0). Bytes only, without alignment, so that
    // the numbers of a record pack right behind its texts.
    unsigned char b_[8];
};
static_assert(sizeof(Text) == 8 && alignof(Text) == 1);

// A fixed-width text of N characters, kept as the file's Windows-1252 bytes
// so that it is written back unchanged. New texts are padded with blanks.
template <size_t N>
struct FixedText {
    std::array<char, N> bytes;

    FixedText() { bytes.fill(' '); }
    FixedText(std::string_view utf8) { set(utf8); }  // NOLINT
    FixedText(const char* utf8) { set(utf8); }       // NOLINT
    // The text as UTF-8, with its padding.
    std::string str() const;
    // Cut at the first NUL and trimmed: how the program uses it.
    std::string clean() const;
    void set(std::string_view utf8);
    bool operator==(const FixedText&) const = default;
};

// Bytes whose meaning this program does not know; written back as read.
template <size_t N>
using Raw = std::array<std::uint8_t, N>;

// The numbers of an IdList: a vector of 32-bit ids that keeps up to five
// inline (the rim of a triangle, a quadrilateral or a pentagon: no heap
// block for most faces) and longer lists in one heap block.
class IdValues {
  public:
    using value_type = std::int32_t;
    using size_type = size_t;
    using reference = std::int32_t&;
    using const_reference = const std::int32_t&;
    using iterator = std::int32_t*;
    using const_iterator = const std::int32_t*;

    IdValues() noexcept = default;
    IdValues(std::initializer_list<std::int32_t> v) { assign(v.begin(), v.size()); }
    IdValues(const std::vector<std::int32_t>& v) { assign(v.data(), v.size()); }  // NOLINT
    IdValues(const IdValues& o) { assign(o.data(), o.size()); }
    IdValues(IdValues&& o) noexcept { take(o); }
    IdValues& operator=(const IdValues& o) {
        if (this != &o) assign(o.data(), o.size());
        return *this;
    }
    IdValues& operator=(IdValues&& o) noexcept {
        if (this != &o) {
            freeHeap();
            take(o);
        }
        return *this;
    }
    ~IdValues() { freeHeap(); }

    size_t size() const noexcept { return meta_ & kSizeMask; }
    bool empty() const noexcept { return size() == 0; }
    size_t capacity() const noexcept { return onHeap() ? heapCapacity() : kInline; }
    std::int32_t* data() noexcept { return onHeap() ? heapData() : inline_; }
    const std::int32_t* data() const noexcept {
        return onHeap() ? heapData() : const_cast<std::int32_t*>(inline_);
    }
    std::int32_t* begin() noexcept { return data(); }
    std::int32_t* end() noexcept { return data() + size(); }
    const std::int32_t* begin() const noexcept { return data(); }
    const std::int32_t* end() const noexcept { return data() + size(); }
    std::int32_t& operator[](size_t i) noexcept { return data()[i]; }
    const std::int32_t& operator[](size_t i) const noexcept { return data()[i]; }

    void clear() noexcept { setSize(0); }
    void reserve(size_t n);
    // New elements are `value`; the caller checks n against what is sound
    // to allocate.
    void resize(size_t n, std::int32_t value = 0);
    void push_back(std::int32_t v) {
        if (size() == capacity()) reserve(size() < 8 ? 8 : 2 * size());
        data()[size()] = v;
        setSize(size() + 1);
    }
    std::vector<std::int32_t> vector() const { return {begin(), end()}; }

    friend bool operator==(const IdValues& a, const IdValues& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const IdValues& a, const std::vector<std::int32_t>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

  private:
    static constexpr std::uint32_t kHeap = 0x80000000u;
    static constexpr std::uint32_t kSizeMask = 0x7FFFFFFFu;
    static constexpr size_t kInline = 5;
    bool onHeap() const noexcept { return (meta_ & kHeap) != 0; }
    void setSize(size_t n) noexcept { meta_ = (meta_ & kHeap) | static_cast<std::uint32_t>(n); }
    // On the heap, inline_[0] holds the capacity and inline_[1..2] the pointer.
    size_t heapCapacity() const noexcept { return static_cast<std::uint32_t>(inline_[0]); }
    std::int32_t* heapData() const noexcept {
        std::int32_t* p = nullptr;
        std::memcpy(&p, inline_ + 1, sizeof p);
        return p;
    }
    void assign(const std::int32_t* v, size_t n);
    void freeHeap() noexcept;
    // Takes o's ids (its heap block too) and leaves o empty.
    void take(IdValues& o) noexcept {
        meta_ = o.meta_;
        std::memcpy(inline_, o.inline_, sizeof inline_);
        o.meta_ = 0;
    }

    std::uint32_t meta_ = 0;  // the size, and kHeap when the ids are on the heap
    std::int32_t inline_[kInline] = {};
};
static_assert(sizeof(IdValues) == 24);

// A variable-length list of 32-bit numbers. In the file: a 16-bit number of
// dimensions (0 for a list that was never sized, else 1), then the element
// count and the lower bound, then the elements.
struct IdList {
    IdValues values;
    std::int32_t lowerBound = 0;
    bool sized = false;  // false: written with 0 dimensions (and must be empty)

    IdList() = default;
    IdList(std::vector<std::int32_t> v) : values(v), sized(true) {}  // NOLINT
    bool operator==(const IdList&) const = default;
};

using Vec3 = std::array<float, 3>;

std::string FixedToUtf8(const char* bytes, size_t n);
std::string FixedClean(const char* bytes, size_t n);
void FixedFromUtf8(std::string_view utf8, char* bytes, size_t n);

template <size_t N>
std::string FixedText<N>::str() const {
    return FixedToUtf8(bytes.data(), N);
}
template <size_t N>
std::string FixedText<N>::clean() const {
    return FixedClean(bytes.data(), N);
}
template <size_t N>
void FixedText<N>::set(std::string_view utf8) {
    FixedFromUtf8(utf8, bytes.data(), N);
}

}  // namespace orva
