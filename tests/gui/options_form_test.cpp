// The Options form on the offscreen platform: every named control, the
// dialog's state shown in them and user events forwarded to it.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app/folders.h"
#include "fakes.h"
#include "options_form.h"
#include "widget_lookup.h"

using namespace orva;

// Each slot builds its own Fixture, so no widgets, settings or stored values carry over from one
// test to the next.
class OptionsFormTest : public QObject {
    Q_OBJECT

    struct Fixture {
        testing::TestApp app;
        // Members are built in declaration order, so app and the module it makes exist before
        // dialog is constructed from app.ui, app.user and the module's folders, settings, font and
        // tools.
        std::unique_ptr<MainModule> m = app.make();
        gui::Options_Form form;
        OptionsDialog dialog{
            {app.ui, app.user, m->folders, m->settings, m->font, m->tools, "ORVA 4.0 ", {}, {}},
            form};
        Fixture() {
            // OrvaPath is set before Form_Load so that the loaded form shows the test's data
            // folder, which showsTheSettingsAndForwardsEvents reads back from ORVAPath_Tbx; the
            // form gets its dialog only after loading.
            m->settings.OrvaPath = app.folder("AppData Path");
            dialog.Form_Load();
            form.setDialog(&dialog);
        }
    };

  private slots:
    void hasEveryNamedControl() {
        Fixture f;
        std::vector<std::string> names = {
            "ORVAPath_Tbx", "UserName_Tbx",   "UserFirm_Tbx",  "UserID_Tbx",     "AniMsg_Chk",
            "Snd_Chk",      "MenuHelp_Chk",   "Metric_Obt(0)", "Metric_Obt(1)",  "Font_Cbt",
            "Font_Lbl",     "Letter_Img",     "Title_Flex",    "TitleTime_HScr", "TitleTime_Lbl",
            "Check_Tbx",    "CheckSpecs_Cbt", "OglTest_Pbx",   "DB_Tbx",         "LoadDB_Cbt",
            "Help_Lbl",     "BaseBrowse_Cbt", "Ok_Cbt",        "Apply_Cbt",      "Cancel_Cbt"};
        // Each database kind adds an indexed path box and check box, and each option group adds
        // three indexed buttons, all named through ControlName.
        for (int i = 0; i < kDatabaseKinds; ++i) {
            names.push_back(ControlName("BasePath_Tbx", i));
            names.push_back(ControlName("BasePath_Chk", i));
        }
        for (const auto& g : kOptionGroups)
            for (int i = 0; i < 3; ++i) names.push_back(ControlName(g.name, i));
        // QVERIFY2 reports the missing name, so a failure says which control is absent.
        for (const auto& name : names)
            QVERIFY2(f.form.findChild<QWidget*>(QString::fromStdString(name)) != nullptr,
                     name.c_str());
        QCOMPARE(testing::Child<QTabWidget>(f.form, "Options_Tab")->count(), kOptionsTabCount);
    }

    void showsTheSettingsAndForwardsEvents() {
        Fixture f;
        auto* path = testing::Child<QLineEdit>(f.form, "ORVAPath_Tbx");
        // The box shows the folder the fixture stored before Form_Load.
        QCOMPARE(path->text().toStdString(), f.app.folder("AppData Path"));
        QCOMPARE(testing::Child<QLineEdit>(f.form, "UserID_Tbx")->text(), QString("-None-"));
        QVERIFY(testing::Child<QRadioButton>(f.form, "CAApply_Obt(1)")->isChecked());
        QVERIFY(testing::Child<QRadioButton>(f.form, "Metric_Obt(0)")->isChecked());

        // Row 5 of the title grid is the Area Mapping row; its middle cell holds a three-entry
        // combo box rather than text.
        auto* grid = testing::Child<QTableWidget>(f.form, "Title_Flex");
        QCOMPARE(grid->rowCount(), kTitleRows);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Show Title Screen"));
        QCOMPARE(grid->item(5, 0)->text(), QString("Area Mapping"));
        QCOMPARE(grid->item(5, 2)->text(), QString("Show!"));
        auto* choice = qobject_cast<QComboBox*>(grid->cellWidget(5, 1));
        QVERIFY(choice);
        QCOMPARE(choice->count(), 3);
        choice->setCurrentText("Never");

        auto* time = testing::Child<QScrollBar>(f.form, "TitleTime_HScr");
        QCOMPARE(time->value(), 100);
        // The scroll bar starts at 100; moving it to 20 makes the label read "Short".
        time->setValue(20);
        QCOMPARE(testing::Child<QLabel>(f.form, "TitleTime_Lbl")->text(), QString("Short"));

        // The mouse over an option explains it.
        QEvent enter(QEvent::Enter);
        // The Enter event is sent straight to the radio button, so no real mouse movement is
        // needed offscreen.
        QApplication::sendEvent(testing::Child<QRadioButton>(f.form, "TempFile_Obt(1)"), &enter);
        QCOMPARE(testing::Child<QLabel>(f.form, "Help_Lbl")->text().toStdString(),
                 OptionHelpText("TempFile_Obt", 1));

        testing::Child<QRadioButton>(f.form, "Metric_Obt(1)")->click();
        testing::Child<QPushButton>(f.form, "Apply_Cbt")->click();
        // Choosing the second metric button and applying switches the length factor to feet.
        QCOMPARE(f.m->settings.LengthUnitFactor, kFeetFactor);
        // The Area Mapping row is stored under the key "Standard Mapping", and the time is stored
        // as the scroll value, here "20".
        QCOMPARE(f.app.user.get(kTitleApplication, kTitleSection, "Standard Mapping", ""),
                 std::string("Never"));
        QCOMPARE(f.app.user.get(kTitleApplication, kTitleSection, "Time", ""), std::string("20"));

        // A missing data folder keeps the dialog open on the first tab.
        auto* tabs = testing::Child<QTabWidget>(f.form, "Options_Tab");
        tabs->setCurrentIndex(kTabSystem);
        // The system tab is current when OK is pressed with a path that does not exist.
        path->setText("/no/such/folder");
        testing::Child<QPushButton>(f.form, "Ok_Cbt")->click();
        QCOMPARE(tabs->currentIndex(), int(kTabGeneral));
        // Exactly one message reaches the fake ui, and the form switches back to the general tab.
        QCOMPARE(f.app.ui.texts(), std::vector<std::string>{"ORVA Path does not exist"});
    }
};

QTEST_MAIN(OptionsFormTest)
#include "options_form_test.moc"
