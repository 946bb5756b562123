// Pictures of the main window on the offscreen platform: the capture and its
// stamp line, image files, the clipboard, a printout, running the converter,
// the picture commands through the core, and the toolbar dialog.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/main_module.h"
#include "app/toolbar_layout.h"
#include "bmp_frm.h"
#include "fakes.h"
#include "gui_host.h"
#include "main_frm.h"
#include "platform/files.h"
#include "toolbar_form.h"
#include "widget_lookup.h"

using namespace orva;

class PicturesTest : public QObject {
    Q_OBJECT

    // A started program with its real main window and picture window.
    struct Fixture : testing::TestApp {
        // The core is built from the ports of the TestApp base, and host is built from the core,
        // so the declaration order matters.
        MainModule core{ports()};
        gui::GuiHost host{core, nullptr, "orva-test"};
        gui::MainFrm* frm = nullptr;
        gui::Bmp_frm* bmp = nullptr;

        Fixture() {
            // A user name is stored before StartUp runs; a failed start-up stops the whole run
            // through qFatal instead of failing a single check.
            storeUserName("Ada");
            if (!core.StartUp(host, "")) qFatal("start-up failed");
            frm = host.mainWindow();
            // A fixed window size makes the expected capture size known in advance.
            frm->resize(640, 480);
            // The cast checks that the core's picture view is the Qt picture window the tests
            // drive.
            bmp = dynamic_cast<gui::Bmp_frm*>(core.pictures->view);
            if (!bmp) qFatal("no picture window");
        }
        ~Fixture() {
            // The window is marked as unloading before the core shuts down.
            frm->setUnloading();
            core.ShutDown();
        }
        // This is in device pixels. For example, 640x480 at a ratio of 2 gives 1280x960, the size
        // of a capture without its stamp.
        QSize client() const { return frm->size() * frm->devicePixelRatio(); }
        // The stamp adds one line of the window font's height below the client area.
        int stampHeight() const { return QFontMetrics(frm->font()).height(); }
        QString file(const std::string& name) const {
            return QString::fromStdString(tmp.path() + name);
        }
    };

    // The keys of the main window's toolbar in order, "-" for a separator.
    static ToolbarLayout Shown(gui::MainFrm& frm) {
        ToolbarLayout keys;
        // Separators become "-" and buttons become their object names, the same form as
        // ToolbarLayout and DefaultToolbarLayout.
        for (QAction* a : testing::Child<QToolBar>(frm, "Main_Atb")->actions())
            keys.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
        return keys;
    }

  private slots:
    void capturesTheClientAreaWithAndWithoutStamp() {
        Fixture f;
        QVERIFY(f.bmp->captureMainWindow(false));
        QCOMPARE(f.bmp->picture().size(), f.client());
        QVERIFY(f.bmp->captureMainWindow(true));
        // With the stamp, only the height grows: for 640x480 and a 17-pixel line the picture is
        // 640x497.
        QCOMPARE(f.bmp->picture().size(), f.client() + QSize(0, f.stampHeight()));
        // The stamp line holds text: not every pixel of it is the background.
        const QImage& p = f.bmp->picture();
        const QRgb background = f.frm->palette().color(QPalette::Window).rgb();
        bool text = false;
        // Only the rows below the client area are scanned, left half only, and the scan stops at
        // the first pixel that differs from the window colour.
        for (int y = f.client().height(); y < p.height() && !text; ++y)
            for (int x = 0; x < p.width() / 2 && !text; ++x) text = p.pixel(x, y) != background;
        QVERIFY(text);
        // The name and time are joined by two blanks, with the date as year-month-day and a
        // 24-hour time.
        QVERIFY(gui::StampText("ORVA 4.0", QDateTime(QDate(2024, 5, 6), QTime(14, 5, 9))) ==
                "ORVA 4.0  2024-05-06 14:05:09");
    }

