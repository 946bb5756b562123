#pragma once
// MainView: the navigator's list, either large icons with their keys or a
// report over a ListTable. Both pages forward the same events: a double
// click or Enter on an item, and the item under a pointer moving with no
// button held, and the right button released over the list.
#include <QStackedWidget>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigator_view.h"

class QAbstractItemView;
class QListWidget;
class QTableView;

namespace orva::gui {

class ListTableModel;
class NavigatorImages;

class NavigatorList : public QStackedWidget {
    Q_OBJECT
  public:
    NavigatorList(const NavigatorImages& images, QWidget* parent = nullptr);
    ~NavigatorList() override;

    // As the NavigatorView port has them.
    void clearList();
    void setMode(ListMode mode);
    ListMode mode() const;
    void addIcon(const std::string& key, const std::string& text, int image, bool ghosted);
    // Shows the table in the report view, in the table's order.
    void showTable(std::shared_ptr<const ListTable> table);
    void setBackground(std::uint32_t rgb);
    std::string selectedKey() const;
    std::size_t count() const;

    QListWidget* icons() const { return icons_; }
    QTableView* report() const { return report_; }
    ListTableModel* model() const { return model_; }
    // The selected rows of the report as tab-separated lines (what Ctrl+C copies).
    QString selectedRowsText() const;

    // Hidden while it is filled: a focus it had comes back when it shows.
    void setVisible(bool visible) override;

  signals:
    void doubleClicked();
    // Backspace or Alt+Up: the user asks for the level above.
    void upRequested();
    void rightButtonReleased();
    void mouseMoved(bool overItem, int image, const std::string& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void sortBy(int column, Qt::SortOrder order);
    void fitColumns();
    void hover(QObject* viewport, const QPoint& pos);
    void selectCurrentIfNone(QAbstractItemView* view);

    const NavigatorImages& images_;
    QListWidget* icons_ = nullptr;
    QTableView* report_ = nullptr;
    ListTableModel* model_ = nullptr;
    bool focusWasHere_ = false;
    // Set while the columns are fitted, so that a width the user drags is
    // told from ours; the columns the user has sized are left as they are.
    bool fitting_ = false;
    std::vector<bool> userSized_;
};

}  // namespace orva::gui
