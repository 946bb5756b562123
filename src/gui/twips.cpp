/*
 * Converts placements between widget pixels and twips using the logical DPI of the widget's
 * screen, or the primary screen when there is no widget. Without a screen, or with a DPI of zero
 * or less, 96 is used, giving 1440 / 96 = 15 twips per pixel.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace orva::gui {

double TwipsPerPixel(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

TwipRect ToTwips(const QRect& r, double t) {
    // Each field is rounded to the nearest whole twip: at 15 twips per pixel, x 10 becomes 150,
    // and ToPixels turns 150 back into 10.
    return {static_cast<int>(std::lround(r.x() * t)), static_cast<int>(std::lround(r.y() * t)),
            static_cast<int>(std::lround(r.width() * t)),
            static_cast<int>(std::lround(r.height() * t))};
}

QRect ToPixels(const TwipRect& r, double t) {
    return QRect(
        static_cast<int>(std::lround(r.left / t)), static_cast<int>(std::lround(r.top / t)),
        static_cast<int>(std::lround(r.width / t)), static_cast<int>(std::lround(r.height / t)));
}

}  // namespace orva::gui
