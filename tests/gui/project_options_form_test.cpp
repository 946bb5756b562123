// The project options form and the folder picker on the offscreen platform:
// named controls, the presenter's state shown, user events forwarded.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "fakes.h"
#include "project/options_files.h"
#include "project_options_form.h"
#include "select_path_form.h"
#include "widget_lookup.h"

using namespace orva;

// Each of the first two slots builds a fresh Fixture, so no dialog state carries from one check
// into the next.
class ProjectOptionsFormTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members initialise in declaration order: projects needs tmp, and dialog needs both ui
        // and projects, so these four lines must stay in this order.
        testing::TempFolder tmp;
        std::string projects = tmp.sub("Projects");
        testing::ScriptedUi ui;
        // The dialog gets the title prefix "ORVA 4.0 ", which the form extends to the window title
        // checked below.
        ProjectOptionsDialog dialog{ui, "ORVA 4.0 ", projects};

        Fixture() {
            OutputFolderTable table;
            DefaultOutputFolders(table, DefaultColumn::Beginner);
            // Loads the presenter with the Projects folder, the default folder names and the
            // beginner table, so that a form made afterwards has state to show from its
            // constructor.
            dialog.Load(projects, "Hall", "Hall", false, DefaultOutputFolderNames(), table);
        }
    };

  private slots:
    // Checks the control names and the initial display, then sends one event of each kind: typing,
    // list selection, combo activation, adding a folder and cancelling.
    void showsThePresenterAndForwardsEvents() {
        Fixture f;
        gui::ProjectOptions_Form form(f.dialog);
        // QVERIFY2 reports the name of the first control that cannot be found.
        for (const char* name :
             {"ProjectPath_Tbx", "ProjectFile_Tbx", "ProjectLabel_Tbx", "File_Lbx",
              "OutputFolder_Cbx", "Descr_Tbx", "AddFolder_Cbt", "DefaultBeginner_Cbt",
              "DefaultAdvanced_Cbt", "Browse_Cbt", "Ok_Cbt", "Cancel_Cbt"})
            QVERIFY2(form.findChild<QWidget*>(name) != nullptr, name);
        QCOMPARE(form.windowTitle(), QString("ORVA 4.0 Project Options"));
        auto* files = testing::Child<QListWidget>(form, "File_Lbx");
        auto* folders = testing::Child<QComboBox>(form, "OutputFolder_Cbx");
        auto* path = testing::Child<QLineEdit>(form, "ProjectPath_Tbx");
        auto* ok = testing::Child<QPushButton>(form, "Ok_Cbt");
        // The file list starts with 15 rows for the loaded defaults, OK reads "OK", and the path
        // is drawn in black.
        QCOMPARE(files->count(), 15);
        QCOMPARE(ok->text(), QString("OK"));
        QCOMPARE(path->palette().color(QPalette::Text), QColor(Qt::black));

        // Typing appends to the path already in the field, so the presenter's path becomes the
        // Projects folder plus "Gone", a folder the test never creates; the form then turns OK
        // into Save and colours the text red.
        QTest::keyClicks(path, "Gone");
        QCOMPARE(f.dialog.projectPath, f.projects + "Gone");
        QCOMPARE(ok->text(), QString("Save"));
        QCOMPARE(path->palette().color(QPalette::Text), QColor(255, 0, 0));

        // Selecting row 2 makes the combo and the description show that entry.
        files->setCurrentRow(2);
        QCOMPARE(folders->currentText(), QString("Raytracing"));
        QCOMPARE(testing::Child<QLineEdit>(form, "Descr_Tbx")->text(),
                 QString("Trace File - (*.trc)"));
        int trace = folders->findText("Trace");
        // Emitting activated stands for the user picking the item; the choice is stored in the
        // presenter's table at the selected row 2.
        emit folders->activated(trace);
        QCOMPARE(f.dialog.table[2], std::string("Trace"));

        // The scripted input box answers "response" and the combo then shows "Response", so the
        // add path capitalises the name; the list grows to 9 folders.
        f.ui.expectInput("Enter new output folder name", "response");
        QTest::mouseClick(testing::Child<QPushButton>(form, "AddFolder_Cbt"), Qt::LeftButton);
        QCOMPARE(folders->currentText(), QString("Response"));
        QCOMPARE(folders->count(), 9);

        // Cancel marks the presenter as both closing and cancelled, and the dialog ends Rejected.
        QTest::mouseClick(testing::Child<QPushButton>(form, "Cancel_Cbt"), Qt::LeftButton);
        QVERIFY(f.dialog.closeRequested && f.dialog.cancelled);
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    // Every way gets its own Fixture and form, so each one starts from a form that has not been
    // closed.
    void okReturnAndEscapeCloseTheForm() {
        // Return, wherever the focus is, presses the default button.
        enum class Way { Click, ReturnInEdit, ReturnInList, EnterOnForm, Escape };
        for (Way way :
             {Way::Click, Way::ReturnInEdit, Way::ReturnInList, Way::EnterOnForm, Way::Escape}) {
            Fixture f;
            gui::ProjectOptions_Form form(f.dialog);
            // The form must be shown and exposed so that key events reach the focused widget and
            // closing it changes isVisible.
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            switch (way) {
                case Way::Click:
                    QTest::mouseClick(testing::Child<QPushButton>(form, "Ok_Cbt"), Qt::LeftButton);
                    break;
                case Way::ReturnInEdit: {
                    auto* label = testing::Child<QLineEdit>(form, "ProjectLabel_Tbx");
                    label->setFocus();
                    QTest::keyClick(label, Qt::Key_Return);
                    break;
                }
                case Way::ReturnInList: {
                    auto* files = testing::Child<QListWidget>(form, "File_Lbx");
                    files->setFocus();
                    QTest::keyClick(files, Qt::Key_Return);
                    break;
                }
                case Way::EnterOnForm:
                    // The Enter key is sent with KeypadModifier, as a real keypad key would carry
                    // it.
                    QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier);
                    break;
                case Way::Escape:
                    QTest::keyClick(&form, Qt::Key_Escape);
                    break;
            }
            // The failure message names the failing way by its enum number.
            QVERIFY2(f.dialog.closeRequested, QByteArray::number(int(way)));
            // Only Escape cancels; the other four ways close the form as OK.
            QCOMPARE(f.dialog.cancelled, way == Way::Escape);
            QVERIFY(!form.isVisible());
        }
    }

    void selectPathStartsAtTheFolderAndReturnsIt() {
        testing::TempFolder tmp;
        std::string start = tmp.sub("Start");
        {
            // The drive combo must list the root "/".
            gui::SelectPath_Form form(start);
            QVERIFY(testing::Child<QComboBox>(form, "Path_Drv")->findText("/") >= 0);
            QVERIFY(form.findChild<QWidget*>("Path_Dir") != nullptr);
            QCOMPARE(testing::Child<QLineEdit>(form, "Path_Tbx")->text(),
                     QString::fromStdString(start));
            form.accept();
            // This result() returns a std::string, not QDialog's int code.
            QCOMPARE(form.result(), start);
        }
        {
            // A second form is needed because the first one has already been accepted.
            gui::SelectPath_Form form(start);
            form.reject();
            QCOMPARE(form.result(), std::string());
        }
    }
};

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(ProjectOptionsFormTest)
#include "project_options_form_test.moc"
