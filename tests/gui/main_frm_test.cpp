// The main window on the offscreen platform: its controls, start-up through
// the real window, the diagnostic menu's key, and closing.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "app/main_menu.h"
#include "app/main_module.h"
#include "fakes.h"
#include "gui_host.h"
#include "main_frm.h"
#include "qt_ui.h"

using namespace orva;

// Each slot builds its own fixture or widgets, so no window or setting carries from one slot to
// the next.
class MainFrmTest : public QObject {
    Q_OBJECT

    struct Fixture : testing::TestApp {
        // host is given core when it is built, and members are built in declaration order, so core
        // must stay above host.
        MainModule core{ports()};
        gui::GuiHost host{core, nullptr, "orva-test"};
    };

  private slots:
    // Controls are looked up by object name. Every entry of MainMenuItems and ToolbarButtons must
    // also exist on the window.
    void hasEveryNamedControl() {
        Fixture f;
        gui::MainFrm frm(f.core);
        for (const char* name : {"MainTree", "MainView", "Cont_Pbx", "LeafInfo_Pbx", "TitleBmp",
                                 "CurrLeaf_Pbx", "CurrLeaf_Lbl", "PickLeaf_Pbx", "CurrIcon_Lbl"})
            QVERIFY2(frm.findChild<QWidget*>(name) != nullptr, name);
        QVERIFY(frm.findChild<QToolBar*>("Main_Atb") != nullptr);
        QCOMPARE(frm.statusBar()->objectName(), QString("MainPath_StBr"));
        for (const auto& def : MainMenuItems()) QVERIFY2(frm.hasMenuItem(def.name), def.name);
        for (const auto& b : ToolbarButtons())
            QVERIFY2(frm.findChild<QAction*>(b.key) != nullptr, b.key);
    }

