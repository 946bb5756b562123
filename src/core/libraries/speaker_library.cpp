/*
 * Drives a loudspeaker model library through a fixed table of functions: the built-in sphere
 * functions, or the same functions taken from a shared object, all or none. Acquire turns a folder
 * and base name into the path the library gets, obtains a slot and makes it current;
 * InitLoudspeaker then passes room values, input parameters, filters, position and angles to that
 * slot and records it under the loudspeaker id. The library acts on one current slot, so most
 * calls begin with Current. Slots live in a vector of places with a set of freed places and a map
 * from id to place. ReadCase turns the current slot's case into 1-based vertex, edge and face
 * lists.
 */
#include "libraries/speaker_library.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "data/book_files.h"
#include "data/data_report.h"
#include "data/item_names.h"
#include "libraries/sphere_substitute.h"
#include "text/paths.h"
#include "text/text.h"

// The exported functions, in the order of SpeakerLibraryCalls.
// clang-format off
#define ORVA_SPEAKER_FUNCTIONS(X) \
    X(GetFreeLspk) X(GetFreeLspkDummy) X(MakeCurrent) X(ReleaseLspk) \
    X(LCI_GetValue) X(DLLGetCaps) X(DLLGetManufacturer) X(DLLSetFlag) \
    X(RP_GetNumber) X(RP_GetType) X(RP_GetID) X(RP_SetValue) \
    X(IP_GetNumber) X(IP_GetType) X(IP_GetID) X(IP_GetDefault) \
    X(IP_GetValue) X(IP_SetValue) X(IP_SetFilter) X(CI_SetLspkPosition3fv) \
    X(CI_SetLspkAngles3fv) X(CS_GetSymmetry) X(CS_GetVertexNumber) X(CS_GetVertexArray) \
    X(CS_GetEdgeNumber) X(CS_GetEdgeArray) X(CS_GetFaceNumber) X(CS_GetFaceArray)
// clang-format on

