#pragma once

#include "controller/PreviewEngine.h"

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

// The lighting preview's engine as the interface sees it (Effect_Controler_V6): the colour
// page's settings, one timer for the effect on show, key presses, and the per-key state the
// legend layer draws. The rules themselves live in PreviewEngine.
class EffectControler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int effectIndex READ effectIndex WRITE setEffectIndex NOTIFY effectIndexChanged)
    Q_PROPERTY(int brightnessLV READ brightnessLV WRITE setBrightnessLV NOTIFY brightnessLVChanged)
    Q_PROPERTY(int speedLV READ speedLV WRITE setSpeedLV NOTIFY speedLVChanged)
    Q_PROPERTY(int directLV READ directLV WRITE setDirectLV NOTIFY directLVChanged)
    // Palette: 21 numbers (R, G, B of seven colours); index 0-6, or 7 (any other) for loop.
    Q_PROPERTY(QVariantList palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(int paletteIndex READ paletteIndex WRITE setPaletteIndex NOTIFY paletteIndexChanged)
    Q_PROPERTY(int loopIndex READ loopIndex NOTIFY stepped)
    Q_PROPERTY(int count READ count NOTIFY stepped)
    // The five user pictures: four numbers (mode, R, G, B) per matrix position.
    Q_PROPERTY(QVariantList pic_01 READ pic_01 WRITE setPic_01 NOTIFY picturesChanged)
    Q_PROPERTY(QVariantList pic_02 READ pic_02 WRITE setPic_02 NOTIFY picturesChanged)
    Q_PROPERTY(QVariantList pic_03 READ pic_03 WRITE setPic_03 NOTIFY picturesChanged)
    Q_PROPERTY(QVariantList pic_04 READ pic_04 WRITE setPic_04 NOTIFY picturesChanged)
    Q_PROPERTY(QVariantList pic_05 READ pic_05 WRITE setPic_05 NOTIFY picturesChanged)
    // The effect whose timer runs, and that timer's interval in ms (0 for speedLV 0).
    Q_PROPERTY(int playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(int interval READ interval NOTIFY playingChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY playingChanged)
    Q_PROPERTY(int keyCount READ keyCount NOTIFY keysChanged)
    // The scripts initUI() builds.
    Q_PROPERTY(QVariantList keysPosX READ keysPosX NOTIFY scriptsChanged)
    Q_PROPERTY(QVariantList keysPosY READ keysPosY NOTIFY scriptsChanged)
    Q_PROPERTY(QVariantList rowScript READ rowScript NOTIFY scriptsChanged)
    Q_PROPERTY(QStringList rowLists READ rowLists NOTIFY scriptsChanged)
    Q_PROPERTY(QVariantList wavePicture1 READ wavePicture1 NOTIFY scriptsChanged)
    Q_PROPERTY(QVariantList wavePicture2 READ wavePicture2 NOTIFY scriptsChanged)
public:
    explicit EffectControler(QObject *parent = nullptr);

    // The keys of the picture: maps with swId, matrix, x, y, width, height, code, name and
    // keyType.
    Q_INVOKABLE void setKeys(const QVariantList &keys, int matrixCount);
    Q_INVOKABLE void initUI();
    Q_INVOKABLE void play(int index);
    Q_INVOKABLE void stop();
    Q_INVOKABLE void detectKeyboard(bool isDown, int usbCode);
    Q_INVOKABLE QVariantList getPic(int n) const;
    // One tick of the effect on show, as its timer runs it.
    Q_INVOKABLE void tick();
    Q_INVOKABLE void seedRandom(quint32 seed) { m_engine.seedRandom(seed); }

    // State of the key with record index i (the order of setKeys).
    Q_INVOKABLE QColor keyColor(int i) const;
    Q_INVOKABLE int keyAlpha(int i) const;
    Q_INVOKABLE int posYId(int i) const;
    // What the key's legend shows: its colour with the alpha applied.
    Q_INVOKABLE QColor legendColor(int i) const;

    const PreviewEngine &engine() const { return m_engine; }
    PreviewEngine &engine() { return m_engine; }
    const QStringList &keyNames() const { return m_names; }
    const QList<int> &keyTypes() const { return m_types; }

    int effectIndex() const { return m_engine.effectIndex; }
    void setEffectIndex(int v);
    int brightnessLV() const { return m_engine.brightnessLV; }
    void setBrightnessLV(int v);
    int speedLV() const { return m_engine.speedLV; }
    void setSpeedLV(int v);
    int directLV() const { return m_engine.directLV; }
    void setDirectLV(int v);
    QVariantList palette() const;
    void setPalette(const QVariantList &list);
    int paletteIndex() const { return m_engine.paletteIndex; }
    void setPaletteIndex(int v);
    int loopIndex() const { return m_engine.loopIndex; }
    int count() const { return m_engine.count; }
    QVariantList pic_01() const { return getPic(1); }
    QVariantList pic_02() const { return getPic(2); }
    QVariantList pic_03() const { return getPic(3); }
    QVariantList pic_04() const { return getPic(4); }
    QVariantList pic_05() const { return getPic(5); }
    void setPic_01(const QVariantList &p) { setPic(1, p); }
    void setPic_02(const QVariantList &p) { setPic(2, p); }
    void setPic_03(const QVariantList &p) { setPic(3, p); }
    void setPic_04(const QVariantList &p) { setPic(4, p); }
    void setPic_05(const QVariantList &p) { setPic(5, p); }
    int playing() const { return m_engine.playing(); }
    int interval() const { return PreviewEngine::interval(m_engine.playing(), m_engine.speedLV); }
    bool isRunning() const { return m_timer.isActive(); }
    int keyCount() const { return int(m_engine.keys().size()); }
    QVariantList keysPosX() const;
    QVariantList keysPosY() const;
    QVariantList rowScript() const;
    QStringList rowLists() const { return m_engine.scripts().rowLists; }
    QVariantList wavePicture1() const;
    QVariantList wavePicture2() const;

signals:
    void pictureChged(const QVariantList &picture);
    void tmrTrigged();
    // Any change of what the legends show.
    void stepped();
    void effectIndexChanged();
    void brightnessLVChanged();
    void speedLVChanged();
    void directLVChanged();
    void paletteChanged();
    void paletteIndexChanged();
    void picturesChanged();
    void playingChanged();
    void keysChanged();
    void scriptsChanged();

private:
    void setPic(int n, const QVariantList &picture);
    void restartTimer();
    void runTick();
    void catchUp();

    PreviewEngine m_engine;
    QStringList m_names;
    QList<int> m_types;
    // The one timer of the effect on show; it may run several ticks per wake-up.
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_tickMs = 0;
    qint64 m_ticksDone = 0;
};
