#pragma once
// Brings a module's window to the front through the window manager.
#include "platform/module_windows.h"

namespace orva::gui {

// On X11: every top-level window whose _NET_WM_PID is the module's process
// is made the active window with a _NET_ACTIVE_WINDOW message, sent as a
// pager does, so that the window manager's focus-stealing prevention lets
// it through. Elsewhere it finds nothing: the module raised its own window
// when it was told "Activate".
class X11WindowRaiser : public WindowRaiser {
  public:
    bool raiseWindowOf(std::int64_t processId) override;
};

}  // namespace orva::gui
