#pragma once
// The diagnostic menu's module test: one object of a module class is made,
// asked its name and closed again, which shows that the class is installed
// and its program answers.
#include <string>

namespace orva {

class MainModule;

// The class each of the items "OLE_Test1" .. "OLE_Test10" creates; "" for
// any other index.
std::string TestedModuleClass(int index);

// Adds "OLE_Test1" .. "OLE_Test10": each shows "OLE Call OK: " + the
// module's name, or the error of its creation or call; and "OLE_Comp",
// which lists the module objects open, by index.
void AddModuleTestCommands(MainModule& m);

}  // namespace orva
