#pragma once
// The reference module's window: its class, its properties as they are now,
// and one button per command 1..19 that posts that command the way a real
// module does (ObjectMessage first, then the post).
#include "options.h"
#include "orva/module.h"

namespace orva::refmodule {

// Runs the protocol on a thread of its own and the window on this one, until
// the input ends (or for ever with --ignore-close). Returns the exit status.
int RunWithWindow(orva::sdk::Module& module, const Options& options, int argc, char** argv);

}  // namespace orva::refmodule
