/*
 * Simulates the keyboard's lighting effects for an on-screen preview. setKeys builds lookups from
 * matrix position and key code to key index and resets colours, and buildScripts prepares the row
 * scripts and wave pictures from those keys. start resets the chosen effect's counters and may
 * return a starting picture; after that tick runs once per interval, first the per-key step and
 * then the effect's own step, and press feeds key presses to the press-driven effects. legend
 * reads each key's colour and alpha for drawing, choosing by effectIndex rather than by the effect
 * start was given.
 */
#include "controller/PreviewEngine.h"

#include <algorithm>
#include <cmath>

namespace {

enum Effect {
    FxStatic = 0x00,
    FxBreathing = 0x01,
    FxRowSweep = 0x02,
    FxLightOnPress = 0x03,
    FxColourCycling = 0x04,
    FxLaser = 0x05,
    FxWave = 0x06,
    FxNeon = 0x07,
    FxRain = 0x08,
    FxRipple = 0x09,
    FxWave2 = 0x0A,
    FxVortex = 0x0B,
};

// Rows are indexed by timerEffect, columns by speed level 1 to 7; for example interval(FxWave, 3)
// gives 28.
constexpr int kSpeeds = 7;
constexpr int kIntervals[][kSpeeds] = {
    {600, 900, 1200, 1500, 1800, 2100, 2400}, // static
    {16, 48, 64, 96, 112, 144, 160},          // breathing
    {10, 15, 20, 25, 30, 35, 40},             // row sweep
    {22, 66, 88, 132, 154, 198, 220},         // light on press
    {15, 30, 45, 60, 75, 90, 105},            // colour cycling
    {10, 20, 25, 35, 40, 50, 55},             // laser
    {7, 21, 28, 42, 49, 63, 70},              // wave
    {15, 20, 25, 30, 35, 40, 45},             // neon
    {30, 40, 50, 60, 70, 80, 90},             // rain
    {10, 20, 25, 35, 40, 50, 55},             // ripple
    {7, 21, 28, 42, 49, 63, 70},              // wave 2
    {10, 15, 20, 25, 30, 35, 40},             // vortex
};

// Breathing counts 0 to 101; legend's alpha rises up to count 51 and falls after it.
constexpr int kBreathingCycle = 102;
constexpr int kBreathingPeak = 51;
// The cycle is five blend steps for each of the seven colours the constructor gives, so count /
// kCyclingSteps walks palette offsets 0 to 6.
constexpr int kCyclingSteps = 5;
constexpr int kCyclingCycle = 35;
// Neon counts 0 to 254, which legend splits into three 85-count segments.
constexpr int kNeonCycle = 255;
constexpr int kWaveStep = 16;
// A key is on a ring when its centre lies within 15 inside the radius; ripples grow 15 per tick
// and vanish past 700.
constexpr int kRingWidth = 15;
constexpr int kRippleEnd = 700;
// The vortex lights keys from the two lists for its first 17 counts, then grows a ring from the
// centre until count 44 resets it; the whole cycle is 45 counts.
constexpr int kVortexSteps = 17;
constexpr int kVortexRingReset = 44;
constexpr int kVortexCycle = 45;
constexpr int kVortexList1[kVortexSteps] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27, 43, 59, 74, 73, 57, 41};
constexpr int kVortexList2[kVortexSteps] = {115, 109, 100, 79, 95, 94, 91, 90, 89, 88, 72, 56, 40, 25, 26, 42, 58};
constexpr int kVortexCentre[] = {57, 41, 42, 58};

// Each fade removes about bindAlpha / n, so a fully lit key darkens in about n key ticks: with
// alpha 255 and n = 20 the step is 13, and 20 steps reach 0.
constexpr int kFadeRowSweep = 20;
constexpr int kFadeLightOnPress = 30;
constexpr int kFadeRain = 60;
constexpr int kFadeRipple = 10;
constexpr int kFadeVortex = 7;

// nearest(x): halves upwards.
int nearest(double x)
{
    // nearest(2.5) is 3 and nearest(-2.5) is -2.
    return int(std::floor(x + 0.5));
}

