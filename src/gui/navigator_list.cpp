#include "navigator_list.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <vector>

#include "focus_highlight.h"
#include "list_table_model.h"
#include "navigator_images.h"
#include "twips.h"

namespace orva::gui {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// Room for about twelve characters and three lines under the picture.
QSize IconGrid(const QFontMetrics& fm) {
    return {std::max(96, fm.averageCharWidth() * 12),
            NavigatorImages::kLarge + 10 + 3 * fm.lineSpacing()};
}

// A report row is as high as its text or its small picture.
int RowHeight(const QFontMetrics& fm) {
    return std::max(fm.height(), NavigatorImages::kSmall) + 4;
}

// In the icon view a caption wraps at the width of the grid, not at the
// picture's: "Edit Light Sources" takes two lines instead of being cut.
class IconDelegate : public QStyledItemDelegate {
  public:
    explicit IconDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize grid = view_->gridSize();
        if (!grid.isValid()) return QStyledItemDelegate::sizeHint(option, index);
        // As wide as the grid, so that painting wraps the caption where
        // measuring did.
        QStyleOptionViewItem wide(option);
        wide.rect = QRect(QPoint(0, 0), QSize(grid.width() - 4, grid.height()));
        const QSize hint = QStyledItemDelegate::sizeHint(wide, index);
        return {std::max(hint.width(), wide.rect.width()), hint.height()};
    }

  private:
    QListView* view_;
};

// A fitted column is never wider than this, so that one long cell does not
// push the others out of sight.
int WidestFit(const QAbstractItemView* view) {
    return std::max(view->viewport()->width() / 2, view->fontMetrics().averageCharWidth() * 40);
}

// The report's column headers; tells how wide a header's text and sort
// mark need their section to be.
class ReportHeader : public QHeaderView {
  public:
    explicit ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    int contentsWidth(int section) const { return sectionSizeFromContents(section).width(); }
};

// Home and End go to the first and the last row, as in any list: the
// report's rows are its items, not its cells.
class ReportView : public QTableView {
  public:
    using QTableView::QTableView;

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
        return QTableView::moveCursor(action, modifiers);
    }
};

}  // namespace

NavigatorList::NavigatorList(const NavigatorImages& images, QWidget* parent)
    : QStackedWidget(parent), images_(images) {
    setObjectName("MainView");
    setAccessibleName(tr("Contents"));
    setAccessibleDescription(tr("The entries of the item chosen in the navigator"));

    icons_ = new QListWidget(this);
    icons_->setObjectName("MainView_Icons");
    icons_->setAccessibleName(tr("Contents"));
    icons_->setAccessibleDescription(tr("Double-click an entry to use it"));
    icons_->setViewMode(QListView::IconMode);
    icons_->setIconSize(QSize(NavigatorImages::kLarge, NavigatorImages::kLarge));
    icons_->setGridSize(IconGrid(icons_->fontMetrics()));
    icons_->setWordWrap(true);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setMovement(QListView::Static);
    icons_->setSelectionMode(QAbstractItemView::SingleSelection);
    icons_->setItemDelegate(new IconDelegate(icons_));

    report_ = new ReportView(this);
    report_->setObjectName("MainView_Report");
    report_->setAccessibleName(tr("Contents"));
    report_->setAccessibleDescription(tr("A table of the entries, one row each"));
    model_ = new ListTableModel(&images_, this);
    report_->setModel(model_);
    report_->setSelectionBehavior(QAbstractItemView::SelectRows);
    report_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report_->setShowGrid(false);
    report_->setWordWrap(false);
    report_->setTabKeyNavigation(false);
    report_->setIconSize(QSize(NavigatorImages::kSmall, NavigatorImages::kSmall));
    // Rows of one fixed height: the view then never measures a row's cells.
    QHeaderView* rows = report_->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(RowHeight(report_->fontMetrics()));
    auto* columns = new ReportHeader(report_);
    report_->setHorizontalHeader(columns);
    columns->setAccessibleName(tr("Columns"));
    columns->setAccessibleDescription(tr("Click a column to sort the rows by it"));
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(true);
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    connect(columns, &QHeaderView::sortIndicatorChanged, this, &NavigatorList::sortBy);
    connect(columns, &QHeaderView::sectionResized, this, [this](int column, int, int) {
        if (!fitting_ && column >= 0 && column < static_cast<int>(userSized_.size()))
            userSized_[column] = true;
    });
    // Rows scrolled into sight may hold wider cells.
    connect(report_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &NavigatorList::fitColumns);

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(icons_), static_cast<QAbstractItemView*>(report_)}) {
        addWidget(view);
        view->setMouseTracking(true);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { emit doubleClicked(); });
        ShowFocusInSelection(view, false);
    }
    setCurrentWidget(icons_);
}

