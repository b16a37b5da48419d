/*
 * Draws a keyboard preview's key faces and tinted legends in one Qt Quick item, redrawing at a
 * paced rate and touching only what changed. Setters and engine signals set dirty flags and call
 * scheduleFrame, which either calls update() at once or arms a single-shot timer. updatePaintNode
 * then rebuilds, in order and only as the flags require, the glyph masks and bands (rebuildGlyphs,
 * groupBands), the face picture and band images (rebuildPictures, paintFaces), and the scene-graph
 * tree (buildNodes). Every frame ends in updateNodes, which recomposes only keys whose colour or
 * alpha moved and re-uploads just their bands. When a ready, stretched backdrop image covers the
 * layer opaquely at a whole-pixel offset and full opacity, a copy of it is baked under the faces
 * so the layer and its bands are opaque.
 */
#include "controller/LegendLayer.h"

#include "controller/EffectControler.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNode>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// The white copy drawn over every legend, at alpha 0.10.
constexpr int kWhiteOverlay = 26;
// Slack in ms: a frame due within this many ms is drawn at once instead of arming the timer (see
// scheduleFrame).
constexpr int kEarlyFrameMs = 4;
// QQuickImageBase::Ready and QQuickImage::Stretch, read through the meta-object.
constexpr int kImageReady = 1;
// backdropUnderLayer accepts the backdrop only when its status and fillMode properties read as
// these ints.
constexpr int kImageStretch = 0;

// x * a / 255 for each channel of x, rounded as Qt's raster painter rounds, so that a legend
// blended here over the faces looks exactly as when the renderer blends it.
inline QRgb byteMul(QRgb x, uint a)
{
    // Spreads the four 8-bit channels into four 16-bit lanes of one 64-bit word (B and R from x, G
    // and A from the copy shifted by 24), so one multiply scales all four; each lane holds at most
    // 255*255, so no lane carries into the next.
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    // Computes (t + t/256 + 128)/256 per lane, a rounded divide by 255; e.g. channel 255 with a
    // 128: t=32640, 32640+127+128=32895, >>8 gives 128.
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    // Folds the lanes back: the low 32 bits keep B and R in bytes 0 and 2, and the upper lanes
    // shifted down by 24 put G and A in bytes 1 and 3.
    return QRgb(t) | QRgb(t >> 24);
}

// Product of the item's own opacity and every ancestor's; it is 1.0 only when every item on the
// chain is fully opaque. Visibility is not part of it and is checked apart.
qreal opacityToWindow(const QQuickItem *item)
{
    qreal opacity = 1.0;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// A picture's URL as the program's URLs name files: relative to the current folder, or in
// the resource tree.
QString fileOf(const QUrl &url)
{
    // A qrc: URL becomes the ':/…' resource path; a URL without a scheme, such as a bare relative
    // path "keys/1-0.png", passes through as its string.
    return url.isLocalFile() ? url.toLocalFile()
           : url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path()
                                                  : url.toString();
}

} // namespace

LegendLayer::LegendLayer(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without ItemHasContents the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents, true);
    // Single-shot, so scheduleFrame can use isActive() to tell that a frame is already pending;
    // PreciseTimer keeps the wait close to the frame interval.
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    // Frames are paced from the moment they are asked for: the view draws a little later,
    // and ticks arriving in between must not ask for a second frame.
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        m_lastFrame = m_clock.elapsed();
        update();
    });
    // m_lastFrame stays -1 until the first frame, so the first request draws at once.
    m_clock.start();
}

void LegendLayer::setControler(EffectControler *controler)
{
    if (m_controler == controler)
        return;
    // Drops every connection from the old controler to this item, the keysChanged lambda included.
    if (m_controler)
        disconnect(m_controler, nullptr, this, nullptr);
    m_controler = controler;
    if (m_controler) {
        // Every engine step asks for a frame; scheduleFrame folds steps that come closer than
        // frameInterval into one.
        connect(m_controler, &EffectControler::stepped, this, &LegendLayer::scheduleFrame);
        connect(m_controler, &EffectControler::keysChanged, this, [this] {
            m_glyphsDirty = true;
            scheduleFrame();
        });
    }
    // A new controler brings new keys and names, so masks and bands are rebuilt on the next frame.
    m_glyphsDirty = true;
    scheduleFrame();
    emit controlerChanged();
}

