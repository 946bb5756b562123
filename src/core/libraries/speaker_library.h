#pragma once
// The speaker library: loading it (or using the built-in sphere in its
// place), the slots of loaded speaker models with their caches, the wrappers
// around its calls, the text of its result codes, and the initialisation of
// a loudspeaker's model from the project's data.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/case_geometry.h"
#include "data/item_set.h"
#include "libraries/shared_library.h"
#include "orva/speaker_library.h"
#include "text/paths.h"

namespace orva {

// The text of a result code of a loading stage: 0 initialisation, 1 library
// model, 2 speaker file, 3 ".zld" file ("" for any other stage).
std::string LspkResultText(int stage, std::int32_t code);

// The path of a speaker model for the library: folder + base name in lower
// case without its model extension (".spk", ".hor", ".dll", ".zld");
// "SPHERE" for the built-in sphere (base name "SPHERE", "", "-").
std::string SpeakerModelPath(const std::string& folder, const std::string& baseName);
// True for a base name that selects the built-in sphere.
bool IsSphereModel(const std::string& baseName);

// Results of acquiring a slot besides the slot itself.
inline constexpr std::int32_t kLspkNoModelFile = -1;
inline constexpr std::int32_t kLspkRefused = -2;
inline constexpr std::int32_t kLspkNotCurrent = -3;
// InitLoudspeaker: the loudspeaker or its speaker-model entry is not there,
// or the entry does not carry the model's name.
inline constexpr std::int32_t kLspkNoEntry = -4;

// Upper limits on what the library reports, so that nonsense from it can
// neither hang the program nor make it allocate without bound.
inline constexpr std::int32_t kLspkMaxParameters = 1024;
inline constexpr std::int32_t kLspkMaxCaseItems = 1 << 20;
inline constexpr std::int32_t kLspkMaxFaceList = 1 << 22;
inline constexpr size_t kLspkMaxText = 2048;

// The functions of a speaker library, by their exported names.
struct SpeakerLibraryCalls {
    decltype(&::GetFreeLspk) GetFreeLspk;
    decltype(&::GetFreeLspkDummy) GetFreeLspkDummy;
    decltype(&::MakeCurrent) MakeCurrent;
    decltype(&::ReleaseLspk) ReleaseLspk;
    decltype(&::LCI_GetValue) LCI_GetValue;
    decltype(&::DLLGetCaps) DLLGetCaps;
    decltype(&::DLLGetManufacturer) DLLGetManufacturer;
    decltype(&::DLLSetFlag) DLLSetFlag;
    decltype(&::RP_GetNumber) RP_GetNumber;
    decltype(&::RP_GetType) RP_GetType;
    decltype(&::RP_GetID) RP_GetID;
    decltype(&::RP_SetValue) RP_SetValue;
    decltype(&::IP_GetNumber) IP_GetNumber;
    decltype(&::IP_GetType) IP_GetType;
    decltype(&::IP_GetID) IP_GetID;
    decltype(&::IP_GetDefault) IP_GetDefault;
    decltype(&::IP_GetValue) IP_GetValue;
    decltype(&::IP_SetValue) IP_SetValue;
    decltype(&::IP_SetFilter) IP_SetFilter;
    decltype(&::CI_SetLspkPosition3fv) CI_SetLspkPosition3fv;
    decltype(&::CI_SetLspkAngles3fv) CI_SetLspkAngles3fv;
    decltype(&::CS_GetSymmetry) CS_GetSymmetry;
    decltype(&::CS_GetVertexNumber) CS_GetVertexNumber;
    decltype(&::CS_GetVertexArray) CS_GetVertexArray;
    decltype(&::CS_GetEdgeNumber) CS_GetEdgeNumber;
    decltype(&::CS_GetEdgeArray) CS_GetEdgeArray;
    decltype(&::CS_GetFaceNumber) CS_GetFaceNumber;
    decltype(&::CS_GetFaceArray) CS_GetFaceArray;
};

// The built-in sphere's functions.
const SpeakerLibraryCalls& BuiltInSpeakerCalls();

class SpeakerLibrary {
  public:
    SpeakerLibrary();  // the built-in sphere until Load names a library

    // Uses the library `file`: "" keeps the built-in sphere; a file that
    // cannot be loaded or lacks any function also leaves the sphere in use,
    // and the returned text says why, naming the file. "" when all went well.
    // The caches start empty.
    std::string Load(const std::string& file);
    bool builtIn() const { return !library_.open(); }
    const std::string& file() const { return library_.file(); }

