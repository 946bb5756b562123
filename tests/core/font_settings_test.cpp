/*
 * Tests the binary font settings file. EncodeFontFile must give exactly the bytes of kArialBold,
 * SaveFontSettings writes them as ORVAFont.ini in a folder, and LoadFontSettings reads them back
 * into an equal FontSpec. A missing or malformed file makes loading reset the spec to a
 * default-constructed one instead of keeping the caller's values.
 */
#include "app/font_settings.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "fakes.h"
#include "platform/files.h"

namespace orva {
namespace {

// Each int is narrowed to char, so byte values above 0x7F can be listed as written.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Two-byte fields are stored low byte first, as size 10 (0x0A 0x00) and weight 700 (0xBC 0x02)
// show. True is 0xFF 0xFF, and the name follows its own two-byte length.
const std::string kArialBold = Bytes({
    'f',  'o',  'n', 't',                 // magic
    0x00, 0x00,                           // version 0
    0x05, 0x00, 'A', 'r', 'i', 'a', 'l',  // name
    0x0A, 0x00,                           // size 10
    0xFF, 0xFF,                           // bold
    0x00, 0x00,                           // italic
    0xFF, 0xFF,                           // underline
    0x00, 0x00,                           // strikethrough
    0xBC, 0x02,                           // weight 700
});

TEST(FontFile, LayoutAndRoundTrip) {
    FontSpec font;
    font.name = "Arial";
    font.size = 10;
    font.bold = true;
    font.underline = true;
    font.weight = 700;
    EXPECT_EQ(EncodeFontFile(font), kArialBold);

    testing::TempFolder tmp;
    ASSERT_TRUE(SaveFontSettings(tmp.path(), font));
    EXPECT_EQ(ReadWholeFile(tmp.path() + "ORVAFont.ini"), kArialBold);
    FontSpec loaded;
    LoadFontSettings(tmp.path(), loaded);
    EXPECT_EQ(loaded, font);
}

TEST(FontFile, MissingOrMalformedFileGivesTheDefaultFont) {
    const FontSpec defaults;  // the desktop's font and size, nothing set
    EXPECT_EQ(defaults.name, "");
    EXPECT_EQ(defaults.size, 0);
    std::string wrongVersion = kArialBold;
    // Byte 4 is the low byte of the version field.
    wrongVersion[4] = 1;
    struct Case {
        const char* what;
        std::optional<std::string> file;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"wrong magic", "FONT" + kArialBold.substr(4)},
        {"wrong version", wrongVersion},
        {"cut short", kArialBold.substr(0, kArialBold.size() - 1)},
        {"name longer than the file", kArialBold.substr(0, 6) + Bytes({0xFF, 0x7F, 'A'})},
    };
    for (const auto& c : cases) {
        testing::TempFolder tmp;
        // A name in other letter case than ORVAFont.ini is still found; in the missing case the
        // folder stays empty.
        if (c.file) tmp.write("orvafont.INI", *c.file);
        FontSpec font;
        font.name = "Courier";
        font.size = 12;
        font.bold = font.italic = font.underline = font.strikethrough = true;
        font.weight = 700;
        LoadFontSettings(tmp.path(), font);
        EXPECT_EQ(font, defaults) << c.what;
    }
}

}  // namespace
}  // namespace orva