void LegendLayer::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    // Every legend mask is drawn with this font, so all are redrawn.
    m_glyphsDirty = true;
    scheduleFrame();
    emit fontChanged();
}

void LegendLayer::setFaceSource(const QString &source)
{
    if (m_faceSource == source)
        return;
    m_faceSource = source;
    // Marks glyphs rather than pictures alone: rebuildGlyphs also sets m_picturesDirty, so the
    // faces are repainted from the new source.
    m_glyphsDirty = true;
    scheduleFrame();
    emit faceSourceChanged();
}

void LegendLayer::setBackdrop(QQuickItem *backdrop)
{
    if (m_backdrop == backdrop)
        return;
    if (m_backdrop)
        disconnect(m_backdrop, nullptr, this, nullptr);
    m_backdrop = backdrop;
    if (m_backdrop) {
        // The slot is found through the meta-object so it can be connected to notify signals known
        // only at run time; a property the backdrop lacks yields an invalid QMetaProperty with no
        // notify signal and is skipped.
        const QMetaMethod changed = metaObject()->method(metaObject()->indexOfSlot("backdropPictureChanged()"));
        const QMetaObject *image = m_backdrop->metaObject();
        for (const char *name : {"source", "status", "fillMode", "width", "height"}) {
            const QMetaProperty property = image->property(image->indexOfProperty(name));
            if (property.hasNotifySignal())
                connect(m_backdrop, property.notifySignal(), this, changed);
        }
    }
    // The watched chain now runs through the new backdrop's ancestors.
    watchOpacityPath();
    // Makes the copy be reconsidered even when the new backdrop has no notify signals at all.
    backdropPictureChanged();
    emit backdropChanged();
}

void LegendLayer::backdropPictureChanged()
{
    m_picturesDirty = true;
    scheduleFrame();
}

// updatePaintNode recomputes backdropShownWhole on that frame and rebuilds the pictures if the
// answer flipped.
void LegendLayer::opacityPathChanged()
{
    // Checked with the next frame.
    scheduleFrame();
}

void LegendLayer::watchOpacityPath()
{
    // Forgets the old chain first; otherwise items left behind would keep waking the layer and
    // connections would pile up with each reparent.
    for (const QMetaObject::Connection &c : std::as_const(m_pathConnections))
        disconnect(c);
    m_pathConnections.clear();
    // Without a backdrop the layer is never opaque, so nothing on the chain matters.
    if (!m_backdrop)
        return;
    // Both chains are watched up to the root, since the opacity and effective visibility of either
    // item depend on every ancestor.
    for (QQuickItem *start : {static_cast<QQuickItem *>(this), m_backdrop.data()}) {
        for (QQuickItem *item = start; item; item = item->parentItem()) {
            m_pathConnections << connect(item, &QQuickItem::opacityChanged, this, &LegendLayer::opacityPathChanged);
            m_pathConnections << connect(item, &QQuickItem::visibleChanged, this, &LegendLayer::opacityPathChanged);
            // A reparent anywhere changes the chain itself, so the whole chain is watched afresh.
            m_pathConnections << connect(item, &QQuickItem::parentChanged, this, [this] {
                watchOpacityPath();
                opacityPathChanged();
            });
        }
    }
}

bool LegendLayer::backdropShownWhole() const
{
    // All of these must hold for the baked copy to stand in for the backdrop; at any opacity below
    // 1.0 on either chain the layer stays translucent.
    return m_backdrop && m_backdrop->isVisible() && isVisible() && opacityToWindow(this) >= 1.0
           && opacityToWindow(m_backdrop) >= 1.0;
}

