#include "libraries/menu_texts.h"

#include "libraries/libraries.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// Far above the few kilobytes the texts of every menu item take.
constexpr size_t kMaxFileSize = 256 * 1024;

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& s, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // A byte that does not continue a character starts one.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == count)
            return s.substr(0, i);
    }
    return s;
}

}  // namespace

bool MenuTexts::Load(const std::string& file) {
    ini_ = {};
    if (file.empty()) return false;
    auto bytes = ReadWholeFile(file, kMaxFileSize);
    if (!bytes) return false;
    ini_ = IniFile::Parse(IsUtf8(*bytes) ? *bytes : AnsiToUtf8(*bytes));
    return true;
}

std::string MenuTexts::GetString(const std::string& section, const std::string& path) const {
    auto clip = [](const std::string& text) {
        return Trim(FirstCharacters(CleanText(text), kMenuTextLength));
    };
    const std::string key = Trim(path);
    auto s = ini_.sections().find(section);
    if (s == ini_.sections().end() || key.empty()) return "";
    if (const std::string* text = ini_.find(section, key)) return clip(*text);
    // The longest key ending in "*" that the path begins with (without regard
    // to case, as keys are found).
    const std::string* best = nullptr;
    size_t longest = 0;
    for (const auto& [k, v] : s->second) {
        if (k.empty() || k.back() != '*') continue;
        const size_t n = k.size() - 1;
        if ((!best || n > longest) && EqualsNoCase(key.substr(0, n), k.substr(0, n))) {
            best = &v;
            longest = n;
        }
    }
    return best ? clip(*best) : std::string();
}

std::string MenuTexts::Locate(const Registry& registry, const std::string& installationFolder) {
    std::string named = LibraryFile(registry, installationFolder, kMenuTextKey);
    if (!named.empty() || registry.value(kLibrariesSection, kMenuTextKey)) return named;
    if (installationFolder.empty()) return "";
    const std::string folder = WithSlash(installationFolder);
    // Beside it; or the installed layout, with the installation file in
    // <prefix>/etc/orva/ or beside the program in <prefix>/bin/.
    for (const std::string& candidate :
         {folder + kMenuTextFileName, folder + "../../share/orva/" + kMenuTextFileName,
          folder + "../share/orva/" + kMenuTextFileName}) {
        if (FileExists(candidate)) return ResolveNoCase(candidate);
    }
    return "";
}

}  // namespace orva
