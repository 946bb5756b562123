#pragma once
// The folder picker as the core sees it.
#include <string>

namespace orva {

class Ui;

// Shows the folder picker starting at `folder` and passes back the chosen
// folder with a trailing '/', or "" when the user cancelled.
void pblSelectPath(Ui& ui, std::string& folder);

}  // namespace orva