// The backdrop's picture where the layer lies, in the layer's pixels, when it covers the
// whole layer opaquely; otherwise a null picture.
QImage LegendLayer::backdropUnderLayer()
{
    // Only a ready picture stretched over the backdrop's own rectangle can be redrawn here with
    // one drawImage into that rectangle; any other state returns a null picture.
    if (!m_backdrop || m_pixelSize.isEmpty() || m_backdrop->property("status").toInt() != kImageReady
        || m_backdrop->property("fillMode").toInt() != kImageStretch)
        return QImage();
    const QString file = fileOf(m_backdrop->property("source").toUrl());
    // The file is decoded again only when the source changes; size or position changes reuse
    // m_backdropPicture.
    if (file != m_backdropFile) {
        m_backdropFile = file;
        m_backdropPicture = QImage(file);
    }
    // An unreadable file leaves a null picture and so a translucent layer.
    if (m_backdropPicture.isNull())
        return QImage();
    // Only a move between the two, by whole pixels, keeps the copy exact.
    const QPointF origin = mapToItem(m_backdrop, QPointF(0, 0));
    const QPointF at = origin * m_dpr;
    // A unit step in the layer must be a unit step in the backdrop (no scale or rotation between
    // them), and the layer's origin must land on a whole device pixel: origin (10.5, 0) at ratio 2
    // gives (21, 0) and passes, while at ratio 1 it fails.
    if (mapToItem(m_backdrop, QPointF(1, 1)) - origin != QPointF(1, 1) || std::abs(at.x() - std::round(at.x())) > 1e-6
        || std::abs(at.y() - std::round(at.y())) > 1e-6)
        return QImage();
    // Kept so updatePaintNode can tell when the layer has moved over the backdrop and the copy no
    // longer lines up.
    m_backdropOrigin = origin;
    QImage under(m_pixelSize, QImage::Format_ARGB32_Premultiplied);
    under.fill(Qt::transparent);
    {
        QPainter p(&under);
        // Smoothing follows the backdrop's own smooth property.
        p.setRenderHint(QPainter::SmoothPixmapTransform, m_backdrop->property("smooth").toBool());
        // Draws in the layer's device pixels, with the backdrop's rectangle placed at minus the
        // layer's origin.
        p.scale(m_dpr, m_dpr);
        p.translate(-origin);
        p.drawImage(QRectF(0, 0, m_backdrop->width(), m_backdrop->height()), m_backdropPicture);
    }
    // Any pixel that is not fully opaque (outside the picture, or transparent in it) refuses the
    // whole copy, and the layer stays translucent.
    for (int y = 0; y < under.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(under.constScanLine(y));
        for (int x = 0; x < under.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return QImage();
        }
    }
    return under;
}

void LegendLayer::setFrameInterval(int ms)
{
    // Negative values clamp to 0, which lets every request draw at once; the new interval takes
    // effect from the next request.
    ms = std::max(ms, 0);
    if (m_frameInterval == ms)
        return;
    m_frameInterval = ms;
    emit frameIntervalChanged();
}

void LegendLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    // Reparenting changes this item's own chain to the window.
    if (change == ItemParentHasChanged)
        watchOpacityPath();
    // scheduleFrame ignores requests while the item is hidden, so the frame missed is asked for on
    // showing.
    if (change == ItemVisibleHasChanged && value.boolValue)
        scheduleFrame();
    // The device-pixel ratio sets the resolution of the masks and the font's pixel size.
    if (change == ItemDevicePixelRatioHasChanged) {
        m_glyphsDirty = true;
        scheduleFrame();
    }
    QQuickItem::itemChange(change, value);
}

void LegendLayer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A size change alters m_pixelSize and which legends fall inside the layer; a move alone keeps
    // the glyphs.
    if (newGeometry.size() != oldGeometry.size()) {
        m_glyphsDirty = true;
        scheduleFrame();
    }
}

