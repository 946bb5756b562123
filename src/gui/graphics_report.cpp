/*
 * Fills a GraphicsReport from the primary screen and from an OpenGL context made only for this.
 * The context asks for a 24-bit depth buffer, is made current on an offscreen surface, and is
 * queried for its strings, extensions and buffer sizes. It is released before it and its surface
 * go out of scope. A step that fails returns the report as far as it got, with contextMade still
 * false.
 */
#include "graphics_report.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QSurfaceFormat>
#include <algorithm>

namespace orva::gui {

GraphicsReport MakeGraphicsReport() {
    GraphicsReport g;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The size is in device pixels, the logical size times the pixel ratio: 1920x1080 at ratio
        // 2 is reported as 3840x2160.
        const QSize pixels = screen->size() * screen->devicePixelRatio();
        g.screenWidth = pixels.width();
        g.screenHeight = pixels.height();
    }

    QSurfaceFormat wanted = QSurfaceFormat::defaultFormat();
    wanted.setDepthBufferSize(24);
    QOpenGLContext context;
    context.setFormat(wanted);
    if (!context.create()) return g;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return g;

    g.contextMade = true;
    QOpenGLFunctions* gl = context.functions();
    auto text = [gl](GLenum name) {
        const GLubyte* s = gl->glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    g.renderer = text(GL_RENDERER);
    g.version = text(GL_VERSION);
    g.vendor = text(GL_VENDOR);
    for (const QByteArray& name : context.extensions()) g.extensions.push_back(name.toStdString());
    // The colour bits count red, green and blue, as a pixel format's colour
    // bits do.
    const QSurfaceFormat got = context.format();
    // A size the format leaves unset (-1) counts as 0, so an unknown channel does not lower the
    // sum.
    g.colourBits = std::max(0, got.redBufferSize()) + std::max(0, got.greenBufferSize()) +
                   std::max(0, got.blueBufferSize());
    g.depthBits = std::max(0, got.depthBufferSize());
    context.doneCurrent();
    return g;
}

}  // namespace orva::gui
