// The module windows from the main window: where they are cascaded, the
// Window menu's list of open modules, and a module window closed from its
// frame (the reference module's window on the offscreen platform).
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <chrono>
#include <cstdlib>

#include "app/main_module.h"
#include "fakes.h"
#include "main_frm.h"
#include "module_fakes.h"
#include "modules/module_process.h"
#include "modules/module_registration.h"
#include "platform/files.h"

using namespace orva;
using namespace std::chrono_literals;

class ModuleWindowsTest : public QObject {
    Q_OBJECT

    struct Fixture : testing::TestApp {
        testing::FakeHost modules;
        // Declared after `modules`, so the fake host already exists when `withModules()` hands its
        // address to `core`. Reordering these two members would give `core` a pointer to an object
        // that is not yet constructed.
        MainModule core{withModules()};
        Ports withModules() {
            Ports p = ports();
            p.moduleHost = &modules;
            return p;
        }
    };

    // Keeps only actions whose `moduleIndex` property is above zero. An action without that
    // property converts to 0, so the menu's fixed entries never appear in the result.
    static QStringList ModuleEntries(QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            if (a->property("moduleIndex").toInt() > 0) texts << a->text();
        return texts;
    }

  private slots:
    void theFirstStepLiesUnderTheMenuBarAndToolbar() {
        Fixture f;
        gui::MainFrm frm(f.core);
        frm.QWidget::setGeometry(200, 150, 800, 600);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        const CascadeFrame frame = frm.cascadeFrame();
        QVERIFY(frame.offset > 0);
        // The first cascade step sits one offset in from the frame's top-left corner. It is
        // checked below against the bottoms of the toolbar and the menu bar, both taken in global
        // coordinates.
        const QPoint first(frame.left + frame.offset, frame.top + frame.offset);
        QVERIFY(frm.QWidget::geometry().contains(first));
        const QToolBar* toolbar = frm.findChild<QToolBar*>("Main_Atb");
        QVERIFY(toolbar);
        QVERIFY(first.y() >= toolbar->mapToGlobal(QPoint(0, toolbar->height())).y());
        QVERIFY(first.y() >= frm.menuBar()->mapToGlobal(QPoint(0, frm.menuBar()->height())).y());
        // The frame follows the window.
        frm.move(400, 300);
        // The window moves right from x 200, and the frame's left edge must shift by the same
        // amount. The test measures that shift from the geometry it actually got, not from the
        // requested 400.
        QCOMPARE(frm.cascadeFrame().left - frame.left, frm.QWidget::geometry().left() - 200);
    }

    void theWindowMenuListsTheOpenModulesAndActivatesOne() {
        Fixture f;
        gui::MainFrm frm(f.core);
        // The two init calls hand out indices 1 and 2 in order, and `made[0]` is the fake for the
        // first one. Only that module is given a caption.
        QCOMPARE(f.core.modules->OleRoomInit(-1), 1);
        QCOMPARE(f.core.modules->OleEyesInit(0, 0), 2);
        f.modules.made[0]->props["Caption"] = "Room_Class - hall";
        QMenu* menu = frm.findChild<QMenu*>("Window_Menu");
        QVERIFY(menu);
        // Emitting the signal rebuilds the module entries without opening the menu.
        emit menu->aboutToShow();
        QCOMPARE(ModuleEntries(menu), (QStringList{"&1 Room_Class - hall", "&2 Eyes_Class"}));

        f.modules.journal.clear();
        // `Window_Module2` is the entry for index 2. The journal is cleared first, so triggering
        // it must record exactly one `Activate` call, on that module.
        QAction* viewer = frm.findChild<QAction*>("Window_Module2");
        QVERIFY(viewer);
        viewer->trigger();
        QCOMPARE(f.modules.journal, (testing::Journal{"Eyes_Class call Activate"}));

        // A module that has gone leaves the list the next time it opens.
        f.modules.made[0]->dead = true;
        emit menu->aboutToShow();
        // With module 1 dead, the remaining module is renumbered to `&1`.
        QCOMPARE(ModuleEntries(menu), QStringList{"&1 Eyes_Class"});
        f.core.modules->ShutDownModules();
        emit menu->aboutToShow();
        QVERIFY(ModuleEntries(menu).isEmpty());
    }

    void closingTheWindowFromItsFrameReleasesTheModule() {
        testing::TestApp app;
        ProcessModuleHost host(app.registry, nullptr, 3000ms);
        Ports p = app.ports();
        p.moduleHost = &host;
        MainModule core(p);
        // The module's window on the same platform as this test's.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const std::string journal = app.tmp.path() + "room.txt";
        // The registry entry that starts the room module names the module program, the class, the
        // option to close its window after `Show`, and the journal file it writes to.
        app.registry.put(kModulesSection, kRoomClass,
                         std::string("\"") + ORVA_MODULE_PROGRAM +
                             "\" --class Room_Class --close-window-after Show --journal \"" +
                             journal + "\"");
        const std::int32_t n = core.modules->OleRoomInit(-1);
        QCOMPARE(n, 1);
        // The comma operator delivers posted messages on every poll and then uses only the
        // liveness check as the condition. The poll gives up after 5000 ms.
        QTRY_VERIFY_WITH_TIMEOUT((core.modules->DeliverPosted(), !core.modules->IsModuleAlive(n)),
                                 5000);
        const std::string received = ReadWholeFile(journal).value_or("");
        // On failure, the whole journal is printed as the message.
        QVERIFY2(received.find("call ShutDown") != std::string::npos, received.c_str());
        QVERIFY(core.modules->at(n) == nullptr);  // released
    }
};

QTEST_MAIN(ModuleWindowsTest)
#include "module_windows_test.moc"
