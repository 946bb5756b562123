#pragma once
// Which processes run. A main module names its share channel files after its
// own process id, so a file whose id is no running process was left behind.
#include <cstdint>

namespace orva {

// The id of this process.
std::int64_t CurrentProcessId();

// True while a process with this id exists, whoever owns it. Ids of 0 and
// below name no single process and answer false.
bool ProcessRunning(std::int64_t pid);

}  // namespace orva