void NavigatorList::setVisible(bool visible) {
    if (!visible && isVisible()) {
        const QWidget* focus = window()->focusWidget();
        focusWasHere_ = focus && isAncestorOf(focus);
    }
    QStackedWidget::setVisible(visible);
    if (visible && focusWasHere_) {
        focusWasHere_ = false;
        if (QWidget* page = currentWidget()) page->setFocus(Qt::OtherFocusReason);
    }
}

NavigatorList::~NavigatorList() = default;

void NavigatorList::clearList() {
    icons_->clear();
    model_->setTable(nullptr);
}

void NavigatorList::setMode(ListMode mode) {
    setCurrentWidget(mode == ListMode::Report ? static_cast<QWidget*>(report_) : icons_);
}

ListMode NavigatorList::mode() const {
    return currentWidget() == report_ ? ListMode::Report : ListMode::Icons;
}

void NavigatorList::addIcon(const std::string& key, const std::string& text, int image,
                            bool ghosted) {
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    item->setData(kKeyRole, QString::fromStdString(key));
    item->setData(kImageRole, image);
    item->setToolTip(item->text());
    item->setData(Qt::AccessibleTextRole, item->text());
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // A ghosted entry is greyed but still answers a double click.
    item->setIcon(ghosted ? images_.ghosted(image) : images_.icon(image));
    if (ghosted) item->setForeground(icons_->palette().brush(QPalette::Disabled, QPalette::Text));
    icons_->addItem(item);
}

void NavigatorList::showTable(std::shared_ptr<const ListTable> table) {
    QHeaderView* columns = report_->horizontalHeader();
    {
        // A new table comes in its own order.
        const QSignalBlocker quiet(columns);
        columns->setSortIndicator(-1, Qt::AscendingOrder);
    }
    model_->setTable(std::move(table));
    const double twipsPerPixel = TwipsPerPixel(this);
    userSized_.assign(model_->columnCount(), false);
    if (const ListTable* t = model_->table()) {
        fitting_ = true;
        for (int c = 0; c < model_->columnCount(); ++c)
            report_->setColumnWidth(
                c, std::max(1, static_cast<int>(std::lround(t->columnWidth(c) / twipsPerPixel))));
        fitting_ = false;
    }
    report_->scrollToTop();
    setMode(ListMode::Report);
    fitColumns();
}

// Each column at least as wide as the table asks, and as wide as its header
// and the widest of its cells in sight, measured in the list's font; a
// column only grows while the table is shown.
void NavigatorList::fitColumns() {
    const ListTable* table = model_->table();
    if (!table) return;
    const auto* header = static_cast<const ReportHeader*>(report_->horizontalHeader());
    const QFontMetrics fm(report_->font());
    const int rowHeight = std::max(1, report_->verticalHeader()->defaultSectionSize());
    // The rows in sight, the one cut at the bottom included.
    const int first = std::max(0, report_->rowAt(0));
    const int shown = std::min(report_->viewport()->height() / rowHeight + 1, 500);
    const int last = std::min(model_->rowCount(), first + shown);
    // The delegate's margins on both sides of a cell's text.
    const int margin =
        2 * (report_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, report_) + 1) +
        4;
    const int cap = WidestFit(report_);
    fitting_ = true;
    for (int c = 0; c < model_->columnCount() && c < static_cast<int>(userSized_.size()); ++c) {
        if (userSized_[c]) continue;
        int widest = header->contentsWidth(c);
        for (int r = first; r < last; ++r) {
            int w = fm.horizontalAdvance(model_->text(r, c)) + margin;
            if (c == 0 && model_->image(r) > 0) w += report_->iconSize().width() + 4;
            widest = std::max(widest, w);
        }
        const int want = std::min(widest, cap);
        if (want > report_->columnWidth(c)) report_->setColumnWidth(c, want);
    }
    fitting_ = false;
}