int clampChannel(int v)
{
    return std::clamp(v, 0, 255);
}

} // namespace

// Speed levels outside 1 to 7 give 0; effect numbers with no row of their own use the static row.
int PreviewEngine::interval(int effect, int speedLV)
{
    if (speedLV < 1 || speedLV > kSpeeds)
        return 0;
    return kIntervals[timerEffect(effect)][speedLV - 1];
}

// Static, breathing and neon have no per-key step: legend computes their colour from count alone.
bool PreviewEngine::hasKeyTick(int effect)
{
    switch (effect) {
    case FxRowSweep: case FxLightOnPress: case FxColourCycling: case FxLaser: case FxWave:
    case FxRain: case FxRipple: case FxWave2: case FxVortex:
        return true;
    default:
        return false;
    }
}

int PreviewEngine::timerEffect(int effect)
{
    // Numbers outside FxBreathing to FxVortex, the picture effects among them, run as static.
    return effect >= FxBreathing && effect <= FxVortex ? effect : FxStatic;
}

// The engine's own generator is seeded from the global one, so each engine draws a different rain
// sequence.
PreviewEngine::PreviewEngine()
    : palette{{{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255}}}
    , m_random(QRandomGenerator::global()->generate())
{
}

void PreviewEngine::setKeys(const QList<PreviewKey> &keys, int matrixCount)
{
    m_keys = keys;
    // A negative count becomes 0, so no matrix position maps to a key.
    m_matrixCount = std::max(matrixCount, 0);
    m_keyAtMatrix = QList<int>(m_matrixCount, -1);
    // Key codes 0 to 255 are looked up; others fall outside the table.
    m_matrixOfCode = QList<int>(256, -1);
    for (int i = 0; i < m_keys.size(); ++i) {
        const PreviewKey &key = m_keys[i];
        if (key.matrix >= 0 && key.matrix < m_matrixCount)
            m_keyAtMatrix[key.matrix] = i;
        // As in the shared key-name tables: a code two keys share belongs to the later one.
        if (key.defaultCode >= 0 && key.defaultCode < m_matrixOfCode.size())
            m_matrixOfCode[key.defaultCode] = key.matrix;
    }
    // Every key starts white and opaque. Scripts, row positions and lasers refer to the old keys,
    // so they are cleared, and buildScripts must run again.
    m_colour = QList<Rgb>(m_keys.size(), Rgb{255, 255, 255});
    m_alpha = QList<int>(m_keys.size(), 255);
    m_scripts = PreviewScripts();
    m_rowPositions.clear();
    m_lasers.clear();
}

int PreviewEngine::keyAtMatrix(int matrix) const
{
    return matrix >= 0 && matrix < m_keyAtMatrix.size() ? m_keyAtMatrix[matrix] : -1;
}

void PreviewEngine::buildScripts()
{
    m_scripts = PreviewScripts::build(m_keys, m_matrixCount);
    m_rowPositions.clear();
    // Each row list is parsed once here, so a laser press only needs a lookup.
    for (const QString &row : std::as_const(m_scripts.rowLists))
        m_rowPositions.append(PreviewScripts::parseRowList(row));
}

int PreviewEngine::bindAlpha() const
{
    // 0 when brightness is off; otherwise it runs from above 45 up to 255 at kMaxBrightness (45 +
    // 210), so any level above zero stays visible.
    return brightnessLV == 0 ? 0 : 45 + nearest(210.0 * brightnessLV / kMaxBrightness);
}

int PreviewEngine::pressAlpha() const
{
    // Unlike bindAlpha this is plainly proportional, with no minimum.
    return nearest(255.0 * brightnessLV / kMaxBrightness);
}

PreviewEngine::Rgb PreviewEngine::bindColour() const
{
    // The double modulo maps negative indices into range: with seven entries, -1 becomes 6.
    const int index = ((paletteIndex % kPaletteSize) + kPaletteSize) % kPaletteSize;
    return palette[std::size_t(index)];
}

