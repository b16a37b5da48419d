#pragma once

// Whole, not declared: the property below makes moc need the complete type.
#include "controller/EffectControler.h"

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

#include <vector>

// Draws the legends of every key of the preview in one item: each legend is rendered once
// as a mask and tinted per key with the engine's colour and alpha, with a faint white copy
// over it. The engine may tick every 7 ms; the layer redraws at most once per frame
// interval, showing the latest state.
class LegendLayer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(EffectControler *controler READ controler WRITE setControler NOTIFY controlerChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    // Shortest time between two redraws, in ms.
    Q_PROPERTY(int frameInterval READ frameInterval WRITE setFrameInterval NOTIFY frameIntervalChanged)
    // Redraws so far (the benchmark and tests count them).
    Q_PROPERTY(int frames READ frames NOTIFY framesChanged)
public:
    explicit LegendLayer(QQuickItem *parent = nullptr);

    EffectControler *controler() const { return m_controler; }
    void setControler(EffectControler *controler);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    int frameInterval() const { return m_frameInterval; }
    void setFrameInterval(int ms);
    int frames() const { return m_frames; }

signals:
    void controlerChanged();
    void fontChanged();
    void frameIntervalChanged();
    void framesChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Glyph
    {
        QRect box; // in buffer pixels
        std::vector<uchar> mask;
    };

    void scheduleFrame();
    void rebuildGlyphs();
    void compose();

    QPointer<EffectControler> m_controler;
    QFont m_font;
    int m_frameInterval = 33;
    int m_frames = 0;
    bool m_glyphsDirty = true;
    qreal m_dpr = 1.0;
    std::vector<Glyph> m_glyphs;
    QImage m_buffer;
    QTimer m_frameTimer;
    QElapsedTimer m_clock;
    qint64 m_lastFrame = -1;
};
