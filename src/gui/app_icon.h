#pragma once
// The application's icon, for the main module's windows and the reference
// module's.
#include <QIcon>

namespace orva::gui {

// "org.orva.Main" from the desktop's icon theme, or, where the theme has no
// such icon (a program run from its build folder), the PNGs built into the
// program at 16 to 256 pixels.
QIcon ApplicationIcon();

// The built-in PNGs alone.
QIcon BuiltInApplicationIcon();

}  // namespace orva::gui
