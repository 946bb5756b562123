// The arguments of the orva program: a project named with or without quotes
// and blanks, --help and --version answered without a display, and unknown
// options refused before a window comes up. And the whole program run in
// this process at the offscreen display, driven through its dialogs, when a
// termination request comes at an awkward moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app_icon.h"
#include "command_line.h"
#include "display_check.h"
#include "platform/files.h"
#include "program.h"
#include "run_program.h"
#include "text/paths.h"

namespace orva::gui {
namespace {

using Action = CommandLine::Action;

TEST(OrvaCommandLine, ProjectWordsOptionsAndTheEndOfOptions) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string project;
    };
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"/home/u/My", "Hall.frd"}, Action::Run, "/home/u/My Hall.frd"},
        {{"\"/home/u/My Hall.frd\""}, Action::Run, "\"/home/u/My Hall.frd\""},
        {{"--", "-odd.frd"}, Action::Run, "-odd.frd"},
        {{"--", "--help"}, Action::Run, "--help"},
        {{"--help"}, Action::Help, ""},
        {{"hall.frd", "-h"}, Action::Help, ""},
        {{"--no-such-option", "--help"}, Action::Help, ""},
        {{"--version", "hall.frd"}, Action::Version, ""},
        {{"--no-such-option"}, Action::Error, ""},
        {{"hall.frd", "-x"}, Action::Error, ""},
        {{"--version", "--help"}, Action::Help, ""},
        {{"-x", "--version"}, Action::Version, ""},
        {{"-platform", "offscreen", "--help"}, Action::Help, ""},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(line.action, c.action);
        if (c.action == Action::Run) {
            EXPECT_EQ(line.project, c.project);
        }
    }
    // In getopt's words.
    EXPECT_EQ(ParseCommandLine({"-x"}).error, "orva: invalid option -- 'x'\nTry 'orva --help'.\n");
    EXPECT_EQ(ParseCommandLine({"a", "--x=1"}).error,
              "orva: unrecognized option '--x=1'\nTry 'orva --help'.\n");
    EXPECT_EQ(ParseCommandLine({"--help=1"}).error,
              "orva: option '--help' doesn't allow an argument\nTry 'orva --help'.\n");
}

