#pragma once
// The orva program: builds the ports and the main module, runs the start-up
// sequence and the event loop.
#include <functional>

namespace orva::gui {

// The whole program; returns its exit status. `started`, when given, runs
// once the application object exists, before the start-up sequence.
int RunOrva(int argc, char** argv, const std::function<void()>& started = {});

}  // namespace orva::gui
