// The program's entry: builds the ports and the main module, runs the
// start-up sequence and the event loop.
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

#include "app/main_module.h"
#include "busy_form.h"
#include "gui_host.h"
#include "platform/installation.h"
#include "platform/posix_system.h"
#include "project_options_form.h"
#include "qt_ui.h"
#include "text/text.h"
#include "windows/busy_window.h"

namespace {

int gSignalPipe[2] = {-1, -1};

void OnTerminate(int) {
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &c, 1);
}

std::string BaseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ORVA");
    QApplication::setApplicationVersion(
        QString("%1.%2").arg(ORVA_VERSION_MAJOR).arg(ORVA_VERSION_MINOR));
    QApplication::setDesktopFileName("orva");
    QApplication::setQuitOnLastWindowClosed(false);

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
    orva::MainModule core({ui, registry, user, launcher, clock, sound, busy});
    busy.settings = [&core] {
        return orva::BusySettings{core.settings.AnimatedMessages, core.settings.SoundsOff,
                                  core.folders.GetProgramFolder(orva::kToolsFolder)};
    };
    orva::gui::GuiHost host(core, &ui, BaseName(argv[0]));
    core.steps.organizeProject = [&core, &host](std::string& folder, std::string& baseName,
                                                std::string& label, bool createMode) {
        return orva::gui::OrganizeProject(core, host.mainWindow(), folder, baseName, label,
                                          createMode);
    };

    // The command line names at most one project; keep blanks inside it.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

    if (!core.StartUp(host, commandLine)) return 1;

    // Ending the session or a termination request asks the save question.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&core](QSessionManager& m) {
        if (core.Form_QueryUnload(orva::kUnloadAppWindows)) m.cancel();
    });
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) == 0) {
        auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, [&core] {
            char c;
            [[maybe_unused]] ssize_t n = ::read(gSignalPipe[0], &c, 1);
            core.Form_QueryUnload(orva::kUnloadTaskManager);
        });
        std::signal(SIGTERM, OnTerminate);
    }
    if (core.shutDownDone) return 0;
    return app.exec();
}
