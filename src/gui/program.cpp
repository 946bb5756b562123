#include "program.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "app_icon.h"
#include "busy_form.h"
#include "command_line.h"
#include "display_check.h"
#include "gui_host.h"
#include "module_wait_form.h"
#include "modules/module_process.h"
#include "modules/module_registration.h"
#include "platform/installation.h"
#include "platform/posix_system.h"
#include "platform/program_output.h"
#include "project_options_form.h"
#include "qt_ui.h"
#include "thread_work_runner.h"
#include "text/text.h"
#include "window_raiser.h"
#include "windows/busy_window.h"

namespace {

// How long a module's command waits for work aside before it is tried again.
constexpr int kPostedRetryMs = 50;

// SIGTERM reaches the event loop through this pair: the handler only writes
// a byte (the write end does not block, so a burst of signals cannot hang
// it), and the main thread reads it.
int gSignalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const int saved = errno;
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &c, 1);
    errno = saved;
}

// Installs the handler for its lifetime; requests are passed on from the
// event loop to whichever main module `core` points at by then.
class TerminationCatcher {
  public:
    TerminationCatcher(orva::MainModule*& core) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) !=
            0)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [&core] {
            char bytes[64];
            while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
            }
            if (core) core->termination.request();
        });
        struct sigaction action {};
        action.sa_handler = OnTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
    }
    ~TerminationCatcher() {
        if (!notifier_) return;
        std::signal(SIGTERM, SIG_DFL);
        notifier_.reset();
        ::close(gSignalPipe[0]);
        ::close(gSignalPipe[1]);
        gSignalPipe[0] = gSignalPipe[1] = -1;
    }
    TerminationCatcher(const TerminationCatcher&) = delete;
    TerminationCatcher& operator=(const TerminationCatcher&) = delete;

  private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

std::string BaseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int orva::gui::RunOrva(int argc, char** argv, const std::function<void()>& started) {
    using orva::gui::CommandLine;
    // Help and version need no display: answered before Qt starts.
    const CommandLine early = orva::gui::ParseCommandLine(Arguments(argc, argv));
    if (early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version) {
        orva::IgnoreBrokenPipe();
        if (early.action == CommandLine::Action::Help)
            std::fputs(orva::gui::UsageText().c_str(), stdout);
        else
            std::printf("%s\n", orva::Trim(orva::MainModule::VersionTitle()).c_str());
        return orva::FinishOutput("orva", 0);
    }
    // Without a display Qt would abort; one line says why instead.
    const std::string noDisplay =
        orva::gui::DisplayProblem(orva::gui::DisplayEnvironment::Current(Arguments(argc, argv)));
    if (!noDisplay.empty()) {
        orva::PrintError("orva", noDisplay + " (use -platform offscreen to run without one)");
        return 1;
    }

    QApplication app(argc, argv);
    // Qt has taken its own options out of argv; anything else that looks
    // like an option is refused before a window comes up.
    const CommandLine commandLine = orva::gui::ParseCommandLine(Arguments(argc, argv));
    if (commandLine.action != CommandLine::Action::Run) {
        std::fputs(commandLine.error.c_str(), stderr);
        return 2;
    }
    QApplication::setApplicationName("ORVA");
    QApplication::setApplicationVersion(
        QString("%1.%2").arg(ORVA_VERSION_MAJOR).arg(ORVA_VERSION_MINOR));
    QApplication::setDesktopFileName("org.orva.Main");
    QApplication::setWindowIcon(orva::gui::ApplicationIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    // From here on a termination request is never lost: during start-up and
    // inside a command it waits (see TerminationRequests).
    orva::MainModule* corePointer = nullptr;
    TerminationCatcher termination(corePointer);
    if (started) started();

    std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    orva::gui::QtUi ui;
    orva::InstallationRegistry registry(orva::InstallationRegistry::Locate(programFolder));
    orva::IniUserSettings user(orva::IniUserSettings::DefaultFolder());
    orva::PosixLauncher launcher;
    orva::SystemClock clock;
    orva::PlayerSound sound(launcher);
    orva::gui::BusyForm busyForm;
    orva::BusyWindow busy(busyForm, clock, sound);
    busyForm.setCore(&busy);
    // Module processes report from their reader threads; what they post is
    // handled on this thread, one command at a time.
    std::function<void()> deliverPosted = [&corePointer, &deliverPosted] {
        if (!corePointer) return;
        // While project files are read or written aside, the project is
        // half there: the commands wait until the work is done.
        if (corePointer->aside.busy()) {
            QTimer::singleShot(kPostedRetryMs, qApp, deliverPosted);
            return;
        }
        // Inside a request's wait: the host wakes us again after it.
        if (corePointer->modules->host().holdPosted()) return;
        auto running = corePointer->termination.command();
        corePointer->modules->DeliverPosted();
    };
    orva::ProcessModuleHost moduleHost(
        registry,
        [&deliverPosted] {
            QMetaObject::invokeMethod(qApp, deliverPosted, Qt::QueuedConnection);
        },
        orva::ModuleTimeout(registry));
    orva::gui::X11WindowRaiser windowRaiser;
    orva::gui::ThreadWorkRunner workRunner;
    orva::MainModule core({ui, registry, user, launcher, clock, sound, busy, &moduleHost,
                           &windowRaiser, &workRunner});
    corePointer = &core;
    busy.settings = [&core] {
        return orva::BusySettings{core.settings.AnimatedMessages, core.settings.SoundsOff,
                                  core.folders.GetProgramFolder(orva::kToolsFolder)};
    };
    orva::gui::GuiHost host(core, &ui, BaseName(argv[0]));
    // A module that takes its time keeps the windows painting, and after the
    // timeout the user decides whether to wait on.
    orva::gui::GuiModuleWaiter moduleWaiter(moduleHost, [&host] { return host.mainWindow(); });
    core.steps.organizeProject = [&core, &host](std::string& folder, std::string& baseName,
                                                std::string& label, bool createMode) {
        return orva::gui::OrganizeProject(core, host.mainWindow(), folder, baseName, label,
                                          createMode);
    };

    if (!core.StartUp(host, commandLine.project)) {
        // Shown in a message box already; the terminal that started the
        // program learns it too.
        orva::PrintError("orva", orva::OneLine(core.startUpFailure));
        return 1;
    }

    // Ending the session asks the save question.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&core](QSessionManager& m) {
        auto running = core.termination.command();
        if (core.Form_QueryUnload(orva::kUnloadAppWindows)) m.cancel();
    });
    // A termination request during start-up has closed the program already.
    return core.shutDownDone ? 0 : app.exec();
}
