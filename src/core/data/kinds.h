#pragma once
// The 17 kinds of project data, their codes, labels, record lengths and
// versions, and the names of a project's files.
#include <cstdint>
#include <string>

namespace orva {

using ItemKind = std::int16_t;
using ItemId = std::int32_t;

enum : ItemKind {
    kKindHornBook = 1,
    kKindBulbBook = 2,
    kKindWallBook = 3,
    kKindTapeBook = 4,
    kKindRoom = 5,
    kKindBond = 6,
    kKindVertex = 7,
    kKindEdge = 8,
    kKindFace = 9,
    kKindLoudspeaker = 10,
    kKindArea = 11,
    kKindSeat = 12,
    kKindObject = 13,
    kKindLamp = 14,
    kKindModulatorBook = 15,
    kKindRadiatorBook = 16,
    kKindIrEmitter = 17,
};
inline constexpr ItemKind kFirstKind = 1;
inline constexpr ItemKind kLastKind = 17;

inline constexpr bool IsKind(int kind) {
    return kind >= kFirstKind && kind <= kLastKind;
}
// Kinds 1, 2, 3, 4, 15, 16: book entries, with a PathList in their files.
bool IsBookKind(int kind);
// Kinds 6..14 and 17: items that may be generated (bond id other than 0).
bool IsItemKind(int kind);

// "hn" .. "di"; "" outside 1..17.
std::string KindCode(int kind);
// "Vertex", "Vertices", "&Vertices" ...; a kind without a label gives its
// number followed by "Bad FileLabel".
std::string KindLabel(int kind, bool plural, bool accelerator);
// 2 for kinds 1, 3, 9, 10; 1 for the others; -1 outside 1..17.
std::int16_t CurrentVersion(int kind);
// The layout signature written in the header; 0 outside 1..17.
std::int32_t RecordLength(int kind);
// The name of the kind's reader in reports ("i_GetFileVrtx" ...).
std::string ReaderName(int kind);

// folder (with '/' added) + cleaned base name + ".f" + code, always: a base
// name that itself ends in a kind extension ("room.fvt") keeps it.
std::string KindFileName(const std::string& folder, const std::string& baseName, int kind);
// The base name of a file of `kind`: `fileName` without the ".f" + code it
// ends in (any case); as it is when it ends otherwise.
std::string KindFileBase(const std::string& fileName, int kind);
// The base name a project's name or room data file name stands for: trimmed,
// and the ".frd" it ends in (any case, repeated or not) removed. Only the
// room kind's extension names a project; every other dot belongs to the name
// ("hall.v2", "room.fvt").
std::string BaseNameOf(const std::string& fileName);
// A project's base name as its files carry it: trimmed, in lower case (in
// any script), at most 255 characters. Characters outside Windows-1252 stay
// as they are: a file name is the user's UTF-8 name.
std::string ProjectBaseName(const std::string& projectName);
// Why the project `projectName` (a name or a room data file name) cannot be
// saved into `folder`: the folder holds the room data file of a project whose
// name differs from it only in case ("Ωmega.frd" for "ωmega"), which the save
// would overwrite. "" when there is no such file, or when it is
// `ownRoomFile`, the room data file of the set being saved.
std::string ProjectNameClash(const std::string& folder, const std::string& projectName,
                             const std::string& ownRoomFile = "");
// The file of a kind of the project with that folder and name.
std::string ProjectFileName(const std::string& folder, const std::string& projectName, int kind);

}  // namespace orva
