#pragma once
// The check run before a module or tool that needs much memory starts.
#include <optional>
#include <string>

#include "platform/ui.h"

namespace orva {

// The free system, GDI and user resources in percent, as older systems
// report them.
struct FreeResources {
    int system = 0;
    int gdi = 0;
    int user = 0;
};

// Below this share of any resource the user is asked before going on.
inline constexpr int kLowResourcePercent = 17;

// What this system reports of its free resources: nothing here, since Linux
// keeps no such figures.
std::optional<FreeResources> FreeResourcePercentages();

// True when the caller may go on: at once when the system reports no
// figures or every figure is at least kLowResourcePercent, otherwise only
// when the user confirms the question.
bool MemoryCheck(Ui& ui, const std::string& title, const std::optional<FreeResources>& free);

}  // namespace orva
