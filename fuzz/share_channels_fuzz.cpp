// Feeds arbitrary bytes as every share channel file: to the decoders, and
// on disk as each of the eight files of a channel set that is then read,
// applied to a project's items and written. Nothing may crash or read out
// of bounds; what decodes must encode to bytes that decode the same; a value
// written must read back, whatever the file held before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/defaults.h"
#include "data/item_set.h"
#include "fuzz_support.h"
#include "modules/share_channels.h"
#include "modules/share_format.h"

namespace {

using namespace orva;

template <class T, class Decode, class Encode>
void CheckRoundTrip(const std::string& bytes, Decode decode, Encode encode) {
    std::vector<T> values;
    std::int32_t upper = decode(bytes, values);
    if (upper < 0 || values.size() != static_cast<std::size_t>(upper) + 1) std::abort();
    if (upper == 0) return;
    std::vector<T> again;
    if (decode(encode(values), again) != upper || again != values) std::abort();
}

// A project with a few loudspeakers, some with twins, for the item reads.
ProjectData SmallProject() {
    ProjectData data;
    ItemSet& s = data.set(0);
    for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
    s.rooms.push_back(s.rooms[0]);
    for (int i = 1; i <= 3; ++i) {
        Loudspeaker l = s.loudspeakers[0];
        l.name = "L" + std::to_string(i);
        l.twinName = l.name.str() + "*";
        l.kindFlags = i == 2 ? 1 : 0;
        s.loudspeakers.push_back(l);
    }
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip<std::int32_t>(bytes, DecodeLongChannel, EncodeLongChannel);
    CheckRoundTrip<std::string>(bytes, DecodeStringChannel, EncodeStringChannel);
    CheckRoundTrip<std::string>(bytes, DecodeItemChannel, EncodeItemChannel);

    ShareChannels share;
    share.ChannelPath = fuzz::PrivateFolder();
    share.ChannelID = 1;
    fuzz::WriteInput(share.FileName_Lg(), bytes);
    fuzz::WriteInput(share.FileName_Sg(), bytes);
    for (int kind : kShareItemKinds) fuzz::WriteInput(share.FileName_f(kind), bytes);

    static ProjectData project = SmallProject();
    QuietReport report;
    share.ShareFlags = kShareRoomGroupBit | kShareKey30Bit | kShareKey50Bit;
    share.Rm_ReadShareRoom(project);
    for (int kind : kShareItemKinds) share.Rm_ReadShareItemOn(project, report, kind);
    share.OutputFolder(14);

    // Writes replace whatever was there and read back.
    std::int32_t value = 0;
    if (!share.WriteValue_Lg(30, 7) || share.ReadValue_Lg(30, value) < 0 || value != 7)
        std::abort();
    std::string text;
    if (!share.WriteValue_Sg(80, "/p/") || share.ReadValue_Sg(80, text) < 0 || text != "/p/")
        std::abort();
    share.Rm_WriteDefaultItemOn(project, 10);
    std::vector<std::string> keys;
    share.ReadValue_f(10, keys);
    if (keys.empty() || !keys[0].empty()) std::abort();
    return 0;
}
