/*
 * Keeps the program font in ORVAFont.ini as a binary record: the magic "font", version 0, the
 * name, size, four style flags and weight, written by ByteWriter and read back by ByteReader in
 * the same order. LoadFontSettings first resets the font to defaults, so a missing or damaged file
 * leaves defaults. SaveFontSettings writes the whole record atomically.
 */
#include "app/font_settings.h"

#include <algorithm>

#include "data/binary_io.h"
#include "platform/files.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kFontFile = "ORVAFont.ini";
constexpr std::string_view kFontMagic = "font";
constexpr std::int16_t kFontVersion = 0;

std::int16_t ToI16(int v) {
    // Values outside int16 are clamped, not wrapped: a size of 40000 is stored as 32767.
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

std::string EncodeFontFile(const FontSpec& font) {
    ByteWriter w;
    w.raw(kFontMagic);
    w.i16(kFontVersion);
    w.text16(font.name);
    w.i16(ToI16(font.size));
    w.b16(font.bold);
    w.b16(font.italic);
    w.b16(font.underline);
    w.b16(font.strikethrough);
    w.i16(ToI16(font.weight));
    return w.take();
}

bool DecodeFontFile(const std::string& bytes, FontSpec& font) {
    // All or nothing: a damaged file leaves the font as it was.
    try {
        ByteReader r(bytes);
        // A file whose magic or version differs is refused before any field is read.
        if (r.raw(kFontMagic.size()) != kFontMagic || r.i16() != kFontVersion) return false;
        // Fields go into a copy, so a ReadError halfway leaves `font` untouched.
        FontSpec read = font;
        read.name = CleanText(r.text16());
        read.size = r.i16();
        read.bold = r.b16();
        read.italic = r.b16();
        read.underline = r.b16();
        read.strikethrough = r.b16();
        read.weight = r.i16();
        font = read;
        return true;
    } catch (const ReadError&) {
        return false;
    }
}

void LoadFontSettings(const std::string& orvaPath, FontSpec& font) {
    font.name.clear();  // the desktop's font
    font.size = 0;
    font.italic = false;
    font.strikethrough = false;
    font.underline = false;
    font.bold = false;
    font.weight = 400;  // what a font that is not bold weighs
    if (orvaPath.empty()) return;
    // Files over 1 MiB, like unreadable ones, keep the defaults set above.
    if (auto bytes = ReadWholeFile(WithSlash(orvaPath) + kFontFile, 1u << 20))
        DecodeFontFile(*bytes, font);
}

bool SaveFontSettings(const std::string& orvaPath, const FontSpec& font) {
    if (orvaPath.empty()) return false;
    return WriteFileAtomic(WithSlash(orvaPath) + kFontFile, EncodeFontFile(font));
}

}  // namespace orva
