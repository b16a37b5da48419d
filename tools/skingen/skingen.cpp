// Draws every picture of the two skins: skin1 (cyan on graphite, rounded) and skin2
// (amber on black, cut corners). Usage: keyloom-skingen <modules/img folder>
//
// Sizes follow the interface's layout: the window is 1000 x 600, the page area 759 x 442,
// the settings page 340 x 420, function entries 150 x 37, profile entries 49 x 26, slider
// segments 20 px on a 151 x 23 base, icon buttons 21 x 21, bar buttons 24 x 24. Key caps
// follow the hardware definition's key types (one unit is 30 px minus a 2 px gap).

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Palette and corner style of one skin. Every draw function reads only these fields, so a new look
// needs only a new entry in skins, with no change to the drawing code.
struct Skin
{
    int number;
    bool chamfered;     // skin2 cuts its corners; skin1 rounds them
    QColor base0;       // darkest surface
    QColor base1;       // raised surface
    QColor base2;       // lighter surface (key tops, hovered plates)
    QColor line;        // quiet borders
    QColor idle;        // idle icons
    QColor accent;      // highlight
    QColor accentDim;   // highlight at rest
};

// main draws every picture once per entry, and save files each one under "skin" plus number. Entry
// 1 lands in skin1/ and entry 2 in skin2/; a further entry with a new number would get its own
// folder.
const Skin skins[] = {
    {1, false, QColor(0x14, 0x17, 0x1b), QColor(0x1f, 0x24, 0x2a), QColor(0x2c, 0x33, 0x3b),
     QColor(0x3c, 0x46, 0x51), QColor(0x9a, 0xa6, 0xb2), QColor(0x00, 0xe5, 0xff), QColor(0x0a, 0x6e, 0x7c)},
    {2, true, QColor(0x04, 0x04, 0x04), QColor(0x12, 0x10, 0x0d), QColor(0x21, 0x1d, 0x17),
     QColor(0x45, 0x3a, 0x2a), QColor(0xb0, 0xa4, 0x92), QColor(0xff, 0xb0, 0x00), QColor(0x86, 0x5a, 0x00)},
};

// Key-cap sizes by key type of the hardware definition.
struct KeyType
{
    int type;
    int width;
    int height;
    bool isoEnter; // lower part narrower, flush right
};
// Each entry yields k<type>-0.png and k<type>-1.png at exactly width x height. With one unit being
// 30 px less a 2 px gap, type 1 is 30 - 2 = 28 wide and type 10 spans two rows, 2 * 30 - 2 = 58
// high. Type numbers must stay unique, or a later entry overwrites an earlier file.
const KeyType keyTypes[] = {
    {1, 28, 28, false}, {2, 36, 28, false}, {3, 43, 28, false}, {4, 51, 28, false}, {5, 58, 28, false},
    {6, 66, 28, false}, {7, 81, 28, false}, {8, 186, 28, false}, {9, 43, 58, true}, {10, 28, 58, false},
};

// Set once by main before any drawing; save prefixes every file path with it.
QString outRoot;
// Counts successful writes only, for the closing summary; a failed write ends the program instead.
int written = 0;

// c is taken by value, so the skin's own colour keeps its alpha. Alpha runs from 0 (clear) to 255
// (opaque).
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// The outline every panel of a skin shares.
QPainterPath panel(const Skin &s, const QRectF &r, qreal corner)
{
    // Rounded skins get Qt's rounded rectangle with equal x and y radii. Chamfered skins get an
    // octagon that cuts each corner with a straight edge, corner pixels long along both sides. For
    // r = (0, 0, 100, 50) and corner 14 it starts at (14, 0), runs to (86, 0), drops to (100, 14),
    // and so on round to (0, 14). corner must be at most half the shorter side, or the cut edges
    // cross.
    QPainterPath p;
    if (!s.chamfered) {
        p.addRoundedRect(r, corner, corner);
        return p;
    }
    const qreal c = corner;
    p.moveTo(r.left() + c, r.top());
    p.lineTo(r.right() - c, r.top());
    p.lineTo(r.right(), r.top() + c);
    p.lineTo(r.right(), r.bottom() - c);
    p.lineTo(r.right() - c, r.bottom());
    p.lineTo(r.left() + c, r.bottom());
    p.lineTo(r.left(), r.bottom() - c);
    p.lineTo(r.left(), r.top() + c);
    p.closeSubpath();
    return p;
}