namespace orva {
namespace {

// DLLGetCaps word and bit of the input parameters.
constexpr std::int32_t kCapsWord = 5;
constexpr std::int32_t kCapsInputParameters = ORVA_CAPS_INPUT_PARAMETERS;

// Model types of LCI_GetValue(0) that the program treats as library-defined.
constexpr std::int32_t kTypeLibrary = 1;
// LoadedModelType reports this type as kTypeLibrary, so callers see one value for both.
constexpr std::int32_t kTypeZld = 3;

// The loudspeaker's speaker-model entry when its model id names an entry of
// the model's name; -1 otherwise.
ItemId ModelEntryOf(const ItemSet& set, const Loudspeaker& l) {
    const auto& entries = set.hornBook.entries;
    // A negative or too large id names no entry, and InitLoudspeaker then returns kLspkNoEntry.
    if (l.modelId < 0 || static_cast<size_t>(l.modelId) >= entries.size()) return -1;
    const BookEntry& entry = entries[static_cast<size_t>(l.modelId)];
    std::string model = NameKey(l.model.view());
    // The id counts only while the entry still carries the loudspeaker's model name under NameKey;
    // a mismatch also gives -1.
    std::string name = NameKey(entry.name.view());
    // The default entry answers to every name of the sphere.
    if (l.modelId == 0 && IsSphereModel(model) && IsSphereModel(name)) return 0;
    return model == name ? l.modelId : -1;
}

}  // namespace

// Stage 0 takes a whole-load failure code; stages 1 to 3 take the codes StageCode reads. For
// example, stage 2 with -1050 falls to the default and gives "Could not read SPK-File - Error:
// -1050", while -900 gives "Incompatible OrvaLspk:-900".
std::string LspkResultText(int stage, std::int32_t code) {
    const std::string n = std::to_string(code);
    switch (stage) {
        case 0:
            return code == -1 ? "File not found" : "Initialization error: " + n;
        case 1:
            if (code == -1) return "DLL not found";
            return code == 0 ? "OK" : "Incompatible DLL:" + n;
        case 2:
            switch (code) {
                case 0:
                    return "OK";
                case -1105:
                    return "Speaker not checked!";
                case -1104:
                    return "Unknown file format!";
                case -1103:
                    return "Could not read data!";
                case -1102:
                    return "Could not read header!";
                case -1101:
                    return "Could not open file!";
                default:
                    return code <= -1000 ? "Could not read SPK-File - Error: " + n
                                         : "Incompatible OrvaLspk:" + n;
            }
        case 3:
            if (code == -1) return "ZLD not found";
            return code == 0 ? "OK" : "Incompatible ZLD:" + n;
        default:
            return "";
    }
}

bool IsSphereModel(const std::string& baseName) {
    std::string key = NameKey(baseName);
    return key == "SPHERE" || key.empty() || key == "-";
}

std::string SpeakerModelPath(const std::string& folder, const std::string& baseName) {
    // Sphere names give the literal path "SPHERE", which Acquire and CachePath recognise and never
    // look for on disk.
    if (IsSphereModel(baseName)) return "SPHERE";
    return WithSlash(folder) + SpeakerModelBaseName(baseName);
}

const SpeakerLibraryCalls& BuiltInSpeakerCalls() {
#define ORVA_SPHERE_ENTRY(name) &sphere::name,
    // Built once on first use from the sphere functions, in the macro's order, which matches the
    // order of the struct's members, so each pointer lands in its own field.
    static const SpeakerLibraryCalls calls{ORVA_SPEAKER_FUNCTIONS(ORVA_SPHERE_ENTRY)};
#undef ORVA_SPHERE_ENTRY
    return calls;
}

SpeakerLibrary::SpeakerLibrary() : calls_(BuiltInSpeakerCalls()) {}

std::string SpeakerLibrary::Load(const std::string& file) {
    // Every cached slot belongs to the library being replaced, so the caches are emptied before it
    // is closed, and the built-in table is back in place before anything new is opened.
    pathCache_.clear();
    itemCache_.clear();
    itemPlace_.clear();
    freePlaces_.clear();
    library_.Close();
    calls_ = BuiltInSpeakerCalls();
    // An empty name selects the sphere and is not an error.
    if (file.empty()) return "";

    std::string error;
    if (!library_.Open(file, error))
        return "The speaker library could not be used, the sphere stands in: " + error;
    SpeakerLibraryCalls loaded{};
    bool complete = true;
// Each lookup runs only while every earlier one succeeded, so error names the first missing
// function.
#define ORVA_LOAD_ENTRY(name)                                                                 \
    if (complete) {                                                                           \
        loaded.name = reinterpret_cast<decltype(loaded.name)>(library_.Symbol(#name, error)); \
        complete = loaded.name != nullptr;                                                    \
    }
    ORVA_SPEAKER_FUNCTIONS(ORVA_LOAD_ENTRY)
#undef ORVA_LOAD_ENTRY
    if (!complete) {
        // A partly filled table is dropped with the library; the sphere table set above stays in
        // use.
        library_.Close();
        return "The speaker library could not be used, the sphere stands in: " + error;
    }
    calls_ = loaded;
    return "";
}

bool SpeakerLibrary::Current(std::int32_t slot) {
    // A slot of 0 or less never reaches the library, and a negative MakeCurrent result counts as
    // failure.
    return slot > 0 && calls_.MakeCurrent(slot) >= 0;
}

void SpeakerLibrary::CachePath(const std::string& path) {
    // The sphere needs no file and is never cached.
    if (path == "SPHERE") return;
    std::string key = LowerCase(path);
    // Paths are compared without case, so one model reached under two spellings holds a single
    // cached slot.
    for (const auto& p : pathCache_)
        if (!p.path.empty() && LowerCase(p.path) == key) return;
    // This slot is kept in the cache and never released here; only Load empties the cache.
    std::int32_t slot = calls_.GetFreeLspk(path.c_str());
    if (slot <= 0) return;  // the acquisition that follows reports the refusal
    // An entry whose path is empty is reused before the vector grows.
    for (auto& p : pathCache_) {
        if (p.path.empty()) {
            p = {slot, path};
            return;
        }
    }
    pathCache_.push_back({slot, path});
}

std::vector<std::string> SpeakerLibrary::cachedPaths() const {
    std::vector<std::string> paths;
    for (const auto& p : pathCache_)
        if (!p.path.empty()) paths.push_back(p.path);
    return paths;
}

std::int32_t SpeakerLibrary::Acquire(const std::string& folder, const std::string& baseName,
                                     bool describeOnly, PathMemo* files) {
    // For a model other than the sphere the file must exist: with a PathMemo the answer comes from
    // what this run already learnt, without one the file system is asked each time.
    std::string path = SpeakerModelPath(folder, baseName);
    if (path != "SPHERE") {
        const std::string file =
            files ? SpeakerModelFile(folder, baseName, *files) : SpeakerModelFile(folder, baseName);
        if (file.empty()) return kLspkNoModelFile;
        // The library gets the folder as it is spelt on disk.
        const std::string dir = WithSlash(folder);
        path = SpeakerModelPath(files ? files->ResolveNoCase(dir) : ResolveNoCase(dir), baseName);
    }
    // Describe-only acquisitions take a dummy slot and leave the path cache alone.
    if (!describeOnly) CachePath(path);
    std::int32_t slot =
        describeOnly ? calls_.GetFreeLspkDummy(path.c_str()) : calls_.GetFreeLspk(path.c_str());
    // Failures come back as distinct codes (no model file, refused by the library, not made
    // current); a positive result is a slot that is current on return.
    if (slot <= 0) return kLspkRefused;
    if (calls_.MakeCurrent(slot) < 0) return kLspkNotCurrent;
    return slot;
}

std::int32_t SpeakerLibrary::ModelType(const std::string& folder, const std::string& baseName) {
    // The slot taken here is released at once, while CachePath inside Acquire has kept a cached
    // slot for the same path.
    std::int32_t slot = Acquire(folder, baseName, false);
    if (slot <= 0) return slot;
    std::int32_t type = LoadedModelType(slot);
    Release(slot);
    return type;
}

std::int32_t SpeakerLibrary::LoadedModelType(std::int32_t slot) {
    if (!Current(slot)) return -1;
    std::int32_t type = 0;
    if (calls_.LCI_GetValue(0, &type) < 0) return -1;
    // A model reporting type 3 comes back as 1, like a library-defined one; a failed query gives
    // -1.
    return type == kTypeZld ? kTypeLibrary : type;
}

bool SpeakerLibrary::TakesInputParameters(std::int32_t slot) {
    if (!Current(slot)) return false;
    std::int32_t caps = 0;
    // The call must succeed and the input-parameter bit of caps word 5 must be set.
    return calls_.DLLGetCaps(kCapsWord, &caps) >= 0 && (caps & kCapsInputParameters) != 0;
}

std::int32_t SpeakerLibrary::Manufacturer(std::int32_t slot, std::string& text) {
    text.clear();
    if (!Current(slot)) return -1;
    const char* p = nullptr;
    if (calls_.DLLGetManufacturer(&p) < 0) return -1;
    // A null text pointer is reported as the text NULL with success, not as an error.
    if (p == nullptr) {
        text = "NULL";
        return 0;
    }
    // strnlen stops at the limit: a text without NUL is never read past it.
    text = CleanText(AnsiToUtf8(std::string_view(p, strnlen(p, kLspkMaxText))));
    return 0;
}

std::int32_t SpeakerLibrary::SetPosition(std::int32_t slot, const Vec3& position) {
    if (!Current(slot)) return -1;
    // Library failures fold to -1 and success to 0, as in the other setters.
    return calls_.CI_SetLspkPosition3fv(position.data()) < 0 ? -1 : 0;
}

std::int32_t SpeakerLibrary::SetAngles(std::int32_t slot, float rot, float ver, float hor) {
    if (!Current(slot)) return -1;
    const float angles[3] = {rot, ver, hor};
    return calls_.CI_SetLspkAngles3fv(angles) < 0 ? -1 : 0;
}

std::int32_t SpeakerLibrary::SetFilter(std::int32_t slot, const Bands& first, const Bands& second) {
    if (!Current(slot)) return -1;
    // Copies: the library gets arrays it may not keep and cannot change ours.
    Bands a = first, b = second;
    return calls_.IP_SetFilter(a.data(), b.data(), static_cast<std::int32_t>(a.size())) < 0 ? -1
                                                                                            : 0;
}

std::int32_t SpeakerLibrary::Release(std::int32_t slot) {
    if (!Current(slot)) return -1;
    // ReleaseLspk takes no slot and acts on the current one, which is why Current comes first.
    return calls_.ReleaseLspk() < 0 ? -1 : 0;
}

std::int32_t SpeakerLibrary::StageCode(int stage) {
    std::int32_t code = 0;
    // StageCode takes no slot and does not call Current, so it reads whatever the library holds at
    // that moment, such as the state of the acquisition just refused.
    if (calls_.LCI_GetValue(stage, &code) < 0) return -1;
    return code;
}

std::int32_t SpeakerLibrary::PassRoom(const ProjectData& data, const Loudspeaker& l,
                                      float lengthUnitFactor) {
    const auto& rooms = data.set(0).rooms;
    // The last room record is used; with no rooms, a default record stands in.
    const RoomRecord room = rooms.empty() ? RoomRecord{} : rooms.back();
    if (calls_.DLLSetFlag(ORVA_FLAG_ROOM, (room.kindFlags & 64) != 0 ? 1 : 0) < 0) return -1;

    std::int32_t count = 0;
    // A failed count is taken as none, and the count is clamped to kLspkMaxParameters so the loop
    // stays bounded whatever the library reports.
    if (calls_.RP_GetNumber(&count) < 0) count = 0;
    count = std::clamp(count, 0, kLspkMaxParameters);
    for (std::int32_t p = 1; p <= count; ++p) {
        std::int32_t type = 0, id = 0;
        // Only room-type parameters with one of the ids below are set; any other is skipped
        // without failing, while a refused value ends the call with -1.
        if (calls_.RP_GetType(p, &type) < 0 || type != ORVA_RP_TYPE_ROOM) continue;
        if (calls_.RP_GetID(p, &id) < 0) continue;
        float value = 0;
        switch (id) {
            case ORVA_RP_UNIT_MM:
                // The factor is millimetres per unit divided by 1000, so a factor of 1.0 passes
                // 1000.
                value = lengthUnitFactor * 1000.0f;
                break;
            case ORVA_RP_ROOM_VALUE_A:
                value = room.values31[3];  // field 34
                break;
            case ORVA_RP_ROOM_VALUE_B:
                value = room.values43[0];  // field 43
                break;
            case ORVA_RP_ROOM_VALUE_C:
                value = room.values43[1];  // field 44
                break;
            default:
                continue;
        }
        if (calls_.RP_SetValue(id, value) < 0) return -1;
    }
    const std::int32_t smallIds[] = {ORVA_RP_LSPK_VALUE_1, ORVA_RP_LSPK_VALUE_2,
                                     ORVA_RP_LSPK_VALUE_3};
    for (size_t i = 0; i < 3; ++i) {
        // The stored values are offset by 128: a stored 128 passes 0 and a stored 100 passes -28.
        float value = static_cast<float>(static_cast<int>(l.smallValues[i]) - 128);
        if (calls_.RP_SetValue(smallIds[i], value) < 0) return -1;
    }
    return 0;
}

// The list holds one 32-bit value per parameter: the float's bits, entry p at
// index p of the list (its lower bound counted).
std::int32_t SpeakerLibrary::PassInputParameters(std::int32_t slot, Loudspeaker& l) {
    IdList& list = l.inputParameters;
    // A list that was never sized holds no values, and the library keeps its own.
    if (!list.sized) return 0;
    std::int32_t count = 0;
    if (calls_.IP_GetNumber(&count) < 0) count = 0;
    count = std::clamp(count, 0, kLspkMaxParameters);
    std::vector<float> values(static_cast<size_t>(count) + 1, 0.0f);
    for (std::int32_t p = 1; p <= count; ++p) {
        // Parameter p sits at index p minus the lower bound: with a lower bound of 1, parameter 1
        // is values[0].
        std::int64_t at = static_cast<std::int64_t>(p) - list.lowerBound;
        float value = 0;
        if (at >= 0 && static_cast<size_t>(at) < list.values.size())
            value = std::bit_cast<float>(list.values[static_cast<size_t>(at)]);
        else if (calls_.IP_GetDefault(p, &value) < 0)
            value = 0;
        if (calls_.IP_SetValue(p, value) < 0) return -1;
        // The values set are kept, so a failed read-back below leaves them in place.
        values[static_cast<size_t>(p)] = value;
    }
    // Only a library declaring input parameters gets its accepted values written back into the
    // loudspeaker's list.
    if (!TakesInputParameters(slot)) return 0;
    for (std::int32_t p = 1; p <= count; ++p) {
        float value = values[static_cast<size_t>(p)];
        float accepted = 0;
        if (calls_.IP_GetValue(p, &accepted) >= 0) value = accepted;
        std::int64_t at = static_cast<std::int64_t>(p) - list.lowerBound;
        if (at < 0) continue;  // a list that starts after 1 cannot hold it
        // The list grows to hold a parameter past its end; slots the resize adds are 0 bits, which
        // read as 0.0f.
        if (static_cast<size_t>(at) >= list.values.size())
            list.values.resize(static_cast<size_t>(at) + 1);
        list.values[static_cast<size_t>(at)] = std::bit_cast<std::int32_t>(value);
    }
    return 0;
}

void SpeakerLibrary::RememberItem(ItemId id, std::int32_t slot) {
    // The first place given up, else a new one at the end.
    size_t place = itemCache_.size();
    if (!freePlaces_.empty()) {
        place = *freePlaces_.begin();
        freePlaces_.erase(freePlaces_.begin());
    } else {
        itemCache_.emplace_back();
    }
    itemCache_[place] = {slot, id, true};
    // itemPlace_ maps the id to its place, so SlotOf and ReleaseLoudspeaker find the slot without
    // a search.
    itemPlace_[id] = place;
}

std::int32_t SpeakerLibrary::InitLoudspeaker(ProjectData& data, ItemId id, float lengthUnitFactor,
                                             PathMemo* files) {
    ItemSet& set = data.set(0);
    // Ids outside 1 to size - 1, and models whose entry no longer matches, both return
    // kLspkNoEntry before any slot is touched.
    if (id <= 0 || static_cast<size_t>(id) >= set.loudspeakers.size()) return kLspkNoEntry;
    ItemId entry = ModelEntryOf(set, set.loudspeakers[static_cast<size_t>(id)]);
    if (entry < 0) return kLspkNoEntry;
    QuietReport quiet;
    // The default entry (id 0) has no folder and always loads as the sphere, whatever base name it
    // stores.
    std::string folder = entry == 0 ? "" : ITEM_BookPath(data, quiet, kKindHornBook, entry);
    std::string baseName = set.hornBook.entries[static_cast<size_t>(entry)].baseName.str();
    if (entry == 0) baseName = "SPHERE";

    // A loudspeaker initialised again gives up its earlier slot.
    if (SlotOf(id) > 0) ReleaseLoudspeaker(id);
    std::int32_t slot = Acquire(folder, baseName, false, files);
    if (slot <= 0) return slot;

    Loudspeaker& l = set.loudspeakers[static_cast<size_t>(id)];
    // The steps stop at the first failure; a slot that fails any of them is released and the
    // loudspeaker is not remembered, so SlotOf stays 0 for it.
    bool ok = Current(slot) && PassRoom(data, l, lengthUnitFactor) == 0 &&
              PassInputParameters(slot, l) == 0 && SetFilter(slot, l.bands14, l.bands21) == 0 &&
              SetPosition(slot, l.position) == 0 && SetAngles(slot, l.rot, l.ver, l.hor) == 0;
    if (!ok) {
        Release(slot);
        return -1;
    }
    RememberItem(id, slot);
    return 0;
}

std::int32_t SpeakerLibrary::SlotOf(ItemId id) const {
    auto it = itemPlace_.find(id);
    // 0 means the id holds no slot.
    return it == itemPlace_.end() ? 0 : itemCache_[it->second].slot;
}

std::int32_t SpeakerLibrary::ReleaseLoudspeaker(ItemId id) {
    auto it = itemPlace_.find(id);
    if (it == itemPlace_.end()) return -1;
    ItemSlot& item = itemCache_[it->second];
    // The place is marked unused and offered for reuse before the library slot goes back; the
    // result is that of Release.
    item.used = false;
    freePlaces_.insert(it->second);
    itemPlace_.erase(it);
    return Release(item.slot);
}

void SpeakerLibrary::ReleaseAll() {
    // Only places still in use are released; the slots the path cache holds are left alone.
    for (auto& item : itemCache_)
        if (item.used) Release(item.slot);
    itemCache_.clear();
    itemPlace_.clear();
    freePlaces_.clear();
}

bool SpeakerLibrary::ReadCase(ItemId id, CaseGeometry& out) {
    // The output is reset first, so a false result leaves it empty.
    out = CaseGeometry{};
    std::int32_t slot = SlotOf(id);
    if (!Current(slot)) return false;

    std::int32_t symmetric = 0, nv = 0, ne = 0, nf = 0, length = 0;
    if (calls_.CS_GetSymmetry(&symmetric) < 0 || calls_.CS_GetVertexNumber(&nv) < 0 ||
        calls_.CS_GetEdgeNumber(&ne) < 0 || calls_.CS_GetFaceNumber(&nf, &length) < 0)
        return false;
    // Counts are checked against kLspkMaxCaseItems and kLspkMaxFaceList before the buffers below
    // are sized from them.
    if (nv < 0 || nv > kLspkMaxCaseItems || ne < 0 || ne > kLspkMaxCaseItems || nf < 0 ||
        nf > kLspkMaxCaseItems || length < 0 || length > kLspkMaxFaceList)
        return false;

    std::vector<float> xyz(static_cast<size_t>(nv) * 3);
    std::vector<std::int32_t> ends(static_cast<size_t>(ne) * 2);
    std::vector<std::int32_t> list(static_cast<size_t>(length));
    if ((nv > 0 && calls_.CS_GetVertexArray(xyz.data(), nv) < 0) ||
        (ne > 0 && calls_.CS_GetEdgeArray(ends.data(), ne) < 0) ||
        (length > 0 && calls_.CS_GetFaceArray(list.data(), length) < 0))
        return false;

    auto inRange = [](std::int32_t ref, std::int32_t n) {
        // References are signed and 1-based: with 4 vertices, -4 to -1 and 1 to 4 pass while 0 and
        // 5 fail; magnitude picks the item for either sign.
        return ref != 0 && ref >= -n && ref <= n;
    };
    auto magnitude = [](std::int32_t ref) { return static_cast<size_t>(ref < 0 ? -ref : ref); };

    out.symmetric = symmetric != 0;
    out.vertices.reserve(static_cast<size_t>(nv) + 1);
    // Each list starts with a default item at index 0, so the library's 1-based references index
    // the lists directly.
    out.vertices.push_back(DefaultVertex());
    for (size_t i = 0; i < static_cast<size_t>(nv); ++i) {
        Vertex v = DefaultVertex();
        v.position = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
        // In one half of a symmetric case, what lies off the plane x = 0 has
        // a mirror image.
        if (out.symmetric && v.position[0] != 0.0f) v.kindFlags |= kFlagHasTwin;
        out.vertices.push_back(std::move(v));
    }
    out.edges.reserve(static_cast<size_t>(ne) + 1);
    out.edges.push_back(DefaultEdge());
    for (size_t i = 0; i < static_cast<size_t>(ne); ++i) {
        Edge e = DefaultEdge();
        e.ends = {ends[2 * i], ends[2 * i + 1]};
        for (std::int32_t end : e.ends) {
            if (!inRange(end, nv)) return false;
            // An edge is marked as twinned when either of its end vertices is.
            if (out.vertices[magnitude(end)].kindFlags & kFlagHasTwin) e.kindFlags |= kFlagHasTwin;
        }
        out.edges.push_back(std::move(e));
    }
    out.faces.reserve(static_cast<size_t>(nf) + 1);
    out.faces.push_back(DefaultFace(Book{}, DefaultNames{}));
    size_t at = 0;
    for (std::int32_t f = 0; f < nf; ++f) {
        if (at >= list.size()) return false;
        // The face list is a run of records, each a rim count followed by that many edge
        // references: [3, 1, 2, -3] is one face of three edges, stored with rimCount 2.
        std::int32_t rimCount = list[at++];
        // A count that would run past the list's end fails the whole read rather than reading
        // beyond it.
        if (rimCount < 1 || static_cast<size_t>(rimCount) > list.size() - at) return false;
        Face face = DefaultFace(Book{}, DefaultNames{});
        std::vector<std::int32_t> rim(list.begin() + static_cast<std::ptrdiff_t>(at),
                                      list.begin() + static_cast<std::ptrdiff_t>(at) + rimCount);
        at += static_cast<size_t>(rimCount);
        for (std::int32_t edge : rim) {
            if (!inRange(edge, ne)) return false;
            if (out.edges[magnitude(edge)].kindFlags & kFlagHasTwin) face.kindFlags |= kFlagHasTwin;
        }
        face.rimCount = rimCount - 1;
        face.rim = IdList(std::move(rim));
        out.faces.push_back(std::move(face));
    }
    return true;
}

LibraryCaseSource SpeakerLibrary::CaseSource() {
    // The returned function holds this object's address, so it must not be called after this
    // SpeakerLibrary is gone.
    return [this](ItemId id, CaseGeometry& out) { return ReadCase(id, out); };
}

}  // namespace orva
