#pragma once
// What the busy window's logic needs from the window on the screen. The GUI
// implements it with widgets; tests with a recording fake.
#include <string>

namespace orva {

struct BusyPoint {
    int left = 0;
    int top = 0;
};

struct BusyRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class BusyDisplay {
  public:
    virtual ~BusyDisplay() = default;

    // Shows the window painted whole, with what was drawn and the caption
    // set before: the caller may keep the program busy until its next report.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual bool windowVisible() const = 0;
    virtual bool windowMinimised() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    // The progress box: `text` centred at the top, a filled bar from the left
    // edge over `fraction` (0..1) of the inner width.
    virtual void draw(const std::string& text, double fraction) = 0;
    // Repaints the window now, not on a later turn of the event loop.
    virtual void refresh() = 0;
    virtual void bringToFront() = 0;
    // Lets every other window of the program take the user's input again,
    // or holds it back (the windows keep their focus and state).
    virtual void enableOtherWindows(bool enabled) = 0;
    virtual void setBusyCursor(bool busy) = 0;
    // Places the controls: the animated picture beside the abort button when
    // animated messages are on, else bell, front and abort in one row.
    virtual void arrange(bool animated) = 0;
    // Handles the user's pending input (abort, bell, closing) and returns.
    virtual void processEvents() = 0;
    // Handles input for up to `seconds`; may return early when the user
    // aborts, unticks the bell or closes the window.
    virtual void waitWithEvents(double seconds) = 0;
    virtual bool bellTicked() const = 0;
    virtual bool topTicked() const = 0;

    // Placement, in the display's own units.
    virtual BusyRect screenArea() const = 0;
    virtual BusyPoint windowPosition() const = 0;
    virtual void moveWindow(BusyPoint position) = 0;
};

}  // namespace orva
