/*
 * Drives the busy window through a BusyDisplay. BUSY routes each report by its fraction: 0 goes to
 * Start, values between 0 and 1 go to Progress, and 1 or more goes to End. It returns false once
 * Abort_Cbt_Click has set abort_. Times are the clock's seconds since midnight, so Elapsed,
 * Progress and Restart each allow for a day wrap. Break hides the window and notes when the pause
 * began, and Restart moves start_ and lastUpdate_ forward by the pause. abortbusy, called by End,
 * ShutDown and the user's close, re-enables the other windows and hides this one.
 */
#include "windows/busy_window.h"

#include <cmath>

#include "platform/sounds.h"
#include "windows/busy_text.h"

namespace orva {
namespace {

// Seconds in a day, used to undo the midnight wrap of the clock.
constexpr double kDay = 86400;
constexpr int kBellSound = 4;

std::string Caption(const std::string& text) {
    return "BUSY... " + text;
}

}  // namespace

std::int64_t BusyRemaining(double elapsed, double fraction) {
    double remaining = elapsed * (1 / fraction - 1);
    // The negated test also sends NaN and infinity to -1; zero elapsed with a zero fraction gives
    // 0 times infinity, which is NaN. Example: 30 seconds elapsed at fraction 0.25 gives 30 x (4 -
    // 1) = 90.
    if (!(remaining <= 2147483647.0)) return -1;
    return static_cast<std::int64_t>(std::nearbyint(remaining));
}

BusyWindow::BusyWindow(BusyDisplay& display, const Clock& clock, Sound& sound)
    : display_(display), clock_(clock), sound_(sound) {}

BusySettings BusyWindow::CurrentSettings() const {
    return settings ? settings() : BusySettings{};
}

void BusyWindow::Load() {
    if (loaded_) return;
    loaded_ = true;
    // A position kept from the user's last close wins; otherwise the window goes a quarter of the
    // screen's width and height in from its top-left corner.
    if (position_) {
        display_.moveWindow(*position_);
        return;
    }
    BusyRect screen = display_.screenArea();
    display_.moveWindow({screen.left + screen.width / 4, screen.top + screen.height / 4});
}

bool BusyWindow::BUSY(const std::string& text, double fraction, std::int32_t flags) {
    Load();
    bool immediate = (flags & kBusyImmediate) != 0;
    // A negative or NaN fraction matches no branch and only reports the abort state.
    if (fraction == 0) {
        Start(text, immediate);
    } else if (fraction > 0 && fraction < 1) {
        Progress(text, fraction, immediate);
    } else if (fraction >= 1) {
        End(fraction);
    }
    return !abort_;
}

void BusyWindow::Start(const std::string& text, bool immediate) {
    display_.setBusyCursor(true);
    // Setting lastUpdate_ to the start makes the first progress report within kUpdateInterval of
    // the start a no-op.
    start_ = lastUpdate_ = clock_.secondsSinceMidnight();
    display_.setCaption(Caption(text));
    abort_ = false;
    paused_ = false;
    // Without immediate mode the window appears only after 1 elapsed second and while at least 2
    // seconds are estimated to remain; immediate mode sets both thresholds to 0.
    showAfter_ = immediate ? 0 : 1;
    secondThreshold_ = immediate ? 0 : 2;
    // A hidden window waits for the first progress report.
    if (display_.windowVisible()) display_.refresh();
    Forms_Enabled(false);
    display_.arrange(CurrentSettings().animatedMessages);
    active_ = true;
    if (display_.windowVisible() && display_.topTicked()) display_.bringToFront();
}

double BusyWindow::Elapsed(double now) {
    // The shift is stored, so later calls agree: with a start at 86390 and now at 10, start_
    // becomes -10 and the elapsed time is 20.
    if (now < start_) start_ -= kDay;
    return now - start_;
}

void BusyWindow::Progress(const std::string& text, double fraction, bool immediate) {
    // A progress report may also ask for immediate mode when its start did not.
    if (immediate) showAfter_ = secondThreshold_ = 0;
    double now = clock_.secondsSinceMidnight();
    double sinceUpdate = now - lastUpdate_;
    if (sinceUpdate < 0) sinceUpdate += kDay;  // midnight passed since the last update
    // A dropped report handles no events either, so BUSY returns the abort state seen at the last
    // drawn report.
    if (sinceUpdate < kUpdateInterval) return;

    double elapsed = Elapsed(now);
    lastUpdate_ = now;
    std::int64_t remaining = BusyRemaining(elapsed, fraction);
    double percent = 100 * fraction;
    std::string done = FormatFixed(percent, PercentDecimals(percent, elapsed));

    display_.draw("Done " + done + "%, still" + BusyTimeText(remaining), fraction);
    if (!text.empty()) display_.setCaption(Caption(text));
    // Shown only once it holds this report, since it paints as it appears and
    // the caller may not report again for a while. Not worth showing for an
    // operation that is nearly over.
    if (!display_.windowVisible() && elapsed >= showAfter_ &&
        (remaining == -1 || remaining >= secondThreshold_))
        display_.showWindow();
    display_.processEvents();
    display_.refresh();
}

void BusyWindow::End(double fraction) {
    double now = clock_.secondsSinceMidnight();
    double elapsed = Elapsed(now);
    lastUpdate_ = now;
    // The total is rounded to whole seconds.
    auto total = static_cast<std::int64_t>(std::nearbyint(elapsed));
    display_.draw("Done " + FormatFixed(100 * fraction, 3) + "%, total" + BusyTimeText(total), 1);
    // Only a window the user can see rings: the bell stops when it is
    // unticked, and nobody can untick it on a hidden window.
    if (display_.bellTicked() && display_.windowVisible()) {
        BusySettings s = CurrentSettings();
        do {
            display_.bringToFront();
            PlayProgramSound(sound_, s.toolsFolder, s.soundsOff, kBellSound);
            // Waiting with events lets the user untick the bell, abort or close; the loop rings
            // every kBellInterval seconds until one of these happens.
            display_.waitWithEvents(kBellInterval);
        } while (display_.bellTicked() && !abort_ && display_.windowVisible());
    }
    // Every End leaves the busy state, whether or not the bell rang.
    abortbusy();
}

void BusyWindow::Break() {
    if (paused_) return;  // the first pause start counts
    Load();
    pauseStart_ = clock_.secondsSinceMidnight();
    paused_ = true;
    // Recorded so that Restart shows the window again only if it was shown before the pause.
    visibleBeforeBreak_ = display_.windowVisible();
    active_ = false;
    display_.hideWindow();
}

void BusyWindow::Restart() {
    if (!paused_) return;
    Load();
    double now = clock_.secondsSinceMidnight();
    // The pause length in truncated seconds, wrapped over midnight: a pause started at 86395 and
    // ended at 5 gives trunc(5 - 86395 + 86400) = 10.
    double pause = std::fmod(std::trunc(now - pauseStart_ + kDay), kDay);
    start_ = std::fmod(start_ + pause, kDay);
    lastUpdate_ = std::fmod(lastUpdate_ + pause, kDay);
    paused_ = false;
    if (visibleBeforeBreak_) display_.showWindow();
    active_ = true;
}

void BusyWindow::abortbusy() {
    Forms_Enabled(true);
    active_ = false;
    paused_ = false;
    display_.hideWindow();
    display_.setBusyCursor(false);
}

void BusyWindow::Forms_Enabled(bool enabled) {
    display_.enableOtherWindows(enabled);
}

bool BusyWindow::Form_QueryUnload(bool byProgram) {
    // The program's close goes ahead, and clearing loaded_ makes the next Load place the window
    // again.
    if (byProgram) {
        loaded_ = false;
        return false;
    }
    // The user's close keeps the window's position unless it is minimised, ends the busy state and
    // cancels the close, so the window stays loaded.
    if (!display_.windowMinimised()) position_ = display_.windowPosition();
    abortbusy();
    return true;
}

}  // namespace orva
