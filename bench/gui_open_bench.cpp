// orva-bench-gui-open PATH/NAME.frd [--cold]: opens a project in the real
// program, in this process on the offscreen display, and measures how long
// the user waits and how long the window does not answer meanwhile.
//
// First the floor, in the same run: what any open must do at least, the
// set copied into a fresh folder (CopyFileSetIn, as the program does), read
// into memory as opening reads it (i_ReadOrvaProject) and written once
// (SaveOrvaProject into that folder). Then the program itself, with a demo
// installation of its own (made by orva-cli in a temporary folder) and the
// project on its command line. A timer of a few milliseconds on the window
// thread answers the welcome (a user name) and the message boxes (the log
// question with No, anything else with its default button, printed), keeps
// the largest gap between two of its own ticks after the main window first
// showed (the longest time the window did not answer), and sees the end of
// the open: the main window's title shows the project's room, and neither
// a modal dialog nor the busy window nor a busy pointer is up.
//
// Warm (default): the program starts right after the floor. Cold (--cold):
// the floor's memory is handed back and the program starts 4 s later, so
// that the allocator and the processor's caches hold nothing of the floor
// (the files themselves stay in the page cache either way).
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/project_files.h"
#include "platform/files.h"
#include "program.h"
#include "project/file_set.h"
#include "text/paths.h"
#include "text/text.h"

extern char** environ;

namespace {

using namespace orva;
using Clock = std::chrono::steady_clock;

// Every kind but the bonds, which live in memory only: the mask opening uses.
constexpr std::int32_t kOpenMask = 0x3FFFE & ~(1 << kKindBond);
constexpr int kTickMs = 5;
constexpr int kColdPauseSeconds = 4;
constexpr int kDeadlineSeconds = 600;
constexpr double kOpenGoal = 1.5;
constexpr double kGapGoalMs = 100;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

bool Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its output is not the benchmark's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Floor {
    double copyMs = 0, readMs = 0, writeMs = 0;
    std::string room;  // the room's hall name, which the open shows in the title
    std::string error;
    double total() const { return copyMs + readMs + writeMs; }
};

Floor MeasureFloor(const std::string& folder, const std::string& name, const std::string& work) {
    Floor floor;
    RemoveTree(work);
    if (!MakeFolders(work)) {
        floor.error = "cannot make " + work;
        return floor;
    }
    QuietReport report;
    {
        ProjectData data;
        const auto start = Clock::now();
        if (!CopyFileSetIn(folder, name, work, name, &floor.error)) return floor;
        const auto copied = Clock::now();
        if (i_ReadOrvaProject(data, report, {work, name}, kOpenMask) != 0) {
            floor.error = "cannot read " + work + name;
            return floor;
        }
        const auto read = Clock::now();
        if (SaveOrvaProject(data, report, {work, name}) != 0) {
            floor.error = "cannot write " + work + name;
            return floor;
        }
        const auto written = Clock::now();
        floor.copyMs = Ms(copied - start);
        floor.readMs = Ms(read - copied);
        floor.writeMs = Ms(written - read);
        if (!data.set(0).rooms.empty()) floor.room = Trim(data.set(0).rooms.back().hallName.str());
    }
    // Freed, and handed back to the system.
    ::malloc_trim(0);
    RemoveTree(work);
    return floor;
}

QWidget* VisibleWidget(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (w->objectName() == name) return w;
        if (auto* child = w->findChild<QWidget*>(name); child && child->isVisible()) return child;
    }
    return nullptr;
}

// What the timer sees of the program while it opens the project.
struct Watch {
    Clock::time_point start, shown, done, lastTick, longestGapEnd;
    bool isShown = false, isDone = false;
    Clock::duration longestGap{};
    std::string room;
    Floor floor;
    bool cold = false, trace = false;
    std::string scratch;
    std::string lastState;
};
Watch g_watch;

// Sees the main window's first show as it happens, not at the next tick.
class ShowFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!g_watch.isShown && event->type() == QEvent::Show && object->isWidgetType() &&
            object->objectName() == "MainFrm") {
            g_watch.isShown = true;
            g_watch.shown = Clock::now();
        }
        return false;
    }
};

