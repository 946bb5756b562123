/*
 * Stores every cell text as each row is added and keeps the widest measured text per column, so
 * width and cell queries are plain lookups. Headers are measured in the constructor and each row
 * in addRow. Out-of-range rows and columns read as empty text, image 0 and not ghosted.
 */
#include "navigator/stored_table.h"

#include <algorithm>
#include <utility>

#include "navigator/tables.h"

namespace orva {
namespace {

// Widths are in twips; the margins are added after the 700 floor is applied.
constexpr int kNarrowest = 700;
constexpr int kFirstMargin = 400;
constexpr int kOtherMargin = 200;

}  // namespace

int DefaultTextWidth(const std::string& text) {
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    int characters = 0;
    // Counts each byte not of the form 10xxxxxx, so "né" (three bytes) is two characters, or 180
    // twips.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    return characters * 90;
}

StoredTable::StoredTable(std::vector<std::string> headers, TextWidth textWidth)
    : headers_(std::move(headers)),
      textWidth_(textWidth ? std::move(textWidth) : TextWidth(&DefaultTextWidth)),
      widest_(headers_.size(), 0) {
    for (int c = 0; c < columnCount(); ++c) measure(c, headers_[static_cast<size_t>(c)]);
}

void StoredTable::addRow(std::string key, std::vector<std::string> cells, int image, bool ghosted) {
    // Pads short rows with empty texts and cuts long ones, so that every stored row has exactly
    // columnCount cells, as cell() assumes.
    cells.resize(headers_.size());
    for (int c = 0; c < columnCount(); ++c) measure(c, cells[static_cast<size_t>(c)]);
    keys_.push_back(std::move(key));
    rows_.push_back(std::move(cells));
    images_.push_back(image);
    ghosted_.push_back(ghosted);
}

void StoredTable::measure(int column, const std::string& text) {
    int& widest = widest_[static_cast<size_t>(column)];
    widest = std::max(widest, textWidth_(text));
}

std::string StoredTable::header(int column) const {
    return inColumns(column) ? headers_[static_cast<size_t>(column)] : std::string();
}

int StoredTable::columnWidth(int column) const {
    if (!inColumns(column)) return 0;
    // Example: a first column whose widest text is 500 gives max(700, 500) + 400 = 1100; another
    // column at 900 gives 900 + 200 = 1100.
    return std::max(kNarrowest, widest_[static_cast<size_t>(column)]) +
           (column == 0 ? kFirstMargin : kOtherMargin);
}

std::string StoredTable::key(std::size_t row) const {
    return row < keys_.size() ? keys_[row] : std::string();
}

std::string StoredTable::cell(std::size_t row, int column) const {
    if (row >= rows_.size() || !inColumns(column)) return "";
    return rows_[row][static_cast<size_t>(column)];
}

int StoredTable::image(std::size_t row) const {
    return row < images_.size() ? images_[row] : 0;
}

bool StoredTable::ghosted(std::size_t row) const {
    return row < ghosted_.size() && ghosted_[row];
}

}  // namespace orva