// Renders one picture into a transparent premultiplied-ARGB canvas of w x h, then writes it to
// outRoot/skin<number>/path; Qt picks the format from the extension. With outRoot "img", skin 2
// and path "common/add_1.png", the file is img/skin2/common/add_1.png and img/skin2/common is
// created first. A write failure prints the path and exits with status 1, so a run stops at its
// first failure.
void save(const Skin &s, const QString &path, int w, int h, const std::function<void(QPainter &)> &draw)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // Starting fully transparent keeps any pixel the draw callback leaves untouched see-through in
    // the PNG.
    img.fill(Qt::transparent);
    {
        // The painter lives in its own block so it is destroyed, and has finished painting, before
        // the image is saved.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p);
    }
    const QString file = outRoot + QStringLiteral("/skin%1/").arg(s.number) + path;
    // mkpath creates the whole chain of folders and also succeeds when they already exist. The
    // text after the last slash is the file name and is left out.
    QDir().mkpath(file.left(file.lastIndexOf(QLatin1Char('/'))));
    if (!img.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        std::exit(1);
    }
    ++written;
}

// A recessed field: dark fill, a shade along the top, a quiet border.
void inset(QPainter &p, const Skin &s, const QRectF &r, qreal corner, const QColor &border)
{
    // The fill runs top to bottom from base0 with its brightness divided by 1.4 to plain base0, so
    // the top edge reads as a shadow cast into the recess.
    const QPainterPath path = panel(s, r, corner);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, s.base0.darker(140));
    g.setColorAt(1, s.base0);
    p.fillPath(path, g);
    // The border is drawn after the fill so it sits over the fill's edge. Callers pass rects
    // offset by 0.5 so this 1 px line falls on whole pixels.
    p.setPen(QPen(border, 1));
    p.drawPath(path);
}

