/*
 * Turns the case files of each loudspeaker's speaker model into vertices, edges and faces of set
 * 0, tied to the loudspeaker by a new bond. ReadLoudspeakerCases first cuts off the items an
 * earlier run generated. For each loudspeaker, it then asks the library callback or reads the
 * model's case parts into set 1 through ReadBase, caching a model's geometry when its read
 * reported nothing. AppendLoudspeakerCase appends the geometry, renumbering references through
 * IdMap, and in a symmetric case adds a copy reflected in x of every item with the twin bit.
 */
#include "data/case_geometry.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "data/book_files.h"
#include "data/item_geometry.h"
#include "data/item_names.h"
#include "report/logs.h"

namespace orva {
namespace {

// New ids of a case's items: the item itself and its mirror image (the item
// itself when it has none).
struct IdMap {
    // Indexed by the case's item number; slot 0 holds 0, and mirror equals self for items that got
    // no mirror copy.
    std::vector<ItemId> self, mirror;

    // A reference from the case data; 0 when it names nothing of the case.
    ItemId operator()(ItemId ref) const {
        // A negative reference picks the mirror copy of item -ref. With self {0,10,11} and mirror
        // {0,10,12}, 2 gives 11, -2 gives 12, -1 gives 10, and 0 or 3 give 0.
        std::int64_t index = ref < 0 ? -static_cast<std::int64_t>(ref) : ref;
        if (index <= 0 || index >= static_cast<std::int64_t>(self.size())) return 0;
        return (ref < 0 ? mirror : self)[static_cast<size_t>(index)];
    }
};

template <class Record>
std::int32_t GeneratedFlags(const Record& r, std::int32_t ownerTwin) {
    // The case record's own twin bit is replaced by the owning loudspeaker's, so generated items
    // are twins exactly when their loudspeaker is.
    return (r.kindFlags & ~kFlagHasTwin) | ownerTwin;
}

// The symmetry plane x = m of a case, in the case's own frame.
constexpr float kCaseMirrorPlane = 0.0f;

// Appends copies of items 1..n of `from`, then, in a symmetric case, copies
// of those with bit 1 for their mirror images.
template <class Record>
IdMap AppendItems(std::vector<Record>& into, const std::vector<Record>& from, bool symmetric) {
    IdMap map;
    map.self.assign(std::max<size_t>(from.size(), 1), 0);
    for (size_t i = 1; i < from.size(); ++i) {
        // Each copy's new id is its index in `into`. Appending items 1..3 to a vector of size 10
        // gives self {0,10,11,12}; a symmetric case whose item 2 has the twin bit then gets
        // mirror[2] = 13.
        map.self[i] = static_cast<ItemId>(into.size());
        into.push_back(from[i]);
    }
    map.mirror = map.self;
    if (symmetric) {
        for (size_t i = 1; i < from.size(); ++i) {
            // The twin bit of the case record, not of the owner, decides whether a mirror copy is
            // made.
            if ((from[i].kindFlags & kFlagHasTwin) == 0) continue;
            map.mirror[i] = static_cast<ItemId>(into.size());
            into.push_back(from[i]);
        }
    }
    return map;
}

// The loudspeaker's speaker-model entry; -1 when the book holds none.
ItemId ModelEntry(const ItemSet& set, const Loudspeaker& l) {
    const Book& book = set.hornBook;
    // The stored id is used only while it still names an entry with the same name key. Otherwise
    // the default name gives entry 0, and any other name is searched in the book.
    if (l.modelId >= 0 && static_cast<size_t>(l.modelId) < book.entries.size() &&
        NameKey(book.entries[static_cast<size_t>(l.modelId)].name.view()) ==
            NameKey(l.model.view()))
        return l.modelId;
    if (NameKey(l.model.view()) == DefaultBookName(kKindHornBook)) return 0;
    return FindBookEntry(book, l.model.str());
}

// Reads the case files of a speaker-model entry into set 1; false on a
// failure other than a missing file.
bool ReadCaseFiles(BaseContext& ctx, ItemId entry, CaseGeometry& out) {
    ItemSet& scratch = ctx.data.set(1);
    bool roomRead = false;
    for (int part : {kPartCaseRoom, kPartCaseVertices, kPartCaseEdges, kPartCaseFaces,
                     kPartCaseLoudspeakers}) {
        int kind = CasePartKind(part);
        DefineKind(scratch, kind, ctx.data.defaults);
        std::int32_t code = ReadBase(ctx, kKindHornBook, part, entry, kBaseSilent);
        // A missing file (1) leaves that part as defined and is not a failure; any other non-zero
        // code is.
        if (code != 0 && code != 1) return false;
        // The room counts only when its file was read and added a room after slot 0.
        if (part == kPartCaseRoom) roomRead = code == 0 && scratch.rooms.size() > 1;
    }
    // Symmetry comes from the last room; the loudspeaker part is read but not taken into the
    // geometry.
    out.symmetric = roomRead && scratch.rooms.back().symmetry != 0;
    out.vertices = std::move(scratch.vertices);
    out.edges = std::move(scratch.edges);
    out.faces = std::move(scratch.faces);
    return true;
}

// Passes every message on and notes that one was given.
class NotingReport : public DataReport {
  public:
    explicit NotingReport(DataReport& to) : to_(to) {}
    void Show(const std::string& procedure, const std::string& text) override {
        said = true;
        to_.Show(procedure, text);
    }
    void Trapped(const std::string& procedure, const std::string& step) override {
        said = true;
        to_.Trapped(procedure, step);
    }
    bool said = false;