void PreviewEngine::light(int i, bool advance)
{
    // The loop colour moves on only when advance is set; row sweep and vortex pass false because
    // engineTick moves it on for them.
    if (loop()) {
        m_colour[i] = loopColour();
        if (advance)
            advanceLoop();
    } else {
        m_colour[i] = bindColour();
    }
    m_alpha[i] = bindAlpha();
}

void PreviewEngine::fade(int i, int n)
{
    // A dark key stays dark; the subtraction never goes below 0.
    if (m_alpha[i] != 0)
        m_alpha[i] = std::max(m_alpha[i] - nearest(double(bindAlpha()) / n), 0);
}

void PreviewEngine::darkenAll()
{
    std::fill(m_alpha.begin(), m_alpha.end(), 0);
}

bool PreviewEngine::onRing(int i, const Ring &ring) const
{
    const double dx = m_keys[i].centreX() - ring.centreX;
    const double dy = m_keys[i].centreY() - ring.centreY;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The lower bound is clipped at 0, so a new ring of radius 0 lights only a key whose centre
    // lies exactly on the ring's centre.
    return ring.radius >= d && d >= std::max(ring.radius - kRingWidth, 0);
}

void PreviewEngine::applyPicture(const QList<int> &picture)
{
    for (int i = 0; i < m_keys.size(); ++i) {
        // Pictures hold three ints per matrix position; keys without a position, or beyond the
        // picture's end, keep their colour.
        const qsizetype at = 3 * qsizetype(m_keys[i].matrix);
        if (m_keys[i].matrix < 0 || at + 2 >= picture.size())
            continue;
        m_colour[i] = Rgb{picture[at], picture[at + 1], picture[at + 2]};
    }
}

QList<int> PreviewEngine::start(int effect)
{
    m_playing = timerEffect(effect);
    QList<int> picture;
    switch (m_playing) {
    case FxStatic:
    case FxBreathing:
        loopIndex = 0;
        count = 0;
        break;
    case FxRowSweep:
    case FxVortex:
        loopIndex = 0;
        count = 0;
        darkenAll();
        if (m_playing == FxVortex) {
            // The vortex centre is the rounded mean of the centres of whichever of the four listed
            // positions have keys; with none the ring sits at 0,0.
            long sumX = 0;
            long sumY = 0;
            int found = 0;
            for (int matrix : kVortexCentre) {
                const int k = keyAtMatrix(matrix);
                if (k < 0)
                    continue;
                sumX += m_keys[k].centreX();
                sumY += m_keys[k].centreY();
                ++found;
            }
            m_vortex = Ring{true, found ? nearest(double(sumX) / found) : 0,
                            found ? nearest(double(sumY) / found) : 0, 0};
        }
        break;
    case FxLightOnPress:
    case FxRain:
        loopIndex = 0;
        darkenAll();
        break;
    case FxColourCycling:
        count = 0;
        m_cyclePalette = palette;
        // The palette is copied, so changing it during the effect does not alter the running
        // cycle. Each key's starting colour is picked by its swId modulo the palette size.
        picture = QList<int>(3 * qsizetype(m_matrixCount), 0);
        for (int i = 0; i < m_keys.size(); ++i) {
            const qsizetype at = 3 * qsizetype(m_keys[i].matrix);
            if (m_keys[i].matrix < 0 || at + 2 >= picture.size())
                continue;
            const Rgb &c = m_cyclePalette[std::size_t(m_keys[i].swId % kPaletteSize)];
            picture[at] = c.r;
            picture[at + 1] = c.g;
            picture[at + 2] = c.b;
        }
        break;
    case FxLaser:
        loopIndex = 0;
        count = 0;
        m_lasers.clear();
        darkenAll();
        break;
    case FxRipple:
        loopIndex = 0;
        count = 0;
        m_ripples.fill(Ring{});
        darkenAll();
        break;
    case FxWave:
        // Wave pictures come from buildScripts; when empty, nothing is applied and the keys keep
        // their colours.
        picture = m_scripts.wavePicture1;
        break;
    case FxWave2:
        picture = m_scripts.wavePicture2;
        break;
    case FxNeon:
        count = 0;
        break;
    }
    if (!picture.isEmpty())
        applyPicture(picture);
    return picture;
}

