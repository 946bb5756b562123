#include "data/item_names.h"

#include <cstdlib>

#include "data/defaults.h"
#include "data/item_access.h"
#include "report/logs.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kLabelError = "!ERROR!";

// Upper case of the Windows-1252 letters that have one, as UTF-8.
char32_t UpperLetter(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    switch (c) {
        case 0xFF:
            return 0x178;
        case 0x161:
            return 0x160;
        case 0x153:
            return 0x152;
        case 0x17E:
            return 0x17D;
        default:
            return c;
    }
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        // Only letters below U+0800 change, so two bytes suffice here.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The label prefix of the geometry kinds, "" for the others.
const char* NumberedPrefix(int kind) {
    switch (kind) {
        case kKindVertex:
            return "P";
        case kKindEdge:
            return "L";
        case kKindFace:
            return "F";
        default:
            return "";
    }
}

// The default name that ITEM_IdByName takes for id 0; "" when none.
std::string LookupDefaultName(int kind) {
    if (kind == kKindVertex) return "P0";
    return DefaultBookName(kind);
}

template <class Record>
std::string RecordLabel(const Record& r, ItemId id) {
    if constexpr (std::is_same_v<Record, BookEntry>) {
        return id < 0 ? kLabelError : CleanText(r.name.view());
    } else if constexpr (std::is_same_v<Record, RoomRecord>) {
        return id < 0 ? kLabelError : CleanText(r.hallName.view());
    } else {
        return CleanText(id < 0 ? r.twinName.view() : r.name.view());
    }
}

}  // namespace

std::string NameKey(std::string_view name) {
    std::string clean = CleanText(name);
    std::string key;
    key.reserve(clean.size());
    for (size_t i = 0; i < clean.size(); ++i) {
        auto b = static_cast<unsigned char>(clean[i]);
        if (b < 0x80) {
            key.push_back(static_cast<char>(UpperLetter(b)));
        } else if ((b & 0xE0) == 0xC0 && i + 1 < clean.size()) {
            char32_t c = (static_cast<char32_t>(b & 0x1F) << 6) |
                         (static_cast<unsigned char>(clean[i + 1]) & 0x3F);
            AppendUtf8(key, UpperLetter(c));
            ++i;
        } else {
            key.push_back(static_cast<char>(b));
        }
    }
    return key;
}

std::string ITEM_Label_ID(const ProjectData& data, int itemSet, int kind, ItemId id) {
    if (!IsKind(kind) || !IdInRange(data, itemSet, kind, id)) return kLabelError;
    if (const char* prefix = NumberedPrefix(kind); *prefix != '\0')
        return prefix + std::to_string(std::llabs(id)) + (id < 0 ? "*" : "");
    auto& set = const_cast<ItemSet&>(data.set(itemSet));
    return DispatchKind(kind, std::string(kLabelError), [&](auto k) {
        const auto& records = RecordsOf<decltype(k)::value>(set);
        return RecordLabel(records[static_cast<size_t>(std::llabs(id))], id);
    });
}

std::string ITEM_Label_ID(const ProjectData& data, int kind, ItemId id) {
    return ITEM_Label_ID(data, 0, kind, id);
}

std::int32_t ITEM_IdByName(const ProjectData& data, int itemSet, int kind,
                           const std::string& name) {
    std::string wanted = NameKey(name);
    std::int32_t result = kErrorMarker;
    std::string defaultName = LookupDefaultName(kind);
    if (!defaultName.empty() && (wanted == defaultName || wanted.empty() || wanted == "-"))
        result = 0;
    if (wanted.empty() || !IsKind(kind)) return result;

    if (const Book* book = BookOf(data.set(itemSet), kind)) {
        ItemId found = FindBookEntry(*book, name);
        return found > 0 ? found : result;
    }
    std::int32_t upper = ITEM_Count_ID(data, itemSet, kind);
    for (ItemId id = 1; id <= upper; ++id) {
        if (NameKey(ITEM_Label_ID(data, itemSet, kind, id)) == wanted) return id;
        if (ITEM_Twin_ID(data, itemSet, kind, id) &&
            NameKey(ITEM_Label_ID(data, itemSet, kind, -id)) == wanted)
            return -id;
    }
    return result;
}

std::int32_t ITEM_IdByName(const ProjectData& data, int kind, const std::string& name) {
    return ITEM_IdByName(data, 0, kind, name);
}

}  // namespace orva
