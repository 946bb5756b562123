// The base tables: the entries of one of the project's books, whether the
// project's items use them, what the kind's library says of each entry's
// file, and where that file is.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/book_files.h"
#include "data/item_names.h"
#include "data/records_geometry.h"
#include "libraries/libraries.h"
#include "navigator/entry_tables.h"
#include "navigator/stored_table.h"
#include "platform/system.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kPreparing = "Preparing List";
constexpr const char* kCouldNotOpen = "Could not open";

// The names (as NameKey compares them) that the project's items of the
// using kind give for entries of `book`. Items of one kind mostly share a few
// names, so a name equal to the one before is not keyed again.
std::unordered_set<std::string> UsedNames(const ItemSet& set, int book) {
    std::unordered_set<std::string> used;
    std::string_view last;
    bool any = false;
    auto add = [&](const Text& name) {
        std::string_view v = name.view();
        if (any && v == last) return;
        used.insert(NameKey(v));
        last = v;
        any = true;
    };
    // Items from 1 on: index 0 is the kind's default entry.
    auto addEach = [&](const auto& records, auto name) {
        for (size_t i = 1; i < records.size(); ++i) add(records[i].*name);
    };
    switch (book) {
        case kKindHornBook:
            addEach(set.loudspeakers, &Loudspeaker::model);
            break;
        case kKindBulbBook:
            addEach(set.lamps, &Lamp::lightSource);
            break;
        case kKindWallBook:
        case kKindTapeBook:
            for (size_t i = 1; i < set.faces.size(); ++i) {
                const Face& f = set.faces[i];
                const bool wall = book == kKindWallBook;
                add(wall ? f.frontMaterial : f.frontTexture);
                if ((f.kindFlags & kFlagTwoFold) != 0) add(wall ? f.rearMaterial : f.rearTexture);
            }
            break;
        case kKindRadiatorBook:
            addEach(set.irEmitters, &IrEmitter::radiator);
            break;
        case kKindModulatorBook:
            addEach(set.irEmitters, &IrEmitter::modulator);
            break;
        default:
            break;
    }
    return used;
}

// What the kind's library reports for an entry's file: the speaker model's
// manufacturer, the light source's description, the material's or
// texture's description, the radiator's or modulator's name.
std::string LibraryText(Libraries* libraries, int book, const std::string& folder,
                        const std::string& baseName, const std::string& path) {
    if (libraries == nullptr) return kCouldNotOpen;
    std::string text;
    std::int32_t result = -1;
    switch (book) {
        case kKindHornBook: {
            SpeakerLibrary& speaker = libraries->speaker;
            const std::int32_t slot = speaker.Acquire(folder, baseName, true);
            if (slot <= 0) return kCouldNotOpen;
            result = speaker.Manufacturer(slot, text);
            speaker.Release(slot);
            break;
        }
        case kKindBulbBook:
            result = libraries->bases.LightSourceDescription(path, text);
            break;
        case kKindWallBook:
        case kKindTapeBook:
            result = libraries->bases.MaterialDescription(path, text);
            break;
        case kKindRadiatorBook:
            result = libraries->bases.RadiatorName(path, text);
            break;
        case kKindModulatorBook:
            result = libraries->bases.ModulatorName(path, text);
            break;
        default:
            break;
    }
    return result == 0 ? text : kCouldNotOpen;
}

}  // namespace

int BookOfBaseTable(int entry) {
    switch (entry) {
        case 100:
            return kKindHornBook;
        case 101:
            return kKindBulbBook;
        case 102:
            return kKindWallBook;
        case 103:
            return kKindTapeBook;
        case 104:
            return kKindRadiatorBook;
        case 105:
            return kKindModulatorBook;
        default:
            return 0;
    }
}

std::shared_ptr<const ListTable> BaseTable(const TableSources& sources, int entry) {
    const int book = BookOfBaseTable(entry);
    if (book == 0) return nullptr;
    const bool described = book == kKindWallBook || book == kKindTapeBook;
    auto table = std::make_shared<StoredTable>(
        std::vector<std::string>{KindLabel(book, false, false), "Used",
                                 described ? "Description" : "Manufacturer", "Path"},
        sources.textWidth);

    const ProjectData& data = sources.data;
    const std::unordered_set<std::string> used = UsedNames(data.set(0), book);
    const std::int32_t count = std::max(0, UpperBound(data.set(0), book));
    const std::vector<BookEntry>& entries = BookOf(data.set(0), book)->entries;
    QuietReport quiet;
    Busy* busy = sources.busy;
    if (busy != nullptr) busy->BUSY(kPreparing, 0, 0);
    for (ItemId id = 1; id <= count; ++id) {
        if (busy != nullptr && !busy->BUSY(kPreparing, static_cast<double>(id) / count, 0)) break;
        const BookEntry& e = entries[static_cast<size_t>(id)];
        const std::string folder = ITEM_BookPath(data, quiet, book, id);
        const std::string path = folder + ITEM_BookFile(data, quiet, book, kPartMain, id);
        table->addRow(
            "T" + std::to_string(id),
            {ITEM_Label_ID(data, book, id), used.count(NameKey(e.name.view())) ? "Yes" : "No",
             LibraryText(sources.libraries, book, folder, CleanText(e.baseName.view()), path),
             path});
    }
    if (busy != nullptr) busy->BUSY(kPreparing, 1, 0);
    return table;
}

}  // namespace orva
