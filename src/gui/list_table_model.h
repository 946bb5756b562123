#pragma once
// The report view's model over a ListTable. The view asks only for the rows
// it paints, and the model asks the table only for those: showing a table of
// a million rows costs what showing a short one does. A sort keeps a
// permutation of the table's rows, so every row keeps its key.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/navigator_view.h"

namespace orva::gui {

class NavigatorImages;

class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // `images` gives the rows' small pictures; may be null.
    explicit ListTableModel(const NavigatorImages* images, QObject* parent = nullptr);
    ~ListTableModel() override;

    // Shows `table` (null: nothing) in the table's own order.
    void setTable(std::shared_ptr<const ListTable> table);
    const ListTable* table() const { return table_.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Orders the rows by a column: cells that read as numbers by their value
    // and before the texts, texts in natural order ("L2" before "L10", see
    // NaturalCompare); rows that compare
    // equal keep their table order. Column -1 restores the table's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The table's row shown at a view row.
    std::size_t tableRow(int viewRow) const;
    std::string key(int viewRow) const;
    int image(int viewRow) const;
    QString text(int viewRow, int column) const;
    // The rows as tab-separated lines, each ending in a line feed.
    QString copyText(const std::vector<int>& viewRows) const;

  private:
    struct Row {
        QStringList cells;
        int image = 0;
        bool ghosted = false;
    };
    const Row& cached(std::size_t tableRow) const;

    const NavigatorImages* images_;
    std::shared_ptr<const ListTable> table_;
    int rows_ = 0;
    int columns_ = 0;
    // View row -> table row; empty while the table's own order holds.
    std::vector<std::uint32_t> order_;
    // The rows painted lately, each asked of the table once; small, since
    // only what is on screen is asked for.
    mutable std::unordered_map<std::size_t, Row> cache_;
};

}  // namespace orva::gui