// Round caps and joins keep short icon strokes from ending in square stubs; the width defaults to
// 1.8 px.
QPen iconPen(const QColor &c, qreal w = 1.8)
{
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Idle / highlighted pair of a 21 x 21 icon button.
void iconPair(const Skin &s, const QString &name, int size, const std::function<void(QPainter &, const QColor &)> &glyph)
{
    // State 0 writes name_0 in the idle colour; state 1 writes name_1 in the accent over a soft
    // glow. Both files go under common/, and every caller passes size 21.
    for (int state = 0; state < 2; ++state) {
        const QColor c = state ? s.accent : s.idle;
        save(s, QStringLiteral("common/%1_%2.png").arg(name).arg(state), size, size, [&](QPainter &p) {
            // Inset by half a pixel so strokes along the edge stay inside the canvas.
            const QRectF r(0.5, 0.5, size - 1, size - 1);
            if (state) {
                // The radius is half the size, so at 21 px the glow fades from alpha 70 at the
                // centre to nothing at the edge midpoints, leaving the corners clear.
                QRadialGradient glow(r.center(), size / 2.0);
                glow.setColorAt(0, withAlpha(s.accent, 70));
                glow.setColorAt(1, withAlpha(s.accent, 0));
                p.fillRect(r, glow);
            }
            // glyph draws over the glow in the state's colour and must set its own pen and brush.
            glyph(p, c);
        });
    }
}

void drawBackground(const Skin &s)
{
    save(s, QStringLiteral("background.png"), 1000, 600, [&](QPainter &p) {
        // One pixel in from each edge, so the anti-aliased outline is not clipped by the canvas.
        const QRectF r(1, 1, 998, 598);
        const QPainterPath path = panel(s, r, 14);
        // Vertical gradient over the full 600 px height: base1 at the top, base0 by 45% (y = 270),
        // and a darkened base0 at the bottom.
        QLinearGradient g(0, 0, 0, 600);
        g.setColorAt(0, s.base1);
        g.setColorAt(0.45, s.base0);
        g.setColorAt(1, s.base0.darker(120));
        p.fillPath(path, g);
        // save and restore bracket the clip, so it bounds only the texture and the glows.
        p.save();
        p.setClipPath(path);
        // Texture: fine diagonals on graphite, scan lines on black.
        if (!s.chamfered) {
            p.setPen(QPen(withAlpha(Qt::white, 5), 1));
            // Lines start at x = -600 so that the diagonals, each spanning 600 px across, also
            // cover the lower left corner. Stepping by 6 gives about (1000 + 600) / 6 = 267 lines.
            for (int x = -600; x < 1000; x += 6)
                p.drawLine(QPointF(x, 600), QPointF(x + 600, 0));
        } else {
            p.setPen(QPen(withAlpha(s.accent, 7), 1));
            // This draws 200 lines, one every 3 px. The 0.5 offset centres each 1 px line on a
            // pixel row, so it stays sharp instead of smearing over two rows.
            for (int y = 0; y < 600; y += 3)
                p.drawLine(QPointF(0, y + 0.5), QPointF(1000, y + 0.5));
        }
        // A wide accent glow sits near the top middle. A weaker second glow is centred at y = 640,
        // below the window, so only its upper part shows.
        QRadialGradient glow(QPointF(500, 40), 520);
        glow.setColorAt(0, withAlpha(s.accent, 34));
        glow.setColorAt(1, withAlpha(s.accent, 0));
        p.fillRect(QRectF(0, 0, 1000, 600), glow);
        QRadialGradient low(QPointF(500, 640), 420);
        low.setColorAt(0, withAlpha(s.accent, 18));
        low.setColorAt(1, withAlpha(s.accent, 0));
        p.fillRect(QRectF(0, 0, 1000, 600), low);
        p.restore();
    });
}

void drawFrame(const Skin &s)
{
    // Outline layer over the whole 1000 x 600 window, transparent inside.
    save(s, QStringLiteral("frame/frameBackground.png"), 1000, 600, [&](QPainter &p) {
        const QRectF outer(1.5, 1.5, 997, 597);
        // The outer border is drawn in accentDim at radius 14. A thinner inner border sits 4 px
        // further in at radius 11, so the two stay parallel around the corners.
        p.setPen(QPen(s.accentDim, 1.5));
        p.drawPath(panel(s, outer, 14));
        p.setPen(QPen(withAlpha(s.line, 160), 1));
        p.drawPath(panel(s, outer.adjusted(4, 4, -4, -4), 11));
        // Brackets on the lower corners; the top bar covers the upper ones.
        p.setPen(QPen(s.accent, 2.5, Qt::SolidLine, Qt::FlatCap));
        // L is a bracket's arm length and m its margin from the window edge. With m = 6 and L =
        // 36, the left bracket goes from (6, 558) down to (6, 582), cuts across to (18, 594) and
        // runs to (42, 594); the right bracket mirrors it.
        const qreal L = 36;
        const qreal m = 6;
        p.drawPolyline(QPolygonF({QPointF(m, 600 - m - L), QPointF(m, 600 - m - 12), QPointF(m + 12, 600 - m), QPointF(m + L, 600 - m)}));
        p.drawPolyline(QPolygonF({QPointF(1000 - m - L, 600 - m), QPointF(1000 - m - 12, 600 - m), QPointF(1000 - m, 600 - m - 12), QPointF(1000 - m, 600 - m - L)}));
        // Separators under the top bar and above the bottom bar, fading at the ends.
        for (qreal y : {50.5, 540.5}) {
            // The gradient runs from x 20 to 980 and peaks at alpha 110 in the middle. Used as the
            // pen's brush, it makes the 1 px line fade at both ends; y = 50.5 and 540.5 centre it
            // on pixel rows.
            QLinearGradient g(20, 0, 980, 0);
            g.setColorAt(0, withAlpha(s.accent, 0));
            g.setColorAt(0.5, withAlpha(s.accent, 110));
            g.setColorAt(1, withAlpha(s.accent, 0));
            p.setPen(QPen(QBrush(g), 1));
            p.drawLine(QPointF(20, y), QPointF(980, y));
        }
        // Side rails beside the menus.
        p.setPen(QPen(withAlpha(s.accentDim, 150), 1));
        // x = 4.5 and 995.5 centre the rails on pixel columns; both span y 160 to 440.
        p.drawLine(QPointF(4.5, 160), QPointF(4.5, 440));
        p.drawLine(QPointF(995.5, 160), QPointF(995.5, 440));
    });

    // Ornaments: a run of chevrons and a bar, mirrored on the right.
    for (int side = 0; side < 2; ++side) {
        // side 0 writes decoration1.png and side 1 writes decoration2.png.
        save(s, QStringLiteral("frame/decoration%1.png").arg(side + 1), 140, 30, [&](QPainter &p) {
            if (side == 1) {
                // Flips the canvas horizontally about its 140 px width, so decoration2 is the
                // exact mirror of decoration1 without a second set of coordinates.
                p.translate(140, 0);
                p.scale(-1, 1);
            }
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 4; ++i) {
                // Each chevron is a 13 px wide arrow shape shifted 11 px per step, covering x 4 to
                // 50 in all.
                QPolygonF chevron({QPointF(4 + i * 11, 8), QPointF(10 + i * 11, 8), QPointF(17 + i * 11, 15),
                                   QPointF(10 + i * 11, 22), QPointF(4 + i * 11, 22), QPointF(11 + i * 11, 15)});
                // Alpha rises 90, 140, 190, 240 from the first chevron to the fourth, staying
                // below the 255 maximum.
                p.setBrush(withAlpha(s.accent, 90 + i * 50));
                p.drawPolygon(chevron);
            }
            // The gradient spans x 52 to 136, slightly wider than the 54 to 136 bar, so the bar
            // fades to clear at its far end.
            QLinearGradient g(52, 0, 136, 0);
            g.setColorAt(0, s.accent);
            g.setColorAt(1, withAlpha(s.accent, 0));
            p.fillRect(QRectF(54, 14, 82, 2), g);
            // withAlpha(line, 255) forces the line colour opaque, whatever alpha it had.
            p.fillRect(QRectF(54, 19, 40, 1), withAlpha(s.line, 255));
        });
    }

    // The logo: a key cap mark and the name, brighter while hovered.
    for (int state = 0; state < 2; ++state) {
        // web_0 is the resting logo; web_1 is the hovered one, with a lightened mark, white name
        // and a glow behind.
        save(s, QStringLiteral("frame/web_%1.png").arg(state), 200, 34, [&](QPainter &p) {
            const QColor c = state ? s.accent.lighter(125) : s.accent;
            if (state) {
                QRadialGradient glow(QPointF(100, 17), 100);
                glow.setColorAt(0, withAlpha(s.accent, 60));
                glow.setColorAt(1, withAlpha(s.accent, 0));
                p.fillRect(QRectF(0, 0, 200, 34), glow);
            }
            // The mark is an outlined 22 px cap with a translucent fill and a solid 12 x 9 block
            // inside. Both shapes use panel, so the mark follows the skin's corner style.
            const QRectF cap(8, 6, 22, 22);
            p.setPen(QPen(c, 2));
            p.setBrush(withAlpha(c, 40));
            p.drawPath(panel(s, cap, 4));
            p.setBrush(c);
            p.setPen(Qt::NoPen);
            p.drawPath(panel(s, QRectF(13, 11, 12, 9), 2));
            // The font family is requested by name; if it is absent, Qt substitutes another font,
            // which changes the width of the lettering.
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(19);
            f.setBold(true);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
            p.setFont(f);
            p.setPen(state ? QColor(Qt::white) : s.idle.lighter(130));
            // The text is left-aligned from x 38, just right of the mark, and vertically centred
            // in the 34 px height.
            p.drawText(QRectF(38, 0, 162, 34), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("KEYLOOM"));
        });
    }
}

