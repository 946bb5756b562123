// The navigator's controls of the main window on the offscreen platform:
// the tree by keys, the icon list and its events, the report view over a
// table of a million rows, its sorting and copying, the image lists, and
// what a screen reader finds of them.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "app/main_module.h"
#include "fakes.h"
#include "gui_host.h"
#include "list_table_model.h"
#include "main_frm.h"
#include "navigator_images.h"
#include "navigator_list.h"
#include "navigator_tree.h"
#include "twips.h"
#include "widget_lookup.h"

using namespace orva;
using testing::Child;

namespace {

// Rows of vertices; remembers every row it was asked for.
class CountingTable : public ListTable {
  public:
    // Only the row count is stored; every cell is computed on demand.
    explicit CountingTable(std::size_t rows) : rows_(rows) {}
    int columnCount() const override { return 4; }
    std::string header(int c) const override {
        // A static table indexed directly by `c`, so `c` must be 0 to 3 to match `columnCount()`.
        static const char* kHeaders[] = {"Vertex", "x [m]", "y [m]", "z [m]"};
        return kHeaders[c];
    }
    // The widths are in twips; the test converts them with `TwipsPerPixel` before comparing them
    // with pixel widths.
    int columnWidth(int c) const override { return c == 0 ? 700 : 900; }
    std::size_t rowCount() const override { return rows_; }
    // Keys are one-based: row 0 is "T1" and row 999999 is "T1000000".
    std::string key(std::size_t row) const override { return "T" + std::to_string(row + 1); }
    // Each call is counted, and its row is recorded. Column 0 gives "V" plus the one-based row.
    // Other columns give 0.25·row + c to two decimals: row 2, column 1 gives 0.5 + 1 = "1.50".
    std::string cell(std::size_t row, int c) const override {
        ++cellCalls;
        askedRows.insert(row);
        if (c == 0) return "V" + std::to_string(row + 1);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", 0.25 * static_cast<double>(row) + c);
        return text;
    }
    // Mutable because `cell()` is const yet has to count its calls.
    mutable std::size_t cellCalls = 0;
    // A set, so a row asked for several times is stored once. The test expects `cellCalls` to
    // equal its size times four, meaning each cell is asked for exactly once.
    mutable std::set<std::size_t> askedRows;

  private:
    std::size_t rows_;
};

// A table given as its cells; keys "T1".., images by row.
class CellTable : public ListTable {
  public:
    // `images` is optional; with the default empty vector, every row gets image 0.
    CellTable(std::vector<std::string> headers, std::vector<std::vector<std::string>> rows,
              std::vector<int> images = {})
        : headers_(std::move(headers)), rows_(std::move(rows)), images_(std::move(images)) {}
    int columnCount() const override { return static_cast<int>(headers_.size()); }
    std::string header(int c) const override { return headers_[c]; }
    int columnWidth(int) const override { return 900; }
    std::size_t rowCount() const override { return rows_.size(); }
    std::string key(std::size_t row) const override { return "T" + std::to_string(row + 1); }
    std::string cell(std::size_t row, int c) const override { return rows_[row][c]; }
    // Rows past the end of `images_` fall back to image 0 rather than indexing out of range.
    int image(std::size_t row) const override { return row < images_.size() ? images_[row] : 0; }

