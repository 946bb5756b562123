// The busy window on the offscreen platform: its controls, painting as it
// appears, an operation in immediate mode, the abort button, the bell picture
// and closing it.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QTest>

#include "busy_form.h"
#include "fakes.h"
#include "windows/busy_window.h"

using namespace orva;

class BusyFormTest : public QObject {
    Q_OBJECT

    struct Fixture {
        testing::FixedClock clock;
        testing::RecordingSound sound;
        gui::BusyForm form;
        BusyWindow busy{form, clock, sound};
        QPushButton other{"Other"};  // stands for the main window
        int otherClicks = 0;

        Fixture() {
            form.setCore(&busy);
            QObject::connect(&other, &QPushButton::clicked, [this] { ++otherClicks; });
            other.show();
            other.activateWindow();
            other.setFocus();
        }
        // Whether a click and a key on the other window are held back; it
        // keeps its focus either way.
        bool othersHeld() {
            const int before = otherClicks;
            QTest::mouseClick(&other, Qt::LeftButton);
            QTest::keyClick(&other, Qt::Key_Space);
            const bool held = otherClicks == before;
            if (!held && otherClicks != before + 2) qWarning("a click or a key was lost");
            return held && other.isEnabled() && other.focusWidget() == &other;
        }
        // Starts in immediate mode and reports half done a second later.
        void halfDone(const std::string& text) {
            busy.BUSY(text, 0, kBusyImmediate);
            clock.seconds += 1;
            busy.BUSY("", 0.5, kBusyImmediate);
        }
        // A close from the title bar, as the window system delivers it.
        bool titleBarClose() {
            QCloseEvent event;
            QSpontaneKeyEvent::setSpontaneous(&event);
            // notify() directly: sendEvent() would clear the spontaneous mark.
            qApp->notify(&form, &event);
            return event.isAccepted();
        }
    };

  private slots:
    void hasEveryNamedControl() {
        gui::BusyForm form;
        for (const char* name :
             {"Abort_Cbt", "CheckBell", "Bell_Img", "Top_Chk", "BusyBox", "DoneLabel", "Busy_GIF"})
            QVERIFY2(form.findChild<QWidget*>(name) != nullptr, name);
    }

    void paintsWholeAsItAppearsAndAtEveryReport() {
        // What the screen holds right after a call, with no further turn of
        // the event loop, against the window drawn afresh.
        auto onScreenAsDrawn = [](gui::BusyForm& form) {
            QImage shown = form.QWidget::screen()->grabWindow(form.winId()).toImage();
            QImage drawn = form.grab().toImage();
            return !shown.isNull() && shown.convertToFormat(QImage::Format_RGB32) ==
                                          drawn.convertToFormat(QImage::Format_RGB32);
        };
        gui::BusyForm form;
        form.setCaption("BUSY... Read Project");
        form.draw("Done 30%, still 7sec", 0.3);
        form.showWindow();
        QVERIFY(onScreenAsDrawn(form));

        form.draw("Done 60%, still 4sec", 0.6);
        form.refresh();
        QVERIFY(onScreenAsDrawn(form));
    }

    void immediateOperationShowsAndDisablesOthers() {
        Fixture f;
        f.halfDone("Reading Project");
        QVERIFY(f.form.isVisible());
        QCOMPARE(f.form.windowTitle(), QString("BUSY... Reading Project"));
        QCOMPARE(f.form.findChild<QLabel*>("DoneLabel")->text(), QString("Done 50%, still 1sec"));
        QVERIFY(f.othersHeld());
        QVERIFY(f.form.isEnabled());

        f.clock.seconds += 1;
        QVERIFY(f.busy.BUSY("", 1, 0));
        QVERIFY(!f.form.isVisible());
        QVERIFY(!f.othersHeld());
    }

    void abortButtonMakesBusyAnswerFalse() {
        Fixture f;
        f.halfDone("Packing");
        QTest::mouseClick(f.form.findChild<QPushButton*>("Abort_Cbt"), Qt::LeftButton);
        f.clock.seconds += 0.1;  // within the update interval: still answered
        QVERIFY(!f.busy.BUSY("", 0.6, 0));
        f.busy.ShutDown();
        QVERIFY(!f.othersHeld());
        QVERIFY(!f.form.isVisible());
    }

    void bellPictureTogglesTheBell() {
        gui::BusyForm form;
        form.show();
        auto* bell = form.findChild<QCheckBox*>("CheckBell");
        QVERIFY(!bell->isChecked());
        QTest::mouseClick(form.findChild<QLabel*>("Bell_Img"), Qt::LeftButton);
        QVERIFY(bell->isChecked());
        QTest::mouseClick(form.findChild<QLabel*>("Bell_Img"), Qt::LeftButton);
        QVERIFY(!bell->isChecked());
    }

    void titleBarCloseHidesAndEnablesOthers() {
        Fixture f;
        f.halfDone("Saving");
        QVERIFY2(!f.titleBarClose(), "the close is cancelled");
        QVERIFY(!f.form.isVisible());
        QVERIFY(!f.othersHeld());
        QVERIFY(!f.busy.active());

        f.clock.seconds += 1;
        f.busy.BUSY("", 0.7, 0);
        QVERIFY2(f.form.isVisible(), "the next progress report shows it again");

        // The program's own close goes through.
        QVERIFY(f.form.close());
    }
};

QTEST_MAIN(BusyFormTest)
#include "busy_form_test.moc"
