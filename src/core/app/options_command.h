#pragma once
// The main window's options command (Project_ORVAOptions).
namespace orva {

class MainModule;

// Adds the handler of "Project_ORVAOptions": the Options dialog in the
// host's window, then the main ini file and the menus.
void AddOptionsCommand(MainModule& m);

}  // namespace orva
