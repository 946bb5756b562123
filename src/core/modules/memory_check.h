#pragma once
// The check run before a module or tool that needs much memory starts.
#include <optional>
#include <string>
#include <string_view>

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

// The memory status of the about box, from the text of /proc/meminfo, in
// whole percent (free x 100 / total, rounded down):
//   system: available physical memory (MemAvailable, or MemFree on kernels
//           without it) of MemTotal;
//   gdi:    free swap (SwapFree of SwapTotal), 0 without swap;
//   user:   memory that may still be committed (CommitLimit - Committed_AS
//           of CommitLimit), 0 when nothing more may be, or without figures.
// nullopt when the text gives no MemTotal or no free physical memory. Any
// bytes are accepted.
std::optional<FreeResources> MemoryStatusPercentages(std::string_view meminfo);
// The same for the running system; nullopt when /proc/meminfo cannot be read.
std::optional<FreeResources> MemoryStatusPercentages();

// True when the caller may go on: at once when the system reports no
// figures or every figure is at least kLowResourcePercent, otherwise only
// when the user confirms the question.
bool MemoryCheck(Ui& ui, const std::string& title, const std::optional<FreeResources>& free);

}  // namespace orva