void PreviewEngine::tick()
{
    // The per-key step runs first, so it reads count and the rings before engineTick moves them
    // on.
    if (hasKeyTick(m_playing))
        keyTick();
    engineTick();
}

void PreviewEngine::keyTick()
{
    const int n = m_keys.size();
    switch (m_playing) {
    case FxRowSweep: {
        // An entry is a matrix position, or -1 marking a row end; the lit key then fades over 20
        // ticks, leaving a trail behind the sweep.
        const int entry = count >= 0 && count < m_scripts.rowScript.size() ? m_scripts.rowScript[count] : -1;
        for (int i = 0; i < n; ++i) {
            fade(i, kFadeRowSweep);
            if (entry >= 0 && m_keys[i].matrix == entry)
                light(i, false);
        }
        break;
    }
    case FxLightOnPress:
        for (int i = 0; i < n; ++i)
            fade(i, kFadeLightOnPress);
        break;
    case FxColourCycling:
        for (int i = 0; i < n; ++i) {
            // Example: count 7 and swId 0 give cur 1, next 2 and d 2, so the colour is (3 x entry
            // 1 + 2 x entry 2) / 5.
            const int cur = (m_keys[i].swId % kPaletteSize + count / kCyclingSteps) % kPaletteSize;
            const int next = (cur + 1) % kPaletteSize;
            const int d = count % kCyclingSteps;
            const Rgb &a = m_cyclePalette[std::size_t(cur)];
            const Rgb &b = m_cyclePalette[std::size_t(next)];
            m_colour[i] = Rgb{(a.r * (kCyclingSteps - d) + b.r * d) / kCyclingSteps,
                              (a.g * (kCyclingSteps - d) + b.g * d) / kCyclingSteps,
                              (a.b * (kCyclingSteps - d) + b.b * d) / kCyclingSteps};
        }
        break;
    case FxWave:
    case FxWave2: {
        // Direction levels 2 and 4 rotate red to green to blue; the others rotate red to blue to
        // green. The clamp keeps channels in 0 to 255 after a 16 step, for example 5 - 16 becomes
        // 0.
        const bool left = directLV == 2 || directLV == 4;
        for (int i = 0; i < n; ++i) {
            Rgb c = m_colour[i];
            if (!left) {
                if (c.r == 255 || (c.r != 0 && c.b != 0)) {
                    c.r -= kWaveStep;
                    c.b += kWaveStep;
                } else if (c.g == 255 || (c.g != 0 && c.r != 0)) {
                    c.g -= kWaveStep;
                    c.r += kWaveStep;
                } else {
                    c.b -= kWaveStep;
                    c.g += kWaveStep;
                }
            } else {
                if (c.r == 255 || (c.r != 0 && c.g != 0)) {
                    c.r -= kWaveStep;
                    c.g += kWaveStep;
                } else if (c.g == 255 || (c.g != 0 && c.b != 0)) {
                    c.g -= kWaveStep;
                    c.b += kWaveStep;
                } else {
                    c.b -= kWaveStep;
                    c.r += kWaveStep;
                }
            }
            m_colour[i] = Rgb{clampChannel(c.r), clampChannel(c.g), clampChannel(c.b)};
        }
        break;
    }
    case FxRain:
        for (int i = 0; i < n; ++i)
            fade(i, kFadeRain);
        break;
    case FxRipple:
        for (int i = 0; i < n; ++i) {
            fade(i, kFadeRipple);
            // Each enabled ripple that passes a key relights it and moves the loop colour on once
            // for that ripple.
            for (const Ring &ring : m_ripples) {
                if (ring.enabled && onRing(i, ring))
                    light(i, true);
            }
        }
        break;
    case FxVortex:
        for (int i = 0; i < n; ++i) {
            fade(i, kFadeVortex);
            // The first 17 counts light the keys at two list positions per tick; after that the
            // ring takes over.
            if (count < kVortexSteps) {
                const int matrix = m_keys[i].matrix;
                if (matrix == kVortexList1[count] || matrix == kVortexList2[count])
                    light(i, false);
            } else if (m_vortex.enabled && onRing(i, m_vortex)) {
                // The engine's tick moves the loop colour on once per tick.
                light(i, false);
            }
        }
        break;
    default:
        break;
    }
}

