#pragma once

#include "controller/PreviewScripts.h"

#include <QList>
#include <QRandomGenerator>

#include <array>
#include <functional>

// The lighting preview's effect engine: flat per-key colour state, the effect's start
// step, its per-key and engine tick steps and its reactions to key presses. It knows
// nothing of timers or of drawing: its owner calls tick() at interval() and draws legend().
class PreviewEngine
{
public:
    struct Rgb
    {
        int r = 0;
        int g = 0;
        int b = 0;
        bool operator==(const Rgb &) const = default;
    };
    // A key's legend: colour 0-255 per channel, alpha 0-255 (breathing gives fractions).
    struct Legend
    {
        Rgb colour;
        double alpha = 0;
    };
    struct Ring
    {
        bool enabled = false;
        int centreX = 0;
        int centreY = 0;
        int radius = 0;
    };
    struct Laser
    {
        int centre = -1;
        QList<int> down; // from the centre's place to the row list's start
        QList<int> up;   // from the centre's place to the row list's end
        int counter = 0;
    };

    static constexpr int kPaletteSize = 7;
    static constexpr int kPictureCount = 5;
    static constexpr int kFirstPictureEffect = 0x33;
    static constexpr int kRippleSlots = 3;
    static constexpr int kMaxBrightness = 7;

    // Timer interval of an effect in ms; speedLV 0 gives 0, unknown effects effect 0's.
    static int interval(int effect, int speedLV);
    // Effects whose ticks run every key's tick step before the engine's own.
    static bool hasKeyTick(int effect);
    // The effect whose timer and start step play(effect) selects: 0x01-0x0B, else 0.
    static int timerEffect(int effect);

    PreviewEngine();

    // The keyboard picture: keys in record order and the number of matrix positions.
    void setKeys(const QList<PreviewKey> &keys, int matrixCount);
    const QList<PreviewKey> &keys() const { return m_keys; }
    int matrixCount() const { return m_matrixCount; }
    // Index in keys() of the key at a matrix position, or -1.
    int keyAtMatrix(int matrix) const;
    // Builds the row-sweep script, row lists and wave pictures from the keys.
    void buildScripts();
    const PreviewScripts &scripts() const { return m_scripts; }

    // Settings of the colour page.
    int effectIndex = 0;
    int brightnessLV = kMaxBrightness;
    int speedLV = 4;
    int directLV = 1;
    int paletteIndex = 0;
    std::array<Rgb, kPaletteSize> palette;
    std::array<QList<int>, kPictureCount> pictures;

    // Running state.
    int loopIndex = 0;
    int count = 0;
    int playing() const { return m_playing; }

    // Makes effect's timer current and runs its start step. Returns the picture the
    // start step hands every key (three values per matrix position), or an empty list.
    QList<int> start(int effect);
    // One timer tick of the running effect: every key's step (where the effect has one),
    // then the engine's own.
    void tick();
    void keyTick();
    void engineTick();
    // A key press by usage code; false when no key of the picture has that default code.
    bool press(int usbCode);
    // Every key takes its colour from a picture of three values per matrix position.
    void applyPicture(const QList<int> &picture);

    // State of key i (index in keys()).
    Rgb keyColour(int i) const { return m_colour[i]; }
    int keyAlpha(int i) const { return m_alpha[i]; }
    void setKeyColour(int i, Rgb colour) { m_colour[i] = colour; }
    void setKeyAlpha(int i, int alpha) { m_alpha[i] = alpha; }
    // What key i's legend shows for the page's effect number.
    Legend legend(int i) const;

    int bindAlpha() const;
    // nearest(255 x brightness / 7): the alpha of a pressed key and of a laser.
    int pressAlpha() const;
    bool loop() const { return paletteIndex < 0 || paletteIndex >= kPaletteSize; }
    Rgb bindColour() const;
    Rgb loopColour() const { return palette[std::size_t(loopIndex) % kPaletteSize]; }

    const std::array<Ring, kRippleSlots> &ripples() const { return m_ripples; }
    int rippleIndex() const { return m_rippleIndex; }
    const Ring &vortex() const { return m_vortex; }
    const QList<Laser> &lasers() const { return m_lasers; }

    // Rain's key choice: a number in [0, 1) per drop. Seeded, or replaced by a fixed
    // sequence in tests.
    void seedRandom(quint32 seed)
    {
        m_random.seed(seed);
        m_randomSource = nullptr;
    }
    void setRandomSource(std::function<double()> source) { m_randomSource = std::move(source); }

private:
    void light(int i, bool advance);
    void fade(int i, int n);
    void advanceLoop() { loopIndex = (loopIndex + 1) % kPaletteSize; }
    void darkenAll();
    bool onRing(int i, const Ring &ring) const;
    void laserTick();

    QList<PreviewKey> m_keys;
    int m_matrixCount = 0;
    QList<int> m_keyAtMatrix;
    // Usage code -> matrix position of the key whose default code it is.
    QList<int> m_matrixOfCode;
    PreviewScripts m_scripts;
    QList<QList<int>> m_rowPositions;

    QList<Rgb> m_colour;
    QList<int> m_alpha;

    int m_playing = 0;
    std::array<Rgb, kPaletteSize> m_cyclePalette;
    std::array<Ring, kRippleSlots> m_ripples;
    int m_rippleIndex = 0;
    Ring m_vortex;
    QList<Laser> m_lasers;
    QRandomGenerator m_random;
    std::function<double()> m_randomSource;
};
