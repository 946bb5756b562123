#include "app/window_placement.h"

#include <algorithm>
#include <charconv>

#include "text/text.h"

namespace orva {
namespace {

// A stored whole number of twips, or the default when the text is no number.
int StoredTwips(const UserSettings& store, const std::string& application,
                const std::string& section, const char* key, int defaultValue) {
    std::string text = Trim(store.get(application, section, key, std::to_string(defaultValue)));
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || text.empty()) return defaultValue;
    return value;
}

}  // namespace

void SaveWindowPlacement(const Form& form, UserSettings& store, const std::string& application,
                         const std::string& section, bool fixedSize) {
    TwipRect r = form.geometry();
    store.set(application, section, "Left", std::to_string(r.left));
    store.set(application, section, "Top", std::to_string(r.top));
    if (fixedSize) return;
    store.set(application, section, "Height", std::to_string(r.height));
    store.set(application, section, "Width", std::to_string(r.width));
}

void RestoreWindowPlacement(Form& form, const UserSettings& store, const std::string& application,
                            const std::string& section, bool fixedSize,
                            std::optional<int> defaultHeight, std::optional<int> defaultWidth) {
    if (form.windowState() != WindowState::Normal) return;
    const TwipRect screen = form.screen();
    const TwipRect desk = form.virtualScreen();
    const int defHeight = defaultHeight.value_or(screen.height / 2);
    const int defWidth = defaultWidth.value_or(screen.width / 2);
    // A quarter of the screen in from the top left, but never so far that a
    // window of the default size would reach past the work area (the main
    // window's default is the whole work area), nor onto a panel at its top
    // or left.
    const TwipRect area = form.workArea();
    const int defLeft =
        std::max(area.left, std::min(screen.width / 4, area.left + area.width - defWidth));
    const int defTop =
        std::max(area.top, std::min(screen.height / 4, area.top + area.height - defHeight));

    TwipRect r = form.geometry();
    r.left = StoredTwips(store, application, section, "Left", defLeft);
    r.top = StoredTwips(store, application, section, "Top", defTop);
    // A window saved on a monitor that is gone comes back where it starts by default.
    if (static_cast<long>(r.left) > static_cast<long>(desk.left) + desk.width) r.left = defLeft;
    if (static_cast<long>(r.top) > static_cast<long>(desk.top) + desk.height) r.top = defTop;
    if (!fixedSize) {
        r.height = StoredTwips(store, application, section, "Height", defHeight);
        r.width = StoredTwips(store, application, section, "Width", defWidth);
        if (r.height < defHeight / 4.0) r.height = defHeight;
        if (r.width < defWidth / 4.0) r.width = defWidth;
    }
    form.setGeometry(r);
}

}  // namespace orva
