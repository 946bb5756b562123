/*
 * Serves a ListTable to Qt views through a row cache and an optional sort permutation. setTable
 * resets the model, its order and its cache. data, key, image and text map a view row through
 * tableRow to a table row and read it through cached, which converts a whole row once. sort builds
 * order_ and moves the persistent indexes with their rows. copyText reads the table directly.
 */
#include "list_table_model.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <numeric>

#include "navigator_images.h"
#include "text/natural_order.h"

namespace orva::gui {
namespace {

// Enough for several screens of rows; the cache starts again when full.
constexpr std::size_t kCachedRows = 1024;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// What a cell sorts by: its value when the whole cell reads as a finite
// number, else its text.
struct SortKey {
    bool numeric = false;
    double number = 0;
    std::string text;
};

// One leading '+' and blanks at either end are skipped, since from_chars takes none of them: "
// +12.5 " sorts as 12.5. The text key keeps the cell as given, blanks included.
SortKey KeyOf(const std::string& cell) {
    SortKey k;
    const char* first = cell.data();
    const char* last = first + cell.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    if (first < last && *first == '+') ++first;
    double value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // The trimmed range must be read whole. "12 m" stops at the blank and sorts as text. "inf" and
    // "nan" parse but are not finite, so they sort as text too, as does an empty or all-blank
    // cell.
    if (first < last && error == std::errc() && end == last && std::isfinite(value)) {
        k.numeric = true;
        k.number = value;
    } else {
        k.text = cell;
    }
    return k;
}

// In ascending order numbers come before any text; the descending sort passes its arguments
// swapped, so there the texts come first.
bool Less(const SortKey& a, const SortKey& b) {
    if (a.numeric != b.numeric) return a.numeric;
    if (a.numeric) return a.number < b.number;
    return NaturalCompare(a.text, b.text) < 0;
}

}  // namespace

ListTableModel::ListTableModel(const NavigatorImages* images, QObject* parent)
    : QAbstractTableModel(parent), images_(images) {}

ListTableModel::~ListTableModel() = default;

void ListTableModel::setTable(std::shared_ptr<const ListTable> table) {
    beginResetModel();
    table_ = std::move(table);
    // Qt counts rows in int, so a larger table shows only its first INT_MAX rows; a negative
    // column count becomes 0.
    rows_ = table_ ? static_cast<int>(std::min<std::size_t>(table_->rowCount(), INT_MAX)) : 0;
    columns_ = table_ ? std::max(0, table_->columnCount()) : 0;
    order_.clear();
    cache_.clear();
    endResetModel();
}

int ListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

std::size_t ListTableModel::tableRow(int viewRow) const {
    // An empty order_ is the identity. viewRow must be in range; the public callers check it
    // first.
    return order_.empty() ? static_cast<std::size_t>(viewRow) : order_[viewRow];
}

const ListTableModel::Row& ListTableModel::cached(std::size_t row) const {
    auto it = cache_.find(row);
    if (it != cache_.end()) return it->second;
    // The cache is dropped whole when full, so a reference returned earlier is valid only until a
    // later call for an uncached row.
    if (cache_.size() >= kCachedRows) cache_.clear();
    Row r;
    r.cells.reserve(columns_);
    for (int c = 0; c < columns_; ++c) r.cells.push_back(Q(table_->cell(row, c)));
    r.image = table_->image(row);
    r.ghosted = table_->ghosted(row);
    return cache_.emplace(row, std::move(r)).first->second;
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    if (!table_ || !index.isValid() || index.row() >= rows_ || index.column() >= columns_)
        return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:  // what a screen reader reads of the cell
            // The display text, the tooltip and the accessible text are the same cell text.
            return cached(tableRow(index.row())).cells[index.column()];
        case Qt::DecorationRole: {
            if (index.column() != 0 || !images_) return {};
            const Row& r = cached(tableRow(index.row()));
            // An image number of 0 or less means the row has no picture.
            if (r.image <= 0) return {};
            return r.ghosted ? images_->ghosted(r.image) : images_->icon(r.image);
        }
        case Qt::ForegroundRole:
            // Ghosted rows draw their text in the palette's disabled text colour; other rows keep
            // the view's own.
            if (!cached(tableRow(index.row())).ghosted) return {};
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        default:
            return {};
    }
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Anything but the text of a column header in range gets the base class's answer.
    if (orientation != Qt::Horizontal ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !table_ || section < 0 ||
        section >= columns_)
        return QAbstractTableModel::headerData(section, orientation, role);
    return Q(table_->header(section));
}

