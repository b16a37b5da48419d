/*
 * Drives the effect preview: setters from the interface feed a PreviewEngine, and a timer paces
 * its ticks against a separate clock so an effect advances at its own rate however often the timer
 * fires. play restarts the engine and the clock, and catchUp runs the ticks owed since. Key
 * presses catch up first and then go to the engine. Getters convert the engine's lists and colours
 * for the interface.
 */
#include "controller/EffectControler.h"

#include <QVariantMap>

namespace {

// A zero interval (speed 0) would keep a core busy; the preview then ticks as fast as the
// fastest effect does.
constexpr int kFastestTickMs = 7;
// Nobody sees more than about 30 pictures a second: a faster effect wakes up this often and
// runs every tick that fell due since, so its state still advances at its own rate.
constexpr int kWakeUpMs = 33;
// After a stall (a suspended machine) the preview skips ahead rather than replaying it.
constexpr qint64 kMostTicksAtOnce = 200;

QVariantList toVariantList(const QList<int> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (int v : values)
        list.append(v);
    return list;
}

QList<int> toIntList(const QVariantList &values)
{
    QList<int> list;
    list.reserve(values.size());
    for (const QVariant &v : values)
        list.append(v.toInt());
    return list;
}

} // namespace

EffectControler::EffectControler(QObject *parent)
    : QObject(parent)
    , m_timer(this)
{
    // Every timer wake-up goes through catchUp, which runs however many ticks fell due since the
    // last one.
    connect(&m_timer, &QTimer::timeout, this, &EffectControler::catchUp);
}

void EffectControler::setKeys(const QVariantList &keys, int matrixCount)
{
    QList<PreviewKey> list;
    m_names.clear();
    m_types.clear();
    for (const QVariant &v : keys) {
        const QVariantMap m = v.toMap();
        PreviewKey key;
        key.swId = m.value(QStringLiteral("swId")).toInt();
        // Missing "matrix" and "code" default to -1 rather than 0; other missing fields read as 0
        // or empty.
        key.matrix = m.value(QStringLiteral("matrix"), -1).toInt();
        key.x = m.value(QStringLiteral("x")).toInt();
        key.y = m.value(QStringLiteral("y")).toInt();
        key.width = m.value(QStringLiteral("width")).toInt();
        key.height = m.value(QStringLiteral("height")).toInt();
        key.defaultCode = m.value(QStringLiteral("code"), -1).toInt();
        list.append(key);
        m_names.append(m.value(QStringLiteral("name")).toString());
        m_types.append(m.value(QStringLiteral("keyType")).toInt());
    }
    m_engine.setKeys(list, matrixCount);
    emit keysChanged();
    emit scriptsChanged();
    emit stepped();
}

void EffectControler::initUI()
{
    m_engine.buildScripts();
    emit scriptsChanged();
}

void EffectControler::restartTimer()
{
    const int ms = PreviewEngine::interval(m_engine.playing(), m_engine.speedLV);
    // A zero or negative interval becomes 7 ms. The timer never fires more often than every 33 ms:
    // a 10 ms effect wakes every 33 ms and runs three or four ticks per wake. The tick count
    // restarts with the clock.
    m_tickMs = ms > 0 ? ms : kFastestTickMs;
    m_ticksDone = 0;
    m_clock.start();
    m_timer.start(std::max(m_tickMs, kWakeUpMs));
}

void EffectControler::catchUp()
{
    // A stopped preview owes nothing, so key presses after stop run no ticks either.
    if (!m_timer.isActive())
        return;
    // Ticks owed are elapsed time over the tick length minus those already run: at 7 ms, 100 ms
    // elapsed and 10 done leaves 4 due.
    qint64 due = m_clock.elapsed() / m_tickMs - m_ticksDone;
    if (due <= 0)
        return;
    // After a 10 s stall at 7 ms, 1428 are owed: the first 1228 count as done without running, and
    // only 200 run.
    if (due > kMostTicksAtOnce) {
        m_ticksDone += due - kMostTicksAtOnce;
        due = kMostTicksAtOnce;
    }
    for (qint64 t = 0; t < due; ++t)
        runTick();
    m_ticksDone += due;
    emit stepped();
}

void EffectControler::play(int index)
{
    m_timer.stop();
    // The engine's start may return a picture to show; the timer then restarts with the new
    // effect's interval.
    const QList<int> picture = m_engine.start(index);
    restartTimer();
    if (!picture.isEmpty())
        emit pictureChged(toVariantList(picture));
    emit playingChanged();
    emit stepped();
}

void EffectControler::stop()
{
    // Only the timer stops; the engine's state is left as it was.
    m_timer.stop();
    emit playingChanged();
}