void NavigatorList::setBackground(std::uint32_t rgb) {
    const QColor background(QRgb(rgb & 0xFFFFFF));
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(icons_), static_cast<QAbstractItemView*>(report_)}) {
        QPalette p = view->palette();
        p.setColor(QPalette::Base, background);
        // Text that stays readable on whatever background is chosen.
        p.setColor(QPalette::Text, background.lightness() < 128 ? Qt::white : Qt::black);
        view->setPalette(p);
    }
}

std::string NavigatorList::selectedKey() const {
    if (mode() == ListMode::Icons) {
        QListWidgetItem* item = icons_->currentItem();
        if (!item || !item->isSelected()) {
            const QList<QListWidgetItem*> selected = icons_->selectedItems();
            item = selected.isEmpty() ? nullptr : selected.front();
        }
        return item ? item->data(kKeyRole).toString().toStdString() : std::string();
    }
    const QItemSelectionModel* selection = report_->selectionModel();
    const QModelIndex current = report_->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row()))
        return model_->key(current.row());
    const QItemSelection ranges = selection->selection();
    return ranges.isEmpty() ? std::string() : model_->key(ranges.front().top());
}

std::size_t NavigatorList::count() const {
    if (mode() == ListMode::Report && model_->table())
        return static_cast<std::size_t>(model_->rowCount());
    return static_cast<std::size_t>(icons_->count());
}

QString NavigatorList::selectedRowsText() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : report_->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r) rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return model_->copyText(rows);
}

void NavigatorList::sortBy(int column, Qt::SortOrder order) {
    // A table of a million rows takes a moment to order.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_->sort(column, order);
    QApplication::restoreOverrideCursor();
    if (report_->currentIndex().isValid()) report_->scrollTo(report_->currentIndex());
}

void NavigatorList::hover(QObject* viewport, const QPoint& pos) {
    if (viewport == icons_->viewport()) {
        if (const QListWidgetItem* item = icons_->itemAt(pos)) {
            emit mouseMoved(true, item->data(kImageRole).toInt(), item->text().toStdString());
            return;
        }
    } else if (const QModelIndex index = report_->indexAt(pos); index.isValid()) {
        emit mouseMoved(true, model_->image(index.row()),
                        model_->text(index.row(), 0).toStdString());
        return;
    }
    emit mouseMoved(false, 0, {});
}

// Tab into the list shows the focus on its first entry without selecting
// it; Enter then uses the entry the focus is on.
void NavigatorList::selectCurrentIfNone(QAbstractItemView* view) {
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || view->selectionModel()->hasSelection()) return;
    view->selectionModel()->select(current,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool NavigatorList::eventFilter(QObject* watched, QEvent* event) {
    const bool view = watched == icons_ || watched == report_;
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Ctrl+C belongs to the report even where a menu item has it.
            if (watched == report_ && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            if (!view) break;
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                selectCurrentIfNone(static_cast<QAbstractItemView*>(watched));
                emit doubleClicked();
                return true;
            }
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier) ||
                (key->key() == Qt::Key_Up && modifiers == Qt::AltModifier)) {
                emit upRequested();
                return true;
            }
            if (watched == report_ && key->matches(QKeySequence::Copy)) {
                QApplication::clipboard()->setText(selectedRowsText());
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (!view && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                hover(watched, static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::MouseButtonRelease:
            // The press has selected the item under the pointer.
            if (!view && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                emit rightButtonReleased();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (view)
                ShowFocusInSelection(static_cast<QAbstractItemView*>(watched),
                                     event->type() == QEvent::FocusIn);
            break;
        case QEvent::FontChange:
            if (watched == icons_) icons_->setGridSize(IconGrid(icons_->fontMetrics()));
            if (watched == report_) {
                report_->verticalHeader()->setDefaultSectionSize(RowHeight(report_->fontMetrics()));
                fitColumns();
            }
            break;
        case QEvent::Resize:
            // A taller list shows more rows.
            if (watched == report_->viewport()) fitColumns();
            break;
        default:
            break;
    }
    return QStackedWidget::eventFilter(watched, event);
}

}  // namespace orva::gui
