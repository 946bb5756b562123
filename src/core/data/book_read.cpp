// Reading the bases of a book's entries, with the fall-back to the book's
// default entry for those that cannot be read.
#include <set>

#include "data/book_files.h"
#include "data/book_read.h"
#include "data/item_names.h"
#include "report/logs.h"
#include "text/text.h"

namespace orva {
namespace {

// The bases of one entry; the first failing ReadBase code, or 0.
std::int32_t ReadEntryBases(BaseContext& ctx, int kind, ItemId id) {
    const std::int32_t flags = ctx.silent ? kBaseSilent : 0;
    if (kind != kKindHornBook) return ReadBase(ctx, kind, kPartMain, id, flags);
    for (int part : {kPartMain, kPartLobes}) {
        if (std::int32_t code = ReadBase(ctx, kind, part, id, flags); code != 0) return code;
    }
    // Phase data is optional: a model without a ".phs" file keeps the default.
    std::int32_t code = ReadBase(ctx, kind, kPartPhases, id, kBaseSilent);
    return code == 1 ? 0 : code;
}

// The entries that the project's items name (loudspeaker models, the front
// material of every face and the rear material of two-fold faces), in order.
std::vector<ItemId> UsedEntries(const ItemSet& set, int kind) {
    const Book& book = *BookOf(set, kind);
    // Marked per entry first: a million faces name a handful of entries.
    std::vector<std::uint8_t> marked(book.entries.size(), 0);
    NameMemo find([&](const std::string& name) { return FindBookEntry(book, name); });
    auto add = [&](const Text& name) {
        if (ItemId id = find(name.view()); id > 0) marked[static_cast<size_t>(id)] = 1;
    };
    if (kind == kKindHornBook) {
        for (size_t i = 1; i < set.loudspeakers.size(); ++i) add(set.loudspeakers[i].model);
    } else {
        for (size_t i = 1; i < set.faces.size(); ++i) {
            add(set.faces[i].frontMaterial);
            if (set.faces[i].kindFlags & kFlagTwoFold) add(set.faces[i].rearMaterial);
        }
    }
    std::vector<ItemId> used;
    for (size_t id = 1; id < marked.size(); ++id)
        if (marked[id]) used.push_back(static_cast<ItemId>(id));
    return used;
}

std::vector<ItemId> SelectEntries(const ProjectData& data, int kind, int mode) {
    std::int32_t upper = UpperBound(data.set(0), kind);
    std::vector<ItemId> ids;
    if (mode == kBookUsed) {
        return UsedEntries(data.set(0), kind);
    }
    for (ItemId id = 1; id <= upper; ++id) {
        const BookEntry& e = BookOf(data.set(0), kind)->entries[static_cast<size_t>(id)];
        if (mode != kBookActive || (e.kindFlags & kFlagBookActive) != 0) ids.push_back(id);
    }
    return ids;
}

// Items that named `oldKey` name the book's default entry instead.
void RenameUsers(ItemSet& set, int kind, const std::string& oldKey) {
    const std::string fallback = DefaultBookName(kind);
    if (kind == kKindHornBook) {
        for (size_t i = 1; i < set.loudspeakers.size(); ++i)
            if (NameKey(set.loudspeakers[i].model.view()) == oldKey)
                set.loudspeakers[i].model = fallback;
        return;
    }
    for (size_t i = 1; i < set.faces.size(); ++i) {
        Face& f = set.faces[i];
        if (NameKey(f.frontMaterial.view()) == oldKey) f.frontMaterial = fallback;
        if (NameKey(f.rearMaterial.view()) == oldKey) f.rearMaterial = fallback;
    }
}

// Every item's entry id from its entry name; names no entry holds keep their id.
void LookUpIdsAgain(ProjectData& data, int kind) {
    ItemSet& set = data.set(0);
    auto lookUp = [&](const Text& name, std::int32_t& id) {
        std::int32_t found = ITEM_IdByName(data, 0, kind, name.str());
        if (found != kErrorMarker) id = found;
    };
    if (kind == kKindHornBook) {
        for (size_t i = 1; i < set.loudspeakers.size(); ++i)
            lookUp(set.loudspeakers[i].model, set.loudspeakers[i].modelId);
        return;
    }
    for (size_t i = 1; i < set.faces.size(); ++i) {
        lookUp(set.faces[i].frontMaterial, set.faces[i].frontMaterialId);
        lookUp(set.faces[i].rearMaterial, set.faces[i].rearMaterialId);
    }
}

}  // namespace

std::int32_t i_ReadBookEntry(BaseContext& ctx, int kind, ItemId entryId) {
    if (!IsBookKind(kind)) return 0;
    return ReadEntryBases(ctx, kind, entryId) == 0 ? 0 : kErrorMarker;
}

std::int32_t i_ReadBook(BaseContext& ctx, int kind, int mode) {
    if (kind != kKindHornBook && kind != kKindWallBook) return 0;
    std::string step = "DefnBase1";
    try {
        BookBases& bases = ctx.data.bases;
        const size_t size = BookOf(ctx.data.set(0), kind)->entries.size();
        if (kind == kKindHornBook) {
            bases.horns.assign(size, DefaultSpeakerModelBase());
            step = "DefnBase2";
            bases.lobes.assign(size, DefaultPatternBase());
            step = "DefnBase3";
            bases.phases.assign(size, DefaultPatternBase());
        } else {
            step = "DefnBase4";
            bases.walls.assign(size, DefaultWallBase());
        }
        step = "ReadBookEntry1";
        for (ItemId id : SelectEntries(ctx.data, kind, mode)) {
            step = "ReadBookEntry2";
            BookEntry& entry = BookOf(ctx.data.set(0), kind)->entries[static_cast<size_t>(id)];
            if (IsBuiltInBase(kind, entry)) continue;
            std::int32_t code = ReadEntryBases(ctx, kind, id);
            // Any failure, a damaged file (already reported) included, falls
            // back to the default entry; a missing file only when asked.
            if (code == 0 || (code == 1 && ctx.keepMissing)) continue;
            step = "ReadBookEntry3";
            ++ctx.fellBack;
            std::string oldKey = NameKey(entry.name.view());
            entry.name = DefaultBookName(kind);
            step = "ReadBookEntry4";
            RenameUsers(ctx.data.set(0), kind, oldKey);
        }
        if (mode == kBookActive) {
            step = "ReadBookEntry5";
            LookUpIdsAgain(ctx.data, kind);
        }
        return 0;
    } catch (...) {
        ctx.report.Trapped("i_ReadBook", step);
        return kErrorMarker;
    }
}

ProjectReadHooks MakeProjectReadHooks(BaseContext& ctx) {
    ProjectReadHooks hooks;
    hooks.completeBook = [&ctx](int kind, int mode) { return i_ReadBook(ctx, kind, mode); };
    return hooks;
}

}  // namespace orva