    void aMessageBoxIsWideEnoughForItsTitle() {
        gui::QtUi ui;
        const QString title = "ORVA 4.0 - Close Project";
        int width = 0, titleWidth = 0;
        // messageBox blocks in its own event loop, so this zero-delay timer fires inside it,
        // measures the open box and closes it to let the call return. With no modal box found,
        // both widths stay 0 and the title-width check fails.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(title);
            box->close();
        });
        ui.messageBox(MsgIcon::None, MsgButtons::Ok, title.toStdString(), "Failed");
        QVERIFY(titleWidth > 0);
        // The failure text gives the box width and the bold title width.
        QVERIFY2(width > titleWidth + 100, qPrintable(QString("%1 %2").arg(width).arg(titleWidth)));
    }

    void startsShowsAndCloses() {
        Fixture f;
        // The scripted UI answers the welcome prompt with Ada, which start-up keeps as the user
        // name.
        f.ui.expectWelcome("Ada");
        QVERIFY(f.core.StartUp(f.host, ""));
        gui::MainFrm* frm = f.host.mainWindow();
        QVERIFY(frm && frm->isVisible());
        QCOMPARE(frm->windowTitle(), QString("ORVA 4.0"));
        QCOMPARE(f.core.settings.UserName, std::string("Ada"));
        QVERIFY(!frm->menuVisible("Menu_OLE"));

        // Ctrl+Shift+F3 shows the diagnostic menu, and hides it again. The
        // window is up and painted, so keys go where its focus is.
        auto typed = [frm] { return QApplication::focusWidget() ? QApplication::focusWidget() : frm; };
        // The first press goes to the focus widget, or to the frame if nothing has focus, and
        // shows the menu. The second, sent to the tree, hides it, so the key works from the tree
        // too. Ctrl+F3 without Shift changes nothing.
        QTest::keyClick(typed(), Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(frm->menuVisible("Menu_OLE"));
        QTest::keyClick(frm->findChild<QTreeWidget*>("MainTree"), Qt::Key_F3,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!frm->menuVisible("Menu_OLE"));
        QTest::keyClick(typed(), Qt::Key_F3, Qt::ControlModifier);
        QVERIFY(!frm->menuVisible("Menu_OLE"));

        // The window arrangement commands place the real window.
        f.core.MenuCommand("Window_Quarter_UL");
        // The upper-left quarter command must put the window's corner at the work area's corner.
        // Its size is not checked.
        TwipRect area = frm->workArea();
        TwipRect r = frm->geometry();
        QCOMPARE(r.left, area.left);
        QCOMPARE(r.top, area.top);

        // Closing stores the placement and ends the run.
        QVERIFY(frm->close());
        // Close runs the core's shut-down and writes the placement under the module's placement
        // application name, in the Main Window section.
        QVERIFY(f.core.shutDownDone);
        QVERIFY(!f.user.get(MainModule::PlacementApplication(), "Main Window", "Left", "").empty());
    }

    void placementSurvivesRuns() {
        // The offscreen platform frames a window (2 px on each side) once it
        // exists, which is after start-up placed it, as a window manager does.
        decltype(testing::MapUserSettings::values) stored;
        // The three runs chain their settings. Run 1 starts empty and takes defaults, and each
        // later run starts from what the previous close stored. From run 2 on, the close must
        // store exactly what it read, so the 2-pixel frame does not shift the window further each
        // run.
        for (int run = 1; run <= 3; ++run) {
            Fixture f;
            f.storeUserName("Ada");
            f.user.values = stored;
            QVERIFY(f.core.StartUp(f.host, ""));
            gui::MainFrm* frm = f.host.mainWindow();
            QVERIFY(QTest::qWaitForWindowExposed(frm));
            QRect frame = frm->frameGeometry();
            QVERIFY2(frame != frm->QMainWindow::geometry(), "the window has a frame");
            // The whole frame, not only the client area, must fit in the screen's available
            // geometry. The message names the run and the frame.
            QVERIFY2(frm->QMainWindow::screen()->availableGeometry().contains(frame),
                     qPrintable(QString("run %1: %2,%3 %4x%5")
                                    .arg(run)
                                    .arg(frame.x())
                                    .arg(frame.y())
                                    .arg(frame.width())
                                    .arg(frame.height())));
            QVERIFY(frm->close());
            if (run > 1) QVERIFY2(f.user.values == stored, "the stored placement changed");
            stored = f.user.values;
        }
    }

    void menuHelpShowsInTheCaptionWhileAMenuIsOpen() {
        Fixture f;
        f.storeUserName("Ada");
        QVERIFY(f.core.StartUp(f.host, ""));
        // Help keys are menu paths joined by backslashes under [All]. Load reads a file written
        // into the fixture's temporary folder.
        QVERIFY(f.core.menuTexts.Load(f.tmp.write("menu.ini",
                                                  "[All]\nFile=The project commands.\n"
                                                  "File\\Open Project...=Opens a project.\n"
                                                  "File\\Databases\\IR Base=Infrared.\n")));
        gui::MainFrm* frm = f.host.mainWindow();
        auto* file = frm->findChild<QMenu*>("File_Menu");
        auto* databases = frm->findChild<QMenu*>("File_MainDB_Menu");
        QVERIFY(file && databases);

        // Opening the File menu shows its help in the caption, and making an action active shows
        // that action's help instead.
        file->popup(frm->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(frm->windowTitle(), QString("The project commands."));
        file->setActiveAction(frm->action("Project_Open"));
        QCOMPARE(frm->windowTitle(), QString("Opens a project."));
        // The popup's item, which Qt also reports to the menu that opened it.
        emit databases->hovered(frm->action("Project_IRBase"));
        // Both menus report the same hovered action, and the caption must still show that item's
        // own text after the parent's report.
        emit file->hovered(frm->action("Project_IRBase"));
        QCOMPARE(frm->windowTitle(), QString("Infrared."));
        file->hide();
        // Hiding the menu puts the plain title back.
        QCOMPARE(frm->windowTitle(), QString("ORVA 4.0"));

        // The toolbar shows the layout it is given.
        auto* toolbar = frm->findChild<QToolBar*>("Main_Atb");
        // "-" becomes a separator and the unknown ID_Nothing adds nothing, so four entries give
        // three actions.
        frm->setToolbarLayout({"ID_Save", "-", "ID_Center", "ID_Nothing"});
        QCOMPARE(toolbar->actions().size(), 3);
        QCOMPARE(toolbar->actions()[0]->objectName(), QString("ID_Save"));
        QVERIFY(toolbar->actions()[1]->isSeparator());
        QVERIFY(frm->close());
    }
};

QTEST_MAIN(MainFrmTest)
#include "main_frm_test.moc"
