#pragma once
// The main window's toolbar command (File_ModifyToolbar).
namespace orva {

class MainModule;

// Adds the handler of "File_ModifyToolbar": the host's toolbar dialog on
// the layout in use; a confirmed layout is shown at once and written to
// OrvaMain.tlb in the data folder.
void AddToolbarCommand(MainModule& m);

}  // namespace orva
