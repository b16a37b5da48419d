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

class QSGImageNode;

// Draws the faces (as one picture, redrawn only when the keys or the skin change) and the
// legends of every key of the preview in one item: each legend is rendered once
// as a mask and tinted per key with the engine's colour and alpha, with a faint white copy
// over it. Legends are grouped in horizontal bands (one per line of legends); a frame
// replaces only the bands in which some key changed, so the scene graph redraws a few thin
// strips rather than the whole keyboard. The engine may tick every 7 ms; the layer redraws
// at most once per frame interval, showing the latest state.
class LegendLayer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(EffectControler *controler READ controler WRITE setControler NOTIFY controlerChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    // Where the key faces are: the URL of a face is faceSource + keyType + "-0.png"; empty
    // draws no faces.
    Q_PROPERTY(QString faceSource READ faceSource WRITE setFaceSource NOTIFY faceSourceChanged)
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
    QString faceSource() const { return m_faceSource; }
    void setFaceSource(const QString &source);
    int frameInterval() const { return m_frameInterval; }
    void setFrameInterval(int ms);
    int frames() const { return m_frames; }

signals:
    void controlerChanged();
    void fontChanged();
    void faceSourceChanged();
    void frameIntervalChanged();
    void framesChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Glyph
    {
        QRect box; // in device pixels
        std::vector<uchar> mask;
    };
    // What a key's legend shows now; -1 forces the first update.
    struct Shown
    {
        QRgb colour = 0;
        int alpha = -1;
    };
    struct Band
    {
        QRect box; // in device pixels
        std::vector<int> keys;
        QImage image;
    };

    void scheduleFrame();
    void rebuildGlyphs();
    void paintFaces();
    void groupBands();
    void composeKey(Band &band, int key);
    QSGNode *buildNodes();
    void updateNodes();

    QPointer<EffectControler> m_controler;
    QFont m_font;
    QString m_faceSource;
    QImage m_faces;
    int m_frameInterval = 33;
    int m_frames = 0;
    bool m_glyphsDirty = true;
    qreal m_dpr = 1.0;
    QSize m_pixelSize;
    std::vector<Glyph> m_glyphs;
    std::vector<Band> m_bands;
    std::vector<QSGImageNode *> m_bandNodes;
    std::vector<Shown> m_shown;
    bool m_nodesStale = true;
    QTimer m_frameTimer;
    QElapsedTimer m_clock;
    qint64 m_lastFrame = -1;
};
