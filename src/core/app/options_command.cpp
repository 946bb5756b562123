/*
 * Registers Project_ORVAOptions. The handler builds an OptionsContext from the main module's
 * members, shows the Options dialog in the host's window, and afterwards saves the main ini file
 * and refreshes the menus.
 */
#include "app/options_command.h"

#include "app/main_module.h"
#include "app/options_dialog.h"

namespace orva {

void AddOptionsCommand(MainModule& m) {
    m.commands["Project_ORVAOptions"] = [&m] {
        // Without a host or an options window the command does nothing.
        OptionsView* window = m.host ? m.host->optionsWindow() : nullptr;
        if (!window) return;
        OptionsContext context{m.ui,
                               m.ports.user,
                               m.folders,
                               m.settings,
                               m.font,
                               m.tools,
                               MainModule::VersionTitle(),
                               [&m] { m.ApplyProgramFont(); },
                               m.systemReport};
        // This runs after the dialog's Form_Unload has stored the program settings, so the ini
        // save sees them.
        ShowOptionsDialog(context, *window, [&m] {
            RunStep(m.steps.iniSave);
            m.SetMenu();
        });
    };
}

}  // namespace orva