void LegendLayer::scheduleFrame()
{
    // Hidden, the layer draws nothing; it catches up when it is shown again.
    if (!isVisible() || m_frameTimer.isActive())
        return;
    const qint64 now = m_clock.elapsed();
    // Time left until frameInterval has passed since the last frame: with interval 33 and the last
    // frame at 100, a request at 110 waits 23 ms on the timer, one at 130 gets 3 and is drawn at
    // once. With no frame yet (m_lastFrame -1) the wait is 0.
    const qint64 wait = m_lastFrame < 0 ? 0 : m_frameInterval - (now - m_lastFrame);
    // A change that comes a little early (the engine wakes up at the frame rate too) is
    // drawn now rather than after a wake-up of its own.
    if (wait <= kEarlyFrameMs) {
        m_lastFrame = now;
        update();
        return;
    }
    m_frameTimer.start(int(wait));
}

void LegendLayer::rebuildGlyphs()
{
    // New masks invalidate the band images and the pixels stored beneath the glyphs, so the
    // pictures are rebuilt as well.
    m_glyphsDirty = false;
    m_picturesDirty = true;
    m_glyphs.clear();
    // The ratio captured here is what updatePaintNode compares with to notice a move to another
    // screen.
    m_dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so that a last, partial logical pixel is still covered.
    m_pixelSize = QSize(int(std::ceil(width() * m_dpr)), int(std::ceil(height() * m_dpr)));
    m_bands.clear();
    // With no controler or an empty item, no glyphs and no bands remain.
    if (!m_controler || m_pixelSize.isEmpty())
        return;
    const QRect bounds(QPoint(0, 0), m_pixelSize);

    const QList<PreviewKey> &keys = m_controler->engine().keys();
    const QStringList &names = m_controler->keyNames();
    // One Glyph per engine key, at the same index; keys that draw nothing keep an empty box and
    // are skipped when grouping.
    m_glyphs.resize(keys.size());
    QFont font = m_font;
    // Only a pixel-sized font is scaled by the ratio; a point-sized font is used unchanged.
    if (font.pixelSize() > 0)
        font.setPixelSize(int(std::round(font.pixelSize() * m_dpr)));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const PreviewKey &key = keys[i];
        const QRect keyRect(int(key.x * m_dpr), int(key.y * m_dpr), int(key.width * m_dpr), int(key.height * m_dpr));
        // Keys wholly outside the layer, keys beyond the names list and keys with an empty name
        // draw nothing.
        if (keyRect.intersected(bounds).isEmpty() || i >= names.size() || names[i].isEmpty())
            continue;
        // The legend is drawn white and centred in its key's own rectangle; only its alpha is
        // kept, as coverage.
        QImage text(keyRect.size(), QImage::Format_ARGB32_Premultiplied);
        text.fill(Qt::transparent);
        {
            QPainter p(&text);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(text.rect(), Qt::AlignCenter, names[i]);
        }
        // Keep only the glyphs' bounding box, inside the layer.
        QRect box;
        for (int y = 0; y < text.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(text.constScanLine(y));
            for (int x = 0; x < text.width(); ++x) {
                if (qAlpha(line[x]) != 0)
                    box |= QRect(x, y, 1, 1);
            }
        }
        // Moved back into layer pixels and clipped to the layer, so composing never writes outside
        // a band.
        box = box.translated(keyRect.topLeft()).intersected(bounds);
        if (box.isEmpty())
            continue;
        Glyph &g = m_glyphs[std::size_t(i)];
        g.box = box;
        // Stores one mask byte per covered pixel row by row, extending the last run while pixels
        // stay contiguous on the same row: coverage on row 0 at x=2,3,4 and at x=7 gives runs
        // {2,0,3} and {7,0,1} and four mask bytes. Zero-coverage pixels split runs and are never
        // stored, so composeKey never writes them.
        for (int y = 0; y < box.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(text.constScanLine(box.top() - keyRect.top() + y));
            for (int x = 0; x < box.width(); ++x) {
                const uchar m = uchar(qAlpha(line[box.left() - keyRect.left() + x]));
                if (m == 0)
                    continue;
                g.mask.push_back(m);
                if (!g.runs.empty() && g.runs.back().y == y && g.runs.back().x + g.runs.back().length == x)
                    ++g.runs.back().length;
                else
                    g.runs.push_back(Run{x, y, 1});
            }
        }
    }
    groupBands();
}