void PreviewEngine::engineTick()
{
    switch (m_playing) {
    case FxStatic:
        if (loop())
            advanceLoop();
        break;
    case FxBreathing:
        // The loop colour changes once per breath, when count wraps to 0.
        count = (count + 1) % kBreathingCycle;
        if (count == 0 && loop())
            advanceLoop();
        break;
    case FxRowSweep: {
        const int length = m_scripts.rowScript.size();
        if (length == 0)
            break;
        count = (count + 1) % length;
        // A script of row ends only (no keys) would never stop skipping.
        for (int guard = 0; guard < length && m_scripts.rowScript[count] == -1; ++guard) {
            if (loop())
                advanceLoop();
            count = (count + 1) % length;
        }
        break;
    }
    case FxColourCycling:
        count = (count + 1) % kCyclingCycle;
        break;
    case FxLaser:
        laserTick();
        break;
    case FxNeon:
        count = (count + 1) % kNeonCycle;
        break;
    case FxRain:
        if (m_keys.size() > 0) {
            // m_randomSource overrides the generator when set. The key index is floor(r x (count -
            // 1)), clamped; for example r = 0.5 with 10 keys picks key 4.
            const double r = m_randomSource ? m_randomSource() : m_random.generateDouble();
            const int k = std::clamp(int(std::floor(r * double(m_keys.size() - 1))), 0, int(m_keys.size()) - 1);
            light(k, true);
        }
        break;
    case FxRipple:
        for (Ring &ring : m_ripples) {
            if (!ring.enabled)
                continue;
            ring.radius += kRingWidth;
            // A ripple past 700 is reset to a disabled ring, which frees its slot.
            if (ring.radius > kRippleEnd)
                ring = Ring{};
        }
        break;
    case FxVortex:
        if (m_vortex.enabled) {
            // The radius grows 15 per tick from count 17 up to count 43 and is reset to 0 at count
            // 44.
            if (count >= kVortexRingReset)
                m_vortex.radius = 0;
            else if (count >= kVortexSteps)
                m_vortex.radius += kRingWidth;
        }
        count = (count + 1) % kVortexCycle;
        // Unlike the other effects, the vortex moves the loop colour on every tick without
        // checking loop().
        advanceLoop();
        break;
    default:
        break;
    }
}

void PreviewEngine::laserTick()
{
    auto lightPressed = [this](int matrix) {
        const int k = keyAtMatrix(matrix);
        if (k < 0)
            return;
        m_colour[k] = loop() ? loopColour() : bindColour();
        m_alpha[k] = pressAlpha();
    };
    // Counter 0 lights the pressed key; each later tick lights the counter-th key along each
    // direction. Once a laser runs past both of its lists, its keys go dark and every laser is
    // cleared, which ends the whole tick.
    for (int l = 0; l < m_lasers.size(); ++l) {
        Laser &laser = m_lasers[l];
        if (laser.counter == 0) {
            lightPressed(laser.centre);
        } else {
            if (laser.counter < laser.down.size())
                lightPressed(laser.down[laser.counter]);
            if (laser.counter < laser.up.size())
                lightPressed(laser.up[laser.counter]);
            if (loop())
                advanceLoop();
        }
        if (laser.counter >= laser.down.size() && laser.counter >= laser.up.size()) {
            auto off = [this](int matrix) {
                const int k = keyAtMatrix(matrix);
                if (k >= 0)
                    m_alpha[k] = 0;
            };
            off(laser.centre);
            for (int matrix : std::as_const(laser.down))
                off(matrix);
            for (int matrix : std::as_const(laser.up))
                off(matrix);
            m_lasers.clear();
            return;
        }
        ++laser.counter;
    }
}

