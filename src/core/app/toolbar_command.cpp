/*
 * Registers the toolbar command: a layout confirmed in the host's dialog replaces the project's
 * layout, is shown in the view if any, and is written to the data folder.
 */
#include "app/toolbar_command.h"

#include "app/main_module.h"
#include "app/toolbar_layout.h"
#include "report/messages.h"

namespace orva {

void AddToolbarCommand(MainModule& m) {
    m.commands["File_ModifyToolbar"] = [&m] {
        if (!m.host) return;
        std::optional<ToolbarLayout> chosen = m.host->editToolbar(m.projects->toolbarLayout);
        if (!chosen) return;
        m.projects->toolbarLayout = *chosen;
        if (m.view) m.view->setToolbarLayout(*chosen);
        const std::string file = m.settings.OrvaPath + kToolbarLayoutFile;
        // The new layout stays in use even when writing fails.
        if (!WriteToolbarLayout(file, *chosen))
            UserErrorShow(m.ui, MainModule::VersionTitle(), "Could not write " + file);
    };
}

}  // namespace orva
