/*
 * Adds the commands that open the viewer looking from a loudspeaker or a seat. ViewFromItem needs
 * a checked project, tells the user when the kind has no items, asks for a choice only when there
 * are several, and passes the 1-based item number.
 */
#include "app/view_from_item.h"

#include <optional>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/item_access.h"
#include "data/item_names.h"
#include "data/kinds.h"
#include "report/messages.h"
#include "text/text.h"

namespace orva {
namespace {

// The viewer's view kinds are the item kinds looked from.
void ViewFromItem(MainModule& m, int kind) {
    ModuleList& list = *m.modules;
    // The viewer's own guard says why nothing starts without checked data.
    if (!list.RequireCheckedProject()) return;
    const std::int32_t count = ITEM_Count_ID(m.data, kind);
    if (count < 1) {
        InformationShow(m.ui, MainModule::VersionTitle(),
                        "The project has no " + LowerCase(KindLabel(kind, true, false)) + ".");
        return;
    }
    // With a single item it is taken without asking.
    ItemId item = 1;
    if (count > 1) {
        std::vector<std::string> names;
        for (ItemId id = 1; id <= count; ++id) names.push_back(ITEM_Label_ID(m.data, kind, id));
        std::optional<int> chosen =
            m.ui.chooseItem("Choose " + KindLabel(kind, false, false), names);
        // The dialog index is 0-based: a cancel or an index outside the list ends quietly, and
        // index 2 picks item 3.
        if (!chosen || *chosen < 0 || *chosen >= count) return;
        item = *chosen + 1;
    }
    list.ShowModule_Eyes(static_cast<std::int16_t>(kind), item);
}

}  // namespace

void AddViewFromItemCommands(MainModule& m) {
    m.commands["View_FromLoudspeaker"] = [&m] { ViewFromItem(m, kKindLoudspeaker); };
    m.commands["View_FromSeat"] = [&m] { ViewFromItem(m, kKindSeat); };
}

}  // namespace orva
