#pragma once
// The members of the reference module and the scripting of its answers.
#include <cstdint>
#include <functional>
#include <string>

#include "imex_jobs.h"
#include "options.h"
#include "orva/module.h"

namespace orva::refmodule {

// What the members "Show", "Activate" and "ShutDown" do to a window, when
// there is one. Called on the protocol thread.
struct WindowActions {
    std::function<void()> show, activate, hide;
    // "Cascade"(step, left, top, offset): the window's frame to
    // (left + step * offset, top + step * offset).
    std::function<void(std::int64_t left, std::int64_t top)> place;
    // Closes the window as its frame's close button does (--close-window-after).
    std::function<void()> close;
    // The import/export jobs' dialogs.
    ImExQuestions questions;
};

// The window's title, also answered as "Caption": the class, and the
// project's base name once the module was given one.
std::string WindowCaption(const orva::sdk::Module& module);

// Declares every member of the module interface on `module` and installs the
// journal and the scripted answers of `options`.
void SetUpReferenceModule(orva::sdk::Module& module, const Options& options,
                          const WindowActions& window);

}  // namespace orva::refmodule
