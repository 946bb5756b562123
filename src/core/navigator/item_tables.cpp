// The item tables: one row per item of a kind, with the item's twin after it
// where the table lists twins. Nothing is formatted before the view asks for
// a cell, so a table of a million vertices costs what one of ten does.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "data/item_access.h"
#include "data/item_geometry.h"
#include "data/item_names.h"
#include "navigator/table_texts.h"
#include "navigator/tables.h"
#include "platform/system.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kError = "!ERROR!";
constexpr const char* kPreparing = "Preparing List";
constexpr int kFirstWidth = 700;
constexpr int kOtherWidth = 900;
// The twin scan reports its progress this many rows apart.
constexpr std::int32_t kProgressStep = 4096;
// The twin flag pass asks for the record this many items ahead of the one it
// reads (about 10 KB ahead for records of 320 bytes): the processor's own
// prefetch stops at every 4 KB page, and the pass strides over one page every
// dozen records, so without it most flags of a large table wait on memory.
constexpr std::size_t kFlagsAhead = 32;

enum class Cell {
    Name,
    X,
    Y,
    Z,
    From,
    To,
    FrontMaterial,
    RearMaterial,
    Model,
    USteps,
    VSteps,
    XShift,
    YShift,
    Ver,
    Hor,
    Rot
};

struct Column {
    std::string header;
    Cell cell;
};