void AnswerDialogs() {
    auto* user = qobject_cast<QLineEdit*>(VisibleWidget("User_Tbx"));
    auto* ok = qobject_cast<QAbstractButton*>(VisibleWidget("Ok_Cbt"));
    if (user && ok && VisibleWidget("Welcome")) {
        user->setText("Benchmark");
        ok->click();
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    const std::string text = box->text().toStdString();
    QAbstractButton* button = nullptr;
    if (text.find("A logfile has been created") != std::string::npos) {
        button = box->button(QMessageBox::No);
    } else {
        std::printf("message: %s\n", text.c_str());
        std::fflush(stdout);
        button = box->defaultButton();
        if (!button) button = box->escapeButton();
        if (!button && !box->buttons().isEmpty()) button = box->buttons().front();
    }
    if (button) button->click();
}

bool OpenIsDone() {
    QWidget* main = VisibleWidget("MainFrm");
    if (!main || g_watch.room.empty()) return false;
    return main->windowTitle().toStdString().find(g_watch.room + " - ") != std::string::npos &&
           QApplication::activeModalWidget() == nullptr && VisibleWidget("BusyForm") == nullptr &&
           QGuiApplication::overrideCursor() == nullptr;
}

[[noreturn]] void Finish() {
    const Watch& w = g_watch;
    const double open = Ms(w.done - w.start), untilShown = Ms(w.shown - w.start);
    const double afterShown = Ms(w.done - w.shown), floor = w.floor.total();
    const double gap = Ms(w.longestGap);
    std::printf("\n%s run: %s\n", w.cold ? "cold" : "warm",
                w.cold ? "the program started 4 s after the floor's memory was handed back"
                       : "the program started right after the floor");
    std::printf(
        "floor:        %7.0f ms  (the least an open does: copy in %.0f ms, read %.0f ms, "
        "write %.0f ms)\n",
        floor, w.floor.copyMs, w.floor.readMs, w.floor.writeMs);
    std::printf(
        "open:         %7.0f ms  (the program's start until the project is open and the "
        "window idle)\n",
        open);
    std::printf("  of which    %7.0f ms  until the main window first showed, %.0f ms after\n",
                untilShown, afterShown);
    std::printf("open / floor: %7.2f     (goal: at most %.1f) %s\n", floor > 0 ? open / floor : 0.0,
                kOpenGoal, floor > 0 && open / floor <= kOpenGoal ? "met" : "NOT met");
    std::printf(
        "largest answer gap: %.3f s (goal: at most %.1f s) %s; it ended %.0f ms after the "
        "program's start\n",
        gap / 1000, kGapGoalMs / 1000, gap <= kGapGoalMs ? "met" : "NOT met",
        Ms(w.longestGapEnd - w.start));
    std::fflush(stdout);
    RemoveTree(w.scratch);
    std::fflush(stderr);
    std::_Exit(0);
}

// With --trace: every change of what the window shows, with its moment.
void TraceState(Clock::time_point now) {
    std::string state;
    if (QWidget* main = VisibleWidget("MainFrm"))
        state += "title \"" + main->windowTitle().toStdString() + "\"";
    if (QWidget* busy = VisibleWidget("BusyForm"))
        state += "; busy \"" + busy->windowTitle().toStdString() + "\"";
    if (QWidget* modal = QApplication::activeModalWidget())
        state += "; modal " + modal->objectName().toStdString();
    if (QGuiApplication::overrideCursor()) state += "; busy pointer";
    if (state == g_watch.lastState) return;
    g_watch.lastState = state;
    std::printf("%8.0f ms  %s\n", Ms(now - g_watch.start), state.c_str());
}

void Tick() {
    Watch& w = g_watch;
    const auto now = Clock::now();
    if (w.isShown) {
        // Only the time since the window first showed counts.
        const auto from = w.lastTick > w.shown ? w.lastTick : w.shown;
        if (now - from > w.longestGap) {
            w.longestGap = now - from;
            w.longestGapEnd = now;
        }
    }
    w.lastTick = now;
    if (w.trace) TraceState(now);
    if (now - w.start > std::chrono::seconds(kDeadlineSeconds)) {
        std::fprintf(stderr, "orva-bench-gui-open: the open did not end within %d s\n",
                     kDeadlineSeconds);
        RemoveTree(w.scratch);
        std::_Exit(3);
    }
    AnswerDialogs();
    if (w.isShown && OpenIsDone()) {
        w.done = Clock::now();
        Finish();
    }
}

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: orva-bench-gui-open [--cold] [--trace] PATH/NAME.frd\n"
                 "\n"
                 "Opens the project in the orva program (in this process, offscreen, with a\n"
                 "demo installation of its own) and prints the time until it is open against\n"
                 "a floor measured first in the same run (the set copied in, read, written\n"
                 "once; goal: at most 1.5), and the longest time the window did not answer\n"
                 "meanwhile (goal: at most 0.1 s).\n"
                 "\n"
                 "  --cold   hand the floor's memory back and wait 4 s before the program\n"
                 "           starts (default: warm, the program starts at once)\n"
                 "  --trace  print every change of the window's title, busy window, modal\n"
                 "           dialog and busy pointer with its moment\n"
                 "  --help   show this help\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--cold") {
            g_watch.cold = true;
        } else if (arg == "--trace") {
            g_watch.trace = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "orva-bench-gui-open: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        } else if (path.empty()) {
            path = arg;
        } else {
            Usage(stderr);
            return 2;
        }
    }
    std::string folder, file;
    SplitPath(ResolveNoCase(path), folder, file);
    if (path.empty() || !FileExists(path) || !EndsWithNoCase(file, ".frd")) {
        std::fprintf(stderr, "orva-bench-gui-open: %s: not a project file (.frd)\n", path.c_str());
        Usage(stderr);
        return 2;
    }
    if (folder.empty()) folder = CurrentFolder();
    const std::string name = file.substr(0, file.size() - 4);

    // Everything the benchmark writes goes into one temporary folder.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orva-bench-gui-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "orva-bench-gui-open: cannot make a temporary folder: %s\n",
                     std::strerror(errno));
        return 1;
    }
    Watch& w = g_watch;
    w.scratch = WithSlash(pattern);
    const std::string demo = w.scratch + "demo/";
    if (!MakeFolders(demo) || !Spawn({ORVA_CLI_PROGRAM, "demo", demo})) {
        std::fprintf(stderr, "orva-bench-gui-open: %s demo %s failed\n", ORVA_CLI_PROGRAM,
                     demo.c_str());
        RemoveTree(w.scratch);
        return 1;
    }
    ::setenv("ORVA_INSTALLATION", (demo + "registry.ini").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (w.scratch + "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (w.scratch + "data").c_str(), 1);
    // The user's documents folder too, so that nothing lands in the real home.
    MakeFolders(w.scratch + "config/");
    if (std::FILE* dirs = std::fopen((w.scratch + "config/user-dirs.dirs").c_str(), "w")) {
        std::fprintf(dirs, "XDG_DOCUMENTS_DIR=\"%sdocuments\"\n", w.scratch.c_str());
        std::fclose(dirs);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // One pass of the same first brings the files into the page cache, where
    // the measured floor and the program's open both find them.
    w.floor = MeasureFloor(folder, name, w.scratch + "floor/");
    if (w.floor.error.empty()) w.floor = MeasureFloor(folder, name, w.scratch + "floor/");
    if (!w.floor.error.empty()) {
        std::fprintf(stderr, "orva-bench-gui-open: the floor failed: %s\n", w.floor.error.c_str());
        RemoveTree(w.scratch);
        return 1;
    }
    w.room = w.floor.room;
    if (w.room.empty()) {
        std::fprintf(stderr, "orva-bench-gui-open: %s has no room to show\n", path.c_str());
        RemoveTree(w.scratch);
        return 1;
    }
    if (w.cold) std::this_thread::sleep_for(std::chrono::seconds(kColdPauseSeconds));

    std::vector<std::string> args{"orva", folder + file};
    std::vector<char*> argv2;
    for (auto& a : args) argv2.push_back(a.data());
    argv2.push_back(nullptr);
    w.start = w.lastTick = Clock::now();
    const int status = orva::gui::RunOrva(static_cast<int>(args.size()), argv2.data(), [] {
        qApp->installEventFilter(new ShowFilter(qApp));
        auto* timer = new QTimer(qApp);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, Tick);
        timer->start(kTickMs);
    });
    std::fprintf(stderr, "orva-bench-gui-open: the program ended (status %d) before the open\n",
                 status);
    RemoveTree(g_watch.scratch);
    return 1;
}