  private:
    DataReport& to_;
};

void RemoveGenerated(ItemSet& set, const ProjectData& data) {
    // Where each kind's generated items start, found while the bonds that
    // mark them still exist.
    const int kinds[] = {kKindBond, kKindVertex, kKindEdge, kKindFace};
    std::int32_t keeps[std::size(kinds)];
    for (size_t i = 0; i < std::size(kinds); ++i)
        keeps[i] = ITEM_LastFree_ID(data, 0, kinds[i]) + 1;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const int kind = kinds[i];
        const std::int32_t keep = keeps[i];
        // DispatchKind turns the run-time kind into a type so that RecordsOf can pick its vector;
        // a negative keep, or one not below the size, removes nothing.
        DispatchKind(kind, 0, [&](auto k) {
            auto& records = RecordsOf<decltype(k)::value>(set);
            if (keep >= 0 && static_cast<size_t>(keep) < records.size())
                records.resize(static_cast<size_t>(keep));
            return 0;
        });
    }
}

}  // namespace

ItemId AppendLoudspeakerCase(ProjectData& data, ItemId lspkId, const CaseGeometry& geometry) {
    ItemSet& set = data.set(0);
    // A kind whose upper bound is negative first gets its default entry, before any item is
    // appended.
    for (int kind : {kKindBond, kKindVertex, kKindEdge, kKindFace})
        if (UpperBound(set, kind) < 0) WriteDefaultEntry(set, kind, data.defaults);

    // at throws for an unknown loudspeaker id; ReadLoudspeakerCases counts that as a failed case.
    Loudspeaker& l = set.loudspeakers.at(static_cast<size_t>(lspkId));
    const std::int32_t ownerTwin = l.kindFlags & kFlagHasTwin;
    Bond bond = DefaultBond();
    bond.name = l.name;
    bond.twinName = l.twinName;
    bond.kindFlags = ownerTwin;
    bond.origin = l.position;
    bond.rot = l.rot;
    bond.ver = l.ver;
    bond.hor = l.hor;
    bond.ownerKind = kKindLoudspeaker;
    // The bond's id is its index in bonds; the bond itself, the loudspeaker's caseBondId and every
    // item appended below carry it.
    const auto bondId = static_cast<ItemId>(set.bonds.size());
    bond.bondId = bondId;
    set.bonds.push_back(std::move(bond));
    l.caseBondId = bondId;

    const bool sym = geometry.symmetric;
    IdMap vertices = AppendItems(set.vertices, geometry.vertices, sym);
    for (size_t i = 1; i < geometry.vertices.size(); ++i) {
        for (ItemId target : {vertices.self[i], vertices.mirror[i]}) {
            Vertex& v = set.vertices[static_cast<size_t>(target)];
            v.kindFlags = GeneratedFlags(geometry.vertices[i], ownerTwin);
            v.bondId = bondId;
        }
        // Only a separate mirror copy has its x reflected across the case plane x = 0.
        if (vertices.mirror[i] != vertices.self[i]) {
            Vec3& p = set.vertices[static_cast<size_t>(vertices.mirror[i])].position;
            p[0] = MirrorCoordinate(p[0], kCaseMirrorPlane);
        }
    }

    IdMap edges = AppendItems(set.edges, geometry.edges, sym);
    for (size_t i = 1; i < geometry.edges.size(); ++i) {
        for (ItemId target : {edges.self[i], edges.mirror[i]}) {
            Edge& e = set.edges[static_cast<size_t>(target)];
            const auto& ends = geometry.edges[i].ends;
            bool mirrored = target != edges.self[i];
            // A mirrored edge negates its end references, so that IdMap picks the mirror copies of
            // its vertices; ends outside the case's vertices become 0.
            for (size_t j = 0; j < 2; ++j) e.ends[j] = vertices(mirrored ? -ends[j] : ends[j]);
            e.kindFlags = GeneratedFlags(geometry.edges[i], ownerTwin);
            e.bondId = bondId;
        }
    }

    IdMap faces = AppendItems(set.faces, geometry.faces, sym);
    for (size_t i = 1; i < geometry.faces.size(); ++i) {
        for (ItemId target : {faces.self[i], faces.mirror[i]}) {
            Face& f = set.faces[static_cast<size_t>(target)];
            const Face& source = geometry.faces[i];
            bool mirrored = target != faces.self[i];
            for (size_t j = 0; j < source.rim.values.size(); ++j) {
                ItemId ref = source.rim.values[j];
                // Rim references go through the edge map the same way, so a mirrored face takes
                // the mirrored edges.
                f.rim.values[j] = edges(mirrored ? -ref : ref);
            }
            f.kindFlags = GeneratedFlags(source, ownerTwin);
            f.bondId = bondId;
            for (auto [name, id] : {std::pair{&f.frontMaterial, &f.frontMaterialId},
                                    std::pair{&f.rearMaterial, &f.rearMaterialId}}) {
                // Materials are matched by name in the wall-material book; a result of 0 or less
                // becomes the default material with id 0.
                ItemId found = FindBookEntry(set.wallBook, name->str());
                *id = found > 0 ? found : 0;
                if (found <= 0) *name = DefaultBookName(kKindWallBook);
            }
        }
    }
    return bondId;
}