void ListTableModel::sort(int column, Qt::SortOrder order) {
    if (!table_) return;
    std::vector<std::uint32_t> sorted;
    // A column out of range leaves sorted empty, so order_ becomes empty and the table's own order
    // returns; this is how column -1 works.
    if (column >= 0 && column < columns_) {
        // Each cell of the column is asked of the table once, before sorting, rather than on every
        // comparison.
        std::vector<SortKey> keys(rows_);
        for (int r = 0; r < rows_; ++r) keys[r] = KeyOf(table_->cell(r, column));
        sorted.resize(rows_);
        std::iota(sorted.begin(), sorted.end(), 0u);
        // The indices start in table order and the sort is stable, so equal rows keep their table
        // order in both directions; the descending branch swaps Less's arguments rather than
        // reversing the result, so ties are not reversed.
        if (order == Qt::AscendingOrder)
            std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
                return Less(keys[a], keys[b]);
            });
        else
            std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
                return Less(keys[b], keys[a]);
            });
    }

    // The persistent indexes are read after the announcement and mapped to table rows under the
    // old order_, before it is replaced.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row follow their rows.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> rowsBefore;
    rowsBefore.reserve(before.size());
    for (const QModelIndex& i : before) rowsBefore.push_back(tableRow(i.row()));
    order_ = std::move(sorted);
    if (!before.isEmpty()) {
        // viewRowOf is the inverse permutation: order_ {2,0,1} gives viewRowOf {1,2,0}, so a
        // selection on table row 0 moves to view row 1.
        std::vector<std::uint32_t> viewRowOf(order_.empty() ? 0 : rows_);
        for (int v = 0; v < static_cast<int>(order_.size()); ++v) viewRowOf[order_[v]] = v;
        QModelIndexList after;
        after.reserve(before.size());
        for (int i = 0; i < before.size(); ++i) {
            const std::size_t r = rowsBefore[i];
            // With the table's own order back, the view row is the table row.
            const int v = order_.empty() ? static_cast<int>(r) : static_cast<int>(viewRowOf[r]);
            after.push_back(index(v, before[i].column()));
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::string ListTableModel::key(int viewRow) const {
    if (!table_ || viewRow < 0 || viewRow >= rows_) return {};
    return table_->key(tableRow(viewRow));
}

int ListTableModel::image(int viewRow) const {
    if (!table_ || viewRow < 0 || viewRow >= rows_) return 0;
    return cached(tableRow(viewRow)).image;
}

QString ListTableModel::text(int viewRow, int column) const {
    if (!table_ || viewRow < 0 || viewRow >= rows_ || column < 0 || column >= columns_) return {};
    return cached(tableRow(viewRow)).cells[column];
}

QString ListTableModel::copyText(const std::vector<int>& viewRows) const {
    QString out;
    if (!table_) return out;
    // Asked of the table directly: a copy of many rows must not sweep the
    // cache of the rows on screen.
    for (int v : viewRows) {
        // View rows out of range are skipped. Two rows "a","b" and "c","d" give "a\tb\nc\td\n".
        if (v < 0 || v >= rows_) continue;
        const std::size_t r = tableRow(v);
        for (int c = 0; c < columns_; ++c) {
            if (c) out += QLatin1Char('\t');
            out += Q(table_->cell(r, c));
        }
        out += QLatin1Char('\n');
    }
    return out;
}

}  // namespace orva::gui
