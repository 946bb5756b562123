/*
 * Connects the main module to the module list. MainModuleOwner answers the list's requests
 * (caption, channel, data checks, busy state, project reads and saves, cascade layout) by reading
 * or calling the MainModule it holds. AddModuleCommands adds menu handlers to the main module's
 * command table, and each handler opens or drives modules through that list. NoModuleHost stands
 * in when no host is given and turns every creation into an error. The owner and the handlers keep
 * references to the MainModule and its module list, so both must outlive them.
 */
#include "app/module_commands.h"

#include "app/main_module.h"
#include "data/data_check.h"
#include "data/kinds.h"
#include "modules/tool_programs.h"
#include "report/messages.h"
#include "text/text.h"

namespace orva {

// Fills error with kErrorCannotCreate and a message naming the class, then returns null, so every
// caller takes its error path.
std::shared_ptr<ModuleObject> NoModuleHost::create(const std::string& className,
                                                   ModuleError& error) {
    error = {kErrorCannotCreate, "The module class " + className + " is not installed"};
    return nullptr;
}

std::string MainModuleOwner::mainCaption() const {
    // Without a view the caption falls back to the trimmed version title.
    return m_.view ? m_.view->caption() : Trim(MainModule::VersionTitle());
}

// The main module's process stands for its main window: modules find the
// share channels and send their commands by it.
std::int32_t MainModuleOwner::channelId() const {
    return m_.share.ChannelID;
}
// The window handle is the share channel's ID, the same value channelId returns.
std::int32_t MainModuleOwner::windowHandle() const {
    return channelId();
}

bool MainModuleOwner::memoryCheck() {
    return m_.tools.MemoryCheck();
}

bool MainModuleOwner::dataChecked() {
    const ProjectInHand& p = m_.project;
    // The checked state is looked up for the work path and work file of the project in hand.
    return p.dataCheck.IsDataChecked(p.WorkPath, p.WorkFile);
}

void MainModuleOwner::runMenuCommand(const std::string& item) {
    // An item the view reports as disabled or hidden is dropped, so a module cannot run a command
    // the user could not pick; with no view, every item runs.
    if (m_.view && (!m_.view->menuEnabled(item) || !m_.view->menuVisible(item))) return;
    m_.MenuCommand(item);
}

void MainModuleOwner::beginBusy() {
    // Runs the main module's stored begin step; endBusy runs its stored end step, and neither
    // keeps a count of its own.
    RunStep(m_.steps.beginBusy);
}
void MainModuleOwner::endBusy() {
    RunStep(m_.steps.endBusy);
}

void MainModuleOwner::rereadProject() {
    // Rereading needs either a loaded project or a named work file; with neither there is nothing
    // to read.
    if (!m_.project.ProjectLoaded && m_.project.WorkFile.empty()) return;
    m_.projects->ReadProject();
    // Reading reports its progress; the read is the whole operation here.
    m_.ports.busy.BUSY("Read Project", 1, 0);
}

void MainModuleOwner::saveProject() {
    // The menus are refreshed before the project is saved.
    m_.SetMenu();
    m_.projects->SaveProject();
}

void MainModuleOwner::openProject(const std::string& folder, const std::string& file) {
    m_.projects->OpenProject(folder, file);
}

void MainModuleOwner::forceForeground(std::int64_t window) {
    // Without a window raiser the request is dropped.
    if (m_.ports.windowRaiser) m_.ports.windowRaiser->raiseWindowOf(window);
}

CascadeFrame MainModuleOwner::cascadeFrame() const {
    // With no view the frame is default-constructed.
    return m_.view ? m_.view->cascadeFrame() : CascadeFrame{};
}

std::int32_t MainModuleOwner::cascadeForms(std::int32_t step) {
    // The main module shows one form: the main window, placed by its own command.
    return step + 1;
}

void AddModuleCommands(MainModule& m) {
    ModuleList& list = *m.modules;
    // Each handler captures the list by reference. The -1 and the page numbers are passed to
    // ModuleList unchanged.
    m.commands["Room_EditRoom"] = [&list] { list.ShowModule_Room(-1); };
    m.commands["View_Room_Data"] = [&list] { list.EditPage(kKindRoom, 1, -1); };
    m.commands["View_RT"] = [&list] { list.EditPage(kKindRoom, 2, -1); };
    m.commands["Calc_Mapping"] = [&list] { list.ShowModule_Maps(); };
    m.commands["View_Vision"] = [&list] { list.ShowModule_Visi(); };
    m.commands["Ray_x"] = [&list] { list.ShowModule_Rays(); };
    m.commands["Room_LookRoom"] = [&list] { list.ShowModule_Eyes(0, 0); };
    // Mapping_Render opens the same module as Room_LookRoom, with the same arguments.
    m.commands["Mapping_Render"] = [&list] { list.ShowModule_Eyes(0, 0); };
    m.commands["Calc_Aural"] = [&list] { list.Calc_Aural_Click(); };
    m.commands["Calc_AuralFilter"] = [&list] { list.Calc_AuralFilter_Click(); };
    m.commands["Calc_Probe"] = [&list] { list.ShowModule_Probe(); };
    m.commands["Edit_ImEx"] = [&m, &list] {
        // Import/Export opens as a module when a project is loaded or data set 0 holds at least
        // two rooms; otherwise the user is asked about standalone mode.
        if (m.project.ProjectLoaded || m.data.set(0).rooms.size() >= 2) {
            // The index of an Import/Export module that is already open is read before
            // ShowModule_ImEx, so that module can be activated afterwards; 0 means none was open.
            const std::int32_t open = list.pblImExModule();
            std::int32_t n = list.ShowModule_ImEx();
            if (n > 0) {
                list.Call(n, "Organize");
                list.Call(n, "Show");
            }
            if (open != 0) {
                list.ActivateModule(open);
            } else if (n > 0) {
                // Its window, shown now, takes the step after the other modules'.
                const CascadeFrame f = m.moduleOwner->cascadeFrame();
                // The step is the count of live modules, passed together with the main frame's
                // left, top and offset.
                list.Call(n, "Cascade", {list.CountLiveModules(), f.left, f.top, f.offset});
            }
            return;
        }
        // If the user agrees and the tool cannot be started, the failure is reported with the
        // folders that were searched; if the user declines, nothing happens.
        if (AffirmShow(m.ui, MainModule::VersionTitle(),
                       "No project loaded! Import/Export will be started in standalone mode.") &&
            !m.tools.StartTool(kToolImportExport))
            m.tools.ReportNotStarted(ToolProgram(kToolImportExport), m.tools.ToolSearchFolders());
    };
}

}  // namespace orva
