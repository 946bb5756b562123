// The busy window's logic against a recording window and a fixed clock:
// texts, when the window shows, the update interval, midnight, pauses,
// abort, the bell and closing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "fakes.h"
#include "windows/busy_text.h"
#include "windows/busy_window.h"

namespace orva {
namespace {

// A time keeps only its two largest units and drops the rest without rounding, so 3725 s (1h 2min
// 5sec) reads " 1h 2min". A year counts as 365 days (31536000 s). 2147483647 s is 68 years and
// 3035647 s, which is 35 whole days. A negative time reads " for ever", and every text begins with
// a space.
TEST(BusyText, TimeTexts) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, " for ever"},        {0, " 0sec"},
        {10, " 10sec"},           {59, " 59sec"},
        {60, " 1min 0sec"},       {3599, " 59min 59sec"},
        {3600, " 1h 0min"},       {3725, " 1h 2min"},
        {86399, " 23h 59min"},    {86400, " 1d 0h"},
        {90000, " 1d 1h"},        {31535999, " 364d 23h"},
        {31536000, " 1y 0d"},     {2 * 31536000 + 3 * 86400 + 5, " 2y 3d"},
        {2147483647, " 68y 35d"},
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(BusyTimeText(t), text) << t;
}

// Rounding can carry into a new digit, as 99.96 becomes "100.0". A negative value that rounds to
// zero prints "0" with no minus sign.
TEST(BusyText, FixedFormats) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {50, 0, "50"},
        {0.5, 0, "1"},  // half away from zero, not to even
        {2.5, 0, "3"},
        {0.49, 0, "0"},
        {0, 0, "0"},
        {100, 0, "100"},
        {5, 1, "5.0"},
        {0.04, 1, "0.0"},
        {99.96, 1, "100.0"},
        {1.005, 2, "1.01"},  // 1.00499999999999989 read with 15 digits
        {12.3456789, 5, "12.34568"},
        {0.00004, 3, "0.000"},
        {100, 3, "100.000"},
        {250, 3, "250.000"},
        {-0.4, 0, "0"},
        {-1.5, 1, "-1.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

// The speed is percent divided by elapsed seconds. Each tenfold drop below 1 percent a second adds
// a decimal, up to five: 1.5 gives 0, exactly 1 gives 1, and 0.0001 or a stalled 0 give 5. With no
// time elapsed, three decimals are used.
TEST(BusyText, DecimalsFollowTheSpeed) {
    struct Case {
        double percent;
        double elapsed;
        int decimals;
    };
    // In percent per second; each bound belongs to the slower class.
    const Case cases[] = {
        {50, 10, 0},    {1.5, 1, 0},  {1, 1, 1},     {0.5, 1, 1},   {0.1, 1, 2},
        {0.05, 1, 2},   {0.01, 1, 3}, {0.005, 1, 3}, {0.001, 1, 4}, {0.0005, 1, 4},
        {0.0001, 1, 5}, {0, 1, 5},    {50, 0, 3},  // nothing elapsed yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentDecimals(c.percent, c.elapsed), c.decimals)
            << c.percent << "/" << c.elapsed;
}

// A window that records what the logic made it do. `onEvents` plays the
// user while events are processed; waiting moves the clock.
class RecordingDisplay : public BusyDisplay {
  public:
    // The clock is held by reference, so it must outlive the display. Waiting moves it, so tests
    // see time pass.
    explicit RecordingDisplay(testing::FixedClock& clock) : clock_(clock) {}

    bool isVisible = false;
    bool isMinimised = false;
    bool bell = false;
    bool top = false;
    bool othersEnabled = true;
    bool busyCursor = false;
    std::optional<bool> animated;
    std::string caption;
    std::string text;
    // -1 is never a drawn fraction, so it shows that draw has not been called yet.
    double bar = -1;
    int shows = 0;
    int draws = 0;
    int fronts = 0;
    int waits = 0;
    BusyRect screenRect{0, 0, 1280, 800};
    BusyPoint pos{};
    std::vector<BusyPoint> moves;
    // Left empty, processing events does nothing. Tests set it to click abort, close the window or
    // untick the bell at a chosen point.
    std::function<void()> onEvents;

    // What the window held when it appeared.
    std::string shownCaption, shownText;
    // Caption and text are copied here so a test can check what was painted as the window
    // appeared, before later reports change them.
    void showWindow() override {
        isVisible = true;
        ++shows;
        shownCaption = caption;
        shownText = text;
    }
    void hideWindow() override { isVisible = false; }
    bool windowVisible() const override { return isVisible; }
    bool windowMinimised() const override { return isMinimised; }
    void setCaption(const std::string& c) override { caption = c; }
    void draw(const std::string& t, double fraction) override {
        text = t;
        bar = fraction;
        ++draws;
    }
    void refresh() override {}
    void bringToFront() override { ++fronts; }
    void enableOtherWindows(bool enabled) override { othersEnabled = enabled; }
    void setBusyCursor(bool busy) override { busyCursor = busy; }
    void arrange(bool a) override { animated = a; }
    void processEvents() override {
        if (onEvents) onEvents();
    }
    // Time passes before the user callback runs, so a loop of waits, such as the bell's, sees the
    // clock advance by each wait.
    void waitWithEvents(double seconds) override {
        ++waits;
        clock_.seconds += seconds;
        if (onEvents) onEvents();
    }
    bool bellTicked() const override { return bell; }
    bool topTicked() const override { return top; }
    BusyRect screenArea() const override { return screenRect; }
    BusyPoint windowPosition() const override { return pos; }
    void moveWindow(BusyPoint p) override {
        pos = p;
        moves.push_back(p);
    }

  private:
    testing::FixedClock& clock_;
};

// Members are declared in the order they are needed: clock and sound come before the display and
// window that hold them.
class BusyWindowTest : public ::testing::Test {
  protected:
    BusyWindowTest() {
        // The callable returns the fixture's settings at each call. A test may therefore change
        // settings after the window was built and before it starts an operation.
        busy.settings = [this] { return settings; };
    }

    // Reports at `at` seconds since midnight.
    bool At(double at, const std::string& text, double fraction, std::int32_t flags = 0) {
        clock.seconds = at;
        return busy.BUSY(text, fraction, flags);
    }

    testing::FixedClock clock;
    testing::RecordingSound sound;
    RecordingDisplay display{clock};
    // The third field is the folder the bell's sound comes from, as the bell test expects
    // "/tools/ringin.wav".
    BusySettings settings{false, false, "/tools/"};
    BusyWindow busy{display, clock, sound};
};

// A start sets the caption from its text and takes the other windows out of use; only a progress
// report may show the window.
TEST_F(BusyWindowTest, StartDisablesOtherWindowsAndEndRestoresThem) {
    settings.animatedMessages = true;
    EXPECT_TRUE(At(1000, "Reading Project", 0));
    EXPECT_TRUE(busy.active());
    EXPECT_EQ(display.caption, "BUSY... Reading Project");
    EXPECT_FALSE(display.othersEnabled);
    EXPECT_TRUE(display.busyCursor);
    EXPECT_EQ(display.animated, true);
    EXPECT_FALSE(display.isVisible) << "shown only by a progress report";

    // Fraction 1 ends the operation and restores what the start changed. The total is 1065 - 1000
    // = 65 s, read as "1min 5sec", with three decimals on the percentage.
    EXPECT_TRUE(At(1065, "", 1));
    EXPECT_EQ(display.text, "Done 100.000%, total 1min 5sec");
    EXPECT_EQ(display.bar, 1);
    EXPECT_FALSE(busy.active());
    EXPECT_TRUE(display.othersEnabled);
    EXPECT_FALSE(display.busyCursor);
    EXPECT_FALSE(display.isVisible);
}

TEST_F(BusyWindowTest, ProgressTextsAndCaption) {
    At(1000, "Saving", 0);
    EXPECT_TRUE(At(1010, "", 0.5));
    EXPECT_EQ(display.text, "Done 50%, still 10sec");  // 5 percent a second: no decimals
    EXPECT_EQ(display.bar, 0.5);
    EXPECT_EQ(display.caption, "BUSY... Saving") << "an empty text keeps the caption";

    // A text with a nonzero fraction renames the operation without restarting it. Here 2000 s for
    // 50 percent is 0.025 percent a second, so two decimals, and 2000 s are left: "33min 20sec".
    At(3000, "Saving Faces", 0.5);  // 0.025 percent a second
    EXPECT_EQ(display.text, "Done 50.00%, still 33min 20sec");
    EXPECT_EQ(display.caption, "BUSY... Saving Faces");

    // A fraction of 0 starts again even with an empty text, so the timing begins anew at 1000.
    At(1000, "", 0);
    At(1000 + 3725, "", 0.5);
    EXPECT_EQ(display.text, "Done 50.00%, still 1h 2min");
    At(1000, "", 0);
    // 1e-12 done after one second is 1e-10 percent a second, so five decimals. It leaves about
    // 10^12 seconds, which the text gives as "for ever".
    At(1001, "", 1e-12);
    EXPECT_EQ(display.text, "Done 0.00000%, still for ever");
}

TEST_F(BusyWindowTest, WindowAppearsWithTheReportThatShowsIt) {
    // The window still holds the end of an earlier operation when the next
    // one shows it; it paints as it appears, so this report comes first.
    At(1000, "Saving", 0);
    At(1002, "", 0.5);
    At(1004, "", 1);
    // The first operation showed the window at 1002 with 2 s left. The second has taken 3 s for 30
    // percent, so 7 s are left, and it shows the window again.
    At(2000, "Open Project", 0);
    At(2003, "Read Project", 0.3);
    EXPECT_EQ(display.shows, 2);
    EXPECT_EQ(display.shownText, "Done 30%, still 7sec");
    EXPECT_EQ(display.shownCaption, "BUSY... Read Project");
}

// The window shows once at least a second has passed and at least 2 seconds are left, or at once
// in immediate mode.
TEST_F(BusyWindowTest, WhenTheWindowShows) {
    struct Case {
        double elapsed;
        double fraction;
        std::int32_t flags;
        bool shown;
    };
    const Case cases[] = {
        {0.9, 0.25, 0, false},  // under a second
        {1.0, 0.25, 0, true},
        {0.4, 0.1, 1, true},  // immediate mode is bit value 1
        {0.4, 0.1, 1 | 2 | 4, true},
        {0.4, 0.1, 2 | 4, false},  // other bits do not make it immediate
        {5, 0.8, 0, false},        // 1.25 seconds left: over soon
        {5, 5.0 / 7, 0, true},     // 2 seconds left
        {5, 0.8, kBusyImmediate, true},
        {60, 1.0 / 61, 0, true},  // 1h 0min left counts as an hour, not as 0 minutes
        {2, 1e-12, 0, true},      // for ever
    };
    for (const auto& c : cases) {
        // A fresh display and window per case keep an earlier case's start and visibility from
        // carrying over; they share the fixture's clock.
        RecordingDisplay d{clock};
        BusyWindow b{d, clock, sound};
        clock.seconds = 5000;
        b.BUSY("x", 0, c.flags);
        clock.seconds = 5000 + c.elapsed;
        b.BUSY("x", c.fraction, c.flags);
        EXPECT_EQ(d.isVisible, c.shown) << c.elapsed << " " << c.fraction << " " << c.flags;
    }
}

// No report here comes a full second after the start, so only immediate mode shows the window, and
// the end hides it either way.
TEST_F(BusyWindowTest, ShortOperationNeverShowsUnlessImmediate) {
    for (std::int32_t flags : {0, static_cast<int>(kBusyImmediate)}) {
        At(100, "Clearing List", 0, flags);
        At(100.4, "Clearing List", 0.3, flags);
        At(100.8, "Clearing List", 0.7, flags);
        At(100.9, "Clearing List", 1, flags);
        EXPECT_EQ(display.shows, flags ? 1 : 0);
        EXPECT_FALSE(display.isVisible);
        display.shows = 0;
    }
    // Immediate mode asked for only by the start holds for its progress reports.
    At(100, "", 0, kBusyImmediate);
    At(100.4, "", 0.3);
    EXPECT_TRUE(display.isVisible);
}

// Reports are drawn even while the window is hidden. Drawing waits for more than 0.2 s since the
// start or the last update, and 0.35 s is enough.
TEST_F(BusyWindowTest, ReportsCloserThanTheIntervalDoNothing) {
    At(100, "", 0);
    At(100.2, "", 0.1);
    EXPECT_EQ(display.draws, 0) << "0.2 s after the start";
    At(100.35, "", 0.1);
    EXPECT_EQ(display.draws, 1);
    At(100.55, "", 0.2);
    EXPECT_EQ(display.draws, 1) << "0.2 s after the last update";
    EXPECT_EQ(display.bar, 0.1);
    At(100.7, "", 0.2);
    EXPECT_EQ(display.draws, 2);

    // An abort is answered even by a report that draws nothing.
    display.onEvents = [this] { busy.Abort_Cbt_Click(); };
    // An abort clicked while this report processes events makes it return false at once.
    EXPECT_FALSE(At(101.5, "", 0.3));
    display.onEvents = nullptr;
    // Later reports keep returning false even when too close to draw: 101.6 is 0.1 s after the
    // update at 101.5, so draws stays at 3.
    EXPECT_FALSE(At(101.6, "", 0.4));
    EXPECT_EQ(display.draws, 3);
}

// The clock wraps from 86399.9 to 0.1, and the window reads that as 0.2 s later. At 5 it has run
// 86400 - 86395 + 5 = 10 s, so 50 percent leaves 10 s.
TEST_F(BusyWindowTest, MidnightDuringAnOperation) {
    At(86395, "", 0);
    At(86399.9, "", 0.25);
    EXPECT_EQ(display.text, "Done 25%, still 15sec");
    At(0.1, "", 0.3);
    EXPECT_EQ(display.draws, 1) << "0.2 s after the last update, across midnight";
    At(5, "", 0.5);
    EXPECT_EQ(display.text, "Done 50%, still 10sec");
    At(10, "", 1);
    EXPECT_EQ(display.text, "Done 100.000%, total 15sec");
}

TEST_F(BusyWindowTest, PauseTimeDoesNotCount) {
    At(86000, "", 0);
    At(86010, "", 0.25);
    EXPECT_TRUE(display.isVisible);

    clock.seconds = 86020;
    // A pause hides the window and ends the busy state until Restart.
    busy.Break();
    EXPECT_FALSE(busy.active());
    EXPECT_FALSE(display.isVisible);
    clock.seconds = 86100;
    busy.Break();         // a second pause keeps the first start
    clock.seconds = 100;  // next day, 480 s after the first Break
    // Restart shifts the start by the pause and shows the window again, because it was visible
    // when paused.
    busy.Restart();
    EXPECT_TRUE(busy.active());
    EXPECT_TRUE(display.isVisible);

    // 20 s before the pause and 10 s after it.
    At(110, "", 0.5);
    EXPECT_EQ(display.text, "Done 50%, still 30sec");

    // A hidden window stays hidden after a pause; a Restart without a Break
    // shifts nothing.
    display.isVisible = false;
    busy.Break();
    busy.Restart();
    EXPECT_FALSE(display.isVisible);
    clock.seconds = 120;
    busy.Restart();
    At(130, "", 0.5);
    // The Break and Restart at 110 pause nothing, and the Restart at 120 has no Break to undo. At
    // 130 the operation has run 30 + 20 = 50 s, which is 1 percent a second; that sits on the
    // slower side of its bound, so one decimal.
    EXPECT_EQ(display.text, "Done 50.0%, still 50sec");
}

// Abort marks the operation but does not end it. The caller must call ShutDown, and the request
// stays readable until a new start clears it.
TEST_F(BusyWindowTest, AbortIsAnsweredUntilTheNextStart) {
    At(100, "Packing", 0);
    EXPECT_TRUE(At(102, "", 0.2));
    display.onEvents = [this] { busy.Abort_Cbt_Click(); };
    EXPECT_FALSE(At(104, "", 0.4));
    display.onEvents = nullptr;
    EXPECT_TRUE(busy.active()) << "the caller ends the operation";
    EXPECT_FALSE(display.othersEnabled);

    busy.ShutDown();
    EXPECT_FALSE(busy.active());
    EXPECT_TRUE(display.othersEnabled);
    EXPECT_FALSE(display.isVisible);
    EXPECT_TRUE(busy.abortRequested()) << "until the next start";
    EXPECT_TRUE(At(200, "Packing", 0));
    EXPECT_FALSE(busy.abortRequested());
    EXPECT_TRUE(At(202, "", 0.5));
}

// While the bell box is ticked, the end of a shown operation plays the sound and raises the window
// once per wait until the box is cleared. Here it clears during the second wait, giving two rings.
TEST_F(BusyWindowTest, BellRingsUntilUnticked) {
    display.bell = true;
    At(100, "", 0);
    At(110, "", 0.5);
    display.onEvents = [this] {
        if (display.waits == 2) display.bell = false;
    };
    At(120, "", 1);
    EXPECT_EQ(sound.played, (std::vector<std::string>{"/tools/ringin.wav", "/tools/ringin.wav"}));
    EXPECT_EQ(display.fronts, 2);
    EXPECT_EQ(display.text, "Done 100.000%, total 20sec") << "the total before the bell";
    EXPECT_FALSE(display.isVisible);
    EXPECT_TRUE(display.othersEnabled);

    struct Case {
        const char* name;
        std::function<void(BusyWindow&)> user;
    };
    const Case ends[] = {
        {"abort", [](BusyWindow& b) { b.Abort_Cbt_Click(); }},
        {"closed", [](BusyWindow& b) { b.Form_QueryUnload(false); }},
    };
    // Either ending stops the bell loop after its first ring and wait.
    for (const auto& c : ends) {
        display.onEvents = nullptr;
        sound.played.clear();
        display.bell = true;
        display.waits = 0;
        At(100, "", 0);
        At(110, "", 0.5);
        display.onEvents = [&] { c.user(busy); };
        At(120, "", 1);
        EXPECT_EQ(sound.played.size(), 1u) << c.name;
        EXPECT_EQ(display.waits, 1) << c.name;
        EXPECT_FALSE(display.isVisible) << c.name;
    }

    // A window that never showed does not ring.
    display.onEvents = nullptr;
    display.bell = true;
    sound.played.clear();
    display.waits = 0;
    At(100, "", 0);
    // Half a second never shows the window, so the end neither rings nor waits.
    At(100.5, "", 1);
    EXPECT_EQ(display.waits, 0);
    EXPECT_TRUE(sound.played.empty());
}

// A start places the window at a quarter of the screen: 1280 / 4 = 320 across and 800 / 4 = 200
// down.
TEST_F(BusyWindowTest, ClosingByTheUserEndsTheDisplayAndKeepsThePosition) {
    At(100, "", 0);
    ASSERT_EQ(display.moves.size(), 1u);
    EXPECT_EQ(display.moves[0].left, 320) << "a quarter of the screen";
    EXPECT_EQ(display.moves[0].top, 200);
    At(105, "", 0.5);
    ASSERT_TRUE(display.isVisible);

    display.pos = {40, 50};
    // The user's close is cancelled by returning true, yet the operation ends as if shut down.
    EXPECT_TRUE(busy.Form_QueryUnload(false)) << "the user's close is cancelled";
    EXPECT_FALSE(display.isVisible);
    EXPECT_TRUE(display.othersEnabled);
    EXPECT_FALSE(busy.active());
    // Ten seconds for 60 percent leaves about 6.7 s, enough to show it again.
    At(110, "", 0.6);
    EXPECT_TRUE(display.isVisible) << "the next progress report shows it again";

    // Unloaded by the program, the window comes back where the user left it.
    EXPECT_FALSE(busy.Form_QueryUnload(true));
    display.pos = {0, 0};
    At(200, "", 0);
    EXPECT_EQ(display.moves.back().left, 40);
    EXPECT_EQ(display.moves.back().top, 50);

    // A minimised window's position is not kept.
    display.isMinimised = true;
    display.pos = {-32000, -32000};
    busy.Form_QueryUnload(false);
    busy.Form_QueryUnload(true);
    At(300, "", 0);
    EXPECT_EQ(display.moves.back().left, 40);
}

// The top box raises the window only while it is visible. The hidden start raises nothing, and
// unticking the box stops further raises.
TEST_F(BusyWindowTest, TopBoxBringsAVisibleWindowToTheFront) {
    display.top = true;
    At(100, "", 0);
    EXPECT_EQ(display.fronts, 0) << "still hidden";
    At(102, "", 0.5);
    At(103, "", 0);
    EXPECT_EQ(display.fronts, 1);
    display.top = false;
    At(104, "", 0);
    EXPECT_EQ(display.fronts, 1);
}

}  // namespace
}  // namespace orva
