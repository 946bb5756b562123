// The about box, the system report's window and the real graphics report
// on the offscreen platform.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/system_report.h"
#include "fakes.h"
#include "graphics_report.h"
#include "system_info_forms.h"
#include "widget_lookup.h"

using namespace orva;

namespace {

// Runs `look` on the next modal dialog once it is up, then closes it.
template <class F>
void WhenModal(F look) {
    // The timer lives on the heap and deletes itself with deleteLater once a modal widget shows
    // up, so it outlasts this call while the caller's modal loop runs.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        // Polls every 10 ms, because the dialog only exists once the command has entered its modal
        // loop; until then the tick does nothing.
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        timer->stop();
        timer->deleteLater();
        look(*w);
        // Closing the modal ends its loop, so the command that opened it can return.
        w->close();
    });
    timer->start();
}

}  // namespace

class SystemInfoTest : public QObject {
    Q_OBJECT

  private slots:
    // Passes whether or not a context can be made here, and checks the report's shape for either
    // outcome.
    void realReportRunsWhateverTheGraphicsAnswer() {
        GraphicsReport g = gui::MakeGraphicsReport();
        std::string text = SystemReport(0, CurrentOs(), gui::MakeGraphicsReport);
        if (g.contextMade) {
            QVERIFY(text.rfind("OS: \t\tLinux \r\n", 0) == 0);
            QVERIFY(text.find("\tRenderer: \t\t") != std::string::npos);
        } else {
            QCOMPARE(text, std::string("Cannot Create Context"));
        }
        // A second report makes and releases its own context again.
        QCOMPARE(SystemReport(0, CurrentOs(), gui::MakeGraphicsReport), text);
    }

    void infoBoxShowsTheMemoryFiguresOnAClick() {
        // The lambda captures figures by reference, so resetting it later changes what the box
        // reads on its next click.
        std::optional<FreeResources> figures = FreeResources{50, 0, 93};
        gui::InfoBox box(nullptr, [&] { return figures; });
        QCOMPARE(box.objectName(), QString("InfoBox"));
        QCOMPARE(box.windowTitle(), QString("About ORVA 4.0"));
        auto* memory = testing::Child<QLabel>(box, "Memory_Lbl");
        QVERIFY(memory->text().isEmpty());
        // The memory label stays empty until the about label is clicked.
        QTest::mouseClick(testing::Child<QLabel>(box, "BoxAbout"), Qt::LeftButton);
        QCOMPARE(memory->text(),
                 QString("\n\nMemory Free:\nPhysical Memory: 50%\nSwap: 0%\nCommit Limit: 93%"));
        figures.reset();
        testing::Child<QPushButton>(box, "Memory_Cbt")->click();
        QCOMPARE(memory->text(), QString("\n\nMemory Free:\nNo Information Available"));
    }

    void commandsShowTheAboutBoxAndTheReport() {
        testing::TestApp app;
        auto m = app.make();
        gui::AddSystemInfoCommands(*m, [] { return nullptr; });
        // Setting a missing-library bit makes the report the fixed text "DLL missing", which the
        // report dialog must then show.
        m->libraryCheck.LibraryMissing = 0x1;
        QCOMPARE(m->systemReport(), std::string("DLL missing"));

        QString shown;
        // Registered before MenuCommand, because the command's modal loop blocks until the dialog
        // is closed.
        WhenModal([&](QWidget& w) {
            shown = w.objectName() + ":" +
                    testing::Child<QPlainTextEdit>(w, "Check_Tbx")->toPlainText();
        });
        QVERIFY(m->MenuCommand("Help_SystemInfo"));
        QCOMPARE(shown, QString("SystemReport:DLL missing"));

        WhenModal([&](QWidget& w) { shown = w.objectName() + ":" + w.windowTitle(); });
        QVERIFY(m->MenuCommand("Help_Info"));
        QCOMPARE(shown, QString("InfoBox:About ORVA 4.0"));
    }
};

QTEST_MAIN(SystemInfoTest)
#include "system_info_test.moc"
