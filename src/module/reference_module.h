#pragma once
// The members of the reference module and the scripting of its answers.
#include <functional>

#include "imex_jobs.h"
#include "options.h"
#include "orva/module.h"

namespace orva::refmodule {

// What the members "Show", "Activate" and "ShutDown" do to a window, when
// there is one. Called on the protocol thread.
struct WindowActions {
    std::function<void()> show, activate, hide;
    // The import/export jobs' dialogs.
    ImExQuestions questions;
};

// Declares every member of the module interface on `module` and installs the
// journal and the scripted answers of `options`.
void SetUpReferenceModule(orva::sdk::Module& module, const Options& options,
                          const WindowActions& window);

}  // namespace orva::refmodule