    void savesPngAndBmpAsCapturedAndFillsTheClipboard() {
        Fixture f;
        QVERIFY(f.bmp->captureMainWindow(true));
        const QSize size = f.client() + QSize(0, f.stampHeight());
        for (const char* extension : {"png", "bmp"}) {
            QVERIFY(f.bmp->canWrite(extension));
            std::string name = std::string("Orva0001.") + extension;
            QVERIFY(f.bmp->savePicture(f.tmp.path() + name, extension));
            QImage saved(f.file(name), extension);
            QCOMPARE(saved.size(), size);
            // The saved file, converted to RGB32, must match the captured picture pixel for pixel,
            // so neither format changes the image.
            QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), f.bmp->picture());
        }
        // An extension with no writer is refused up front, the save fails, and no file is left
        // behind.
        QVERIFY(!f.bmp->canWrite("psp"));
        QVERIFY(!f.bmp->savePicture(f.tmp.path() + "x.psp", "psp"));
        QVERIFY(!QFile::exists(f.file("x.psp")));

        // Text is placed first so the checks show that the copy replaces it with an image only.
        QGuiApplication::clipboard()->setText("old");
        f.bmp->copyToClipboard();
        QCOMPARE(QGuiApplication::clipboard()->image().size(), size);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void printsOnePageOfPdf() {
        Fixture f;
        QVERIFY(f.bmp->captureMainWindow(true));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(f.file("print.pdf"));
        QVERIFY(f.bmp->PrintBitmap(printer));
        auto bytes = ReadWholeFile(f.tmp.path() + "print.pdf");
        QVERIFY(bytes && bytes->rfind("%PDF", 0) == 0);
        // The lookahead keeps /Type /Pages from matching, so the count is the number of page
        // objects: one.
        QRegularExpression page("/Type\\s*/Page(?!s)");
        QCOMPARE(QString::fromLatin1(bytes->data(), qsizetype(bytes->size())).count(page), 1);
    }

    void runsAProgramAndWaitsForIt() {
        Fixture f;
        // The program's own exit status comes back, 3 here; a program that cannot start gives -1,
        // and the main window is enabled again afterwards.
        QCOMPARE(f.bmp->runAndWait({"/bin/sh", "-c", "sleep 0.2; exit 3"}), 3);
        QCOMPARE(f.bmp->runAndWait({f.tmp.path() + "missing"}), -1);
        QVERIFY(f.frm->isEnabled());
    }

    void commandsOfTheMenu() {
        Fixture f;
        std::string out = f.tmp.sub("out");
        // The fake ui answers the next save dialog with this path.
        f.ui.expectSaveFile(out + "shot.png");
        QVERIFY(f.core.MenuCommand("File_SendPic_File"));
        QCOMPARE(QImage(QString::fromStdString(out + "shot.png")).size(),
                 f.client() + QSize(0, f.stampHeight()));
        // The extension of the last save is remembered in the user store under ORVA, Save Bitmap.
        QCOMPARE(f.user.get("ORVA", "Save Bitmap", "Last Extension", ""), std::string("png"));

        // The clipboard is emptied so the size check can pass only through the toolbar copy.
        QGuiApplication::clipboard()->clear();
        f.core.Main_Atb_ButtonClick("ID_CopyPicture");
        QCOMPARE(QGuiApplication::clipboard()->image().size(),
                 f.client() + QSize(0, f.stampHeight()));
    }

    void toolbarDialogResultIsAppliedAndWritten() {
        Fixture f;
        bool seen = false;
        // A zero timer fires inside the modal dialog's event loop started by MenuCommand; if no
        // toolbar form is the active modal widget, seen stays false and the test fails.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<gui::Toolbar_Form*>(QApplication::activeModalWidget());
            if (!form) return;
            seen = true;
            auto* toolbar = testing::Child<QListWidget>(*form, "Toolbar_Lbx");
            // The second button first, then the first one away.
            toolbar->setCurrentRow(1);
            QTest::mouseClick(testing::Child<QPushButton>(*form, "Up_Cbt"), Qt::LeftButton);
            toolbar->setCurrentRow(1);
            QTest::mouseClick(testing::Child<QPushButton>(*form, "Remove_Cbt"), Qt::LeftButton);
            QTest::mouseClick(testing::Child<QPushButton>(*form, "Ok_Cbt"), Qt::LeftButton);
        });
        QVERIFY(f.core.MenuCommand("File_ModifyToolbar"));
        QVERIFY(seen);
        // For a default of A, B, C, …: the move up gives B, A, C, …; removing row 1 then takes A
        // away, leaving B, C, ….
        ToolbarLayout expected = DefaultToolbarLayout();
        std::swap(expected[0], expected[1]);
        expected.erase(expected.begin() + 1);
        QCOMPARE(Shown(*f.frm), expected);
        // The same layout is written to the toolbar file in the data folder.
        QCOMPARE(ReadToolbarLayout(f.core.settings.OrvaPath + kToolbarLayoutFile), expected);
    }

    void toolbarDialogKeepsSeparatorsSensible() {
        gui::Toolbar_Form form({"ID_Save", "-", "ID_Center"}, nullptr);
        auto* available = testing::Child<QListWidget>(form, "Available_Lbx");
        auto* toolbar = testing::Child<QListWidget>(form, "Toolbar_Lbx");
        auto* ok = testing::Child<QPushButton>(form, "Ok_Cbt");
        // A separator added behind the first one stands twice and counts once.
        available->setCurrentRow(0);
        toolbar->setCurrentRow(1);
        QTest::mouseClick(testing::Child<QPushButton>(form, "Add_Cbt"), Qt::LeftButton);
        QCOMPARE(toolbar->count(), 4);
        QCOMPARE(form.layout(), (std::optional<ToolbarLayout>{{"ID_Save", "-", "ID_Center"}}));
        // Without any button there is nothing to confirm.
        toolbar->setCurrentRow(0);
        // Row 0 stays selected while buttons are removed until the list is empty.
        while (toolbar->count() > 0)
            QTest::mouseClick(testing::Child<QPushButton>(form, "Remove_Cbt"), Qt::LeftButton);
        QVERIFY(!form.layout());
        QVERIFY(!ok->isEnabled());
        // Removed buttons are offered again.
        QVERIFY(!available->findItems("Save Project", Qt::MatchExactly).isEmpty());
        QTest::mouseClick(testing::Child<QPushButton>(form, "Reset_Cbt"), Qt::LeftButton);
        QCOMPARE(form.layout(), std::optional<ToolbarLayout>(DefaultToolbarLayout()));
        // After a reset, the default layout uses every button, so only the separator is still
        // offered.
        QCOMPARE(available->count(), 1);  // the separator
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
