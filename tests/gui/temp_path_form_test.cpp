// The organiser's window on the offscreen platform: named controls, the
// organiser's lines shown, and clicks forwarded to it.
#include <fcntl.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <ctime>

#include "app/main_module.h"
#include "fakes.h"
#include "platform/files.h"
#include "temp_path_form.h"
#include "text/paths.h"
#include "widget_lookup.h"
#include "windows/temp_organizer.h"

using namespace orva;

class TempPathFormTest : public QObject {
    Q_OBJECT

  private slots:
    // Builds two leftover folders, one with project files and one pad folder, lets the organiser
    // show its form modally, and runs every check from inside that modal loop.
    void listsLeftoversAndForwardsClicks() {
        testing::TestApp app;
        app.storeUserName("Ada");
        testing::FakeAppHost host;
        auto m = app.make();
        QVERIFY(m->StartUp(host, ""));
        std::string orva = app.folder("AppData Path");
        // Dir$0000.or$ gets two project files; the list later shows hall.frd as that folder's
        // file.
        app.tmp.write("AppData Path/Dir$0000.or$/hall.frd", std::string(30 + 884, 'x'));
        app.tmp.write("AppData Path/Dir$0000.or$/hall.fvt", std::string(30 + 48 * 3, 'x'));
        // WriteTempDirInfo gives the second folder its label, which the list shows in column 1.
        std::string pad = app.tmp.sub("AppData Path/Dir$0001.or$");
        WriteTempDirInfo(pad, "ORVAPad Working Directory");

        // Both made today, as the program's clock sees it.
        std::time_t now = std::chrono::system_clock::to_time_t(app.clock.now());
        // Both the access time and the modification time are set, because the test clock is fixed
        // and the folders' real times would not fall on the program's day.
        timespec times[2] = {{now, 0}, {now, 0}};
        for (const char* name : {"Dir$0000.or$", "Dir$0001.or$"})
            QCOMPARE(::utimensat(AT_FDCWD, (orva + name).c_str(), times, 0), 0);

        // The form wraps the module's organiser, which fills the form and receives its clicks.
        gui::TempPath_Frm form(*m->tempFolders);
        bool checked = false;
        // QVERIFY inside this lambda only returns from the lambda, so the singleShot wrapper below
        // closes the form when a check fails.
        auto whileShown = [&] {
            QVERIFY(form.isVisible());
            auto* list = testing::Child<QTreeWidget>(form, "Temp_LView");
            auto* open = testing::Child<QPushButton>(form, "Open_Cbt");
            auto* saveAs = testing::Child<QPushButton>(form, "SaveAs_Cbt");
            auto* remove = testing::Child<QPushButton>(form, "Delete_Cbt");
            auto* older = testing::Child<QCheckBox>(form, "Older_Chk");
            QCOMPARE(testing::Child<QLabel>(form, "OrvaPath_Lbl")->text(),
                     QString::fromStdString(orva));
            QVERIFY(!older->isChecked());
            QCOMPARE(list->headerItem()->text(2), QString("Vertices"));
            QCOMPARE(list->topLevelItemCount(), 2);
            QCOMPARE(list->topLevelItem(0)->text(0), QString("Dir$0000.or$"));
            QCOMPARE(list->topLevelItem(0)->text(1), QString("hall.frd"));
            QCOMPARE(list->topLevelItem(0)->text(2), QString("2"));
            QCOMPARE(list->topLevelItem(1)->text(1), QString("ORVAPad Working Directory"));
            // The first line starts selected, so all three buttons start enabled.
            QCOMPARE(list->currentItem(), list->topLevelItem(0));
            QVERIFY(open->isEnabled() && saveAs->isEnabled() && remove->isEnabled());

            // The user picks the pad folder: only Delete makes sense there.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->topLevelItem(1)).center());
            QCOMPARE(m->tempFolders->selectedLine(), 1);
            QVERIFY(!open->isEnabled() && !saveAs->isEnabled() && remove->isEnabled());

            // Delete asks a question naming the folder; the scripted Yes lets the organiser remove
            // it.
            app.ui.expectQuestion("Delete directory: " + pad, MsgAnswer::Yes);
            QTest::mouseClick(remove, Qt::LeftButton);
            QVERIFY(!FolderExists(pad));
            QCOMPARE(list->topLevelItemCount(), 1);
            QVERIFY(form.isVisible());

            // Ticking the box lists only older folders: none here.
            QTest::mouseClick(older, Qt::LeftButton);
            QVERIFY(m->tempFolders->olderTicked());
            QCOMPARE(list->topLevelItemCount(), 0);
            QVERIFY(!open->isEnabled() && !remove->isEnabled());

            QTest::mouseClick(testing::Child<QPushButton>(form, "Cancel_Cbt"), Qt::LeftButton);
            checked = true;
        };
        // A zero-delay single shot fires once Organize's modal loop is running.
        QTimer::singleShot(0, &form, [&] {
            whileShown();
            if (form.isVisible()) form.reject();  // a failed check still ends the test
        });
        // Returns only after the form has closed.
        m->tempFolders->Organize(form);
        QVERIFY(checked);
        QVERIFY(!form.isVisible());
        // Every scripted question must have been asked.
        QVERIFY(app.ui.scriptDone());
    }
};

QTEST_MAIN(TempPathFormTest)
#include "temp_path_form_test.moc"