    // A slot for the model of base name `baseName` in `folder`: the slot
    // (made current), or kLspkNoModelFile when no model file exists (the
    // sphere needs none), kLspkRefused when the library refused the path,
    // kLspkNotCurrent when the slot could not be made current. A real slot
    // (describeOnly false) first keeps the path's model loaded through the
    // path cache. With `files`, the model file and the folder's spelling
    // are taken from that memo of one check run.
    std::int32_t Acquire(const std::string& folder, const std::string& baseName, bool describeOnly,
                         PathMemo* files = nullptr);
    // The type of the model (LCI_GetValue(0); 3 answers as 1), read from a
    // real slot that is released again; or the acquire result.
    std::int32_t ModelType(const std::string& folder, const std::string& baseName);

    // The wrappers: each refuses a slot <= 0 and answers -1 when the slot
    // cannot be made current, passing nothing to the library then; else 0
    // (or what is named) on success, -1 when the library failed.
    // The type of the slot's model, 3 answered as 1; -1 on failure.
    std::int32_t LoadedModelType(std::int32_t slot);
    // DLLGetCaps(5) bit 1.
    bool TakesInputParameters(std::int32_t slot);
    // At most kLspkMaxText characters, cut at NUL and trimmed; "NULL" for a
    // null pointer.
    std::int32_t Manufacturer(std::int32_t slot, std::string& text);
    std::int32_t SetPosition(std::int32_t slot, const Vec3& position);
    std::int32_t SetAngles(std::int32_t slot, float rot, float ver, float hor);
    std::int32_t SetFilter(std::int32_t slot, const Bands& first, const Bands& second);
    std::int32_t Release(std::int32_t slot);

    // The last result code of a loading stage (LCI_GetValue(1..3)); it
    // belongs to the library's last load, not to a slot.
    std::int32_t StageCode(int stage);

    // Initialises loudspeaker `id` of set 0: its speaker-model entry (the
    // model id must name an entry of the model's name), a real slot for the
    // entry's path, the room's flag and parameters (id 1 the length unit
    // factor x 1000, 2 room field 34, 3 field 43, 4 field 44), the
    // loudspeaker's three small values (ids 5..7, value = byte - 128), its
    // input parameters (stored values or the model's defaults, written back
    // when the model takes them), filter, position and angles; the slot is
    // then the loudspeaker's in the item cache. 0, or kLspkNoEntry, an
    // acquire result, or -1 when a call failed. A check that initialises
    // many loudspeakers passes its memo in `files` (see Acquire).
    std::int32_t InitLoudspeaker(ProjectData& data, ItemId id, float lengthUnitFactor,
                                 PathMemo* files = nullptr);
    // The loudspeaker's slot in the item cache, 0 when it has none.
    std::int32_t SlotOf(ItemId id) const;
    // Releases the loudspeaker's slot and frees its item-cache entry; -1
    // when it has none.
    std::int32_t ReleaseLoudspeaker(ItemId id);
    // Releases every slot of the item cache and empties it.
    void ReleaseAll();

    // The case geometry of loudspeaker `id` from its slot's CS_* calls:
    // false when it has no slot, the library has no case geometry, or what
    // it answers is inconsistent or beyond the limits.
    bool ReadCase(ItemId id, CaseGeometry& out);
    // ReadCase for ReadLoudspeakerCases; the library must outlive it.
    LibraryCaseSource CaseSource();

    // Paths held by the path cache (in use).
    std::vector<std::string> cachedPaths() const;

  private:
    struct PathSlot {
        std::int32_t slot = 0;
        std::string path;  // "" while free
    };
    struct ItemSlot {
        std::int32_t slot = 0;
        ItemId id = 0;
        bool used = false;
    };

    bool Current(std::int32_t slot);
    void CachePath(const std::string& path);
    std::int32_t PassRoom(const ProjectData& data, const Loudspeaker& l, float lengthUnitFactor);
    std::int32_t PassInputParameters(std::int32_t slot, Loudspeaker& l);
    void RememberItem(ItemId id, std::int32_t slot);

    SharedLibrary library_;
    SpeakerLibraryCalls calls_;
    std::vector<PathSlot> pathCache_;
    std::vector<ItemSlot> itemCache_;
    // Where each loudspeaker's slot sits in the item cache, and the places
    // given up since, lowest first: ten thousand loudspeakers are no search.
    std::unordered_map<ItemId, size_t> itemPlace_;
    std::set<size_t> freePlaces_;
};

}  // namespace orva