TEST(OrvaDisplay, ThePlatformAskedForAndItsDisplay) {
    // Sockets that a server listens on.
    const std::vector<std::string> listening{"@/tmp/.X11-unix/X0", "/tmp/.X11-unix/X1",
                                             "/run/user/7/wayland-0", "/run/user/7/w-1"};
    auto probe = [&listening](const std::string& path) {
        return std::find(listening.begin(), listening.end(), path) != listening.end()
                   ? 0
                   : ECONNREFUSED;
    };
    struct Case {
        DisplayEnvironment e;  // platform, DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR
        std::string problem;
    };
    const std::string refused = ": Connection refused";
    const Case cases[] = {
        {{"", "", "", ""},
         "cannot connect to the display: DISPLAY and WAYLAND_DISPLAY are not set"},
        {{"", ":0", "", ""}, ""},
        {{"", ":1.0", "", ""}, ""},
        {{"", "unix:1", "", ""}, ""},
        {{"", ":5", "", ""}, "cannot connect to the display :5: /tmp/.X11-unix/X5" + refused},
        {{"", "remote:5", "", ""}, ""},  // not probed
        {{"", "", "wayland-0", "/run/user/7"}, ""},
        {{"", ":5", "w-1", "/run/user/7/"}, ""},
        {{"", "", "w-2", "/run/user/7"},
         "cannot connect to the display w-2: /run/user/7/w-2" + refused},
        {{"xcb", "", "wayland-0", "/run/user/7"},
         "cannot connect to the display: DISPLAY is not set"},
        {{"wayland", ":0", "", "/run/user/7"}, ""},  // wayland-0 by default
        {{"wayland", ":0", "", ""},
         "cannot connect to the display wayland-0: XDG_RUNTIME_DIR is not set"},
        {{"wayland;xcb", ":0", "w-9", "/run/user/7"}, ""},
        {{"xcb:nograb", ":7", "", ""},
         "cannot connect to the display :7: /tmp/.X11-unix/X7" + refused},
        {{"offscreen", "", "", ""}, ""},
        {{"minimal", "", "", ""}, ""},
        {{"vnc:size=800x600", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e.platform + " | " + c.e.display + " | " + c.e.waylandDisplay);
        EXPECT_EQ(DisplayProblem(c.e, probe), c.problem);
    }
    // -platform wins over the environment; after "--" it names a project.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    EXPECT_EQ(DisplayEnvironment::Current({"-platform", "offscreen"}).platform, "offscreen");
    EXPECT_EQ(DisplayEnvironment::Current({"--platform", "minimal", "a.frd"}).platform, "minimal");
    EXPECT_EQ(DisplayEnvironment::Current({"--", "-platform", "x"}).platform, "xcb");
    ::unsetenv("QT_QPA_PLATFORM");
    // A real probe: nothing listens at a fresh path.
    orva::testing::TempFolder tmp;
    EXPECT_EQ(ProbeUnixSocket(tmp.path() + "none"), ENOENT);
}

TEST(OrvaProgram, OptionsAndDisplayAreAnsweredBeforeAWindowComesUp) {
    orva::testing::TempFolder tmp;
    // No installation: nothing beyond the answer can work, and a program
    // that went on would stop with another message.
    // A runtime folder of the user's alone keeps Qt quiet about it.
    const std::string runtime = tmp.sub("run");
    ::chmod(runtime.c_str(), 0700);
    const std::vector<std::string> bare{"PATH=/usr/bin:/bin", "HOME=" + tmp.path(),
                                        "XDG_RUNTIME_DIR=" + runtime,
                                        "ORVA_INSTALLATION=" + tmp.path() + "none.ini"};
    auto with = [&bare](std::vector<std::string> more) {
        more.insert(more.begin(), bare.begin(), bare.end());
        return more;
    };
    const std::string noDisplay =
        "orva: cannot connect to the display: DISPLAY and WAYLAND_DISPLAY are not set (use "
        "-platform offscreen to run without one)\n";
    struct Case {
        std::vector<std::string> args, env;
        int status;
        std::string out, err;
        const char* stdoutFile = "";
    };
    const Case cases[] = {
        {{"--help"}, bare, 0, UsageText(), ""},
        {{"-h", "hall.frd"}, bare, 0, UsageText(), ""},
        {{"--version"}, bare, 0, "ORVA 4.0\n", ""},
        {{"--help"}, bare, 1, "", "orva: write error: No space left on device\n", "/dev/full"},
        {{"--version"}, bare, 1, "", "orva: write error: No space left on device\n", "/dev/full"},
        {{}, bare, 1, "", noDisplay},
        {{"-platform", "xcb"},
         with({"DISPLAY=:4711"}),
         1,
         "",
         "orva: cannot connect to the display :4711: /tmp/.X11-unix/X4711: No such file or "
         "directory (use -platform offscreen to run without one)\n"},
        // Qt comes up offscreen first and takes its own options.
        {{"-platform", "offscreen", "--no-such-option", "hall.frd"},
         bare,
         2,
         "",
         "orva: unrecognized option '--no-such-option'\nTry 'orva --help'.\n"},
        {{"hall.frd", "-q"},
         with({"QT_QPA_PLATFORM=offscreen"}),
         2,
         "",
         "orva: invalid option -- 'q'\nTry 'orva --help'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " " + ::testing::PrintToString(c.env));
        const orva::testing::ProgramRun run =
            orva::testing::RunProgram(tmp, ORVA_GUI_PROGRAM, c.args, &c.env, c.stdoutFile);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// The program with a demo installation of its own, run in this process and
// driven by a list of steps. Each step is polled on the GUI thread (inside
// any dialog's event loop too) until it has done its part.
class DrivenProgram {
  public:
    using Step = std::function<bool()>;

    DrivenProgram() {
        orva::testing::RunProgram(tmp, ORVA_CLI_PROGRAM, {"demo", root});
        ::setenv("ORVA_INSTALLATION", (root + "registry.ini").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", tmp.sub("config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    void then(std::string what, Step step) { steps_.push_back({std::move(what), std::move(step)}); }

    // Runs the program to its end; its exit status.
    int run(std::vector<std::string> args = {}) {
        args.insert(args.begin(), "orva");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        return RunOrva(static_cast<int>(args.size()), argv.data(), [this, deadline] {
            auto* timer = new QTimer(qApp);
            QObject::connect(timer, &QTimer::timeout, [this, deadline] {
                if (next_ < steps_.size() && steps_[next_].second()) ++next_;
                if (std::chrono::steady_clock::now() > deadline) {
                    // The program waits in a dialog that no step answers.
                    std::fprintf(stderr, "stuck at step %zu: %s\n", next_,
                                 next_ < steps_.size() ? steps_[next_].first.c_str() : "(done)");
                    std::_Exit(3);
                }
            });
            timer->start(20);
        });
    }
    bool allStepsDone() const { return next_ == steps_.size(); }

    // The open message box, if any.
    static QMessageBox* box() {
        return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    }
    // Answers the open message box whose text has `part` with `button`.
    Step answer(std::string part, QMessageBox::StandardButton button) {
        return [this, part, button] {
            QMessageBox* b = box();
            if (!b || !b->isVisible()) return false;
            seen.push_back(b->text().toStdString());
            EXPECT_NE(seen.back().find(part), std::string::npos) << seen.back();
            b->button(button)->click();
            return true;
        };
    }
    // Sends SIGTERM to this process once `ready` holds.
    static Step terminateWhen(std::function<bool()> ready) {
        return [ready] {
            if (!ready()) return false;
            ::kill(::getpid(), SIGTERM);
            return true;
        };
    }
    // Waits long enough for a request that is not held back to be taken.
    static Step pause(std::chrono::milliseconds time) {
        auto until = std::make_shared<std::chrono::steady_clock::time_point>();
        return [until, time] {
            const auto now = std::chrono::steady_clock::now();
            if (*until == std::chrono::steady_clock::time_point{}) *until = now + time;
            return now >= *until;
        };
    }

    orva::testing::TempFolder tmp;
    const std::string root = tmp.sub("demo");
    const std::string appData = root + "appdata/";
    std::vector<std::string> seen;  // the texts of the message boxes answered

  private:
    std::vector<std::pair<std::string, Step>> steps_;
    std::size_t next_ = 0;
};

QWidget* VisibleWidget(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (w->objectName() == name) return w;
        if (auto* child = w->findChild<QWidget*>(name); child && child->isVisible()) return child;
    }
    return nullptr;
}

// No share channel file of this process is left in the data folder.
bool ChannelFilesRemoved(const std::string& folder) {
    const std::string id = std::to_string(::getpid());
    for (const auto& name : orva::EntryNames(folder))
        if (name.find(id + ".$$$") != std::string::npos) return false;
    return true;
}

TEST(OrvaProgram, TerminationDuringStartUpWaitsForTheWelcomeAndThenClosesNormally) {
    DrivenProgram program;
    program.then("the desktop knows the program by its entry and icon", [] {
        QWidget* welcome = VisibleWidget("Welcome");
        if (!welcome) return false;
        EXPECT_EQ(QGuiApplication::desktopFileName(), "org.orva.Main");
        EXPECT_FALSE(QApplication::windowIcon().pixmap(16).isNull());
        EXPECT_FALSE(welcome->windowIcon().pixmap(32).isNull());
        // The PNGs built in, for a desktop whose icon theme lacks the icon.
        const QList<QSize> sizes = BuiltInApplicationIcon().availableSizes();
        for (int size : {16, 32, 48, 64, 128, 256}) {
            EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
            const QImage image(QString(":/org.orva.Main/%1.png").arg(size));
            EXPECT_EQ(image.size(), QSize(size, size)) << size;
        }
        return true;
    });
    program.then("SIGTERM while the welcome is open",
                 DrivenProgram::terminateWhen([] { return VisibleWidget("Welcome") != nullptr; }));
    program.then("the request waits", DrivenProgram::pause(std::chrono::milliseconds(300)));
    program.then("the user gives a name", [] {
        auto* user = qobject_cast<QLineEdit*>(VisibleWidget("User_Tbx"));
        auto* ok = qobject_cast<QAbstractButton*>(VisibleWidget("Ok_Cbt"));
        EXPECT_TRUE(user && ok) << "the welcome was closed";
        if (!user || !ok) return true;
        user->setText("Ada Lovelace");
        ok->click();
        return true;
    });
    EXPECT_EQ(program.run(), 0);
    EXPECT_TRUE(program.allStepsDone());
    const std::string settings =
        orva::ReadWholeFile(program.appData + "orva30.ini").value_or("");
    EXPECT_NE(settings.find("Ada Lovelace"), std::string::npos) << settings;
    EXPECT_TRUE(ChannelFilesRemoved(program.appData));
}

// Triggers a menu item of the main window once the current step has
// returned, so that the step never waits inside the command.
void TriggerLater(const char* item) {
    QTimer::singleShot(0, qApp, [item] {
        auto* main = VisibleWidget("MainFrm");
        auto* action = main ? main->findChild<QAction*>(item) : nullptr;
        ASSERT_TRUE(action) << item;
        // The window answers while the project named on the command line
        // opens: its items come on once it is open.
        if (!action->isEnabled()) {
            QTimer::singleShot(20, qApp, [item] { TriggerLater(item); });
            return;
        }
        action->trigger();
    });
}

TEST(OrvaProgram, TerminationInsideACommandWaitsForItAndThenAsksToSave) {
    DrivenProgram program;
    const std::string project = program.root + "program/Samples/sample01.frd";
    const std::string stored = orva::ReadWholeFile(project).value_or("");
    ASSERT_FALSE(stored.empty());
    program.then("the welcome", [] {
        auto* user = qobject_cast<QLineEdit*>(VisibleWidget("User_Tbx"));
        auto* ok = qobject_cast<QAbstractButton*>(VisibleWidget("Ok_Cbt"));
        if (!user || !ok) return false;
        user->setText("Ada Lovelace");
        ok->click();
        TriggerLater("Edit_ProjectOptions");
        return true;
    });
    program.then("a new label changes the project", [] {
        auto* label = qobject_cast<QLineEdit*>(VisibleWidget("ProjectLabel_Tbx"));
        auto* ok = qobject_cast<QAbstractButton*>(VisibleWidget("Ok_Cbt"));
        if (!label || !ok) return false;
        label->setText("Concert Hall");
        emit label->textEdited(label->text());
        ok->click();
        TriggerLater("Help_Memory");
        return true;
    });
    program.then("SIGTERM while the command's message is open", DrivenProgram::terminateWhen([] {
                     return DrivenProgram::box() != nullptr;
                 }));
    program.then("the request waits", DrivenProgram::pause(std::chrono::milliseconds(300)));
    program.then("the message is answered",
                 program.answer("Could not find OrvaMem.exe", QMessageBox::Ok));
    program.then("then the close asks to save",
                 program.answer("Project Data has changed", QMessageBox::No));
    EXPECT_EQ(program.run({project}), 0);
    EXPECT_TRUE(program.allStepsDone());
    EXPECT_EQ(program.seen.size(), 2u);
    EXPECT_EQ(orva::ReadWholeFile(project).value_or(""), stored);
    const std::string settings =
        orva::ReadWholeFile(program.appData + "orva30.ini").value_or("");
    EXPECT_NE(settings.find("Ada Lovelace"), std::string::npos) << settings;
    EXPECT_TRUE(ChannelFilesRemoved(program.appData));
}

TEST(OrvaProgram, AStartUpThatFailsSaysWhyOnStderrToo) {
    DrivenProgram program;
    const std::string missing = program.tmp.path() + "none.ini";
    ::setenv("ORVA_INSTALLATION", missing.c_str(), 1);
    // Without the installation's tools the component check speaks first.
    program.then("the messages are shown", [&program] {
        QMessageBox* b = DrivenProgram::box();
        if (!b || !b->isVisible()) return false;
        program.seen.push_back(b->text().toStdString());
        b->button(QMessageBox::Ok)->click();
        return program.seen.back().find("Could not find valid registry entry") != std::string::npos;
    });
    // stderr into a file while the program runs in this process.
    const std::string errFile = program.tmp.path() + "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
    const int status = program.run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(program.allStepsDone());
    const std::string err = orva::ReadWholeFile(errFile).value_or("");
    EXPECT_NE(err.find("orva: Could not find valid registry entry for <Tools Path>. Please "
                       "re-install ORVA! The installation file " +
                       missing + " does not exist.\n"),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace orva::gui
