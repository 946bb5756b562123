/*
 * Checks how a form's place and size are written to user settings in twips and read back. Saving
 * writes Left, Top, Width and Height, or only the position for a fixed-size form. Restoring
 * replaces any value that is missing, unreadable, off the virtual desktop or too small with a
 * default, and fits defaults into the work area. TestForm keeps its state in plain fields, so each
 * case can set the desktop and work area before RestoreWindowPlacement runs and then compare the
 * geometry it set.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "fakes.h"

namespace orva {
namespace {

const std::string kApp = "ORVA 4.0  Main";
const std::string kSection = "Main Window";

// A form on a 1920 x 1080 screen (15 twips a pixel) whose virtual desktop
// the test can widen.
class TestForm : public Form {
  public:
    WindowState state = WindowState::Normal;
    // TwipRect fields run left, top, width, height. Saving {100, 200, 3000, 4000} below gives
    // Width 3000 and Height 4000, which shows the order.
    TwipRect rect{0, 0, 4000, 3000};
    // 1920 x 1080 pixels at 15 twips a pixel gives 28800 x 16200.
    TwipRect screenRect{0, 0, 28800, 16200};
    // The virtual desktop and the work area start equal to the screen. Cases widen desk for a
    // second monitor or shrink area for a panel.
    TwipRect desk = screenRect;
    TwipRect area = screenRect;

    WindowState windowState() const override { return state; }
    void setWindowState(WindowState s) override { state = s; }
    TwipRect geometry() const override { return rect; }
    void setGeometry(const TwipRect& r) override { rect = r; }
    TwipRect screen() const override { return screenRect; }
    TwipRect virtualScreen() const override { return desk; }
    TwipRect workArea() const override { return area; }
};

TEST(WindowPlacement, SavesWholeTwips) {
    TestForm form;
    form.rect = {100, 200, 3000, 4000};
    testing::MapUserSettings store;
    SaveWindowPlacement(form, store, kApp, kSection, false);
    // Comparing the whole container also shows that no key beyond these four is written.
    EXPECT_EQ(store.values, (decltype(store.values){{{kApp, kSection, "Left"}, "100"},
                                                    {{kApp, kSection, "Top"}, "200"},
                                                    {{kApp, kSection, "Height"}, "4000"},
                                                    {{kApp, kSection, "Width"}, "3000"}}));
    testing::MapUserSettings fixed;
    // With a fixed size the two size keys are left out, so a later restore keeps the form's own
    // size.
    SaveWindowPlacement(form, fixed, kApp, kSection, true);
    EXPECT_EQ(fixed.values, (decltype(fixed.values){{{kApp, kSection, "Left"}, "100"},
                                                    {{kApp, kSection, "Top"}, "200"}}));
}

TEST(WindowPlacement, RestoreUsesDefaultsForMissingOffScreenAndTooSmallValues) {
    // Defaults on this screen: left 7200, top 4050, width 14400, height 8100.
    struct Case {
        const char* what;
        std::map<std::string, std::string> stored;
        // The default desktop matches the form's single screen.
        TwipRect desk{0, 0, 28800, 16200};
        bool fixed = false;
        // Height comes before width, in the order RestoreWindowPlacement takes them. Left empty,
        // the half-screen default size applies.
        std::optional<int> defHeight, defWidth;
        TwipRect expected;
        // Left empty, it is replaced by the whole screen when the form is set up below.
        std::optional<TwipRect> area = std::nullopt;  // the whole screen
    };
    using S = std::map<std::string, std::string>;
    // Gives all four keys, so only the fixed flag or the placement rules change the outcome.
    const S normal = {{"Left", "1000"}, {"Top", "2000"}, {"Height", "5000"}, {"Width", "6000"}};
    // A size below a quarter of its default falls back. Height 2024 < 8100 / 4 = 2025 is replaced,
    // while width 3600 = 14400 / 4 stays. With the caller's 6000 x 9000, height 1499 < 1500 falls
    // back and width 2250 = 9000 / 4 stays. A position counts while it lies on the virtual
    // desktop, edge included, so 28800 stays but 30000 falls back to 7200. " 1500 " with spaces
    // still reads as 1500, while "abc" falls back.
    const Case cases[] = {
        {"nothing stored", {}, {0, 0, 28800, 16200}, false, {}, {}, {7200, 4050, 14400, 8100}},
        {"stored", normal, {0, 0, 28800, 16200}, false, {}, {}, {1000, 2000, 6000, 5000}},
        {"saved on a removed monitor",
         {{"Left", "30000"}, {"Top", "17000"}, {"Height", "5000"}, {"Width", "6000"}},
         {0, 0, 28800, 16200},
         false,
         {},
         {},
         {7200, 4050, 6000, 5000}},
        {"right at the edge stays",
         {{"Left", "28800"}, {"Top", "16200"}},
         {0, 0, 28800, 16200},
         false,
         {},
         {},
         {28800, 16200, 14400, 8100}},
        {"second monitor on the left",
         {{"Left", "-20000"}, {"Top", "100"}},
         {-28800, 0, 57600, 16200},
         false,
         {},
         {},
         {-20000, 100, 14400, 8100}},
        {"second monitor on the left, right edge passed",
         {{"Left", "30000"}, {"Top", "100"}},
         {-28800, 0, 57600, 16200},
         false,
         {},
         {},
         {7200, 100, 14400, 8100}},
        {"too small",
         {{"Left", "10"}, {"Top", "10"}, {"Height", "2024"}, {"Width", "3600"}},
         {0, 0, 28800, 16200},
         false,
         {},
         {},
         {10, 10, 3600, 8100}},
        {"caller's default size",
         {},
         {0, 0, 28800, 16200},
         false,
         6000,
         9000,
         {7200, 4050, 9000, 6000}},
        {"a default as large as the screen starts at its top left, not off its edge",
         {},
         {0, 0, 28800, 16200},
         false,
         16200,
         28800,
         {0, 0, 28800, 16200}},
        {"a default as large as the work area stays above a panel at the bottom",
         {},
         {0, 0, 28800, 16200},
         false,
         15600,
         28800,
         {0, 0, 28800, 15600},
         TwipRect{0, 0, 28800, 15600}},
        {"... and below a panel at the top",
         {},
         {0, 0, 28800, 16200},
         false,
         15600,
         28800,
         {0, 600, 28800, 15600},
         TwipRect{0, 600, 28800, 15600}},
        {"a window of half the screen keeps its quarter-screen place beside a panel",
         {},
         {0, 0, 28800, 16200},
         false,
         {},
         {},
         {7200, 4050, 14400, 8100},
         TwipRect{0, 0, 27900, 16200}},
        {"smaller than a quarter of the caller's default",
         {{"Height", "1499"}, {"Width", "2250"}},
         {0, 0, 28800, 16200},
         false,
         6000,
         9000,
         {7200, 4050, 2250, 6000}},
        {"fixed size keeps its size",
         normal,
         {0, 0, 28800, 16200},
         true,
         {},
         {},
         {1000, 2000, 4000, 3000}},
        {"not a number",
         {{"Left", "abc"}, {"Top", " 1500 "}},
         {0, 0, 28800, 16200},
         false,
         {},
         {},
         {7200, 1500, 14400, 8100}},
    };
    // Each case gets a fresh form and store, so no geometry or setting carries over between cases.
    for (const auto& c : cases) {
        TestForm form;
        form.desk = c.desk;
        form.area = c.area.value_or(form.screenRect);
        testing::MapUserSettings store;
        for (const auto& [key, value] : c.stored) store.set(kApp, kSection, key, value);
        RestoreWindowPlacement(form, store, kApp, kSection, c.fixed, c.defHeight, c.defWidth);
        // what names the failing case in the test output.
        EXPECT_EQ(form.rect, c.expected) << c.what;
    }
}

// Expecting the starting 4000 x 3000 rect shows that the stored Left of 1000 is ignored while the
// form is minimized or maximized.
TEST(WindowPlacement, RestoresOnlyANormalWindow) {
    for (auto state : {WindowState::Minimized, WindowState::Maximized}) {
        TestForm form;
        form.state = state;
        testing::MapUserSettings store;
        store.set(kApp, kSection, "Left", "1000");
        RestoreWindowPlacement(form, store, kApp, kSection, false);
        EXPECT_EQ(form.rect, (TwipRect{0, 0, 4000, 3000}));
    }
}

}  // namespace
}  // namespace orva