void drawCommon(const Skin &s)
{
    // Slider track, 151 x 23, the base that the 20 px slider segments sit on.
    save(s, QStringLiteral("common/slider_BASE.png"), 151, 23, [&](QPainter &p) {
        inset(p, s, QRectF(0.5, 0.5, 150, 22), 4, s.line);
    });
    // A 630 x 1 rule, brighter in the middle and faint (alpha 60) at both ends.
    save(s, QStringLiteral("common/draw_line.png"), 630, 1, [&](QPainter &p) {
        QLinearGradient g(0, 0, 630, 0);
        g.setColorAt(0, withAlpha(s.line, 60));
        g.setColorAt(0.5, s.line.lighter(120));
        g.setColorAt(1, withAlpha(s.line, 60));
        p.fillRect(QRect(0, 0, 630, 1), g);
    });
    save(s, QStringLiteral("common/filelist_BASE.png"), 151, 160, [&](QPainter &p) {
        const QPainterPath path = panel(s, QRectF(0.5, 0.5, 150, 159), 4);
        p.fillPath(path, s.base0);
        p.setPen(QPen(s.accentDim, 1));
        p.drawPath(path);
    });
    save(s, QStringLiteral("common/draw_inputValue.png"), 40, 20, [&](QPainter &p) {
        inset(p, s, QRectF(0.5, 0.5, 39, 19), 3, s.line);
    });
    save(s, QStringLiteral("common/draw_paletteIndex.png"), 145, 31, [&](QPainter &p) {
        // Seven wells, each 18 px wide and 21 px apart. The last starts at 6 * 21 + 0.5 = 126.5
        // and ends at 144.5, just inside the 145 px width.
        for (int i = 0; i < 7; ++i)
            inset(p, s, QRectF(i * 21 + 0.5, 0.5, 18, 30), 3, s.line);
    });
    save(s, QStringLiteral("common/draw_palette.png"), 96, 20, [&](QPainter &p) {
        p.setPen(QPen(s.line.lighter(130), 1));
        p.drawPath(panel(s, QRectF(0.5, 0.5, 95, 19), 3));
    });
    for (int state = 0; state < 2; ++state) {
        // checkbox_0 has a dimmed idle border and no mark; checkbox_1 has an accent border and a
        // tick.
        save(s, QStringLiteral("common/checkbox_%1.png").arg(state), 15, 15, [&](QPainter &p) {
            inset(p, s, QRectF(0.5, 0.5, 14, 14), 3, state ? s.accent : s.idle.darker(130));
            if (state) {
                p.setPen(iconPen(s.accent, 2));
                p.drawPolyline(QPolygonF({QPointF(3.5, 7.5), QPointF(6.2, 10.5), QPointF(11.5, 4.2)}));
            }
        });
    }
    iconPair(s, QStringLiteral("reset"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 2));
        // Qt arc angles are in sixteenths of a degree, so this arc starts at 100 degrees and
        // sweeps 290. That leaves a 70 degree gap near the top, where the arrowhead sits.
        p.drawArc(QRectF(4, 4, 13, 13), 100 * 16, 290 * 16);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(9.5, 1.5), QPointF(14, 4.5), QPointF(9.5, 7.5)}));
    });
    iconPair(s, QStringLiteral("apply"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 2.4));
        p.drawPolyline(QPolygonF({QPointF(4, 11), QPointF(8.5, 15.5), QPointF(17, 5.5)}));
    });
    // Frame for a pair of 21 px buttons: 62 x 29, with a divider at x = 31 between them.
    save(s, QStringLiteral("common/fram_2btn.png"), 62, 29, [&](QPainter &p) {
        const QPainterPath path = panel(s, QRectF(0.5, 0.5, 61, 28), 5);
        p.fillPath(path, withAlpha(s.base0, 200));
        p.setPen(QPen(s.line, 1));
        p.drawPath(path);
        p.setPen(QPen(withAlpha(s.line, 200), 1));
        p.drawLine(QPointF(31, 5), QPointF(31, 24));
    });
    iconPair(s, QStringLiteral("add"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 2.2));
        p.drawLine(QPointF(10.5, 4.5), QPointF(10.5, 16.5));
        p.drawLine(QPointF(4.5, 10.5), QPointF(16.5, 10.5));
    });
    iconPair(s, QStringLiteral("delete"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 2.2));
        p.drawLine(QPointF(4.5, 10.5), QPointF(16.5, 10.5));
    });
    iconPair(s, QStringLiteral("record"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 1.4));
        p.drawEllipse(QRectF(3.5, 3.5, 14, 14));
        p.setPen(Qt::NoPen);
        // The glyph gets no state argument, so it compares c with the accent to tell which state
        // iconPair is drawing; the highlighted icon gets a red dot.
        p.setBrush(c == s.accent ? QColor(0xff, 0x40, 0x40) : c);
        p.drawEllipse(QRectF(6.5, 6.5, 8, 8));
    });
    iconPair(s, QStringLiteral("stop"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 1.4));
        p.drawEllipse(QRectF(3.5, 3.5, 14, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(7.5, 7.5, 6, 6));
    });
    iconPair(s, QStringLiteral("solid-delete"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 1.6));
        p.drawLine(QPointF(5, 6.5), QPointF(16, 6.5));
        p.drawLine(QPointF(8.5, 4.5), QPointF(12.5, 4.5));
        p.drawPolyline(QPolygonF({QPointF(6.5, 7), QPointF(7.5, 16.5), QPointF(13.5, 16.5), QPointF(14.5, 7)}));
    });
    iconPair(s, QStringLiteral("solid-cut"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 1.5));
        p.drawEllipse(QRectF(3.5, 12.5, 5, 5));
        p.drawEllipse(QRectF(12.5, 12.5, 5, 5));
        p.drawLine(QPointF(7.5, 13), QPointF(14.5, 3.5));
        p.drawLine(QPointF(13.5, 13), QPointF(6.5, 3.5));
    });
    iconPair(s, QStringLiteral("solid-paste"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 1.5));
        p.drawRoundedRect(QRectF(4.5, 4.5, 12, 13), 1.5, 1.5);
        p.setBrush(c);
        p.drawRect(QRectF(8, 3, 5, 3));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(7.5, 10.5), QPointF(13.5, 10.5));
        p.drawLine(QPointF(7.5, 13.5), QPointF(11.5, 13.5));
    });
    iconPair(s, QStringLiteral("solid-copy"), 21, [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 1.5));
        p.drawRoundedRect(QRectF(3.5, 3.5, 10, 11), 1.5, 1.5);
        p.drawRoundedRect(QRectF(7.5, 7.5, 10, 11), 1.5, 1.5);
    });
    for (int state = 0; state < 2; ++state) {
        // 20 px wide, the width of one slider segment. slider_FILLER_1 is a lit accent segment and
        // slider_FILLER_0 an unlit one.
        save(s, QStringLiteral("common/slider_FILLER_%1.png").arg(state), 20, 15, [&](QPainter &p) {
            const QRectF r(1.5, 1.5, 17, 12);
            const QPainterPath path = panel(s, r, 2);
            if (state) {
                QLinearGradient g(r.topLeft(), r.bottomLeft());
                g.setColorAt(0, s.accent.lighter(130));
                g.setColorAt(1, s.accent.darker(115));
                p.fillPath(path, g);
                p.setPen(QPen(s.accent.lighter(150), 1));
            } else {
                p.fillPath(path, s.base2);
                p.setPen(QPen(s.line, 1));
            }
            p.drawPath(path);
        });
    }
    save(s, QStringLiteral("common/btnFileListFrame.png"), 143, 276, [&](QPainter &p) {
        const QPainterPath path = panel(s, QRectF(0.5, 0.5, 142, 275), 5);
        p.fillPath(path, withAlpha(s.base0, 150));
        p.setPen(QPen(s.line, 1));
        p.drawPath(path);
        p.setPen(QPen(s.accent, 2));
        // A short 2 px accent tick along the top edge, from x 12 to 40.
        p.drawLine(QPointF(12, 1), QPointF(40, 1));
    });
    save(s, QStringLiteral("common/btnFrame.png"), 21, 21, [&](QPainter &p) {
        p.setPen(QPen(s.line, 1));
        p.drawPath(panel(s, QRectF(0.5, 0.5, 20, 20), 3));
    });
}