void LegendLayer::rebuildPictures()
{
    m_picturesDirty = false;
    // The textures come from the images rebuilt here, so the next frame builds a new node tree.
    m_nodesStale = true;
    // A backdrop copy is attempted only while updatePaintNode found the layer and backdrop both
    // shown whole.
    QImage under = m_controler && m_backdropWhole ? backdropUnderLayer() : QImage();
    const bool opaque = !under.isNull();
    // The copy, or a null image, is the canvas paintFaces draws on; paintFaces makes a transparent
    // one when it is null.
    m_faces = std::move(under);
    if (m_controler)
        paintFaces();
    // RGB32 drops the alpha channel the opaque canvas no longer needs, so the faces texture
    // carries none.
    if (opaque)
        m_faces = std::move(m_faces).convertToFormat(QImage::Format_RGB32);
    // Copies, run by run, the pixels under each glyph pixel in the same order as its mask, so
    // composeKey blends over them without reading m_faces.
    for (Glyph &g : m_glyphs) {
        g.beneath.clear();
        if (!opaque)
            continue;
        for (const Run &run : g.runs) {
            const QRgb *line = reinterpret_cast<const QRgb *>(m_faces.constScanLine(g.box.top() + run.y)) + g.box.left() + run.x;
            g.beneath.insert(g.beneath.end(), line, line + run.length);
        }
    }
    // Opaque bands start as the faces beneath them, so pixels outside the glyphs still show faces;
    // translucent bands start transparent and let the faces node show through.
    for (Band &band : m_bands) {
        if (opaque) {
            band.image = m_faces.copy(band.box);
        } else {
            band.image = QImage(band.box.size(), QImage::Format_ARGB32_Premultiplied);
            band.image.fill(Qt::transparent);
        }
    }
    if (m_opaque != opaque) {
        m_opaque = opaque;
        // Queued, so QML sees the change from the event loop rather than from inside
        // updatePaintNode.
        QMetaObject::invokeMethod(this, &LegendLayer::opaqueChanged, Qt::QueuedConnection);
    }
}

void LegendLayer::paintFaces()
{
    if (m_faceSource.isEmpty() || m_pixelSize.isEmpty())
        return;
    // Over the backdrop copy when there is one, otherwise on a fresh transparent canvas.
    if (m_faces.isNull()) {
        m_faces = QImage(m_pixelSize, QImage::Format_ARGB32_Premultiplied);
        m_faces.fill(Qt::transparent);
    }
    QPainter p(&m_faces);
    // Key positions are in logical pixels; the scale puts them in device pixels.
    p.scale(m_dpr, m_dpr);
    // Each face picture is loaded once per repaint and shared by all keys of its type.
    QHash<int, QImage> pictures;
    const QList<PreviewKey> &keys = m_controler->engine().keys();
    const QList<int> &types = m_controler->keyTypes();
    // Stops at the shorter of the keys and the types lists.
    for (qsizetype i = 0; i < keys.size() && i < types.size(); ++i) {
        // Type 0 draws only the legend.
        if (types[i] <= 0)
            continue;
        auto it = pictures.find(types[i]);
        if (it == pictures.end()) {
            // e.g. faceSource "qrc:/faces/" and type 3 give qrc:/faces/3-0.png, opened by fileOf
            // as ":/faces/3-0.png".
            const QUrl url(m_faceSource + QString::number(types[i]) + QStringLiteral("-0.png"));
            it = pictures.insert(types[i], QImage(fileOf(url)));
        }
        // The picture is drawn at its own size at the key's top-left corner, not scaled to the
        // key.
        p.drawImage(QPointF(keys[i].x, keys[i].y), *it);
    }
}

