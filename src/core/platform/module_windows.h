#pragma once
// The module windows as the main module sees them: where they are cascaded,
// and how one is brought to the front. Modules run in processes of their
// own, so a module's window is known by the module's process id.
#include <cstdint>

namespace orva {

// Where the module windows go, in pixels of the desktop: the window of
// cascade step n has its frame's top-left corner at
// (left + n * offset, top + n * offset). The main window is step 0; the
// frame is chosen so that step 1 lies inside the main window, under its
// menu bar and toolbar. An offset of 0 means that no place is known.
struct CascadeFrame {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t offset = 0;
    bool operator==(const CascadeFrame&) const = default;
};

// Raises the top-level window of a process through the window system, as
// far as it lets a program do so.
class WindowRaiser {
  public:
    virtual ~WindowRaiser() = default;
    // True when a window of the process was found and asked to come to the front.
    virtual bool raiseWindowOf(std::int64_t processId) = 0;
};

}  // namespace orva
