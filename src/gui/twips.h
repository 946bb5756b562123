#pragma once
// Stored placements are in twips (1440 per logical inch).
#include <QRect>

#include "platform/main_view.h"

class QWidget;

namespace orva::gui {

double TwipsPerPixel(const QWidget* widget);
TwipRect ToTwips(const QRect& r, double twipsPerPixel);
QRect ToPixels(const TwipRect& r, double twipsPerPixel);

}  // namespace orva::gui
