#pragma once
// Generated items: the case geometry of every loudspeaker's speaker model,
// appended to the project's arrays behind its own items. Each case gets a
// bond (kind 6) that carries the loudspeaker's position and angles; the
// case's vertices, edges and faces keep their coordinates in that frame and
// carry the bond's id, so that saving (which stops at ITEM_LastFree_ID)
// never writes them.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/book_read.h"
#include "data/item_set.h"

namespace orva {

// The geometry of one case as the database (or the speaker library) gives
// it: arrays indexed from 0 like the project's, items from 1 on; references
// between them (edge ends, face rims) are ids of these arrays, negative for
// the mirror image. A symmetric case holds one half: items with bit 1 are
// completed by their mirror image in the plane x = 0 of the case's frame.
struct CaseGeometry {
    bool symmetric = false;
    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
    std::vector<Face> faces;
};

// The case of a library-defined model (Part of the speaker library's
// interface); false when the library has none.
using LibraryCaseSource = std::function<bool(ItemId lspkId, CaseGeometry& out)>;

// Appends the case of loudspeaker `lspkId` of set 0: a bond with the
// loudspeaker's names, position and angles (owner kind 10; its own bond id
// is its id, which marks it as generated), stored as the loudspeaker's case
// bond id; then the case's vertices, edges and faces (a symmetric case
// completed by mirroring), renumbered to their new ids, with that bond id.
// Generated items have a twin exactly when their loudspeaker has one. Face
// materials are looked up in the project's wall-material book by name;
// names it does not hold become "ABSORBER" (id 0). Returns the new bond's id.
ItemId AppendLoudspeakerCase(ProjectData& data, ItemId lspkId, const CaseGeometry& geometry);

// Removes every generated bond, vertex, edge and face of set 0, then appends
// the case of every loudspeaker 1..upper bound in turn: from `library` for a
// loudspeaker treated like a library-defined model (bit 65536), otherwise
// from its speaker model's case files (parts 0, 4, 5, 6, 9, read into set 1;
// built-in models and models without case files have no geometry). A
// loudspeaker whose case cannot be read is shown as "Could not read case of "
// + its label and the next one follows. A model's case files are looked for
// and read once in a run, however many loudspeakers share it (again for
// each loudspeaker only when reading them gave a message). Returns how many
// failed.
std::int32_t ReadLoudspeakerCases(BaseContext& ctx, const LibraryCaseSource& library = {});

}  // namespace orva
