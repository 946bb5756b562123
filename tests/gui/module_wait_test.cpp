// Waiting for a module that takes its time, with the reference module as a
// real process: the window stays painted, the wait window appears after the
// timeout and the user's word decides.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>

#include <signal.h>

#include "fakes.h"
#include "module_wait_form.h"
#include "modules/module_process.h"
#include "widget_lookup.h"

using namespace orva;
using namespace std::chrono_literals;

namespace {

// Stands for the main window: counts its paint events.
class PaintCounter : public QWidget {
  public:
    int paints = 0;
    int inputs = 0;  // keys and clicks that reached it

  protected:
    // Counting paints shows whether the window is still repainted while a module call blocks.
    void paintEvent(QPaintEvent*) override { ++paints; }
    void keyPressEvent(QKeyEvent*) override { ++inputs; }
    void mousePressEvent(QMouseEvent*) override { ++inputs; }
};

// Returns the wait window only while it is visible, found by object name among the top-level
// widgets, and null otherwise. The cast relies on that name belonging to a ModuleWait_Frm.
gui::ModuleWait_Frm* ShownWaitWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ModuleWait_Frm" && w->isVisible())
            return static_cast<gui::ModuleWait_Frm*>(w);
    return nullptr;
}

// Owns the fake registry, the process host and the counting main window. The host gets the wait
// timeout, and the waiter reaches the main window through a callback.
struct Fixture {
    testing::TempFolder tmp;
    testing::MapRegistry registry;
    ProcessModuleHost host;
    PaintCounter main;
    // Members are built in declaration order, so host and main exist before waiter takes them.
    gui::GuiModuleWaiter waiter{host, [this] { return &main; }};
    QTimer watch;  // runs inside the wait, as the program's timers do

    // timeout is how long a call may run before the wait window is shown.
    explicit Fixture(std::chrono::milliseconds timeout) : host(registry, nullptr, timeout) {
        main.resize(400, 300);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        watch.setInterval(10);
    }
    // Registers the reference module program for className with --no-window, --class and the given
    // options, then creates the object through the host. On failure it warns with the error's
    // description and returns null.
    std::shared_ptr<ModuleObject> create(const std::string& className, const std::string& options) {
        registry.put(kModulesSection, className,
                     std::string("\"") + ORVA_MODULE_PROGRAM + "\" --no-window --class " +
                         className + " " + options);
        ModuleError error;
        auto object = host.create(className, error);
        if (!object) qWarning("%s", error.description.c_str());
        return object;
    }
    // Runs `each` on every turn of the watch timer during the call.
    bool call(ModuleObject& m, const std::string& member, ModuleError& error,
              const std::function<void()>& each) {
        // The callback is connected for this call only. disconnect afterwards drops every
        // connection of the timer, so the next call's callback does not run beside this one.
        QObject::connect(&watch, &QTimer::timeout, each);
        watch.start();
        std::vector<ModuleValue> args;
        ModuleValue result;
        const bool ok = m.call(member, args, result, error);
        watch.stop();
        watch.disconnect();
        return ok;
    }
};

}  // namespace

class ModuleWaitTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowPaintsAndStopWaitingGivesTheModuleUp() {
        // The module hangs in ProjectCreateShip, so the wait window appears after 300 ms.
        Fixture f(300ms);
        auto m = f.create("ImEx_Class", "--hang ProjectCreateShip");
        QVERIFY(m);
        const pid_t pid = std::dynamic_pointer_cast<ProcessModuleObject>(m)->pid();
        int paintsAtResize = -1;
        bool paintedBeforeAsking = false, asked = false;
        int turnsAsking = 0;
        QString title, member;
        ModuleError error;
        const bool ok = f.call(*m, "ProjectCreateShip", error, [&] {
            gui::ModuleWait_Frm* asking = ShownWaitWindow();
            if (!asking) {
                // Before the question, the main window is resized once, and each turn records
                // whether it has painted since. The last value therefore tells whether painting
                // went on during the wait.
                if (paintsAtResize < 0) {
                    paintsAtResize = f.main.paints;
                    f.main.resize(500, 350);  // as the window manager does while we wait
                }
                paintedBeforeAsking = f.main.paints > paintsAtResize;
                return;
            }
            if (asked) {
                // A key and a click for the main window while the question
                // stands: neither reaches it.
                if (++turnsAsking == 1) {
                    // On the first turn with the question up, a key and a click go to the main
                    // window, and inputs must stay 0. The next turn stops waiting.
                    QTest::keyPress(&f.main, Qt::Key_A);
                    QTest::mouseClick(&f.main, Qt::LeftButton);
                    return;
                }
                testing::Child<QPushButton>(*asking, "StopWaiting_Cbt")->click();
                return;
            }
            asked = true;
            title = asking->windowTitle();
            member = testing::Child<QLabel>(*asking, "Member_Lbl")->text();
        });
        // Stopping the wait fails the call with the timeout error and gives the module up, so it
        // is no longer alive. Once the object is released, the process must be gone within 10 s,
        // checked with signal 0.
        QVERIFY(!ok);
        QCOMPARE(error.number, kErrorModuleTimeout);
        QVERIFY2(paintedBeforeAsking, "no paint event during the wait");
        QCOMPARE(f.main.inputs, 0);
        QCOMPARE(title, QString("Waiting for ImEx_Class"));
        QVERIFY2(member.contains("\"ProjectCreateShip\""), qPrintable(member));
        QVERIFY(!m->alive());
        QVERIFY(!ShownWaitWindow());
        m.reset();
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 10000);
    }

    void keepWaitingAsksAgainAfterAnotherPeriodAndTheAnswerClosesTheWindow() {
        Fixture f(600ms);
        auto m = f.create("Rays_Class", "--slow 2000");
        QVERIFY(m);
        int appearances = 0;
        bool shown = false;
        ModuleError error;
        // The module answers after 2000 ms, while the wait window comes after 600. The first
        // appearance is answered with keep waiting, so the window appears once more and,
        // unanswered, stays until the reply closes it.
        const bool ok = f.call(*m, "Organize", error, [&] {
            gui::ModuleWait_Frm* asking = ShownWaitWindow();
            // shown holds the previous turn's visibility, so appearances counts each change from
            // hidden to shown once.
            if (asking && !shown && ++appearances == 1)
                testing::Child<QPushButton>(*asking, "KeepWaiting_Cbt")->click();
            shown = asking != nullptr;
        });
        QVERIFY2(ok, error.description.c_str());
        QCOMPARE(appearances, 2);
        QVERIFY(!ShownWaitWindow());
        QVERIFY(m->alive());
    }
};

QTEST_MAIN(ModuleWaitTest)
#include "module_wait_test.moc"
