#include "controller/LegendLayer.h"

#include "controller/EffectControler.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

namespace {

// The white copy drawn over every legend, at alpha 0.10.
constexpr int kWhiteOverlay = 26;

} // namespace

LegendLayer::LegendLayer(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &QQuickItem::update);
    m_clock.start();
}

void LegendLayer::setControler(EffectControler *controler)
{
    if (m_controler == controler)
        return;
    if (m_controler)
        disconnect(m_controler, nullptr, this, nullptr);
    m_controler = controler;
    if (m_controler) {
        connect(m_controler, &EffectControler::stepped, this, &LegendLayer::scheduleFrame);
        connect(m_controler, &EffectControler::keysChanged, this, [this] {
            m_glyphsDirty = true;
            scheduleFrame();
        });
    }
    m_glyphsDirty = true;
    scheduleFrame();
    emit controlerChanged();
}

void LegendLayer::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    m_glyphsDirty = true;
    scheduleFrame();
    emit fontChanged();
}

void LegendLayer::setFrameInterval(int ms)
{
    ms = std::max(ms, 0);
    if (m_frameInterval == ms)
        return;
    m_frameInterval = ms;
    emit frameIntervalChanged();
}

void LegendLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemVisibleHasChanged && value.boolValue)
        scheduleFrame();
    if (change == ItemDevicePixelRatioHasChanged) {
        m_glyphsDirty = true;
        scheduleFrame();
    }
    QQuickItem::itemChange(change, value);
}

void LegendLayer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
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
    const qint64 since = m_lastFrame < 0 ? m_frameInterval : now - m_lastFrame;
    m_frameTimer.start(int(std::max<qint64>(0, m_frameInterval - since)));
}

void LegendLayer::rebuildGlyphs()
{
    m_glyphsDirty = false;
    m_glyphs.clear();
    m_dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size(int(std::ceil(width() * m_dpr)), int(std::ceil(height() * m_dpr)));
    m_buffer = size.isEmpty() ? QImage() : QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (!m_controler || m_buffer.isNull())
        return;
    m_buffer.fill(Qt::transparent);

    const QList<PreviewKey> &keys = m_controler->engine().keys();
    const QStringList &names = m_controler->keyNames();
    m_glyphs.resize(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const PreviewKey &key = keys[i];
        const QRect keyRect(int(key.x * m_dpr), int(key.y * m_dpr), int(key.width * m_dpr), int(key.height * m_dpr));
        const QRect clipped = keyRect.intersected(m_buffer.rect());
        if (clipped.isEmpty() || i >= names.size() || names[i].isEmpty())
            continue;
        QImage text(keyRect.size(), QImage::Format_ARGB32_Premultiplied);
        text.fill(Qt::transparent);
        {
            QPainter p(&text);
            QFont f = m_font;
            if (f.pixelSize() > 0)
                f.setPixelSize(int(std::round(f.pixelSize() * m_dpr)));
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(text.rect(), Qt::AlignCenter, names[i]);
        }
        // Keep only the glyphs' bounding box, inside the buffer.
        QRect box;
        for (int y = 0; y < text.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(text.constScanLine(y));
            for (int x = 0; x < text.width(); ++x) {
                if (qAlpha(line[x]) != 0)
                    box |= QRect(x, y, 1, 1);
            }
        }
        box = box.translated(keyRect.topLeft()).intersected(m_buffer.rect());
        if (box.isEmpty())
            continue;
        Glyph &g = m_glyphs[std::size_t(i)];
        g.box = box;
        g.mask.resize(std::size_t(box.width()) * std::size_t(box.height()));
        for (int y = 0; y < box.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(text.constScanLine(box.top() - keyRect.top() + y));
            for (int x = 0; x < box.width(); ++x)
                g.mask[std::size_t(y) * std::size_t(box.width()) + std::size_t(x)] = uchar(qAlpha(line[box.left() - keyRect.left() + x]));
        }
    }
}

void LegendLayer::compose()
{
    const PreviewEngine &engine = m_controler->engine();
    const int n = int(std::min<std::size_t>(m_glyphs.size(), std::size_t(engine.keys().size())));
    for (int i = 0; i < n; ++i) {
        const Glyph &g = m_glyphs[std::size_t(i)];
        if (g.box.isEmpty())
            continue;
        const PreviewEngine::Legend l = engine.legend(i);
        const int r = std::clamp(l.colour.r, 0, 255);
        const int gr = std::clamp(l.colour.g, 0, 255);
        const int b = std::clamp(l.colour.b, 0, 255);
        const int a = std::clamp(int(std::lround(l.alpha)), 0, 255);
        const uchar *mask = g.mask.data();
        for (int y = 0; y < g.box.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(m_buffer.scanLine(g.box.top() + y)) + g.box.left();
            for (int x = 0; x < g.box.width(); ++x) {
                const int m = *mask++;
                const int a1 = a * m / 255;              // the coloured legend
                const int w = kWhiteOverlay * m / 255;   // the white copy over it
                const int under = a1 * (255 - w) / 255;  // what shows through the copy
                line[x] = qRgba(w + r * under / 255, w + gr * under / 255, w + b * under / 255, w + under);
            }
        }
    }
}

QSGNode *LegendLayer::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (m_glyphsDirty || (window() && !qFuzzyCompare(window()->effectiveDevicePixelRatio(), m_dpr)))
        rebuildGlyphs();
    if (!m_controler || m_buffer.isNull()) {
        delete node;
        return nullptr;
    }
    compose();
    m_lastFrame = m_clock.elapsed();
    ++m_frames;
    QMetaObject::invokeMethod(this, &LegendLayer::framesChanged, Qt::QueuedConnection);

    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
    }
    node->setTexture(window()->createTextureFromImage(m_buffer, QQuickWindow::TextureHasAlphaChannel));
    node->setRect(boundingRect());
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}
