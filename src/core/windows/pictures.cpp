/*
 * Works out the names pictures are saved under, the save dialog's formats and the files exchanged
 * with the pad. NextPictureName and NextKeepName each list the folder once and take the lowest
 * free number. PictureExtension maps a 1-based filter index onto kFormats. EncodePadHandOver
 * builds the hand-over bytes, and ReadPadProcess parses the pad's process id.
 */
#include "windows/pictures.h"

#include <set>

#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr PictureFormat kFormats[] = {
    {"bmp", "Windows Bitmap"},
    {"jpg", "JPEG"},
    {"gif", "Compuserve GIF"},
    {"png", "Portable Network Graphics"},
    {"tif", "Tagged Image File Format"},
    {"lwf", "LuRaTech Wavelet"},
    {"pcx", "Zsoft Paintbrush"},
    {"ico", "Windows Icon"},
    {"emf", "Enhanced Windows Metafile"},
    {"tga", "Truevision Targa"},
    {"psp", "PaintShop Pro"},
};

constexpr int kLastNumber = 9999;

// The number n of a name "orva" + four digits, with or without an extension
// (already lower case); 0 for any other name.
int PictureNumber(const std::string& lower) {
    // Needs "orva" and four more characters, and a ninth character must start an extension:
    // "orva0012.png" gives 12, "orva00123" gives 0.
    if (lower.size() < 8 || lower.compare(0, 4, "orva") != 0) return 0;
    if (lower.size() > 8 && lower[8] != '.') return 0;
    int n = 0;
    for (std::size_t i = 4; i < 8; ++i) {
        if (lower[i] < '0' || lower[i] > '9') return 0;
        n = n * 10 + (lower[i] - '0');
    }
    return n;
}

// Drops every quote, converts the text to Windows-1252 and wraps it in quotes.
std::string Unquoted(const std::string& value) {
    std::string text;
    for (char c : value)
        if (c != '"') text.push_back(c);
    return "\"" + Utf8ToAnsi(text) + "\"";
}

}  // namespace

std::string NextPictureName(const std::string& folder) {
    // One listing of the folder answers every number.
    std::set<int> taken;
    for (const auto& name : EntryNames(folder))
        if (int n = PictureNumber(LowerCase(name)); n > 0) taken.insert(n);
    for (int n = 1; n <= kLastNumber; ++n)
        if (!taken.count(n)) return "Orva" + ZeroPad(n, 4);
    return "OrvaPict";
}

std::string NextKeepName(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& name : EntryNames(folder)) names.insert(LowerCase(name));
    // The loop has no bound; it ends at the first name missing from the finite listing.
    for (long n = 1;; ++n) {
        std::string name = "Pic_" + std::to_string(n) + ".bmp";
        if (!names.count(LowerCase(name))) return name;
    }
}

std::span<const PictureFormat> PictureFormats() {
    return kFormats;
}

std::string PictureExtension(int filterIndex) {
    // The index is 1-based, as the filter index of the save dialog; 0, negatives and anything
    // beyond the table fall back to "bmp".
    if (filterIndex < 1 || filterIndex > static_cast<int>(std::size(kFormats))) return "bmp";
    return kFormats[filterIndex - 1].extension;
}

std::string EncodePadHandOver(const std::string& userName, const std::string& userFirm,
                              const std::string& date, const std::string& hallName) {
    // Example: user "U", firm "F", date "D" and hall "H" give "U / F","D","H" followed by CR LF.
    return Unquoted(userName + " / " + userFirm) + "," + Unquoted(date) + "," + Unquoted(hallName) +
           "\r\n";
}

std::int64_t ReadPadProcess(const std::string& padFolder) {
    // 256 is the byte limit passed to ReadWholeFile.
    auto bytes = ReadWholeFile(WithSlash(padFolder) + kPadProcessFile, 256);
    if (!bytes) return 0;
    auto lines = SplitLines(*bytes);
    if (lines.empty()) return 0;
    std::string text = CleanText(lines.front());
    // Refusing more than 18 digits keeps the accumulation below the 64-bit limit, since 18 nines
    // is under 9.22 x 10^18.
    if (text.empty() || text.size() > 18) return 0;
    std::int64_t pid = 0;
    for (char c : text) {
        // Any sign or other non-digit makes the whole text invalid, so "-5" and "5a" both give 0.
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

}  // namespace orva
