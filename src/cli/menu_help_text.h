#pragma once

namespace orva::cli {

// The menu help texts of the installation (share/orva/menu-help.ini), as
// the demo installation gets them.
const char* MenuHelpText();

}  // namespace orva::cli
