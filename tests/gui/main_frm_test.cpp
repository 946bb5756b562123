// The main window on the offscreen platform: its controls, start-up through
// the real window, the diagnostic menu's key, and closing.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "app/main_menu.h"
#include "app/main_module.h"
#include "fakes.h"
#include "gui_host.h"
#include "main_frm.h"

using namespace orva;

class MainFrmTest : public QObject {
    Q_OBJECT

    struct Fixture : testing::TestApp {
        MainModule core{ports()};
        gui::GuiHost host{core, nullptr, "orva-test"};
    };

  private slots:
    void hasEveryNamedControl() {
        Fixture f;
        gui::MainFrm frm(f.core);
        for (const char* name : {"MainTree", "MainView", "Cont_Pbx", "LeafInfo_Pbx", "TitleBmp"})
            QVERIFY2(frm.findChild<QWidget*>(name) != nullptr, name);
        QVERIFY(frm.findChild<QToolBar*>("Main_Atb") != nullptr);
        QCOMPARE(frm.statusBar()->objectName(), QString("MainPath_StBr"));
        for (const auto& def : MainMenuItems()) QVERIFY2(frm.hasMenuItem(def.name), def.name);
        for (const auto& b : ToolbarButtons())
            QVERIFY2(frm.findChild<QAction*>(b.key) != nullptr, b.key);
    }

    void startsShowsAndCloses() {
        Fixture f;
        f.ui.expectWelcome("Ada");
        QVERIFY(f.core.StartUp(f.host, ""));
        gui::MainFrm* frm = f.host.mainWindow();
        QVERIFY(frm && frm->isVisible());
        QCOMPARE(frm->windowTitle(), QString("ORVA 4.0"));
        QCOMPARE(f.core.settings.UserName, std::string("Ada"));
        QVERIFY(!frm->menuVisible("Menu_OLE"));

        // Ctrl+Shift+F3 shows the diagnostic menu, and hides it again.
        QTest::keyClick(frm, Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(frm->menuVisible("Menu_OLE"));
        QTest::keyClick(frm->findChild<QTreeWidget*>("MainTree"), Qt::Key_F3,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!frm->menuVisible("Menu_OLE"));
        QTest::keyClick(frm, Qt::Key_F3, Qt::ControlModifier);
        QVERIFY(!frm->menuVisible("Menu_OLE"));

        // The window arrangement commands place the real window.
        f.core.MenuCommand("Window_Quarter_UL");
        TwipRect area = frm->workArea();
        TwipRect r = frm->geometry();
        QCOMPARE(r.left, area.left);
        QCOMPARE(r.top, area.top);

        // Closing stores the placement and ends the run.
        QVERIFY(frm->close());
        QVERIFY(f.core.shutDownDone);
        QVERIFY(!f.user.get(MainModule::PlacementApplication(), "Main Window", "Left", "").empty());
    }
};

QTEST_MAIN(MainFrmTest)
#include "main_frm_test.moc"