void drawBars(const Skin &s)
{
    // A bar: a raised plate with an accent edge toward the window's inside.
    auto bar = [&](QPainter &p, int w, int h, bool accentBelow) {
        const QRectF r(0.5, 0.5, w - 1, h - 1);
        const QPainterPath path = panel(s, r, 6);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // Alpha 235 leaves the bar slightly see-through over the background.
        g.setColorAt(0, withAlpha(s.base2, 235));
        g.setColorAt(1, withAlpha(s.base1, 235));
        p.fillPath(path, g);
        p.setPen(QPen(s.line, 1));
        p.drawPath(path);
        QLinearGradient edge(0, 0, w, 0);
        edge.setColorAt(0, withAlpha(s.accent, 0));
        edge.setColorAt(0.5, s.accent);
        edge.setColorAt(1, withAlpha(s.accent, 0));
        const qreal y = accentBelow ? h - 2 : 1;
        p.fillRect(QRectF(w * 0.15, y, w * 0.7, 1.2), edge);
    };
    save(s, QStringLiteral("list_up/listUpContainer.png"), 984, 30, [&](QPainter &p) { bar(p, 984, 30, true); });
    save(s, QStringLiteral("list_dn/listDnContainer.png"), 982, 38, [&](QPainter &p) { bar(p, 982, 38, false); });

    for (int state = 0; state < 2; ++state) {
        const QColor c = state ? s.accent : s.idle;
        save(s, QStringLiteral("list_up/applicationSetting_%1.png").arg(state), 24, 24, [&](QPainter &p) {
            // Drawing around the canvas centre lets each tooth be placed by rotation alone.
            p.translate(12, 12);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            // Eight teeth, 45 degrees apart, each a 4 x 5 block from radius 5 to 10, around a ring
            // of radius 5.6.
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.rotate(i * 45);
                p.drawRect(QRectF(-2, -10, 4, 5));
                p.restore();
            }
            p.setPen(QPen(c, 2.6));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(0, 0), 5.6, 5.6);
        });
        // A framed plate, tinted in the highlighted state, holding two crossing diagonals.
        save(s, QStringLiteral("list_up/applicationMinimize_%1.png").arg(state), 24, 24, [&](QPainter &p) {
            p.setPen(QPen(c, 1.2));
            p.setBrush(state ? withAlpha(s.accent, 40) : Qt::NoBrush);
            p.drawPath(panel(s, QRectF(1.5, 1.5, 21, 21), 4));
            p.setPen(iconPen(c, 2.2));
            p.drawLine(QPointF(7.5, 7.5), QPointF(16.5, 16.5));
            p.drawLine(QPointF(16.5, 7.5), QPointF(7.5, 16.5));
        });
    }
}

