#pragma once
// Field types of the binary records that are not plain numbers: variable
// texts, fixed-width texts, blocks kept as read and variable 32-bit lists.
// They are kept small because a project can hold millions of records.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// A variable-length text (UTF-8 in memory), 8 bytes in a record: up to seven
// bytes are kept inline, longer texts in one heap block.
class Text {
  public:
    Text() noexcept { setEmpty(); }
    Text(std::string_view s) { init(s); }  // NOLINT: texts convert implicitly
    Text(const char* s) { init(std::string_view(s)); }
    Text(const std::string& s) { init(s); }
    Text(const Text& o) { init(o.view()); }
    Text(Text&& o) noexcept {
        std::memcpy(b_, o.b_, sizeof b_);
        o.setEmpty();
    }
    Text& operator=(const Text& o) {
        if (this != &o) assign(o.view());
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
        const char* p = heap();
        std::uint32_t n;
        std::memcpy(&n, p, 4);
        return {p + 4, n};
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

    friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
    friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const Text& a, const char* b) { return a.view() == b; }

  private:
    static constexpr size_t kInline = 7;
    bool isInline() const noexcept { return (b_[0] & 1) != 0; }
    char* heap() const noexcept {
        std::uintptr_t p = 0;
        std::memcpy(&p, b_, sizeof p);
        return reinterpret_cast<char*>(p);
    }
    void setEmpty() noexcept {
        std::memset(b_, 0, sizeof b_);
        b_[0] = 1;
    }
    void init(std::string_view s);
    void release() noexcept;
    void assignAnsiSlow(std::string_view ansi);

    // Inline: b_[0] = length * 2 + 1, the bytes follow. Heap: the pointer
    // (its lowest bit is 0), the block holds a 32-bit length and the bytes.
    alignas(8) unsigned char b_[8];
};
static_assert(sizeof(Text) == 8);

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

// A variable-length list of 32-bit numbers. In the file: a 16-bit number of
// dimensions (0 for a list that was never sized, else 1), then the element
// count and the lower bound, then the elements.
struct IdList {
    std::vector<std::int32_t> values;
    std::int32_t lowerBound = 0;
    bool sized = false;  // false: written with 0 dimensions (and must be empty)

    IdList() = default;
    IdList(std::vector<std::int32_t> v) : values(std::move(v)), sized(true) {}  // NOLINT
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