  private:
    std::vector<std::string> headers_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<int> images_;
};

// Sends a button-less move straight to the viewport, which handles it before the call returns, so
// the hover signals are already emitted when the next line runs.
void MoveMouse(QWidget* viewport, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// What a real double click sends: QTest's double click alone has no press.
void DoubleClick(QWidget* viewport, QPoint pos) {
    // A click, then a press, the double-click event and a release. This gives the view the same
    // press, release, press, double-click, release order the platform would deliver.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mousePress(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}

void ClickHeader(QTableView* view, int column) {
    QHeaderView* header = view->horizontalHeader();
    // Aims at the horizontal middle of the section as it currently sits in the viewport, at half
    // the header's height.
    QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
              header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The keys of the report's rows in view order.
std::vector<std::string> Keys(const gui::ListTableModel& model) {
    std::vector<std::string> keys;
    // `model.key(r)` follows the sorted view row, so after a sort this lists keys in display
    // order.
    for (int r = 0; r < model.rowCount(); ++r) keys.push_back(model.key(r));
    return keys;
}

// True as soon as any pixel differs from the top-left one. A single-colour picture, and an empty
// image, both give false.
bool NonUniform(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return true;
    return false;
}

}  // namespace

class NavigatorControlsTest : public QObject {
    Q_OBJECT

    struct Fixture : testing::TestApp {
        // Members are built in declaration order: `core`, then `frm` on it, then the lookups by
        // object name. `model` is the list's model, bound once and used by every test.
        MainModule core{ports()};
        gui::MainFrm frm{core};
        gui::NavigatorList* list = Child<gui::NavigatorList>(frm, "MainView");
        QTableView* report = Child<QTableView>(frm, "MainView_Report");
        QListWidget* icons = Child<QListWidget>(frm, "MainView_Icons");
        gui::ListTableModel& model = *list->model();
        Fixture() {
            frm.resize(1000, 700);
            frm.show();
            // Stops the whole run if the window never becomes exposed, since no later geometry or
            // painting check would mean anything.
            if (!QTest::qWaitForWindowExposed(&frm)) qFatal("main window not exposed");
        }
    };

  private slots:
    void headerHoverPictureAndBackground() {
        Fixture f;
        f.frm.setCurrentLeaf(87, "Mapping");
        f.frm.setPickLeaf(36, "Double-Click to use: C7, 2D");
        QCOMPARE(Child<QLabel>(f.frm, "CurrLeaf_Lbl")->text(), QString("Mapping"));
        QCOMPARE(Child<QLabel>(f.frm, "CurrIcon_Lbl")->text(),
                 QString("Double-Click to use: C7, 2D"));
        QVERIFY(!Child<QLabel>(f.frm, "CurrLeaf_Pbx")->pixmap().isNull());
        QVERIFY(!Child<QLabel>(f.frm, "PickLeaf_Pbx")->pixmap().isNull());
        // Image 0 with an empty text clears the pick picture.
        f.frm.setPickLeaf(0, "");
        QVERIFY(Child<QLabel>(f.frm, "PickLeaf_Pbx")->pixmap().isNull());

        f.frm.listSetVisible(false);
        QVERIFY(f.list->isHidden());
        f.frm.listSetVisible(true);
        QVERIFY(f.list->isVisible());
        // 0x102030 splits into red 0x10, green 0x20 and blue 0x30, and becomes the base colour of
        // both the icon view and the report.
        f.frm.listSetBackground(0x102030);
        QCOMPARE(f.icons->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
        QCOMPARE(f.report->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
    }

    void treeFindsNodesByKey() {
        Fixture f;
        auto* tree = Child<gui::NavigatorTree>(f.frm, "MainTree");
        std::vector<std::string> clicked;
        connect(tree, &gui::NavigatorTree::nodeClicked, tree,
                [&](const std::string& key) { clicked.push_back(key); });

        QVERIFY(f.frm.treeAdd("", "C0", "ORVA 4.0", 1));
        QVERIFY(f.frm.treeAdd("C0", "C1", "Start Working", 1));
        QVERIFY(f.frm.treeAdd("C0", "C360", "Probe", 88));
        // The last argument names the sibling to insert in front of. C80 therefore lands before
        // C360, not after it.
        QVERIFY(f.frm.treeAdd("C0", "C80", "Hall", 1, "C360"));  // in front of a sibling
        QVERIFY(f.frm.treeAdd("C80", "C90", "Room Edit", 115));
        QVERIFY(f.frm.treeAdd("C90", "C92", "Vertices (24)", 98));
        // C92 is not a child of C0, so the new node is appended at the end instead.
        QVERIFY(f.frm.treeAdd("C0", "C450", "Tools", 1, "C92"));  // not a sibling: appended
        // A key already in the tree is refused, as is a parent key that does not exist.
        QVERIFY(!f.frm.treeAdd("C0", "C1", "again", 1));
        QVERIFY(!f.frm.treeAdd("C999", "C2", "no parent", 1));
        QCOMPARE(f.frm.treeChildren("C0"), (std::vector<std::string>{"C1", "C80", "C360", "C450"}));
        // The empty key stands for the top level, which holds only C0.
        QCOMPARE(f.frm.treeChildren(""), std::vector<std::string>{"C0"});

        f.frm.treeSetText("C80", "Concert Hall");
        QCOMPARE(f.frm.treeText("C80"), std::string("Concert Hall"));
        f.frm.treeSetExpanded("C0", true);
        QVERIFY(tree->node("C0")->isExpanded());

        // Selecting shows the node, without a click of the user.
        f.frm.treeSelect("C92");
        QCOMPARE(f.frm.treeSelected(), std::string("C92"));
        QVERIFY(tree->node("C80")->isExpanded() && tree->node("C90")->isExpanded());
        // An unknown key leaves the selection where it was.
        f.frm.treeSelect("C777");
        QCOMPARE(f.frm.treeSelected(), std::string("C92"));
        // Neither `treeSelect` call emitted `nodeClicked`; only the user's actions below do.
        QVERIFY(clicked.empty());

        // Removal takes the children along, and their keys are free again.
        f.frm.treeRemove("C80");
        QVERIFY(!f.frm.treeHas("C80") && !f.frm.treeHas("C90") && !f.frm.treeHas("C92"));
        // The selected C92 went with C80, so nothing is selected.
        QCOMPARE(f.frm.treeSelected(), std::string());
        QCOMPARE(f.frm.treeChildren("C0"), (std::vector<std::string>{"C1", "C360", "C450"}));
        // The freed key C80 can be reused, and it again goes in front of C360.
        QVERIFY(f.frm.treeAdd("C0", "C80", "Hall", 1, "C360"));
        QCOMPARE(f.frm.treeChildren("C0"), (std::vector<std::string>{"C1", "C80", "C360", "C450"}));
        f.frm.treeRemove("C777");

        // The user's click, and the keyboard's move, are node clicks.
        QRect rect = tree->visualItemRect(tree->node("C360"));
        // The click selects C360. Up then moves to C80, the node shown just above it because C80
        // is collapsed. That gives two recorded clicks in this order.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(clicked, (std::vector<std::string>{"C360", "C80"}));

        // After clearing, even the root key C0 is free again.
        f.frm.treeClear();
        QVERIFY(!f.frm.treeHas("C0"));
        QVERIFY(f.frm.treeAdd("", "C0", "ORVA 4.0", 1));
    }

    void iconsCarryKeysAndForwardEvents() {
        Fixture f;
        int doubleClicks = 0;
        std::vector<std::tuple<bool, int, std::string>> moves;
        connect(f.list, &gui::NavigatorList::doubleClicked, f.list, [&] { ++doubleClicks; });
        connect(f.list, &gui::NavigatorList::mouseMoved, f.list,
                [&](bool over, int image, const std::string& text) {
                    moves.emplace_back(over, image, text);
                });

        f.frm.listSetMode(ListMode::Icons);
        // The fourth argument marks the entry as ghosted. Item 0 is therefore drawn in the
        // disabled text colour while staying enabled.
        f.frm.listAddIcon("C170", "Standard View", 89, true);
        f.frm.listAddIcon("L271", "Save Project", 9, false);
        QCOMPARE(f.frm.listCount(), std::size_t(2));
        // Adding icons selects nothing.
        QCOMPARE(f.frm.listSelected(), std::string());
        QListWidgetItem* ghosted = f.icons->item(0);
        QCOMPARE(ghosted->foreground().color(),
                 f.icons->palette().color(QPalette::Disabled, QPalette::Text));
        QVERIFY(ghosted->flags() & Qt::ItemIsEnabled);  // still answers a double click

        QTest::qWait(0);  // the icon view lays its items out
        QRect first = f.icons->visualItemRect(ghosted);
        // The double click both selects C170 and emits `doubleClicked` exactly once.
        DoubleClick(f.icons->viewport(), first.center());
        QCOMPARE(f.frm.listSelected(), std::string("C170"));
        QCOMPARE(doubleClicks, 1);
        f.icons->setFocus();
        QTest::keyClick(f.icons, Qt::Key_Right);
        QCOMPARE(f.frm.listSelected(), std::string("L271"));
        // Return on the selected icon counts as a second double click.
        QTest::keyClick(f.icons, Qt::Key_Return);
        QCOMPARE(doubleClicks, 2);

        MoveMouse(f.icons->viewport(), first.center());
        // A point two pixels in from the bottom-right corner of the viewport, with no icon under
        // it. The second move must report "not over" with image 0 and an empty text.
        MoveMouse(f.icons->viewport(),
                  QPoint(f.icons->viewport()->width() - 2, f.icons->viewport()->height() - 2));
        // Each move emits exactly one `mouseMoved`, the first for the icon that was under the
        // pointer.
        QCOMPARE(moves.size(), std::size_t(2));
        QCOMPARE(moves[0], std::make_tuple(true, 89, std::string("Standard View")));
        QCOMPARE(moves[1], std::make_tuple(false, 0, std::string()));

        f.frm.listClear();
        QCOMPARE(f.frm.listCount(), std::size_t(0));
    }

    void enterUsesTheEntryWithTheFocus() {
        // Tab into the list puts the focus on an entry without selecting it;
        // Enter acts on that entry, in the icons as in the report.
        Fixture f;
        int doubleClicks = 0;
        connect(f.list, &gui::NavigatorList::doubleClicked, f.list, [&] { ++doubleClicks; });
        f.frm.listSetMode(ListMode::Icons);
        f.frm.listAddIcon("L381", "Auralize File", 81, false);
        f.frm.listAddIcon("L382", "DODA - Auralisation", 81, false);
        f.icons->setFocus();
        // `NoUpdate` makes row 1 current without selecting it, which is why `listSelected` is
        // still empty here.
        f.icons->selectionModel()->setCurrentIndex(f.icons->model()->index(1, 0),
                                                   QItemSelectionModel::NoUpdate);
        QCOMPARE(f.frm.listSelected(), std::string());
        QTest::keyClick(f.icons, Qt::Key_Return);
        QCOMPARE(doubleClicks, 1);
        // Return selected the current entry as well as emitting the double click.
        QCOMPARE(f.frm.listSelected(), std::string("L382"));

        // Showing a table switches the list to the report. `Key_Enter` is then checked there
        // alongside `Key_Return`, which was checked in the icons.
        f.frm.listShowTable(std::make_shared<CellTable>(
            std::vector<std::string>{"Project", "Date", "Path"},
            std::vector<std::vector<std::string>>{{"Hall", "-", "/a/"}, {"Dome", "-", "/b/"}},
            std::vector<int>{0, 0}));
        f.report->setFocus();
        f.report->selectionModel()->setCurrentIndex(f.model.index(1, 0),
                                                    QItemSelectionModel::NoUpdate);
        QTest::keyClick(f.report, Qt::Key_Enter);
        QCOMPARE(doubleClicks, 2);
        // The key of the second row, one-based.
        QCOMPARE(f.frm.listSelected(), std::string("T2"));
    }

    void reportOfAMillionRowsAsksOnlyForVisibleRows() {
        Fixture f;
        auto table = std::make_shared<CountingTable>(1000000);
        f.frm.listShowTable(table);
        QCOMPARE(f.frm.listMode(), ListMode::Report);
        QCOMPARE(f.frm.listCount(), std::size_t(1000000));
        // Painting the report offscreen is what makes the model ask for cells.
        f.report->grab();

        // Counts a partly shown last row as well. For example, a 600 px viewport with 30 px rows
        // gives 600 / 30 + 1 = 21 rows.
        const int visible = f.report->viewport()->height() / f.report->rowHeight(0) + 1;
        QVERIFY(!table->askedRows.empty());
        QVERIFY2(
            table->askedRows.size() <= std::size_t(visible),
            qPrintable(
                QString("%1 rows asked, %2 visible").arg(table->askedRows.size()).arg(visible)));
        // The highest row asked for must lie on the first screen; nothing further down was
        // fetched.
        QVERIFY(*table->askedRows.rbegin() < std::size_t(visible));
        // Four columns per asked row, and no cell asked for twice.
        QCOMPARE(table->cellCalls, table->askedRows.size() * 4);  // each cell once

        QHeaderView* header = f.report->horizontalHeader();
        QCOMPARE(f.model.headerData(1, Qt::Horizontal).toString(), QString("x [m]"));
        QCOMPARE(header->count(), 4);
        // At 15 twips per pixel, for example, the table's 700 twips become 47 px as a lower bound
        // for column 0.
        const double twips = gui::TwipsPerPixel(f.report);
        // The table's widths at least; wider where the header or a cell needs it.
        QVERIFY(f.report->columnWidth(0) >= int(std::lround(700 / twips)));
        QVERIFY(f.report->columnWidth(3) >= int(std::lround(900 / twips)));
        QCOMPARE(f.model.data(f.model.index(0, 0)).toString(), QString("V1"));
        // Row 2, column 1 gives 0.25 × 2 + 1 = "1.50".
        QCOMPARE(f.model.data(f.model.index(2, 1)).toString(), QString("1.50"));

        // The end of the table, likewise.
        table->askedRows.clear();
        f.report->setFocus();
        QTest::keyClick(f.report, Qt::Key_End);
        f.report->grab();
        QCOMPARE(f.frm.listSelected(), std::string("T1000000"));
        // 999999 is the last row's index, and its key is "T1000000".
        QVERIFY(table->askedRows.count(999999));
        QVERIFY(table->askedRows.size() <= std::size_t(visible));
        QCOMPARE(f.model.data(f.model.index(999999, 0)).toString(), QString("V1000000"));

        // Hovering names the row under the pointer.
        std::tuple<bool, int, std::string> moved;
        connect(f.list, &gui::NavigatorList::mouseMoved, f.list,
                [&](bool over, int image, const std::string& text) {
                    moved = {over, image, text};
                });
        // The pointer rests on column 2 of the last row, yet the text reported is that row's
        // column-0 text.
        QRect last = f.report->visualRect(f.model.index(999999, 2));
        MoveMouse(f.report->viewport(), last.center());
        QCOMPARE(moved, std::make_tuple(true, 0, std::string("V1000000")));

        QTest::keyClick(f.report, Qt::Key_Home);
        QCOMPARE(f.frm.listSelected(), std::string("T1"));
        QTest::keyClick(f.report, Qt::Key_PageDown);
        // One PageDown moves the current row by more than ten rows.
        QVERIFY(f.report->currentIndex().row() > 10);
    }

    void sortsByClickedColumn() {
        Fixture f;
        f.frm.listShowTable(std::make_shared<CellTable>(
            std::vector<std::string>{"Name", "Value"},
            std::vector<std::vector<std::string>>{
                {"b", "10.00"}, {"A", "9.00"}, {"c", "-1.50"}, {"B", "x"}, {"a", "9.00"}}));
        // Row 0 is selected before sorting so the cases below can check that the selection follows
        // its row.
        f.report->selectRow(0);
        QCOMPARE(f.frm.listSelected(), std::string("T1"));

        // Values 10, 9, −1.5, "x", 9 ascend as −1.5 (T3), 9 (T2), 9 (T5), 10 (T1), then the text
        // "x" (T4). Descending puts the text first and keeps T2 ahead of T5. Names b, A, c, B, a
        // sort as A, a, b, B, c, ties in their table order.
        struct Case {
            int column;
            std::vector<std::string> keys;
        } cases[] = {
            // Numbers by value and before texts; equal values keep their order.
            {1, {"T3", "T2", "T5", "T1", "T4"}},
            {1, {"T4", "T1", "T2", "T5", "T3"}},  // the same column again: descending
            // Texts without regard to case.
            {0, {"T2", "T5", "T1", "T4", "T3"}},
        };
        for (const Case& c : cases) {
            ClickHeader(f.report, c.column);
            QCOMPARE(Keys(f.model), c.keys);
            QCOMPARE(f.frm.listSelected(), std::string("T1"));  // the selection keeps its row
        }
        // After the name sort, T1's row ("b", "10.00") sits at view row 2.
        QCOMPARE(f.model.data(f.model.index(2, 0)).toString(), QString("b"));
        QCOMPARE(f.model.data(f.model.index(2, 1)).toString(), QString("10.00"));

        // A new table comes in its own order.
        f.frm.listShowTable(std::make_shared<CellTable>(
            std::vector<std::string>{"Name"}, std::vector<std::vector<std::string>>{{"z"}, {"y"}}));
        QCOMPARE(Keys(f.model), (std::vector<std::string>{"T1", "T2"}));
        // Section −1 means no column shows a sort indicator.
        QCOMPARE(f.report->horizontalHeader()->sortIndicatorSection(), -1);

        // Names with numbers in them: by the numbers' values.
        f.frm.listShowTable(std::make_shared<CellTable>(
            std::vector<std::string>{"Loudspeaker"},
            std::vector<std::vector<std::string>>{{"L10"}, {"L2"}, {"l1"}, {"L2a"}}));
        ClickHeader(f.report, 0);
        // "L10", "L2", "l1", "L2a" order by their numbers, ignoring case: l1 (T3), L2 (T2), L2a
        // (T4), L10 (T1).
        QCOMPARE(Keys(f.model), (std::vector<std::string>{"T3", "T2", "T4", "T1"}));
    }

    void columnsFitTheirHeaderAndWidestCellInSight() {
        Fixture f;
        std::vector<std::vector<std::string>> rows{{"Stage", "ABSORBER", "-"}};
        // 299 rows of short texts come first, so the long material name in row 300 starts far
        // below the visible part.
        for (int i = 2; i < 300; ++i) rows.push_back({"F" + std::to_string(i), "WALL", "-"});
        const std::string below = "Perforated gypsum panel";  // out of sight at first
        rows.push_back({"F300", below, "-"});
        f.frm.listShowTable(std::make_shared<CellTable>(
            std::vector<std::string>{"Face", "Front Material", "Rear Material"}, rows));
        QHeaderView* header = f.report->horizontalHeader();
        // Neither elided by the header nor by the cell's delegate.
        auto fits = [&](int column, const std::string& cell) {
            // The focus frame's horizontal margin plus one pixel, on each side of the cell text.
            const int margins =
                2 * (f.report->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                    f.report) + 1);
            const int width = f.report->columnWidth(column);
            const QString title = f.model.headerData(column, Qt::Horizontal).toString();
            const int headerMargins =
                2 * f.report->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            // A column fits only if it is at least as wide as both its title plus header margins
            // and the given cell text plus cell margins.
            return width >= header->fontMetrics().horizontalAdvance(title) + headerMargins &&
                   width >= f.report->fontMetrics().horizontalAdvance(QString::fromStdString(cell)) +
                                margins;
        };
        QVERIFY(fits(0, "Stage"));
        QVERIFY(fits(1, "ABSORBER"));
        QVERIFY(fits(2, "-"));
        QVERIFY2(!fits(1, below), "only the rows in sight are measured");

        // The user's width stays; scrolling widens the others as needed.
        const int narrow = header->minimumSectionSize();
        // The user narrows column 2 to its minimum. Scrolling to the long cell must then widen
        // column 1 and leave column 2 alone.
        header->resizeSection(2, narrow);
        f.report->scrollToBottom();
        QVERIFY(fits(1, below));
        QCOMPARE(f.report->columnWidth(2), narrow);

        // A larger font (an options change) widens the columns again.
        QFont large = f.report->font();
        large.setPointSizeF(large.pointSizeF() * 2);
        f.report->setFont(large);
        f.report->scrollToTop();
        QVERIFY(fits(0, "Stage"));
        QVERIFY(fits(1, "ABSORBER"));
        // However long its cells, a column leaves room for the others: at
        // most half the list or forty characters, whichever is wider.
        f.frm.listShowTable(std::make_shared<CellTable>(
            std::vector<std::string>{"Path"},
            std::vector<std::vector<std::string>>{{std::string(400, 'x')}}));
        // A single 400-character cell. The column is capped at the larger of half the viewport
        // width or 40 average characters.
        QVERIFY(f.report->columnWidth(0) <=
                std::max(f.report->viewport()->width() / 2,
                         f.report->fontMetrics().averageCharWidth() * 40));
    }

    void copiesSelectedRowsAndRunsTheRow() {
        Fixture f;
        f.frm.listShowTable(std::make_shared<CellTable>(
            std::vector<std::string>{"Face", "Front Material", "Rear Material"},
            std::vector<std::vector<std::string>>{
                {"F1", "WALL", "-"}, {"F2", "Glass", "Wood"}, {"F3", "WALL", "-"}},
            std::vector<int>{0, 94, 0}));
        int doubleClicks = 0;
        connect(f.list, &gui::NavigatorList::doubleClicked, f.list, [&] { ++doubleClicks; });

        f.report->setFocus();
        // A click on row 2, then a Ctrl-click on row 0, selects both rows. Copy writes them in
        // table order, cells separated by tabs and each row ended by a newline.
        QTest::mouseClick(f.report->viewport(), Qt::LeftButton, {},
                          f.report->visualRect(f.model.index(2, 0)).center());
        QTest::mouseClick(f.report->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          f.report->visualRect(f.model.index(0, 1)).center());
        QApplication::clipboard()->clear();
        QTest::keySequence(f.report, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QString("F1\tWALL\t-\nF3\tWALL\t-\n"));

        // Down goes from the Ctrl-clicked row 0 to row 1. Image 94 gives that row a decoration
        // icon.
        QTest::keyClick(f.report, Qt::Key_Down);
        QCOMPARE(f.frm.listSelected(), std::string("T2"));
        QVERIFY(!f.model.data(f.model.index(1, 0), Qt::DecorationRole).value<QIcon>().isNull());
        QTest::keyClick(f.report, Qt::Key_Enter);
        // Enter and a double click on a row each count once, giving 2.
        DoubleClick(f.report->viewport(), f.report->visualRect(f.model.index(1, 1)).center());
        QCOMPARE(doubleClicks, 2);
    }

    void rightClickOnACatalogueItemOffersItsLinks() {
        Fixture f;
        f.core.navigator->MakeTree(f.frm);
        QTest::qWait(0);  // the icon view lays its items out
        // The catalogue built by `MakeTree` starts with "Start Working".
        QListWidgetItem* startWorking = f.icons->item(0);
        QCOMPARE(startWorking->text(), QString("Start Working"));
        const QPoint at = f.icons->visualItemRect(startWorking).center();

        // The menu is up while the core waits for the choice.
        QStringList shown;
        // Runs from the event loop that keeps running while the context menu is open. The right
        // press and release do not return until a choice is made. It records the menu's name and
        // its actions, activates the desktop link and presses Return.
        QTimer::singleShot(0, &f.frm, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            shown << menu->objectName();
            for (QAction* a : menu->actions()) shown << a->objectName() + ": " + a->text();
            if (QAction* link = menu->findChild<QAction*>("RMB_LinkDesktop"))
                menu->setActiveAction(link);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mousePress(f.icons->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(f.icons->viewport(), Qt::RightButton, {}, at);
        // The menu offers a single action, the desktop link.
        QCOMPARE(shown, QStringList({"RMB_Menu", "RMB_LinkDesktop: Add Link to Desktop"}));
        // After the choice, the program desk holds two entries, and the second one points at leaf
        // 1.
        QCOMPARE(f.core.desks.ProgramDesk.size(), std::size_t(2));
        QCOMPARE(f.core.desks.ProgramDesk[1].LeafId, 1);
    }

    void aScreenReaderFindsTheControlsAndReadsTheirRows() {
        Fixture f;
        auto* tree = Child<gui::NavigatorTree>(f.frm, "MainTree");
        // When a control has no accessible interface, a fixed placeholder text is returned, so the
        // comparison fails showing that text.
        auto text = [](QObject* o, QAccessible::Text which = QAccessible::Name) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
            return a ? a->text(which) : QString("(no interface)");
        };
        const struct {
            QObject* control;
            const char* name;
        } named[] = {
            {tree, "Navigator"},
            {f.list, "Contents"},
            {f.icons, "Contents"},
            {f.report, "Contents"},
            {f.report->horizontalHeader(), "Columns"},
            {Child<QWidget>(f.frm, "LeafInfo_Pbx"), "Entry under the pointer"},
        };
        for (const auto& n : named) {
            QCOMPARE(text(n.control), QString(n.name));
            // Each but the strip says briefly what it holds or does.
            if (n.control != Child<QWidget>(f.frm, "LeafInfo_Pbx"))
                QVERIFY2(!text(n.control, QAccessible::Description).isEmpty(), n.name);
        }
        // The labels are read as they read.
        f.frm.setCurrentLeaf(87, "Mapping");
        f.frm.setPickLeaf(36, "Double-Click to use: C7, 2D");
        QCOMPARE(text(Child<QLabel>(f.frm, "CurrLeaf_Lbl")), QString("Mapping"));
        QCOMPARE(text(Child<QLabel>(f.frm, "CurrIcon_Lbl")),
                 QString("Double-Click to use: C7, 2D"));

        // The texts of a control's accessible children, two levels down.
        auto childTexts = [](QObject* control) {
            QStringList texts;
            std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* a,
                                                                       int depth) {
                // Depth starts at 0 and the loop runs only while it is below 3. A child without an
                // interface is skipped without ending the walk.
                for (int i = 0; a && depth < 3 && i < a->childCount(); ++i) {
                    QAccessibleInterface* child = a->child(i);
                    if (!child) continue;
                    texts << child->text(QAccessible::Name);
                    walk(child, depth + 1);
                }
            };
            walk(QAccessible::queryAccessibleInterface(control), 0);
            return texts;
        };

        QVERIFY(f.frm.treeAdd("", "C0", "ORVA 4.0", 1));
        QVERIFY(f.frm.treeAdd("C0", "C1", "Start Working", 1));
        f.frm.treeSetText("C1", "Start Work");
        f.frm.treeSetExpanded("C0", true);
        QTest::qWait(0);  // the views lay their items out
        QStringList texts = childTexts(tree);
        QVERIFY2(texts.contains("ORVA 4.0") && texts.contains("Start Work"),
                 qPrintable(texts.join('|')));
        // A stray "1" would come from the tree's hidden header being read aloud.
        QVERIFY2(!texts.contains("1"), "the tree's hidden header is read as a number");
        QCOMPARE(tree->node("C1")->data(0, Qt::AccessibleTextRole).toString(),
                 QString("Start Work"));

        f.frm.listSetMode(ListMode::Icons);
        f.frm.listAddIcon("C170", "Standard View", 89, true);
        f.frm.listAddIcon("L271", "Save Project", 9, false);
        QTest::qWait(0);
        texts = childTexts(f.icons);
        QVERIFY2(texts.contains("Standard View") && texts.contains("Save Project"),
                 qPrintable(texts.join('|')));

        f.frm.listShowTable(std::make_shared<CellTable>(
            std::vector<std::string>{"Vertex", "x [m]"},
            std::vector<std::vector<std::string>>{{"P1", "1.00"}, {"P2", ""}}));
        QTest::qWait(0);
        texts = childTexts(f.report);
        // The empty cell of P2 is left out, since its text is an empty string.
        for (const char* cell : {"Vertex", "x [m]", "P1", "1.00", "P2"})
            QVERIFY2(texts.contains(cell), qPrintable(cell + (": " + texts.join('|'))));
        for (int r = 0; r < f.model.rowCount(); ++r) {
            for (int c = 0; c < f.model.columnCount(); ++c) {
                const QModelIndex index = f.model.index(r, c);
                QVERIFY(index.data(Qt::AccessibleTextRole).isValid());
                // Every cell, the empty one included, must have an accessible text equal to its
                // displayed text.
                QCOMPARE(index.data(Qt::AccessibleTextRole), index.data(Qt::DisplayRole));
            }
        }
        QCOMPARE(f.model.headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 QString("Vertex"));
    }

    void everyImageIndexHasAPicture() {
        gui::NavigatorImages images;
        // Image indices run from 1 to `kCount` inclusive. Each must have a picture of the
        // requested width at both sizes, not of a single colour, plus a ghosted form.
        for (int index = 1; index <= gui::NavigatorImages::kCount; ++index) {
            for (int size : {gui::NavigatorImages::kSmall, gui::NavigatorImages::kLarge}) {
                QPixmap p = images.pixmap(index, size);
                QVERIFY2(!p.isNull(), qPrintable(QString("image %1").arg(index)));
                QCOMPARE(p.width(), size);
                QVERIFY2(NonUniform(p.toImage()),
                         qPrintable(QString("image %1 at %2 px").arg(index).arg(size)));
            }
            QVERIFY(!images.ghosted(index).isNull());
        }
        // Index 0 and `kCount + 1`, just outside that range, both give a null icon.
        QVERIFY(images.icon(0).isNull());
        QVERIFY(images.icon(gui::NavigatorImages::kCount + 1).isNull());
    }
};

QTEST_MAIN(NavigatorControlsTest)
#include "navigator_controls_test.moc"
