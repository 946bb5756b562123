// The room and item operations of the share channels: six room values on
// the integer channel, and the keys of the active items of a kind on its
// item channel.
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "data/item_access.h"
#include "data/item_names.h"
#include "modules/share_channels.h"

namespace orva {
namespace {

// The room fields behind the keys: 16-bit numbers (fields 61, 62, 18, 20)
// and single characters carried as their character code (fields 38, 39).
template <class Room>
auto& Number(Room& room, std::int32_t key) {
    switch (key) {
        case 10:
            return room.values61[1];  // field 62
        case 20:
            return room.values61[0];  // field 61
        case 30:
            return room.values17[1];  // field 18
        default:
            return room.values17[3];  // field 20 (key 50)
    }
}

bool IsCharacterKey(std::int32_t key) {
    return key == 40 || key == 60;
}

template <class Room>
auto& Character(Room& room, std::int32_t key) {
    return key == 40 ? room.char38 : room.char39;
}

// Keys in the order they are written, each with its guard bit.
constexpr std::int32_t kRoomKeys[][2] = {{20, kShareRoomGroupBit}, {10, kShareRoomGroupBit},
                                         {40, kShareRoomGroupBit}, {60, kShareRoomGroupBit},
                                         {50, kShareKey50Bit},     {30, kShareKey30Bit}};

std::int32_t StoredValue(const RoomRecord& room, std::int32_t key) {
    if (IsCharacterKey(key)) return static_cast<unsigned char>(Character(room, key).bytes[0]);
    return Number(room, key);
}

const RoomRecord* Room(const ProjectData& data) {
    const auto& rooms = data.set(0).rooms;
    return rooms.empty() ? nullptr : &rooms.back();
}

}  // namespace

void ShareChannels::WriteRoomValues(const ProjectData& data, std::int32_t guard) {
    const RoomRecord* room = Room(data);
    if (!room) return;
    for (const auto& [key, bit] : kRoomKeys)
        if (guard == 0 || (ShareFlags & bit) != 0) WriteValue_Lg(key, StoredValue(*room, key));
}

void ShareChannels::Rm_WriteDefaultRoom(const ProjectData& data) {
    WriteRoomValues(data, 0);
}

void ShareChannels::Rm_WriteShareRoom(const ProjectData& data) {
    if (ShareFlags != 0) WriteRoomValues(data, ShareFlags);
}

void ShareChannels::Rm_ReadShareRoom(ProjectData& data) {
    auto& rooms = data.set(0).rooms;
    if (rooms.empty()) return;
    RoomRecord& room = rooms.back();
    for (const auto& [key, bit] : kRoomKeys) {
        if ((ShareFlags & bit) == 0) continue;
        std::int32_t value = 0;
        if (ReadValue_Lg(key, value) < 0) continue;
        if (IsCharacterKey(key)) {
            std::int64_t code = std::llabs(static_cast<std::int64_t>(value));
            Character(room, key).bytes[0] = static_cast<char>(code <= 255 ? code : 0);
        } else if (value >= std::numeric_limits<std::int16_t>::min() &&
                   value <= std::numeric_limits<std::int16_t>::max()) {
            // A value the 16-bit field cannot hold leaves the field as it is.
            Number(room, key) = static_cast<std::int16_t>(value);
        }
    }
}

void ShareChannels::Rm_WriteDefaultItemOn(const ProjectData& data, int kind) {
    if (!HasItemChannel(kind)) return;
    std::vector<std::string> keys{""};
    std::int32_t upper = ITEM_Count_ID(data, kind);
    for (ItemId id = 1; id <= upper; ++id) {
        if (ITEM_Active_ID(data, kind, id)) keys.push_back(ITEM_Label_ID(data, kind, id));
        if (ITEM_Twin_ID(data, kind, id) && ITEM_Active_ID(data, kind, -id))
            keys.push_back(ITEM_Label_ID(data, kind, -id));
    }
    WriteValue_f(kind, keys);
}

void ShareChannels::Rm_WriteShareItemOn(const ProjectData& data, int kind,
                                        ShareUpdateRelay& relay) {
    if (!HasItemChannel(kind)) return;
    Rm_WriteDefaultItemOn(data, kind);
    relay.RelayShareUpdate(kShareItemsChanged, kind, 0);
}

void ShareChannels::Rm_ReadShareItemOn(ProjectData& data, DataReport& report, int kind) {
    if (!HasItemChannel(kind)) return;
    std::vector<std::string> keys{""};
    ReadValue_f(kind, keys);
    std::int32_t upper = ITEM_Count_ID(data, kind);
    // Every id by its label, as the lookup by name finds them: items in
    // order, each followed by its twin, the first of equal labels winning.
    // One pass instead of a search per key keeps long lists linear.
    std::unordered_map<std::string, ItemId> byKey;
    for (ItemId id = 1; id <= upper; ++id) {
        ITEM_SetActive_ID(data, report, kind, id, false);
        ITEM_SetActive_ID(data, report, kind, -id, false);
        byKey.emplace(NameKey(ITEM_Label_ID(data, kind, id)), id);
        if (ITEM_Twin_ID(data, kind, id))
            byKey.emplace(NameKey(ITEM_Label_ID(data, kind, -id)), -id);
    }
    byKey.erase("");
    for (std::size_t i = 1; i < keys.size(); ++i) {
        auto found = byKey.find(NameKey(keys[i]));
        if (found != byKey.end()) ITEM_SetActive_ID(data, report, kind, found->second, true);
    }
}

}  // namespace orva
