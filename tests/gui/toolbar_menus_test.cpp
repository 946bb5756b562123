// The toolbar and the menus of the real main window: buttons grey out with
// the items they run, menus keep their state when the window is enabled
// again, every menu's access keys are its own, and every button has a
// picture of its own.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <map>

#include "app/main_menu.h"
#include "app/main_module.h"
#include "fakes.h"
#include "gui_host.h"
#include "main_frm.h"
#include "toolbar_icons.h"

using namespace orva;

namespace {

// The letter after the single '&' of a caption, upper case; 0 without one.
QChar AccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return QChar();
}

// Each menu's captions by their access key; the menu bar counts as a menu.
void CollectKeys(const QString& where, const QList<QAction*>& actions,
                 std::map<QString, std::map<QChar, QStringList>>& keys) {
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        const QChar key = AccessKey(a->text());
        if (!key.isNull()) keys[where][key] << a->text();
        if (QMenu* sub = a->menu()) CollectKeys(a->text(), sub->actions(), keys);
    }
}

}  // namespace

class ToolbarMenusTest : public QObject {
    Q_OBJECT

    struct Fixture : testing::TestApp {
        MainModule core{ports()};
        gui::GuiHost host{core, nullptr, "orva-test"};
        gui::MainFrm* frm = nullptr;
        Fixture() {
            storeUserName("Ada");
            if (core.StartUp(host, "")) frm = host.mainWindow();
        }
        QAction* button(const char* key) { return frm->findChild<QAction*>(key); }
    };

  private slots:
    void buttonsGreyOutWithTheirMenuItems() {
        Fixture f;
        QVERIFY(f.frm);
        // Without a project the items that need one are greyed, and so are
        // their buttons; the rest stay usable.
        for (const char* key :
             {"ID_Save", "ID_ViewProData", "ID_RenderRoom", "ID_StandardMapping", "ID_RayTracing"})
            QVERIFY2(!f.button(key)->isEnabled(), key);
        for (const char* key : {"ID_OpenProject", "ID_Options", "ID_InvokeProbe", "ID_Doda",
                                "ID_UpperLeft", "ID_Cascade"})
            QVERIFY2(f.button(key)->isEnabled(), key);
        for (const auto& b : ToolbarButtons())
            if (b.guarded)
                QCOMPARE(f.button(b.key)->isEnabled(),
                         f.frm->menuEnabled(b.item) && f.frm->menuVisible(b.item));

        // A button follows its item both ways, and a hidden item greys it too.
        f.frm->setMenuEnabled("Project_Save", true);
        QVERIFY(f.button("ID_Save")->isEnabled());
        f.frm->setMenuVisible("Project_Save", false);
        QVERIFY(!f.button("ID_Save")->isEnabled());
    }

    void menusStayGreyedWhenTheWindowIsEnabledAgain() {
        Fixture f;
        QVERIFY(f.frm);
        QVERIFY(!f.frm->menuEnabled("Edit_Menu"));
        QVERIFY(!f.frm->menuEnabled("View_Menu"));
        // As the busy window does while the list is filled.
        f.frm->setEnabled(false);
        f.frm->setEnabled(true);
        QVERIFY(!f.frm->menuEnabled("Edit_Menu"));
        QVERIFY(!f.frm->menuEnabled("View_Menu"));
        QVERIFY(!f.frm->findChild<QMenu*>("Edit_Menu")->isEnabled());
        QVERIFY(f.frm->menuEnabled("File_Menu"));
    }

    void everyMenuHasItsOwnAccessKeys() {
        Fixture f;
        QVERIFY(f.frm);
        std::map<QString, std::map<QChar, QStringList>> keys;
        CollectKeys("menu bar", f.frm->menuBar()->actions(), keys);
        QVERIFY(keys.size() > 10);
        for (const auto& [menu, byKey] : keys)
            for (const auto& [key, captions] : byKey)
                QVERIFY2(captions.size() == 1,
                         qPrintable(menu + ": " + key + " in " + captions.join(", ")));
    }

    void everyButtonHasAPictureOfItsOwn() {
        Fixture f;
        QVERIFY(f.frm);
        // Pictures no theme names are drawn for what the button does.
        for (const char* key :
             {"ID_UpperLeft", "ID_UpperRight", "ID_LowerLeft", "ID_LowerRight", "ID_Center",
              "ID_Cascade", "ID_InvokeProbe", "ID_RayTracing", "ID_SavePicture"})
            QVERIFY2(!gui::DrawnToolbarIcon(key).isNull(), key);
        QVERIFY(gui::DrawnToolbarIcon("ID_Save").isNull());
        std::map<QString, QImage> pictures;
        for (const auto& b : ToolbarButtons()) {
            QImage picture = f.button(b.key)->icon().pixmap(24, 24).toImage();
            QVERIFY2(!picture.isNull(), b.key);
            for (const auto& [other, image] : pictures)
                QVERIFY2(image != picture, qPrintable(other + " looks like " + b.key));
            pictures[b.key] = picture;
        }
    }
};

QTEST_MAIN(ToolbarMenusTest)
#include "toolbar_menus_test.moc"
