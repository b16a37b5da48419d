#pragma once

#include <QJsonObject>
#include <QtGlobal>

#include <array>

// What the virtual keyboard remembers, as plain data that tests can build and compare.
struct VirtualProfile
{
    static constexpr int pictureCount = 5;
    static constexpr int pictureBlocks = 4;
    using Block = std::array<uchar, 128>;

    std::array<uchar, 256> keyMatrix{};
    std::array<uchar, 64> palette{};
    std::array<Block, pictureCount * pictureBlocks> pictures{}; // picture * pictureBlocks + block
    std::array<uchar, 7> lighting{}; // type, brightness, speed, direction, color, bl0, bl1
    std::array<uchar, 3> options{};
    uchar sensitivity = 0;

    bool operator==(const VirtualProfile &) const = default;
};

struct VirtualKeyboardState
{
    static constexpr int profileCount = 10;
    static constexpr int macroSlots = 255;

    std::array<VirtualProfile, profileCount> profiles{};
    std::array<VirtualProfile::Block, macroSlots> macros{};
    uchar currentProfile = 0;
    quint16 firmwareVersion = 0x0105;
    uchar layoutMode = 0; // reported in bits 1-2 of answer byte 4 of 0x80
    bool bootLoader = false;

    bool operator==(const VirtualKeyboardState &) const = default;

    // The settings a keyboard leaves the factory with (and returns to on recovery).
    static VirtualKeyboardState factory();

    QJsonObject toJson() const;
    // Missing or malformed members keep the factory value.
    static VirtualKeyboardState fromJson(const QJsonObject &json);
};