std::int32_t ReadLoudspeakerCases(BaseContext& ctx, const LibraryCaseSource& library) {
    ItemSet& set = ctx.data.set(0);
    // Items generated by an earlier run are cut off first, so that reading again does not append a
    // second copy of every case.
    RemoveGenerated(set, ctx.data);
    // Thousands of loudspeakers share a handful of models: each model's case
    // files are looked for and read once in this run. A read that said
    // anything is not kept, so that each of its loudspeakers says it again.
    NotingReport noting(ctx.report);
    // A copy of the context whose messages pass through `noting`; its fellBack count starts at 0.
    BaseContext reading{ctx.data, noting, ctx.ui, ctx.searchFolders};
    reading.silent = ctx.silent;
    reading.keepMissing = ctx.keepMissing;
    std::map<ItemId, CaseGeometry> cases;
    std::int32_t failed = 0;
    std::int32_t upper = UpperBound(set, kKindLoudspeaker);
    for (ItemId id = 1; id <= upper; ++id) {
        CaseGeometry geometry;
        const CaseGeometry* read = &geometry;
        const Loudspeaker& l = set.loudspeakers[static_cast<size_t>(id)];
        bool ok = true;
        try {
            // Library models go to the library callback when one is set. Otherwise, a model not in
            // the book fails, a cached model is reused, and any other model is read.
            if ((l.kindFlags & kFlagLibraryModel) != 0 && library) {
                ok = library(id, geometry);
            } else if (ItemId entry = ModelEntry(set, l); entry < 0) {
                ok = false;
            } else if (auto kept = cases.find(entry); kept != cases.end()) {
                read = &kept->second;
            } else {
                noting.said = false;
                ok = ReadCaseFiles(reading, entry, geometry);
                // Geometry from a read that reported something is used for this loudspeaker but is
                // not cached.
                if (ok && !noting.said)
                    read = &cases.emplace(entry, std::move(geometry)).first->second;
            }
            // An exception while reading or appending, caught below, also counts as a failure.
            if (ok) AppendLoudspeakerCase(ctx.data, id, *read);
        } catch (...) {
            ok = false;
        }
        // Failure messages go to the caller's report, not through `noting`; the count of failed
        // loudspeakers is returned.
        if (!ok) {
            ++failed;
            ctx.report.Show(
                "ReadLoudspeakerCases",
                "Could not read case of " + ITEM_Label_ID(ctx.data, kKindLoudspeaker, id));
        }
    }
    return failed;
}

}  // namespace orva
