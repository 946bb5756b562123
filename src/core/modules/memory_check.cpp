#include "modules/memory_check.h"

#include "report/messages.h"

namespace orva {

std::optional<FreeResources> FreeResourcePercentages() {
    return std::nullopt;
}

bool MemoryCheck(Ui& ui, const std::string& title, const std::optional<FreeResources>& free) {
    if (!free) return true;
    if (free->system >= kLowResourcePercent && free->gdi >= kLowResourcePercent &&
        free->user >= kLowResourcePercent)
        return true;
    return AffirmShow(ui, title,
                      "Starting this Orva Module needs more memory than currently available.\r"
                      "If you continue this may lead to problems. Do you want to proceed?");
}

}  // namespace orva