void drawMenus(const Skin &s)
{
    // Side menu for profiles, 90 x 380. It holds a gradient plate, a layer-stack mark, an accent
    // rule at y = 82 and a recessed list area from y 90.5 to 366.5.
    save(s, QStringLiteral("list_pf/listPfContainer.png"), 90, 380, [&](QPainter &p) {
        const QRectF r(0.5, 0.5, 89, 379);
        const QPainterPath path = panel(s, r, 8);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, withAlpha(s.base2, 220));
        g.setColorAt(1, withAlpha(s.base0, 220));
        p.fillPath(path, g);
        p.setPen(QPen(s.line, 1));
        p.drawPath(path);
        // A stack of three layers: the profiles.
        p.setPen(iconPen(s.accent, 1.6));
        // Three diamonds, each 34 x 14, stacked 8 px apart at y = 30, 38 and 46 so they overlap
        // like layers.
        for (int i = 0; i < 3; ++i) {
            const qreal y = 30 + i * 8;
            p.drawPolygon(QPolygonF({QPointF(45, y), QPointF(62, y + 7), QPointF(45, y + 14), QPointF(28, y + 7)}));
        }
        QLinearGradient line(10, 0, 80, 0);
        line.setColorAt(0, withAlpha(s.accent, 0));
        line.setColorAt(0.5, s.accent);
        line.setColorAt(1, withAlpha(s.accent, 0));
        p.fillRect(QRectF(10, 82, 70, 1.2), line);
        inset(p, s, QRectF(15.5, 90.5, 59, 276), 5, withAlpha(s.line, 180));
    });
    for (int state = 0; state < 2; ++state) {
        // 18 x 18 profile marker: profileFW_0 is idle and profileFW_1 is lit. The lit glow has
        // radius 9, so from the centre it reaches the canvas edges.
        save(s, QStringLiteral("list_pf/profileFW_%1.png").arg(state), 18, 18, [&](QPainter &p) {
            const QRectF r(2.5, 2.5, 13, 13);
            if (state) {
                QRadialGradient glow(r.center(), 9);
                glow.setColorAt(0, withAlpha(s.accent, 120));
                glow.setColorAt(1, withAlpha(s.accent, 0));
                p.fillRect(QRectF(0, 0, 18, 18), glow);
            }
            p.setPen(QPen(state ? s.accent : s.idle.darker(120), 1.3));
            p.setBrush(state ? s.accent.darker(160) : s.base1);
            p.drawPath(panel(s, r, 3));
            p.setPen(Qt::NoPen);
            p.setBrush(state ? s.accent : s.line);
            p.drawEllipse(r.center(), 2.5, 2.5);
        });
    }

    for (int state = 0; state < 2; ++state) {
        // Function-menu entry, 150 x 37. listFnBtn_1 is the hovered state, with a lighter top, an
        // accent border and a lit notch.
        save(s, QStringLiteral("list_fn/listFnBtn_%1.png").arg(state), 150, 37, [&](QPainter &p) {
            const QRectF r(0.5, 0.5, 149, 36);
            const QPainterPath path = panel(s, r, 5);
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, withAlpha(state ? s.base2.lighter(120) : s.base2, 235));
            g.setColorAt(1, withAlpha(s.base1, 235));
            p.fillPath(path, g);
            p.setPen(QPen(state ? s.accent : s.line, 1));
            p.drawPath(path);
            // A notch down the left edge, lit while hovered.
            p.fillRect(QRectF(3, 10, 2.5, 20), state ? s.accent : s.accentDim);
            // A faint white highlight, 1 px high, along the inside of the top edge.
            p.fillRect(QRectF(8, 4, 134, 1), withAlpha(Qt::white, 14));
        });
    }
    // Writes list_fn/<name>_0.png in the idle colour and <name>_1.png in the accent, 22 x 22 each.
    // Unlike iconPair, it adds no glow.
    auto fnIcon = [&](const QString &name, const std::function<void(QPainter &, const QColor &)> &glyph) {
        for (int state = 0; state < 2; ++state)
            save(s, QStringLiteral("list_fn/%1_%2.png").arg(name).arg(state), 22, 22,
                 [&](QPainter &p) { glyph(p, state ? s.accent : s.idle); });
    };
    fnIcon(QStringLiteral("fnKeydefine"), [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 1.6));
        p.drawPath(panel(s, QRectF(2.5, 5.5, 17, 13), 2.5));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(5.5 + i * 4.5, 8.5, 2.4, 2.4));
        p.drawRect(QRectF(7, 13.5, 8, 2.2));
    });
    fnIcon(QStringLiteral("fnMacro"), [&](QPainter &p, const QColor &c) {
        p.setPen(iconPen(c, 1.6));
        p.drawLine(QPointF(3, 6), QPointF(12, 6));
        p.drawLine(QPointF(3, 11), QPointF(10, 11));
        p.drawLine(QPointF(3, 16), QPointF(12, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(13, 7), QPointF(20, 11), QPointF(13, 15)}));
    });
    fnIcon(QStringLiteral("fnColor"), [&](QPainter &p, const QColor &c) {
        // The drop runs from its tip at (11, 2.5) down the right side, arcs under the bottom of a
        // 13 px circle, and curves back up the left side to the tip.
        QPainterPath drop;
        drop.moveTo(11, 2.5);
        drop.cubicTo(15, 8, 17.5, 10.5, 17.5, 13.5);
        // Qt measures angles counter-clockwise from three o'clock, so a sweep of -180 runs
        // clockwise from the circle's right side through its bottom to its left side.
        drop.arcTo(QRectF(4.5, 7.5, 13, 13), 0, -180);
        drop.cubicTo(4.5, 10.5, 7, 8, 11, 2.5);
        p.setPen(iconPen(c, 1.6));
        p.drawPath(drop);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(c, 150));
        p.drawEllipse(QRectF(8, 12, 5, 5));
    });
}

