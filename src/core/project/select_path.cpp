/*
 * Runs the UI folder picker and passes back the choice with a trailing '/', or "" on cancel.
 */
#include "project/select_path.h"

#include "platform/ui.h"
#include "text/text.h"

namespace orva {

void pblSelectPath(Ui& ui, std::string& folder) {
    auto chosen = ui.selectFolder("Select Path", folder);
    folder = chosen ? WithSlash(*chosen) : std::string();
}

}  // namespace orva
