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
//
// Qt Quick's software renderer repaints a changed strip by drawing, in that rectangle, every
// node beneath it that is not hidden by an opaque one. Given a backdrop (the page's picture
// beneath the keyboard) that is opaque wherever the layer lies, the layer draws its own copy
// of it under the faces and becomes opaque itself, strips included: a frame then repaints
// only the strips, by plain copies, and nothing beneath them.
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
    // An Image item drawn beneath the layer with nothing between them (only its `source`
    // drawn over its own rectangle is taken). Used while its picture is opaque under the
    // whole layer and both are drawn at full opacity; otherwise the layer stays translucent.
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    // Whether the layer is drawn opaque over its copy of the backdrop.
    Q_PROPERTY(bool opaque READ isOpaque NOTIFY opaqueChanged)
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
    QQuickItem *backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem *backdrop);
    bool isOpaque() const { return m_opaque; }

signals:
    void controlerChanged();
    void fontChanged();
    void faceSourceChanged();
    void frameIntervalChanged();
    void framesChanged();
    void backdropChanged();
    void opaqueChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private slots:
    // The backdrop's picture, size or place may have changed.
    void backdropPictureChanged();
    // An opacity or visibility on the way to the window may have changed.
    void opacityPathChanged();

private:
    // A run of glyph pixels on one line of a glyph's box.
    struct Run
    {
        int x = 0;
        int y = 0;
        int length = 0;
    };
    // A legend's pixels, kept packed (run after run) so that recolouring it reads little
    // memory: a frame recolours every legend, and the caches are cold by then.
    struct Glyph
    {
        QRect box; // in device pixels
        // Where the legend has pixels; the rest of the box never changes.
        std::vector<Run> runs;
        // The legend's coverage of each pixel of the runs.
        std::vector<uchar> mask;
        // What lies beneath each pixel of the runs when the layer is opaque.
        std::vector<QRgb> beneath;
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
    void rebuildPictures();
    void paintFaces();
    void groupBands();
    void composeKey(Band &band, int key);
    void watchOpacityPath();
    bool backdropShownWhole() const;
    QImage backdropUnderLayer();
    QSGNode *buildNodes();
    void updateNodes();

    QPointer<EffectControler> m_controler;
    QFont m_font;
    QString m_faceSource;
    // The faces, over the copy of the backdrop when opaque.
    QImage m_faces;
    QPointer<QQuickItem> m_backdrop;
    QList<QMetaObject::Connection> m_pathConnections;
    // The backdrop's picture as last read from its file.
    QString m_backdropFile;
    QImage m_backdropPicture;
    // Where the layer's origin lay in the backdrop when its copy was made.
    QPointF m_backdropOrigin;
    // The backdrop and the layer are both on show at full opacity.
    bool m_backdropWhole = false;
    bool m_opaque = false;
    bool m_picturesDirty = true;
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
