// The navigator driven from the keyboard and the mouse on the offscreen
// platform, in a main window with a sample project open and the real busy
// window: the tree's keys, the focus, the list's way up, and a long run of
// random input that the program survives.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <random>

#include "app/main_module.h"
#include "app/settings.h"
#include "busy_form.h"
#include "fakes.h"
#include "gui_host.h"
#include "main_frm.h"
#include "navigator_list.h"
#include "navigator_tree.h"
#include "platform/installation.h"
#include "platform/posix_system.h"
#include "qt_ui.h"
#include "run_program.h"
#include "widget_lookup.h"
#include "windows/busy_window.h"

using namespace orva;
using testing::Child;

namespace {

// The program as its main() builds it, on a demo installation, with the
// sample project open: real dialogs, the real busy window and clock; only
// the programs it would start are recorded instead.
struct Program {
    testing::TempFolder tmp;
    const std::string root = tmp.sub("demo");
    std::unique_ptr<InstallationRegistry> registry;
    std::unique_ptr<IniUserSettings> user;
    gui::QtUi ui;
    testing::RecordingLauncher launcher;
    SystemClock clock;
    testing::RecordingSound sound;
    gui::BusyForm busyForm;
    std::unique_ptr<BusyWindow> busy;
    std::unique_ptr<MainModule> core;
    std::unique_ptr<gui::GuiHost> host;
    gui::MainFrm* frm = nullptr;
    gui::NavigatorTree* tree = nullptr;
    QTimer dialogCloser;

    Program() {
        testing::RunProgram(tmp, ORVA_CLI_PROGRAM, {"demo", root});
        SettingsStore stored;
        stored.OrvaPath = root + "appdata/";
        stored.UserName = "Ada";
        SaveProgramSettings(stored);
        registry = std::make_unique<InstallationRegistry>(root + "registry.ini");
        user = std::make_unique<IniUserSettings>(tmp.sub("config"));
        busy = std::make_unique<BusyWindow>(busyForm, clock, sound);
        busyForm.setCore(busy.get());
        core = std::make_unique<MainModule>(
            Ports{ui, *registry, *user, launcher, clock, sound, *busy});
        host = std::make_unique<gui::GuiHost>(*core, &ui, "orva-test");
        // Any dialog that comes up is cancelled, as a user who presses
        // Escape would.
        QObject::connect(&dialogCloser, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (modal)
                modal->close();
        });
        dialogCloser.start(20);
        if (!core->StartUp(*host, root + "program/Samples/sample01.frd"))
            qFatal("start-up failed: %s", core->startUpFailure.c_str());
        frm = host->mainWindow();
        tree = Child<gui::NavigatorTree>(*frm, "MainTree");
        frm->resize(1100, 750);
        QApplication::setActiveWindow(frm);
        if (!QTest::qWaitForWindowActive(frm)) qFatal("main window not active");
    }
    ~Program() {
        dialogCloser.stop();
        if (core && !core->shutDownDone) {
            frm->setUnloading();
            frm->close();
        }
    }

    // Where a person's typing goes.
    static QWidget* keyTarget(QWidget* fallback) {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        if (QWidget* focus = QApplication::focusWidget()) return focus;
        return fallback;
    }
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(keyTarget(frm), key, modifiers);
    }
    int current() const { return core->navigator->CurrentLeafId; }
    std::string currentNode() const {
        QTreeWidgetItem* item = tree->currentItem();
        return item ? item->data(0, Qt::UserRole).toString().toStdString() : std::string();
    }
};

}  // namespace

class NavigatorKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void tabAndRightRepeatedWalksTheTree() {
        Program p;
        // Listing a table of the room rebuilds the room's nodes, its own
        // node among them, while the key that moved to it is handled.
        QTreeWidgetItem* room = p.tree->node("C90");
        QVERIFY(room);
        p.tree->expandItem(room);
        p.tree->setCurrentItem(room);
        p.tree->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.tree));
        p.type(Qt::Key_Down);
        QCOMPARE(p.tree->currentItem()->parent(), p.tree->node("C90"));
        QCOMPARE("C" + std::to_string(p.current()), p.currentNode());

        p.tree->setCurrentItem(p.tree->node("C80"));
        for (int i = 0; i < 20; ++i) {
            p.type(Qt::Key_Tab);
            p.type(Qt::Key_Right);
        }
        QVERIFY(p.frm->isVisible());
        QVERIFY(p.frm->isEnabled());
    }

    void arrowsHomeEndAndEnterWorkInTheTree() {
        Program p;
        // The project's node is listed after opening; a click on it.
        QTreeWidgetItem* project = p.tree->node("C80");
        QVERIFY(project);
        QTest::mouseClick(p.tree->viewport(), Qt::LeftButton, {},
                          p.tree->visualItemRect(project).center());
        QCOMPARE(p.current(), 80);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.tree));

        // Each step lists the node it lands on and leaves the focus where it is.
        p.type(Qt::Key_Down);
        QCOMPARE(p.current(), 81);
        p.type(Qt::Key_Down);
        QCOMPARE(p.current(), 90);
        p.type(Qt::Key_Up);
        QCOMPARE(p.current(), 81);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.tree));

        // Right opens a closed node, then steps into it; Left goes back out.
        p.type(Qt::Key_Down);
        QCOMPARE(p.currentNode(), std::string("C90"));
        p.tree->collapseItem(p.tree->node("C90"));
        p.type(Qt::Key_Right);
        QVERIFY(p.tree->node("C90")->isExpanded());
        p.type(Qt::Key_Right);
        QCOMPARE(p.tree->currentItem()->parent(), p.tree->node("C90"));
        QCOMPARE("C" + std::to_string(p.current()), p.currentNode());
        p.type(Qt::Key_Left);
        QCOMPARE(p.current(), 90);
        p.type(Qt::Key_Left);
        QVERIFY(!p.tree->node("C90")->isExpanded());

        p.type(Qt::Key_Home);
        QCOMPARE(p.current(), 0);
        p.type(Qt::Key_End);
        QCOMPARE(p.currentNode(), p.tree->childNodes("C0").back());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.tree));

        // Enter opens the entry: its node expands and the list shows it.
        QTreeWidgetItem* start = p.tree->node("C1");
        p.tree->collapseItem(start);
        p.tree->setCurrentItem(start);
        p.type(Qt::Key_Return);
        QVERIFY(start->isExpanded());
        QCOMPARE(p.current(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.tree));
    }

    void tabCyclesTreeAndListAndTheListGoesUp() {
        Program p;
        auto* icons = Child<QListWidget>(*p.frm, "MainView_Icons");
        auto* report = Child<QTableView>(*p.frm, "MainView_Report");
        p.tree->setFocus();
        p.type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(icons));
        p.type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.tree));
        p.type(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(icons));

        // Opening a table from the list keeps the focus in the list.
        p.core->navigator->MainTree_NodeClick("C90");
        p.tree->selectNode("C90");
        icons->setFocus();
        QList<QListWidgetItem*> vertices = icons->findItems("Vertices", Qt::MatchStartsWith);
        QCOMPARE(vertices.size(), 1);
        icons->setCurrentItem(vertices.front());
        p.type(Qt::Key_Return);
        QCOMPARE(p.current(), 92);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(report));

        // Backspace and Alt+Up go up one level, to the containing entry.
        p.type(Qt::Key_Backspace);
        QCOMPARE(p.current(), 90);
        QCOMPARE(p.currentNode(), std::string("C90"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(icons));
        p.type(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(p.current(), 80);
        p.type(Qt::Key_Up, Qt::AltModifier);
        p.type(Qt::Key_Backspace);
        QCOMPARE(p.current(), 0);
        p.type(Qt::Key_Backspace);  // the root has nothing above it
        QCOMPARE(p.current(), 0);
    }

    void survivesARandomRunOfKeysAndClicks() {
        Program p;
        // Closing the program is not what this run is about.
        for (QMenu* menu : p.frm->findChildren<QMenu*>())
            if (QAction* exit = p.frm->findChild<QAction*>("Project_Exit"))
                menu->removeAction(exit);
        auto* list = Child<gui::NavigatorList>(*p.frm, "MainView");
        const Qt::Key keys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left,   Qt::Key_Right,
                                Qt::Key_Home,   Qt::Key_End,      Qt::Key_PageUp, Qt::Key_PageDown,
                                Qt::Key_Tab,    Qt::Key_Backtab,  Qt::Key_Return, Qt::Key_Space,
                                Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_A,     Qt::Key_S,
                                Qt::Key_V};
        std::mt19937 random(20261213);
        auto pick = [&random](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        auto clickIn = [&](QWidget* w) {
            if (!w->isVisible()) return;
            const QPoint at(pick(std::max(1, w->width())), pick(std::max(1, w->height())));
            if (pick(4) == 0)
                QTest::mouseDClick(w, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(w, Qt::LeftButton, {}, at);
        };
        for (int step = 0; step < 400; ++step) {
            const int what = pick(20);
            if (what < 14) {
                const Qt::Key key = keys[pick(std::size(keys))];
                p.type(key, key == Qt::Key_Up && pick(3) == 0 ? Qt::AltModifier : Qt::NoModifier);
            } else if (what < 17) {
                clickIn(p.tree->viewport());
            } else if (what < 19) {
                auto* view = qobject_cast<QAbstractItemView*>(list->currentWidget());
                if (view) clickIn(view->viewport());
            } else {
                const QList<QAction*> titles = p.frm->menuBar()->actions();
                QAction* title = titles[pick(titles.size())];
                if (title->isVisible())
                    QTest::mouseClick(p.frm->menuBar(), Qt::LeftButton, {},
                                      p.frm->menuBar()->actionGeometry(title).center());
            }
            QVERIFY2(p.frm->isVisible(), qPrintable(QString("step %1").arg(step)));
        }
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QVERIFY(p.frm->isEnabled());
        QVERIFY(!p.busyForm.isVisible());
    }
};

QTEST_MAIN(NavigatorKeysTest)
#include "navigator_keys_test.moc"