void drawCentre(const Skin &s)
{
    // Settings page, 340 x 420, with an accent mark at the top left.
    save(s, QStringLiteral("list_center/globalsettingBackground.png"), 340, 420, [&](QPainter &p) {
        const QRectF r(0.5, 0.5, 339, 419);
        const QPainterPath path = panel(s, r, 8);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, s.base2);
        g.setColorAt(1, s.base0);
        p.fillPath(path, g);
        p.setPen(QPen(s.accentDim, 1));
        p.drawPath(path);
        p.fillRect(QRectF(16, 1, 80, 2), s.accent);
    });
    // A page: a translucent plate; wells where a page shows its keyboard picture.
    auto page = [&](const QString &name, const QList<QRectF> &wells) {
        save(s, QStringLiteral("list_center/") + name, 759, 442, [&](QPainter &p) {
            const QRectF r(0.5, 0.5, 730, 441);
            const QPainterPath path = panel(s, r, 10);
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, withAlpha(s.base1, 200));
            g.setColorAt(1, withAlpha(s.base0, 200));
            p.fillPath(path, g);
            p.setPen(QPen(withAlpha(s.line, 200), 1));
            p.drawPath(path);
            p.fillRect(QRectF(20, 1, 120, 1.5), s.accent);
            for (const QRectF &w : wells) {
                inset(p, s, w, 6, withAlpha(s.line, 220));
                p.setPen(QPen(withAlpha(s.accent, 120), 1));
                p.drawLine(QPointF(w.left() + 12, w.bottom() + 0.5), QPointF(w.left() + 60, w.bottom() + 0.5));
            }
        });
    };
    // An empty wells list, as for the common page, gives a bare plate with no recessed field.
    page(QStringLiteral("fnKeydefineBackground.png"), {QRectF(13.5, 87.5, 705, 212)});
    page(QStringLiteral("fnColorBackground.png"), {QRectF(1.5, 68.5, 728, 250)});
    page(QStringLiteral("fnCommonBackground.png"), {});
}

