#pragma once
// A list table whose texts are all worked out when it is built (the base
// and recent-projects tables: a few rows, each costly to find), with columns
// measured over their texts.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/navigator_view.h"

namespace orva {

using TextWidth = std::function<int(const std::string&)>;

class StoredTable : public ListTable {
  public:
    // `textWidth` measures in twips; empty: DefaultTextWidth.
    StoredTable(std::vector<std::string> headers, TextWidth textWidth);

    // Adds a row of one text per column (missing ones are empty), with the
    // picture and greyed state of its first cell.
    void addRow(std::string key, std::vector<std::string> cells, int image = 0,
                bool ghosted = false);

    int columnCount() const override { return static_cast<int>(headers_.size()); }
    std::string header(int column) const override;
    // The widest text of the column, header included, at least 700 twips,
    // plus 400 twips for the first column and 200 for the others.
    int columnWidth(int column) const override;
    std::size_t rowCount() const override { return keys_.size(); }
    std::string key(std::size_t row) const override;
    std::string cell(std::size_t row, int column) const override;
    int image(std::size_t row) const override;
    bool ghosted(std::size_t row) const override;

  private:
    bool inColumns(int column) const { return column >= 0 && column < columnCount(); }
    void measure(int column, const std::string& text);

    std::vector<std::string> headers_;
    TextWidth textWidth_;
    std::vector<int> widest_;
    std::vector<std::string> keys_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<int> images_;
    std::vector<bool> ghosted_;
};

}  // namespace orva
