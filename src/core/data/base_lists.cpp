/*
 * Builds, per book kind, the list of folders where database files are looked for.
 * LoadBaseFolderLists reads each book kind's list file from the settings folder, drops folders
 * that are missing, hold '$' or lie on drives A: or B:, and rewrites the file when any line was
 * dropped. Every list keeps an empty element 0, so its folders start at index 1. BaseSearchFolders
 * puts the kind's two folders under the program root ahead of the listed ones.
 */
#include "data/base_lists.h"

#include "data/item_names.h"
#include "data/kinds.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr std::uint64_t kMaxListBytes = 1u << 20;

// Windows drive letters A: and B: were removable drives; those folders are
// never searched. Linux folders start with '/' and are kept.
bool OnDriveAOrB(const std::string& folder) {
    // Only upper-case letters are tested, since the lines are upper-cased before this check.
    return folder.size() >= 2 && folder[1] == ':' && (folder[0] == 'A' || folder[0] == 'B');
}

}  // namespace

const std::vector<std::string>& BaseFolderLists::of(int kind) const {
    // The fallback {""} lets callers skip element 0 the same way whether the kind is out of range
    // or its list is empty.
    static const std::vector<std::string> kNone{""};
    if (!IsBookKind(kind) || lists[static_cast<size_t>(kind)].empty()) return kNone;
    return lists[static_cast<size_t>(kind)];
}

const char* BaseListFile(int kind) {
    switch (kind) {
        case kKindHornBook:
            return "HornBase.dir";
        case kKindBulbBook:
            return "BulbBase.dir";
        case kKindWallBook:
            return "WallBase.dir";
        case kKindTapeBook:
            return "TapeBase.dir";
        case kKindModulatorBook:
            return "IModBase.dir";
        case kKindRadiatorBook:
            return "IRadBase.dir";
        default:
            return "";
    }
}

std::vector<std::string> LoadBaseFolderList(const std::string& settingsFolder, int kind) {
    // Element 0 is "" even when the file is missing or unreadable, keeping the 1-based folder
    // indexing.
    std::vector<std::string> list{""};
    if (!IsBookKind(kind) || settingsFolder.empty()) return list;
    std::string path = WithSlash(settingsFolder) + BaseListFile(kind);
    auto bytes = ReadWholeFile(path, kMaxListBytes);
    if (!bytes) return list;

    bool dropped = false;
    for (const std::string& line : SplitLines(AnsiToUtf8(*bytes))) {
        std::string folder = WithSlash(FolderFromStored(NameKey(line)));
        bool keep = !folder.empty() && folder.find('$') == std::string::npos &&
                    !OnDriveAOrB(folder) && FolderExists(folder);
        if (keep)
            list.push_back(folder);
        else
            dropped = true;
    }
    // The file is written only when something was dropped; the rewrite leaves out element 0 and
    // ends each folder with CR LF.
    if (dropped) {
        std::string text;
        for (size_t i = 1; i < list.size(); ++i) text += list[i] + "\r\n";
        WriteFileAtomic(ResolveNoCase(path), Utf8ToAnsi(text));
    }
    return list;
}

void LoadBaseFolderLists(const std::string& settingsFolder, BaseFolderLists& lists) {
    // Kinds that are not books keep whatever list they held.
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        if (IsBookKind(kind))
            lists.lists[static_cast<size_t>(kind)] = LoadBaseFolderList(settingsFolder, kind);
    }
}

std::vector<std::string> BaseSearchFolders(const std::string& root, int kind,
                                           const BaseFolderLists& lists) {
    std::vector<std::string> folders;
    if (!root.empty()) {
        const char* first = "";
        const char* second = "";
        switch (kind) {
            case kKindHornBook:
                first = "Speaker.kit/", second = "Speakers/";
                break;
            case kKindWallBook:
                first = "Material.kit/", second = "Materials/";
                break;
            case kKindTapeBook:
                first = "Texture.kit/", second = "Textures/";
                break;
            case kKindBulbBook:
                // Light sources search LSources/ before the kit folder, the reverse of the other
                // kinds.
                first = "LSources/", second = "LSource.kit/";
                break;
            case kKindModulatorBook:
            case kKindRadiatorBook:
                first = "InfraRed.kit/", second = "InfraRed/";
                break;
            default:
                break;
        }
        // Kinds without database folders get only the listed folders.
        if (*first != '\0') {
            folders.push_back(WithSlash(root) + first);
            folders.push_back(WithSlash(root) + second);
        }
    }
    const auto& list = lists.of(kind);
    // Starts at 1 to leave out the empty element 0.
    for (size_t i = 1; i < list.size(); ++i) folders.push_back(list[i]);
    return folders;
}

}  // namespace orva