void drawKeys(const Skin &s)
{
    // Each key type gets two pictures: k<type>-0, the cap itself, and k<type>-1, an outline-only
    // highlight with a transparent inside.
    for (const KeyType &k : keyTypes) {
        // The cap's outline: an ISO enter is wide on top and narrower below, flush right.
        auto outline = [&](qreal inset) {
            QPainterPath path;
            if (!k.isoEnter)
                return panel(s, QRectF(inset, inset, k.width - 2 * inset, k.height - 2 * inset), 4);
            // The lower part is 36 px wide and flush with the right edge. For type 9, 43 - 36 = 7,
            // so the lower part spans x 7 to 43 while the upper part spans 0 to 43.
            const qreal lowerLeft = k.width - 36;
            path.moveTo(inset + 3, inset);
            path.lineTo(k.width - inset - 3, inset);
            path.quadTo(k.width - inset, inset, k.width - inset, inset + 3);
            path.lineTo(k.width - inset, k.height - inset - 3);
            path.quadTo(k.width - inset, k.height - inset, k.width - inset - 3, k.height - inset);
            path.lineTo(lowerLeft + inset + 3, k.height - inset);
            path.quadTo(lowerLeft + inset, k.height - inset, lowerLeft + inset, k.height - inset - 3);
            // The step from the lower part to the upper part sits at the fixed height of one row,
            // 28 px, not at a share of k.height.
            path.lineTo(lowerLeft + inset, 28 - inset);
            path.lineTo(inset + 3, 28 - inset);
            path.quadTo(inset, 28 - inset, inset, 28 - inset - 3);
            path.lineTo(inset, inset + 3);
            path.quadTo(inset, inset, inset + 3, inset);
            path.closeSubpath();
            return path;
        };
        save(s, QStringLiteral("model_kb/k%1-0.png").arg(k.type), k.width, k.height, [&](QPainter &p) {
            const QPainterPath body = outline(0.5);
            QLinearGradient g(0, 0, 0, k.height);
            g.setColorAt(0, s.base2.lighter(115));
            g.setColorAt(1, s.base1.darker(115));
            p.fillPath(body, g);
            p.setPen(QPen(s.line.lighter(110), 1));
            p.drawPath(body);
            // The dished top surface.
            const QPainterPath top = outline(3.5);
            QLinearGradient t(0, 0, 0, k.height);
            t.setColorAt(0, withAlpha(Qt::white, 18));
            t.setColorAt(1, withAlpha(Qt::white, 4));
            p.fillPath(top, t);
        });
        save(s, QStringLiteral("model_kb/k%1-1.png").arg(k.type), k.width, k.height, [&](QPainter &p) {
            // Two strokes: a wide translucent glow at inset 1.5 under a thin solid accent line at
            // inset 1. With no fill, the cap under it shows through.
            p.setPen(QPen(withAlpha(s.accent, 90), 3));
            p.drawPath(outline(1.5));
            p.setPen(QPen(s.accent, 1.3));
            p.drawPath(outline(1));
        });
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt needs a platform plugin to start. offscreen lets the tool run without a display, while a
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication is needed for fonts and text drawing. It also removes any Qt options it
    // recognises from argv and lowers argc, which is why the argument count is checked afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: keyloom-skingen <modules/img folder>\n");
        // Exit status 2 marks wrong usage, distinct from the 1 that save uses for a failed write.
        return 2;
    }
    outRoot = QString::fromLocal8Bit(argv[1]);
    // Every skin gets the full set of 80 pictures, so a complete run reports 160.
    for (const Skin &s : skins) {
        drawBackground(s);
        drawFrame(s);
        drawCommon(s);
        drawBars(s);
        drawMenus(s);
        drawCentre(s);
        drawKeys(s);
    }
    std::printf("%d pictures written under %s\n", written, qPrintable(outRoot));
    return 0;
}
