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

// Asks a running program of the suite to bring its window to the front: it
// gets SIGUSR1, which the suite's programs take as that request. False when
// no such process runs or it cannot be signalled (another user's).
bool RaiseProcessWindow(std::int64_t pid);

}  // namespace orva