// The columns of a kind with their headers; empty for kinds without a table.
std::vector<Column> ColumnsOf(int kind, float lengthFactor) {
    const std::string unit = UnitText(lengthFactor);
    // x, y, z; listener seats keep a blank after the letter.
    auto position = [&](const char* gap) {
        return std::vector<Column>{{std::string("x") + gap + unit, Cell::X},
                                   {std::string("y") + gap + unit, Cell::Y},
                                   {std::string("z") + gap + unit, Cell::Z}};
    };
    const std::vector<Column> angles{{"ver [\xC2\xB0]", Cell::Ver},
                                     {"hor [\xC2\xB0]", Cell::Hor},
                                     {"rot [\xC2\xB0]", Cell::Rot}};
    auto join = [](std::vector<Column> a, const std::vector<Column>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    switch (kind) {
        case kKindVertex:
            return join({{"Vertex", Cell::Name}}, position(""));
        case kKindEdge:
            return {{"Edge", Cell::Name}, {"From", Cell::From}, {"To", Cell::To}};
        case kKindFace:
            return {{"Face", Cell::Name},
                    {"Front Material", Cell::FrontMaterial},
                    {"Rear Material", Cell::RearMaterial}};
        case kKindLoudspeaker:
            return join(
                join({{"Loudspeaker", Cell::Name}, {"Speaker Model", Cell::Model}}, position("")),
                angles);
        case kKindArea:
            return {{"Audience Area", Cell::Name},
                    {"uSteps ", Cell::USteps},
                    {"vSteps ", Cell::VSteps},
                    {"xShift" + unit, Cell::XShift},
                    {"yShift" + unit, Cell::YShift}};
        case kKindSeat:
            return join(join({{"Listener Seat", Cell::Name}}, position(" ")), angles);
        case kKindLamp:
            return join(join({{"Lamp", Cell::Name}}, position("")), angles);
        case kKindIrEmitter:
            return join(join({{"IR Emitter", Cell::Name}}, position("")), angles);
        default:
            return {};
    }
}

class ItemListTable : public ListTable {
  public:
    // Rows 1..count, or `rows` when `listed`.
    ItemListTable(const ProjectData& data, ItemKind kind, float lengthFactor,
                  std::vector<Column> columns, std::size_t count, bool listed,
                  std::vector<ItemId> rows)
        : data_(data),
          kind_(kind),
          lengthFactor_(lengthFactor),
          columns_(std::move(columns)),
          count_(count),
          listed_(listed),
          rows_(std::move(rows)) {}

    int columnCount() const override { return static_cast<int>(columns_.size()); }
    std::string header(int column) const override {
        return inColumns(column) ? columns_[static_cast<size_t>(column)].header : std::string();
    }
    int columnWidth(int column) const override {
        if (!inColumns(column)) return 0;
        return column == 0 ? kFirstWidth : kOtherWidth;
    }
    std::size_t rowCount() const override { return listed_ ? rows_.size() : count_; }
    std::string key(std::size_t row) const override {
        return row < rowCount() ? "T" + std::to_string(idOf(row)) : std::string();
    }
    std::string cell(std::size_t row, int column) const override {
        if (row >= rowCount() || !inColumns(column)) return "";
        const ItemId id = idOf(row);
        // The data may have been read again since the table was built.
        if (!IdInRange(data_, 0, kind_, id)) return kError;
        return cellOf(id, columns_[static_cast<size_t>(column)].cell);
    }

  private:
    bool inColumns(int column) const { return column >= 0 && column < columnCount(); }
    ItemId idOf(std::size_t row) const {
        return listed_ ? rows_[row] : static_cast<ItemId>(row + 1);
    }
    std::string length(float metres) const { return LengthText(metres, lengthFactor_); }
    std::string cellOf(ItemId id, Cell cell) const;

    const ProjectData& data_;
    ItemKind kind_;
    float lengthFactor_;
    std::vector<Column> columns_;
    std::size_t count_;
    bool listed_;
    std::vector<ItemId> rows_;
};

// Vertices, edges and faces are labelled by number elsewhere ("P3", "F2*");
// in the tables they show the name the user gave them, and the label only
// when they have none. Other kinds' labels are their names already.
std::string ItemName(const ProjectData& data, ItemKind kind, ItemId id) {
    const ItemSet& set = data.set(0);
    const auto index = static_cast<size_t>(std::llabs(static_cast<long long>(id)));
    auto named = [&](const auto& records) -> std::string {
        if (index == 0 || index >= records.size()) return "";
        const auto& r = records[index];
        return CleanText(id < 0 ? r.twinName.view() : r.name.view());
    };
    std::string name = kind == kKindVertex ? named(set.vertices)
                       : kind == kKindEdge ? named(set.edges)
                       : kind == kKindFace ? named(set.faces)
                                           : "";
    return name.empty() ? ITEM_Label_ID(data, kind, id) : name;
}

std::string ItemListTable::cellOf(ItemId id, Cell cell) const {
    QuietReport quiet;
    const ItemSet& set = data_.set(0);
    const auto index = static_cast<size_t>(std::llabs(id));
    switch (cell) {
        case Cell::Name:
            return ItemName(data_, kind_, id);
        case Cell::X:
        case Cell::Y:
        case Cell::Z: {
            Vec3 p{};
            if (ITEM_Vector1_ID(data_, quiet, kind_, id, p) != 0) return kError;
            return length(p[cell == Cell::X ? 0 : cell == Cell::Y ? 1 : 2]);
        }
        case Cell::From:
        case Cell::To: {
            std::array<ItemId, 2> ends{};
            if (ITEM_EdgeRim_ID(data_, quiet, id, ends) != 0) return kError;
            return ItemName(data_, kKindVertex, ends[cell == Cell::From ? 0 : 1]);
        }
        case Cell::FrontMaterial:
            return ITEM_Label_ID(data_, kKindWallBook, set.faces[index].frontMaterialId);
        case Cell::RearMaterial:
            if (!ITEM_FaceTwoFold_ID(data_, id)) return "-";
            return ITEM_Label_ID(data_, kKindWallBook, set.faces[index].rearMaterialId);
        case Cell::Model:
            return ITEM_Label_ID(data_, kKindHornBook, set.loudspeakers[index].modelId);
        case Cell::USteps:
            return std::to_string(set.areas[index].uSteps);
        case Cell::VSteps:
            return std::to_string(set.areas[index].vSteps);
        case Cell::XShift:
            return length(set.areas[index].xShift);
        case Cell::YShift:
            return length(set.areas[index].yShift);
        case Cell::Ver:
        case Cell::Hor:
        case Cell::Rot: {
            Vec3 a{};  // rot, ver, hor
            if (ITEM_Angles_ID(data_, quiet, kind_, id, a) != 0) return kError;
            return AngleText(a[cell == Cell::Rot ? 0 : cell == Cell::Ver ? 1 : 2]);
        }
    }
    return kError;
}

// Whether items 0..count of the kind have a twin, one byte each, taken in
// one pass over the records: the rows are then listed from this small array
// instead of a flag test that strides over a large record per row (which,
// for a million items, misses the cache on every row). The records
// kFlagsAhead items on are fetched while the flag in hand is read.
std::vector<std::uint8_t> TwinFlags(const ProjectData& data, ItemKind kind, std::int32_t count) {
    std::vector<std::uint8_t> twins(static_cast<size_t>(count) + 1, 0);
    if (!IsItemKind(kind) || !RoomSymmetryOn(data, 0)) return twins;
    auto& set = const_cast<ItemSet&>(data.set(0));
    DispatchKind(kind, 0, [&](auto k) {
        const auto& records = RecordsOf<decltype(k)::value>(set);
        const size_t n = std::min(twins.size(), records.size());
        auto hasTwin = [&](size_t i) -> std::uint8_t {
            return (static_cast<std::int32_t>(records[i].kindFlags) & kFlagHasTwin) != 0;
        };
        size_t i = 0;
        for (; i + kFlagsAhead < n; ++i) {
            __builtin_prefetch(&records[i + kFlagsAhead].kindFlags);
            twins[i] = hasTwin(i);
        }
        for (; i < n; ++i) twins[i] = hasTwin(i);
        return 0;
    });
    return twins;
}

// Items 1..count, each followed by its twin where it has one. Reports
// "Preparing List" every kProgressStep rows when the scan is long; an abort
// keeps the rows listed so far.
std::vector<ItemId> RowsWithTwins(const ProjectData& data, ItemKind kind, std::int32_t count,
                                  Busy* busy) {
    const std::vector<std::uint8_t> twins = TwinFlags(data, kind, count);
    std::vector<ItemId> rows;
    rows.reserve(static_cast<size_t>(count) +
                 static_cast<size_t>(std::count(twins.begin() + 1, twins.end(), 1)));
    const bool report = busy != nullptr && count > kProgressStep;
    if (report) busy->BUSY(kPreparing, 0, 0);
    for (ItemId id = 1; id <= count; ++id) {
        if (report && id % kProgressStep == 0 &&
            !busy->BUSY(kPreparing, static_cast<double>(id) / count, 0))
            break;
        rows.push_back(id);
        if (twins[static_cast<size_t>(id)]) rows.push_back(-id);
    }
    if (report) busy->BUSY(kPreparing, 1, 0);
    return rows;
}

}  // namespace

std::shared_ptr<const ListTable> ItemTable(const TableSources& sources, ItemKind kind,
                                           bool withTwins) {
    std::vector<Column> columns = ColumnsOf(kind, sources.lengthFactor);
    if (columns.empty()) return nullptr;
    const std::int32_t count = std::max(0, ITEM_Count_ID(sources.data, kind));
    // Without the room's symmetry no item has a twin: rows 1..n need no list.
    const bool listed = withTwins && RoomSymmetryOn(sources.data, 0);
    std::vector<ItemId> rows;
    if (listed) rows = RowsWithTwins(sources.data, kind, count, sources.busy);
    return std::make_shared<ItemListTable>(sources.data, kind, sources.lengthFactor,
                                           std::move(columns), static_cast<size_t>(count), listed,
                                           std::move(rows));
}

}  // namespace orva
