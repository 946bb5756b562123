/*
 * Supplies the navigator's picture for each catalogue image index, either from the desktop icon
 * theme or drawn as a coloured tile. kPictures holds one recipe per index: an optional theme name,
 * a family that picks the tile colour, a glyph, a shape and a mark. NavigatorImages::icon() builds
 * an icon the first time an index is asked for and keeps it in the mutable icons_ cache, so later
 * calls return the stored icon. pixmap() and ghosted() are both derived from icon(), so an index
 * that icon() rejects gives them a null result too. Draw() and DrawGlyph() paint the tile in
 * layers: the outline, table rules, a folded corner or tick, then the glyph.
 */
#include "navigator_images.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace orva::gui {
namespace {

// The families of the catalogue's entries; each has its own tile colour.
enum class Family {
    General,
    Project,
    Sample,
    Data,
    EditTable,
    ItemTable,
    Aiming,
    StandardView,
    ArchView,
    Mapping,
    Acoustics,
    Rays,
    Probe,
    Aural,
    Database,
    Tools,
    Help,
};

// Each enumerator maps to a fixed base colour; Draw() lightens and darkens this colour for the
// gradient and the border, and darkens it further for 3D pictures.
QColor FamilyColour(Family f) {
    switch (f) {
        case Family::General:
            return QColor(0x5b, 0x6b, 0x7f);
        case Family::Project:
            return QColor(0x3d, 0x7a, 0x4a);
        case Family::Sample:
            return QColor(0x9c, 0x7a, 0x4e);
        case Family::Data:
            return QColor(0x2f, 0x7d, 0x7d);
        case Family::EditTable:
            return QColor(0xc4, 0x8a, 0x12);
        case Family::ItemTable:
            return QColor(0x3f, 0x6f, 0xa8);
        case Family::Aiming:
            return QColor(0x7a, 0x4f, 0xa3);
        case Family::StandardView:
            return QColor(0x2a, 0x6f, 0xd1);
        case Family::ArchView:
            return QColor(0x3b, 0x4b, 0xb0);
        case Family::Mapping:
            return QColor(0xd9, 0x64, 0x1e);
        case Family::Acoustics:
            return QColor(0xa8, 0x32, 0x32);
        case Family::Rays:
            return QColor(0xd2, 0x3c, 0x3c);
        case Family::Probe:
            return QColor(0x2e, 0x8b, 0x57);
        case Family::Aural:
            return QColor(0xb0, 0x40, 0x7f);
        case Family::Database:
            return QColor(0x8a, 0x5a, 0x2b);
        case Family::Tools:
            return QColor(0x56, 0x60, 0x6b);
        case Family::Help:
            return QColor(0x1f, 0x6f, 0xb2);
    }
    // Reached only if f holds a value outside the enumerators listed above.
    return Qt::darkGray;
}

// kFolder adds a tab above the tile's face; kTile is the plain rounded square.
enum Shape { kTile, kFolder };
// k3D darkens the tile and folds its top-right corner; kCheck draws a white tick.
enum Mark { kNoMark, k3D, kCheck };

// The theme name is tried first; family, glyph, shape and mark are used only when the theme lacks
// that icon. The glyph must not be null, because DrawGlyph reads its first byte; an empty glyph
// means no text.
struct Picture {
    const char* theme;  // a freedesktop icon name, or null
    Family family;
    const char* glyph;
    Shape shape = kTile;
    Mark mark = kNoMark;
};

using F = Family;

// By image index; what each stands for is the catalogue entry that carries
// it (the mapping quantities come in pairs: the 3D picture is the darker,
// marked one). Indices no entry uses get a picture of their neighbours'
// family, so that no index is ever blank.
const Picture kPictures[] = {
    {nullptr, F::General, ""},  // 0: none
    {"folder", F::General, "", kFolder},
    {nullptr, F::Project, "P"},
    {"document-new", F::Project, "+"},
    {"applications-utilities", F::Tools, "Ut"},
    {nullptr, F::Data, "?"},  // 5: check data, not checked yet
    {nullptr, F::Data, "", kTile, kCheck},
    {nullptr, F::StandardView, "Rnd"},
    {nullptr, F::StandardView, "HL"},
    {"document-save", F::Project, "Sv"},
    {"package-x-generic", F::Project, "Zip"},
    {nullptr, F::StandardView, "WF"},
    // 12..29: the sample projects.
    {nullptr, F::Sample, "Am"},
    {nullptr, F::Sample, "Au"},
    {nullptr, F::Sample, "Ba"},
    {nullptr, F::Sample, "Ch"},
    {nullptr, F::Sample, "ChA"},
    {nullptr, F::Sample, "Co"},
    {nullptr, F::Sample, "GD"},
    {nullptr, F::Sample, "MP"},
    {nullptr, F::Sample, "Oc"},
    {nullptr, F::Sample, "Op"},
    {nullptr, F::Sample, "Re"},
    {nullptr, F::Sample, "Sh"},
    {nullptr, F::Sample, "SH"},
    {nullptr, F::Sample, "St"},
    {nullptr, F::Sample, "St2"},
    {nullptr, F::Sample, "Sta"},
    {nullptr, F::Sample, "Th"},
    {nullptr, F::Sample, "TC"},
    // 30..68: mapping.
    {nullptr, F::Mapping, "Aim"},
    {nullptr, F::Mapping, "AL", kTile, k3D},
    {nullptr, F::Mapping, "AL"},
    {nullptr, F::Mapping, "C50", kTile, k3D},
    {nullptr, F::Mapping, "C50"},
    {nullptr, F::Mapping, "C7", kTile, k3D},
    {nullptr, F::Mapping, "C7"},
    {nullptr, F::Mapping, "C80", kTile, k3D},
    {nullptr, F::Mapping, "C80"},
    {nullptr, F::Acoustics, "Ech", kTile, k3D},
    {nullptr, F::Acoustics, "Ech"},
    {nullptr, F::Mapping, "CD", kTile, k3D},
    {nullptr, F::Mapping, "CD"},
    {nullptr, F::Mapping, "Ct", kTile, k3D},
    {nullptr, F::Mapping, "Ct"},
    {nullptr, F::Mapping, "Dir", kTile, k3D},
    {nullptr, F::Mapping, "Dir"},
    {nullptr, F::Mapping, "D/R", kTile, k3D},
    {nullptr, F::Mapping, "D/R"},
    {nullptr, F::Mapping, "FA", kTile, k3D},
    {nullptr, F::Mapping, "FA"},
    {nullptr, F::Mapping, "ITD", kTile, k3D},
    {nullptr, F::Mapping, "ITD"},
    {nullptr, F::Mapping, "L50", kTile, k3D},
    {nullptr, F::Mapping, "L50"},
    {nullptr, F::Mapping, "L7", kTile, k3D},
    {nullptr, F::Mapping, "L7"},
    {nullptr, F::Mapping, "L80", kTile, k3D},
    {nullptr, F::Mapping, "L80"},
    {nullptr, F::Mapping, "Map", kTile, k3D},
    {nullptr, F::Mapping, "Map"},
    {nullptr, F::Mapping, "Lt", kTile, k3D},
    {nullptr, F::Mapping, "Lt"},
    {nullptr, F::Mapping, "Ov", kTile, k3D},
    {nullptr, F::Mapping, "Ov"},
    {nullptr, F::Mapping, "RS", kTile, k3D},
    {nullptr, F::Mapping, "RS"},
    {nullptr, F::Mapping, "Tot", kTile, k3D},
    {nullptr, F::Mapping, "Tot"},
    // 69..71: ray tracing and mirror images.
    {nullptr, F::Rays, "RT"},
    {nullptr, F::Rays, "MI"},
    {nullptr, F::Rays, "Imp"},
    // 72..79: the edit tables.
    {nullptr, F::EditTable, "Ar"},
    {nullptr, F::EditTable, "Ed"},
    {nullptr, F::EditTable, "Fa"},
    {nullptr, F::EditTable, "LS"},
    {nullptr, F::EditTable, "Se"},
    {nullptr, F::EditTable, "Vx"},
    {nullptr, F::EditTable, "La"},
    {nullptr, F::EditTable, "IR"},
    {nullptr, F::Probe, "Pr"},
    {nullptr, F::Aural, "Au"},
    {nullptr, F::Database, "DB"},
    // 83..90: containers.
    {nullptr, F::Acoustics, "RA", kFolder},
    {nullptr, F::Mapping, "C", kFolder},
    {nullptr, F::Mapping, "Dly", kFolder},
    {nullptr, F::Mapping, "L", kFolder},
    {nullptr, F::Mapping, "Map", kFolder},
    {nullptr, F::Probe, "Pr", kFolder},
    {nullptr, F::StandardView, "SV", kFolder},
    {nullptr, F::Aural, "Au", kFolder},
    // 91..98: the item tables.
    {nullptr, F::ItemTable, "Ar"},
    {nullptr, F::ItemTable, "IR"},
    {nullptr, F::ItemTable, "Ed"},
    {nullptr, F::ItemTable, "Fa"},
    {nullptr, F::ItemTable, "La"},
    {nullptr, F::ItemTable, "LS"},
    {nullptr, F::ItemTable, "Se"},
    {nullptr, F::ItemTable, "Vx"},
    {nullptr, F::ItemTable, "#"},
    {nullptr, F::ItemTable, "#"},
    {nullptr, F::ItemTable, "#"},
    {nullptr, F::ItemTable, "#"},
    // 103..111: the views from items.
    {nullptr, F::StandardView, "IR"},
    {nullptr, F::StandardView, "La"},
    {nullptr, F::StandardView, "LS"},
    {nullptr, F::StandardView, "Se"},
    {nullptr, F::ArchView, "AV", kFolder},
    {nullptr, F::ArchView, "IR"},
    {nullptr, F::ArchView, "La"},
    {nullptr, F::ArchView, "LS"},
    {nullptr, F::ArchView, "Se"},
    {nullptr, F::Acoustics, "ER"},
    {"user-desktop", F::General, "Dsk", kFolder},
    {nullptr, F::General, "Dsk"},
    {nullptr, F::Data, "RE", kFolder},
    {nullptr, F::Project, "P"},
    {"folder-new", F::Project, "New", kFolder},
    {"document-open", F::Project, "Opn", kFolder},
    {nullptr, F::Rays, "RT", kFolder},
    // 120..124: aiming and orientation.
    {nullptr, F::Aiming, "Aim", kFolder},
    {nullptr, F::Aiming, "IR"},
    {nullptr, F::Aiming, "La"},
    {nullptr, F::Aiming, "LS"},
    {nullptr, F::Aiming, "Se"},
    {nullptr, F::ArchView, "Vis"},
    {nullptr, F::Data, "Mod"},
    {nullptr, F::Tools, "Mem"},
    {"image-x-generic", F::Tools, "Img"},
    {nullptr, F::Tools, "Sig"},
    {nullptr, F::Tools, "T"},
    {"help-about", F::Help, "i"},
    {"help-contents", F::Help, "?"},
};
// Entry 0 plus one row per index 1..kCount. Adding or removing a row without changing kCount stops
// the build, which keeps icon()'s range check and kPictures[index] in step.
static_assert(std::size(kPictures) == NavigatorImages::kCount + 1);

// The glyph as large as fits the tile's face.
void DrawGlyph(QPainter& g, const QRectF& face, const char* glyph) {
    // Tiles such as the folder and the check picture have no glyph and are finished here.
    if (!*glyph) return;
    const QString text = QString::fromUtf8(glyph);
    QFont font;
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    // Multi-character glyphs start smaller. On a 32 px tile the face is 31 px high, so "Sv" starts
    // at 15.5 px and "P" at 21.7 px.
    const double maxHeight = face.height() * (std::strlen(glyph) > 1 ? 0.5 : 0.7);
    double pixels = maxHeight;
    // Shrinks the font in 0.5 px steps until the text fits within 86% of the face width; the loop
    // never goes below 5 px.
    for (; pixels > 5; pixels -= 0.5) {
        font.setPixelSize(static_cast<int>(pixels));
        if (QFontMetricsF(font).horizontalAdvance(text) <= face.width() * 0.86) break;
    }
    // Needed when the loop runs out without a fit: pixels is then 5, while the font still holds
    // 5.5. It is also needed when maxHeight starts at 5 or less and the loop never runs.
    font.setPixelSize(static_cast<int>(pixels));
    g.setFont(font);
    g.setPen(Qt::white);
    g.drawText(face, Qt::AlignCenter, text);
}

QImage Draw(const Picture& p, int size) {
    // Filled transparent so that the space outside the rounded outline, and beside a folder's tab,
    // shows the view's background.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    QColor base = FamilyColour(p.family);
    // The 3D picture of a mapping pair uses the darker base colour, so it differs from its 2D twin
    // even at 16 px, where the folded corner is tiny.
    if (p.mark == k3D) base = base.darker(135);
    const double s = size;
    // The corner radius scales with the size: 5.76 px on a 32 px tile and 2.88 px on a 16 px tile.
    const double radius = s * 0.18;
    // A container's tile carries a folder's tab above its face.
    const double top = p.shape == kFolder ? s * 0.16 : 0.5;
    // Inset by half a pixel so that the antialiased 1 px border falls inside the image. On a 32 px
    // folder the face starts at 5.12 px, leaving room for the tab.
    const QRectF face(0.5, top, s - 1.0, s - top - 0.5);
    QPainterPath outline;
    outline.addRoundedRect(face, radius, radius);
    if (p.shape == kFolder) {
        QPainterPath tab;
        // The tab is half the width and 30% of the height, so it overlaps the face's top; united
        // with the face it forms one outline with a single border.
        tab.addRoundedRect(QRectF(0.5, 0.5, s * 0.5, s * 0.3), radius * 0.7, radius * 0.7);
        outline = outline.united(tab);
    }
    // Runs from top to bottom over the whole image, not just the face, so the tab shares the
    // face's shading.
    QLinearGradient shade(0, 0, 0, s);
    shade.setColorAt(0, base.lighter(135));
    shade.setColorAt(1, base.darker(115));
    g.setPen(QPen(base.darker(160), 1.0));
    g.setBrush(shade);
    g.drawPath(outline);
    if (p.family == Family::ItemTable) {
        // Ruled like a table.
        g.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
        // Draws three rules, at a quarter, a half and three quarters of the face height. The loop
        // stops before a fourth rule, which would fall on the bottom edge.
        for (double y = face.top() + face.height() / 4; y < face.bottom() - 1;
             y += face.height() / 4)
            g.drawLine(QPointF(face.left() + 2, y), QPointF(face.right() - 2, y));
    }
    if (p.mark == k3D) {
        // A folded corner tells the 3D picture from its 2D twin.
        const double c = s * 0.3;
        QPainterPath corner;
        corner.moveTo(face.right() - c, face.top());
        corner.lineTo(face.right(), face.top());
        corner.lineTo(face.right(), face.top() + c);
        corner.closeSubpath();
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(255, 255, 255, 200));
        // Clipped to the outline so the triangle does not stick out past the rounded corner.
        g.drawPath(corner.intersected(outline));
    }
    if (p.mark == kCheck) {
        QPainterPath tick;
        tick.moveTo(face.left() + face.width() * 0.22, face.top() + face.height() * 0.52);
        tick.lineTo(face.left() + face.width() * 0.42, face.top() + face.height() * 0.74);
        tick.lineTo(face.left() + face.width() * 0.78, face.top() + face.height() * 0.28);
        // The tick's width grows with the tile but never falls below 1.5 px: 1.6 px at 16, 3.2 px
        // at 32 and 6.4 px at 64.
        g.setPen(
            QPen(Qt::white, std::max(1.5, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(Qt::NoBrush);
        g.drawPath(tick);
    }
    DrawGlyph(g, face, p.glyph);
    return image;
}

// The theme's picture when the desktop has one in both sizes.
QIcon FromTheme(const char* name) {
    // With no name, or no such icon in the theme, the result is null and icon() falls back to
    // drawing.
    if (!name || !QIcon::hasThemeIcon(name)) return {};
    QIcon icon = QIcon::fromTheme(name);
    // A theme icon that cannot give both list sizes is rejected as a whole, so one index never
    // mixes a theme picture with a drawn one.
    for (int size : {NavigatorImages::kSmall, NavigatorImages::kLarge})
        if (icon.pixmap(size).isNull()) return {};
    return icon;
}

}  // namespace

QIcon NavigatorImages::icon(int index) const {
    // Index 0 is rejected as well, so its blank row in kPictures is never drawn.
    if (index < 1 || index > kCount) return {};
    // A reference into the cache: the first call for an index fills the slot, and later calls find
    // it non-null and skip the lookup and drawing.
    QIcon& icon = icons_[index];
    if (icon.isNull()) {
        const Picture& p = kPictures[index];
        icon = FromTheme(p.theme);
        if (icon.isNull()) {
            // Draws the small and large sizes plus a 64 px copy, so QIcon can pick the closest
            // source when asked for other sizes.
            for (int size : {kSmall, kLarge, 2 * kLarge})
                icon.addPixmap(QPixmap::fromImage(Draw(p, size)));
        }
    }
    return icon;
}

QPixmap NavigatorImages::pixmap(int index, int size) const {
    QIcon i = icon(index);
    // A null icon gives a null pixmap instead of asking QIcon for a size it cannot supply.
    return i.isNull() ? QPixmap() : i.pixmap(size);
}

QIcon NavigatorImages::ghosted(int index) const {
    QIcon i = icon(index);
    if (i.isNull()) return i;
    QIcon grey;
    // Not cached: each call renders the Disabled-mode pixmaps of both list sizes again from the
    // cached icon.
    for (int size : {kSmall, kLarge}) grey.addPixmap(i.pixmap(size, QIcon::Disabled));
    return grey;
}

}  // namespace orva::gui