void LegendLayer::groupBands()
{
    // Legends whose rows overlap share a band that spans them. Each band redrawn is a
    // rectangle the scene graph repaints with everything beneath it: one band per line of
    // legends costs less than one rectangle per key (too many) or one for the whole
    // keyboard (too large).
    std::vector<int> order;
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        if (!m_glyphs[i].box.isEmpty())
            order.push_back(int(i));
    }
    // Sorted by top edge so that bands only grow downward: a box joins the last band unless it
    // starts below that band's bottom.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return m_glyphs[std::size_t(a)].box.top() < m_glyphs[std::size_t(b)].box.top();
    });
    for (int k : order) {
        const QRect &box = m_glyphs[std::size_t(k)].box;
        // e.g. boxes with tops 10 and 12 and bottoms 20 and 22, then one with top 40: the first
        // two share a band spanning rows 10 to 22, the third opens a new one.
        if (m_bands.empty() || box.top() > m_bands.back().box.bottom())
            m_bands.push_back(Band{});
        Band &band = m_bands.back();
        band.box |= box;
        band.keys.push_back(k);
    }
}

void LegendLayer::composeKey(Band &band, int k)
{
    const Glyph &g = m_glyphs[std::size_t(k)];
    const Shown &shown = m_shown[std::size_t(k)];
    const int r = qRed(shown.colour), gr = qGreen(shown.colour), b = qBlue(shown.colour);
    // A key never shown (alpha -1) composes as alpha 0.
    const int a = std::max(shown.alpha, 0);
    // Pixels outside the glyphs keep what the band was filled with (nothing, or the faces).
    auto legend = [&](int m) {
        const int a1 = a * m / 255;             // the coloured legend
        const int w = kWhiteOverlay * m / 255;  // the white copy over it
        const int under = a1 * (255 - w) / 255; // what shows through the copy
        // e.g. full coverage, alpha 255, pure red: a1=255, w=26, under=229, giving premultiplied
        // (255, 26, 26, 255).
        return qRgba(w + r * under / 255, w + gr * under / 255, w + b * under / 255, w + under);
    };
    const QPoint at = g.box.topLeft() - band.box.topLeft();
    uchar *const bits = band.image.bits();
    const qsizetype stride = band.image.bytesPerLine();
    const uchar *mask = g.mask.data();
    // Opaque, the legend goes over the faces (and backdrop) beneath it.
    const QRgb *beneath = m_opaque ? g.beneath.data() : nullptr;
    for (const Run &run : g.runs) {
        // The band image is premultiplied ARGB32, one QRgb per pixel; rows are addressed by
        // bytesPerLine.
        QRgb *line = reinterpret_cast<QRgb *>(bits + (at.y() + run.y) * stride) + at.x() + run.x;
        if (beneath) {
            for (int x = 0; x < run.length; ++x) {
                const QRgb l = legend(mask[x]);
                // Source-over in premultiplied form: the legend plus what lies beneath, scaled by
                // the legend's remaining transparency; a legend pixel of alpha 128 keeps 127/255
                // of the pixel beneath.
                line[x] = l + byteMul(beneath[x], uint(255 - qAlpha(l)));
            }
            beneath += run.length;
        } else {
            for (int x = 0; x < run.length; ++x)
                line[x] = legend(mask[x]);
        }
        // Mask and beneath pointers advance with the runs, which is why all three were stored in
        // the same order.
        mask += run.length;
    }
}

