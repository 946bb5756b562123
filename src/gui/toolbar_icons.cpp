/*
 * Produces toolbar pictures in three fallbacks: ToolbarIcon tries the desktop theme's named icon,
 * then DrawnToolbarIcon's hand-drawn pictures, then a standard pixmap of the given widget style
 * chosen by key. Every drawn picture goes through Draw, which prepares a transparent 32-pixel
 * pixmap and an antialiased painter with a 2-pixel ink pen before running the painting function. A
 * key with no theme icon, no drawing and no style entry gets a null icon.
 */
#include "toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <cmath>
#include <functional>
#include <map>

namespace orva::gui {
namespace {

// Every drawing below uses coordinates within this 32 by 32 square.
constexpr int kSize = 32;
const QColor kInk(40, 40, 40);
const QColor kFill(70, 130, 200);

QIcon Draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2));
    // Each painting function starts from the same pen and may change pen and brush freely.
    paint(p);
    return QIcon(pixmap);
}

// The screen, with the window's place on it filled.
QIcon Arrangement(const QRectF& window) {
    return Draw([window](QPainter& p) {
        const QRectF screen(3, 5, 26, 22);
        p.setBrush(Qt::white);
        p.drawRect(screen);
        p.setBrush(kFill);
        // window holds fractions of the screen: ID_UpperRight's {0.5, 0, 0.5, 0.5} on the 26 by 22
        // screen at (3, 5) fills a 13 by 11 rectangle at (16, 5).
        p.drawRect(QRectF(screen.left() + window.left() * screen.width(),
                          screen.top() + window.top() * screen.height(),
                          window.width() * screen.width(), window.height() * screen.height()));
    });
}

QIcon Cascade() {
    return Draw([](QPainter& p) {
        for (int i = 0; i < 3; ++i) {
            // Three windows step 6 pixels down and right, each drawn over the one before with a
            // 4-pixel title band; the last spans (15, 15) to (31, 29).
            const QRectF w(3 + 6 * i, 3 + 6 * i, 16, 14);
            p.setBrush(Qt::white);
            p.drawRect(w);
            p.setBrush(kFill);
            p.drawRect(QRectF(w.left(), w.top(), w.width(), 4));
        }
    });
}

// A measuring point: cross hairs on a circle.
QIcon Probe() {
    return Draw([](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 9, 9);
        p.drawLine(QPointF(16, 2), QPointF(16, 30));
        p.drawLine(QPointF(2, 16), QPointF(30, 16));
        p.setBrush(kFill);
        p.drawEllipse(QPointF(16, 16), 3, 3);
    });
}

// A source sending rays that bounce off a wall.
QIcon RayTracing() {
    return Draw([](QPainter& p) {
        p.setBrush(kFill);
        p.drawEllipse(QPointF(7, 16), 4, 4);
        // A thick wall at x 28, then thinner rays in the fill colour.
        p.setPen(QPen(kInk, 3));
        p.drawLine(QPointF(28, 3), QPointF(28, 29));
        p.setPen(QPen(kFill, 1.5));
        for (double dy : {-9.0, 0.0, 9.0}) {
            // The middle ray (dy 0) runs to (27, 16) and returns along itself to (17, 16); the
            // others spread 1.3 times dy at the wall and 2.4 times dy on the way back.
            const QPointF hit(27, 16 + dy * 1.3);
            p.drawLine(QPointF(10, 16), hit);
            p.drawLine(hit, QPointF(17, 16 + dy * 2.4));
        }
    });
}

// A picture (a landscape in a frame) with an arrow down into it.
QIcon SavePicture() {
    return Draw([](QPainter& p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 11, 26, 18));
        QPainterPath hills;
        hills.moveTo(4, 28);
        hills.lineTo(12, 18);
        hills.lineTo(18, 24);
        hills.lineTo(22, 20);
        hills.lineTo(28, 28);
        // Closing the outline lets the brush fill the hills.
        hills.closeSubpath();
        p.setBrush(kFill);
        p.drawPath(hills);
        p.setPen(QPen(kInk, 2.5));
        // An arrow pointing down to (22, 9), just above the frame's top edge at 11.
        p.drawLine(QPointF(22, 1), QPointF(22, 9));
        p.drawLine(QPointF(18, 5), QPointF(22, 9));
        p.drawLine(QPointF(26, 5), QPointF(22, 9));
    });
}

QStyle::StandardPixmap StylePicture(const std::string& key) {
    // Built once on first call and shared by later calls.
    static const std::map<std::string, QStyle::StandardPixmap> kIcons = {
        {"ID_OpenProject", QStyle::SP_DialogOpenButton},
        {"ID_Save", QStyle::SP_DialogSaveButton},
        {"ID_Options", QStyle::SP_FileDialogDetailedView},
        {"ID_ViewProData", QStyle::SP_FileDialogContentsView},
        {"ID_RenderRoom", QStyle::SP_DesktopIcon},
        {"ID_StandardMapping", QStyle::SP_FileDialogListView},
        {"ID_Doda", QStyle::SP_MediaVolume},
        {"ID_Print", QStyle::SP_FileIcon},
        {"ID_CopyPicture", QStyle::SP_FileLinkIcon},
    };
    auto it = kIcons.find(key);
    // SP_CustomBase stands for "no style picture"; ToolbarIcon tests for it.
    return it == kIcons.end() ? QStyle::SP_CustomBase : it->second;
}

}  // namespace

QIcon DrawnToolbarIcon(const std::string& key) {
    // Each rectangle is x, y, width, height as fractions of the screen.
    if (key == "ID_UpperLeft") return Arrangement({0, 0, 0.5, 0.5});
    if (key == "ID_UpperRight") return Arrangement({0.5, 0, 0.5, 0.5});
    if (key == "ID_LowerLeft") return Arrangement({0, 0.5, 0.5, 0.5});
    if (key == "ID_LowerRight") return Arrangement({0.5, 0.5, 0.5, 0.5});
    if (key == "ID_Center") return Arrangement({0.25, 0.25, 0.5, 0.5});
    if (key == "ID_Cascade") return Cascade();
    if (key == "ID_InvokeProbe") return Probe();
    if (key == "ID_RayTracing") return RayTracing();
    if (key == "ID_SavePicture") return SavePicture();
    // The null icon lets ToolbarIcon fall through to the style picture.
    return {};
}

QIcon ToolbarIcon(const std::string& key, const std::string& themeName, const QStyle* style) {
    // An empty name skips the theme, and a theme without that icon yields null, so both fall
    // through to the drawing.
    if (!themeName.empty()) {
        QIcon themed = QIcon::fromTheme(QString::fromStdString(themeName));
        if (!themed.isNull()) return themed;
    }
    QIcon drawn = DrawnToolbarIcon(key);
    if (!drawn.isNull()) return drawn;
    const QStyle::StandardPixmap standard = StylePicture(key);
    // Without a style entry for the key, or without a style, the result is a null icon.
    return standard == QStyle::SP_CustomBase || style == nullptr ? QIcon()
                                                                 : style->standardIcon(standard);
}

}  // namespace orva::gui