void EffectControler::runTick()
{
    // tmrTrigged is emitted before the key tick, and only for effects that have one; the engine
    // tick runs every time.
    if (PreviewEngine::hasKeyTick(m_engine.playing())) {
        emit tmrTrigged();
        m_engine.keyTick();
    }
    m_engine.engineTick();
}

void EffectControler::tick()
{
    runTick();
    emit stepped();
}

void EffectControler::detectKeyboard(bool isDown, int usbCode)
{
    // Only presses reach the engine; releases return at once.
    if (!isDown)
        return;
    // The ticks that fell due before the press come first.
    catchUp();
    // stepped is emitted only when the engine reports that the press changed something.
    if (m_engine.press(usbCode))
        emit stepped();
}

QVariantList EffectControler::getPic(int n) const
{
    // Pictures are numbered from 1: n = 1 returns pictures[0], and anything outside
    // 1..kPictureCount gives an empty list.
    if (n < 1 || n > PreviewEngine::kPictureCount)
        return {};
    return toVariantList(m_engine.pictures[std::size_t(n - 1)]);
}

void EffectControler::setPic(int n, const QVariantList &picture)
{
    // Also numbered from 1: n = 1 replaces pictures[0].
    m_engine.pictures[std::size_t(n - 1)] = toIntList(picture);
    emit picturesChanged();
    emit stepped();
}

QColor EffectControler::keyColor(int i) const
{
    if (i < 0 || i >= keyCount())
        return {};
    const PreviewEngine::Rgb c = m_engine.keyColour(i);
    return QColor(c.r, c.g, c.b);
}

int EffectControler::keyAlpha(int i) const
{
    return i >= 0 && i < keyCount() ? m_engine.keyAlpha(i) : 0;
}

int EffectControler::posYId(int i) const
{
    const QList<int> &rows = m_engine.scripts().posYId;
    return i >= 0 && i < rows.size() ? rows[i] : 0;
}

QColor EffectControler::legendColor(int i) const
{
    if (i < 0 || i >= keyCount())
        return {};
    const PreviewEngine::Legend l = m_engine.legend(i);
    // Channels are clamped to 0..255; alpha, kept as 0..255, is mapped to 0..1, so 127.5 becomes
    // 0.5 and 300 becomes 1.
    QColor c(qBound(0, l.colour.r, 255), qBound(0, l.colour.g, 255), qBound(0, l.colour.b, 255));
    c.setAlphaF(float(qBound(0.0, l.alpha, 255.0) / 255.0));
    return c;
}

void EffectControler::setEffectIndex(int v)
{
    if (m_engine.effectIndex == v)
        return;
    m_engine.effectIndex = v;
    emit effectIndexChanged();
    emit stepped();
}

void EffectControler::setBrightnessLV(int v)
{
    if (m_engine.brightnessLV == v)
        return;
    m_engine.brightnessLV = v;
    emit brightnessLVChanged();
    emit stepped();
}

void EffectControler::setSpeedLV(int v)
{
    if (m_engine.speedLV == v)
        return;
    m_engine.speedLV = v;
    // The running effect keeps its state and only changes pace.
    if (m_timer.isActive())
        restartTimer();
    emit speedLVChanged();
    emit playingChanged();
}

void EffectControler::setDirectLV(int v)
{
    if (m_engine.directLV == v)
        return;
    m_engine.directLV = v;
    emit directLVChanged();
}

QVariantList EffectControler::palette() const
{
    QVariantList list;
    // Flattened as r, g, b per entry, the layout setPalette reads.
    for (const PreviewEngine::Rgb &c : m_engine.palette)
        list << c.r << c.g << c.b;
    return list;
}

void EffectControler::setPalette(const QVariantList &list)
{
    // Only complete triples are taken: a 7-value list sets entries 0 and 1 and ignores the seventh
    // value, and entries past the list keep their colours.
    for (int i = 0; i < PreviewEngine::kPaletteSize && 3 * i + 2 < list.size(); ++i)
        m_engine.palette[std::size_t(i)] = {list[3 * i].toInt(), list[3 * i + 1].toInt(), list[3 * i + 2].toInt()};
    emit paletteChanged();
    emit stepped();
}

void EffectControler::setPaletteIndex(int v)
{
    if (m_engine.paletteIndex == v)
        return;
    m_engine.paletteIndex = v;
    emit paletteIndexChanged();
    emit stepped();
}

QVariantList EffectControler::keysPosX() const
{
    return toVariantList(m_engine.scripts().keysPosX);
}

QVariantList EffectControler::keysPosY() const
{
    return toVariantList(m_engine.scripts().keysPosY);
}

QVariantList EffectControler::rowScript() const
{
    return toVariantList(m_engine.scripts().rowScript);
}

QVariantList EffectControler::wavePicture1() const
{
    return toVariantList(m_engine.scripts().wavePicture1);
}

QVariantList EffectControler::wavePicture2() const
{
    return toVariantList(m_engine.scripts().wavePicture2);
}
