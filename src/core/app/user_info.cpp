#include "app/user_info.h"

#include <cerrno>
#include <vector>

#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kHeading1 = "ORVA30";
constexpr const char* kHeading2 = "STRING";
constexpr std::string_view kSeparator = "::";
// A few entries of a few dozen characters; anything far larger is not ours.
constexpr std::uint64_t kMaxUserInfoBytes = 1u << 20;

bool HasHeadings(const std::vector<std::string>& lines) {
    return lines.size() >= 2 && lines[0] == kHeading1 && lines[1] == kHeading2;
}

// The key of an entry line: its part before the first "::" (the whole line
// when it has none).
std::string_view KeyOf(std::string_view line) {
    return line.substr(0, line.find(kSeparator));
}

std::string PathIn(const std::string& folder) {
    std::string f = WithSlash(folder);
    return f + NameInFolder(f, kUserInfoFile);
}

}  // namespace

std::string ReadUserInfo(const std::string& folder, const std::string& key,
                         const std::string& defaultValue) {
    if (folder.empty()) return defaultValue;
    auto bytes = ReadWholeFile(PathIn(folder), kMaxUserInfoBytes);
    if (!bytes) return defaultValue;
    auto lines = SplitLines(AnsiToUtf8(*bytes));
    if (!HasHeadings(lines)) return defaultValue;
    for (size_t i = 2; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (KeyOf(line) == key && line.size() > key.size())
            return std::string(line.substr(key.size() + kSeparator.size()));
    }
    return defaultValue;
}

std::string FreeUserInfoTempName(const std::string& folder, const NameTaken& taken) {
    std::string f = WithSlash(folder);
    for (int n = 0; n <= 9999; ++n) {
        std::string candidate = f + "ORVA" + ZeroPad(n, 4) + ".txt";
        if (!(taken ? taken(candidate) : FileExists(candidate))) return candidate;
    }
    return "";
}

std::string UserInfoWithEntry(const std::string& oldBytes, const std::string& key,
                              const std::string& value) {
    auto lines = SplitLines(AnsiToUtf8(oldBytes));
    // The heading lines are written whatever the file held; lines in their
    // place that are not headings stay as entries.
    size_t from = 0;
    if (!lines.empty() && lines[0] == kHeading1) ++from;
    if (from == 1 && lines.size() > 1 && lines[1] == kHeading2) ++from;
    std::string text = std::string(kHeading1) + "\r\n" + kHeading2 + "\r\n";
    bool replaced = false;
    for (size_t i = from; i < lines.size(); ++i) {
        if (!replaced && lines[i].find(kSeparator) != std::string::npos && KeyOf(lines[i]) == key) {
            text += key + std::string(kSeparator) + value + "\r\n";
            replaced = true;
        } else {
            text += lines[i] + "\r\n";
        }
    }
    if (!replaced) text += key + std::string(kSeparator) + value + "\r\n";
    return Utf8ToAnsi(text);
}

std::string WriteUserInfo(const std::string& folder, const std::string& key,
                          const std::string& value, const NameTaken& taken) {
    std::string path = PathIn(folder);
    std::string old;
    if (FileExists(path)) {
        auto bytes = ReadWholeFile(path, kMaxUserInfoBytes);
        // A file that cannot be read is left alone rather than replaced.
        if (!bytes) return "Could not read " + path;
        old = std::move(*bytes);
    }
    std::string temp = FreeUserInfoTempName(folder, taken);
    if (temp.empty()) return kNoFreeNumber;
    if (!WriteFileVia(path, temp, UserInfoWithEntry(old, key, value)))
        return "Could not write " + path + ": " + SystemReason(errno);
    return "";
}

}  // namespace orva
