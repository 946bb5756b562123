#pragma once
// What the graphics system tells of itself, asked through an offscreen
// OpenGL context that is made for the question and released after it.
#include "app/system_report.h"

namespace orva::gui {

// The renderer, version and vendor strings, the colour and depth bits of the
// context's format and the primary screen's size in pixels. contextMade is
// false when no context can be made (no display, no OpenGL driver).
GraphicsReport MakeGraphicsReport();

}  // namespace orva::gui
