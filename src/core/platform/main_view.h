#pragma once
// The main window's controls as the core sees them: named menu items, the
// caption, status panels and the window's geometry. Geometry is in twips
// (1440 per logical inch) so that stored placements stay compatible.
#include <string>
#include <vector>

#include "platform/module_windows.h"
#include "platform/navigator_view.h"
#include "platform/ui.h"

namespace orva {

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect&) const = default;
};

enum class WindowState { Normal, Minimized, Maximized };

// Any top-level form whose placement is stored.
class Form {
  public:
    virtual ~Form() = default;
    virtual WindowState windowState() const = 0;
    virtual void setWindowState(WindowState state) = 0;
    virtual TwipRect geometry() const = 0;
    virtual void setGeometry(const TwipRect& rect) = 0;
    // The primary screen, the whole virtual desktop, and the work area
    // (screen minus panels), all in twips.
    virtual TwipRect screen() const = 0;
    virtual TwipRect virtualScreen() const = 0;
    virtual TwipRect workArea() const = 0;
    // Sets the program font on the form and every control that has a font.
    virtual void applyFont(const FontSpec& font) { (void)font; }
};

class MainView : public Form, public NavigatorView {
  public:
    virtual void setCaption(const std::string& caption) = 0;
    virtual std::string caption() const = 0;

    // Menu items by control name ("Project_Open", "Menu_OLE", "File_Path1" ...).
    virtual bool hasMenuItem(const std::string& name) const = 0;
    virtual void setMenuVisible(const std::string& name, bool visible) = 0;
    virtual bool menuVisible(const std::string& name) const = 0;
    virtual void setMenuEnabled(const std::string& name, bool enabled) = 0;
    virtual bool menuEnabled(const std::string& name) const = 0;
    virtual void setMenuChecked(const std::string& name, bool checked) = 0;
    virtual bool menuChecked(const std::string& name) const = 0;
    virtual void setMenuCaption(const std::string& name, const std::string& caption) = 0;
    virtual std::string menuCaption(const std::string& name) const = 0;

    // The toolbar's buttons by key in order, "-" for a separator; a button
    // not named is not shown.
    virtual void setToolbarLayout(const std::vector<std::string>& layout) = 0;

    // Status bar panels, numbered from 1.
    virtual void setStatusText(int panel, const std::string& text) = 0;
    virtual std::string statusText(int panel) const = 0;

    // The title picture covers the navigator until the user clicks.
    virtual void setTitlePictureVisible(bool visible) = 0;
    virtual bool titlePictureVisible() const = 0;
    virtual void setNavigatorVisible(bool visible) = 0;
    virtual bool navigatorVisible() const = 0;

    // Where module windows are cascaded, from the window's place now.
    virtual CascadeFrame cascadeFrame() const { return {}; }

    // The hourglass over the program's windows while a command works.
    virtual void setBusyPointer(bool busy) { (void)busy; }
};

}  // namespace orva