bool PreviewEngine::press(int usbCode)
{
    // Codes with no matrix position, or whose position has no key, return false; any other code
    // returns true even when the effect ignores presses.
    if (usbCode < 0 || usbCode >= m_matrixOfCode.size() || m_matrixOfCode[usbCode] < 0)
        return false;
    const int p = m_matrixOfCode[usbCode];
    const int k = keyAtMatrix(p);
    if (k < 0)
        return false;
    switch (m_playing) {
    case FxLightOnPress:
        if (loop()) {
            m_colour[k] = loopColour();
            advanceLoop();
        } else {
            m_colour[k] = bindColour();
        }
        m_alpha[k] = pressAlpha();
        break;
    case FxLaser: {
        // The pressed key's row list gives the laser's paths: down walks from the key toward the
        // list's start, up toward its end, and both begin with the pressed key.
        const int row = k < m_scripts.posYId.size() ? m_scripts.posYId[k] : -1;
        if (row < 0 || row >= m_rowPositions.size())
            break;
        const QList<int> &list = m_rowPositions[row];
        const qsizetype place = list.indexOf(p);
        if (list.isEmpty() || place < 0)
            break;
        Laser laser;
        laser.centre = p;
        for (qsizetype j = place; j >= 0; --j)
            laser.down.append(list[j]);
        for (qsizetype j = place; j < list.size(); ++j)
            laser.up.append(list[j]);
        m_lasers.append(laser);
        break;
    }
    case FxRipple:
        // Ripples occupy a fixed set of kRippleSlots reused in turn, so once all are in use the
        // oldest one is overwritten.
        m_ripples[std::size_t(m_rippleIndex)] = Ring{true, m_keys[k].centreX(), m_keys[k].centreY(), 0};
        m_rippleIndex = (m_rippleIndex + 1) % kRippleSlots;
        break;
    default:
        break;
    }
    return true;
}

PreviewEngine::Legend PreviewEngine::legend(int i) const
{
    const Rgb own = m_colour[i];
    const double bindA = bindAlpha();
    // This switches on effectIndex, not m_playing, so it also serves the picture effects that
    // start ran as static.
    switch (effectIndex) {
    case FxStatic:
        return {loop() ? loopColour() : bindColour(), bindA};
    case FxBreathing: {
        // Alpha is 5 per count, scaled by brightness: at kMaxBrightness, count 51 gives 255 and
        // count 101 gives 5.
        const double a = count < kBreathingPeak ? count * 5.0 * brightnessLV / kMaxBrightness
                                                 : (kBreathingCycle - count) * 5.0 * brightnessLV / kMaxBrightness;
        return {loop() ? loopColour() : bindColour(), a};
    }
    case FxRowSweep: case FxLightOnPress: case FxLaser: case FxRain: case FxRipple: case FxVortex:
        return {own, double(m_alpha[i])};
    case FxColourCycling: case FxWave: case FxWave2:
        return {own, bindA};
    case FxNeon: {
        Rgb c;
        // The three segments fade red to blue, blue to green and green to red; for example count 0
        // gives (255, 0, 0), 85 gives (0, 0, 255) and 170 gives (0, 255, 0).
        if (count < 85)
            c = {(85 - count) * 3, 0, count * 3};
        else if (count < 170)
            c = {0, (count - 85) * 3, (170 - count) * 3};
        else if (count < 255)
            c = {(count - 170) * 3, (255 - count) * 3, 0};
        return {c, bindA};
    }
    default:
        break;
    }
    // Picture effects hold four ints per matrix position, with the colour in the last three; a key
    // outside the picture is black at bind alpha.
    if (effectIndex >= kFirstPictureEffect && effectIndex < kFirstPictureEffect + kPictureCount) {
        const QList<int> &picture = pictures[std::size_t(effectIndex - kFirstPictureEffect)];
        const qsizetype at = 4 * qsizetype(m_keys[i].matrix);
        if (m_keys[i].matrix >= 0 && at + 3 < picture.size())
            return {Rgb{picture[at + 1], picture[at + 2], picture[at + 3]}, bindA};
        return {Rgb{}, bindA};
    }
    // Any other effect number leaves the key black and fully transparent.
    return {Rgb{}, 0};
}
