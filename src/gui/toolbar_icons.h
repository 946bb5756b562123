#pragma once
// The toolbar's pictures: the desktop theme's icon where the theme has one
// that means what the button does, else one drawn here, else the widget
// style's.
#include <QIcon>
#include <string>

class QStyle;

namespace orva::gui {

// The picture of the toolbar button `key` ("ID_Save" ...); `themeName` is
// the freedesktop icon name of the button, "" when there is none.
QIcon ToolbarIcon(const std::string& key, const std::string& themeName, const QStyle* style);

// The drawn picture of a button that no theme icon names: the window
// arrangements, the probe, ray tracing and saving a picture. Null for others.
QIcon DrawnToolbarIcon(const std::string& key);

}  // namespace orva::gui
