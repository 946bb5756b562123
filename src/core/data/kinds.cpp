/*
 * Keeps a table of the 17 kinds, indexed by kind number, which backs the lookups and their
 * defaults for numbers outside 1..17. It also builds a project's file names from a folder, a base
 * name and a kind code. BaseNameOf, ProjectBaseName and ProjectNameClash together turn a user's
 * project name into the lower-case base name its files carry. They also detect another project
 * whose room data file differs only in case.
 */
#include "data/kinds.h"

#include <array>

#include "text/letter_case.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

struct KindInfo {
    const char* code;
    const char* singular;  // "&" marks the accelerator; "" = no label
    const char* plural;
    // Written to, and compared with, the record length in a file header.
    std::int32_t length;
    // The current format version; -1 in the unused entry 0.
    std::int16_t version;
    const char* reader;
};

// Indexed by kind; entry 0 is unused.
constexpr std::array<KindInfo, 18> kKinds = {{
    {"", "", "", 0, -1, ""},
    {"hn", "&Speaker Model", "&Speaker Models", 154, 2, "i_GetFileHornBook"},
    {"bl", "&Light Source", "&Light Sources", 154, 1, "i_GetFileBulbBook"},
    {"wm", "&Wall Material", "&Wall Materials", 154, 2, "i_GetFileWallBook"},
    {"tp", "&Texture", "&Textures", 154, 1, "i_GetFileTapeBook"},
    {"rd", "&Room Data", "&Room Data", 884, 1, "i_GetFileRoom"},
    {"bn", "", "", 514, 1, ""},
    {"vt", "&Vertex", "&Vertices", 48, 1, "i_GetFileVrtx"},
    {"ed", "&Edge", "&Edges", 44, 1, "i_GetFileEdge"},
    {"fc", "&Face", "&Faces", 220, 2, "i_GetFileFace"},
    {"ld", "&Loudspeaker", "&Loudspeakers", 548, 2, "i_GetFileLspk"},
    {"ar", "&Audience Area", "&Audience Areas", 100, 1, "i_GetFileArea"},
    {"st", "Listener &Seat", "Listener &Seats", 304, 1, "i_GetFileSeat"},
    {"by", "&Object", "&Objects", 232, 1, "i_GetFileBody"},
    {"lm", "La&mp", "La&mps", 286, 1, "i_GetFileLamp"},
    {"mo", "&Modulator", "&Modulators", 154, 1, "i_GetFileIModBook"},
    {"ra", "&Radiator", "&Radiators", 154, 1, "i_GetFileIRadBook"},
    {"di", "IR &Emitter", "IR &Emitters", 554, 1, "i_GetFileDiod"},
}};

std::string WithoutAmpersand(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '&') out.push_back(c);
    return out;
}

}  // namespace

bool IsBookKind(int kind) {
    return (kind >= kKindHornBook && kind <= kKindTapeBook) || kind == kKindModulatorBook ||
           kind == kKindRadiatorBook;
}

bool IsItemKind(int kind) {
    return (kind >= kKindBond && kind <= kKindLamp) || kind == kKindIrEmitter;
}

std::string KindCode(int kind) {
    return IsKind(kind) ? kKinds[kind].code : "";
}

std::string KindLabel(int kind, bool plural, bool accelerator) {
    // Also taken for kind 6, whose label is empty: it gives "6Bad FileLabel".
    if (!IsKind(kind) || *kKinds[kind].singular == '\0')
        return std::to_string(kind) + "Bad FileLabel";
    std::string label = plural ? kKinds[kind].plural : kKinds[kind].singular;
    // Without the accelerator every '&' is dropped, so "La&mps" becomes "Lamps".
    return accelerator ? label : WithoutAmpersand(label);
}

std::int16_t CurrentVersion(int kind) {
    return IsKind(kind) ? kKinds[kind].version : -1;
}

std::int32_t RecordLength(int kind) {
    return IsKind(kind) ? kKinds[kind].length : 0;
}

std::string ReaderName(int kind) {
    return IsKind(kind) ? kKinds[kind].reader : "";
}

std::string KindFileName(const std::string& folder, const std::string& baseName, int kind) {
    return WithSlash(folder) + CleanText(baseName) + ".f" + KindCode(kind);
}

std::string KindFileBase(const std::string& fileName, int kind) {
    const std::string extension = ".f" + KindCode(kind);
    // The comparison ignores case, so "Hall.FVT" gives "Hall" for kind 7; for a number outside
    // 1..17 the name comes back unchanged.
    if (!IsKind(kind) || !EndsWithNoCase(fileName, extension)) return fileName;
    return fileName.substr(0, fileName.size() - extension.size());
}

std::string BaseNameOf(const std::string& fileName) {
    std::string name = Trim(fileName);
    // Every ".frd" goes, so that a base name never ends in one and taking the
    // base name of a base name changes nothing.
    const std::string room = ".f" + KindCode(kKindRoom);
    // The size test keeps a name that is only ".frd". Example: " hall.frd.FRD " loses both
    // extensions and gives "hall".
    while (name.size() > room.size() && EndsWithNoCase(name, room))
        name = Trim(name.substr(0, name.size() - room.size()));
    return name;
}

std::string ProjectBaseName(const std::string& projectName) {
    // The user's name as it stands, in any script: a character that has no
    // Windows-1252 form stays in the file name, so that "Ωmega" and "Ψmega"
    // are two projects. 255 characters, not 255 bytes of UTF-8.
    std::string name = UnicodeLowerCase(Trim(projectName));
    size_t characters = 0, end = 0;
    for (; end < name.size(); ++end) {
        // A byte starts a character unless it is a UTF-8 continuation byte (10xxxxxx), so end
        // stops at the first byte of the 256th character and only whole characters are kept.
        bool starts = (static_cast<unsigned char>(name[end]) & 0xC0) != 0x80;
        if (starts && ++characters > 255) break;
    }
    return name.substr(0, end);
}

std::string ProjectNameClash(const std::string& folder, const std::string& projectName,
                             const std::string& ownRoomFile) {
    const std::string target =
        ProjectBaseName(BaseNameOf(projectName)) + ".f" + KindCode(kKindRoom);
    auto found = FindNoCase(folder, target);
    // A file named exactly like the target belongs to this project. With no slash, rfind gives
    // npos, and npos + 1 is 0, so the whole name is compared.
    if (!found || found->substr(found->rfind('/') + 1) == target) return "";
    // A match in another case is still no clash when it is the same entry as the set's own room
    // data file.
    if (!ownRoomFile.empty() && SameEntry(*found, ownRoomFile)) return "";
    return "The project " + BaseNameOf(projectName) + " cannot be saved as " + WithSlash(folder) +
           target + ": the project " + *found +
           " has a name that differs only in case, and the two would share one file.";
}

std::string ProjectFileName(const std::string& folder, const std::string& projectName, int kind) {
    return KindFileName(folder, ProjectBaseName(projectName), kind);
}

}  // namespace orva