QSGNode *LegendLayer::buildNodes()
{
    m_nodesStale = false;
    auto *root = new QSGNode;
    // Every key starts as never shown, so updateNodes, called right after, composes each legend
    // again with its current colour.
    m_shown.assign(m_glyphs.size(), Shown{});
    m_bandNodes.clear();
    // The faces node is appended first, so the bands draw over it.
    if (!m_faces.isNull()) {
        QSGImageNode *faces = window()->createImageNode();
        // The node owns its texture and deletes it with itself.
        faces->setOwnsTexture(true);
        // Nearest filtering, since the images are already at device resolution.
        faces->setFiltering(QSGTexture::Nearest);
        faces->setTexture(window()->createTextureFromImage(m_faces));
        faces->setRect(boundingRect());
        root->appendChildNode(faces);
    }
    for (Band &band : m_bands) {
        QSGImageNode *node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Nearest);
        for (int k : band.keys)
            composeKey(band, k);
        node->setTexture(window()->createTextureFromImage(band.image));
        // Band boxes are in device pixels; dividing by the ratio places them in the item's logical
        // coordinates.
        node->setRect(QRectF(band.box.topLeft() / m_dpr, band.box.size() / m_dpr));
        root->appendChildNode(node);
        // m_bandNodes[b] belongs to m_bands[b]; updateNodes relies on that pairing.
        m_bandNodes.push_back(node);
    }
    return root;
}

void LegendLayer::updateNodes()
{
    const PreviewEngine &engine = m_controler->engine();
    const int keyCount = int(engine.keys().size());
    for (std::size_t b = 0; b < m_bands.size(); ++b) {
        Band &band = m_bands[b];
        bool changed = false;
        for (int k : band.keys) {
            // Keys the engine no longer has are skipped.
            if (k >= keyCount)
                continue;
            const PreviewEngine::Legend l = engine.legend(k);
            // e.g. an alpha of 127.6 rounds to 128; values outside 0–255 clamp.
            const int alpha = std::clamp(int(std::lround(l.alpha)), 0, 255);
            // The colour of an invisible legend does not matter.
            const QRgb colour = alpha == 0 ? qRgb(0, 0, 0)
                                           : qRgb(std::clamp(l.colour.r, 0, 255), std::clamp(l.colour.g, 0, 255),
                                                  std::clamp(l.colour.b, 0, 255));
            Shown &shown = m_shown[std::size_t(k)];
            // Unchanged keys are not recomposed, and a band with no changed key keeps its texture.
            if (shown.alpha != alpha || shown.colour != colour) {
                shown = Shown{colour, alpha};
                // Legends do not overlap: a key's box is rewritten whole.
                composeKey(band, k);
                changed = true;
            }
        }
        if (!changed)
            continue;
        m_bandNodes[b]->setTexture(window()->createTextureFromImage(band.image));
        // Tells the renderer the material changed, so the new texture is drawn.
        m_bandNodes[b]->markDirty(QSGNode::DirtyMaterial);
    }
}

QSGNode *LegendLayer::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // A change of ratio is caught here too, even if itemChange did not report it.
    if (m_glyphsDirty || (window() && !qFuzzyCompare(window()->effectiveDevicePixelRatio(), m_dpr)))
        rebuildGlyphs();
    const bool whole = backdropShownWhole();
    // While opaque, a move of the layer over the backdrop misaligns the baked copy, so the
    // pictures are redone.
    if (whole != m_backdropWhole || (m_opaque && mapToItem(m_backdrop, QPointF(0, 0)) != m_backdropOrigin)) {
        m_backdropWhole = whole;
        m_picturesDirty = true;
    }
    if (m_picturesDirty)
        rebuildPictures();
    // Nothing to draw: the old tree is deleted and no node is returned.
    if (!m_controler || (m_bands.empty() && m_faces.isNull())) {
        delete old;
        m_bandNodes.clear();
        return nullptr;
    }
    QSGNode *node = old;
    // The existing tree is reused unless rebuildPictures replaced the images its textures came
    // from.
    if (!node || m_nodesStale) {
        delete old;
        node = buildNodes();
    }
    // Runs every frame, right after buildNodes too, to apply the engine's current colours.
    updateNodes();
    ++m_frames;
    // Queued for the same reason as opaqueChanged.
    QMetaObject::invokeMethod(this, &LegendLayer::framesChanged, Qt::QueuedConnection);
    return node;
}
