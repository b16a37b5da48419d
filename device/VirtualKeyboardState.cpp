#include "device/VirtualKeyboardState.h"

#include <QJsonArray>

namespace {

template<size_t N>
QString toHex(const std::array<uchar, N> &bytes)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes.data()), N).toHex());
}

template<size_t N>
void fromHex(const QJsonValue &value, std::array<uchar, N> &bytes)
{
    const QByteArray raw = QByteArray::fromHex(value.toString().toLatin1());
    if (raw.size() == qsizetype(N))
        std::copy(raw.begin(), raw.end(), bytes.begin());
}

bool isZero(const VirtualProfile::Block &block)
{
    return std::all_of(block.begin(), block.end(), [](uchar b) { return b == 0; });
}

} // namespace

VirtualKeyboardState VirtualKeyboardState::factory()
{
    VirtualKeyboardState state;
    // Seven colours at full strength: red, green, blue, yellow, cyan, magenta, white. The
    // keyboard keeps 6-bit channels, so full strength reads back as 252.
    static constexpr uchar full = 252;
    static constexpr uchar colours[7][3] = {{full, 0, 0}, {0, full, 0}, {0, 0, full}, {full, full, 0},
                                            {0, full, full}, {full, 0, full}, {full, full, full}};
    for (VirtualProfile &profile : state.profiles) {
        for (int c = 0; c < 7; ++c)
            for (int ch = 0; ch < 3; ++ch)
                profile.palette[size_t(c * 3 + ch)] = colours[c][ch];
        // Wave in all colours at full brightness, backlight on: what a keyboard shows out of the box.
        profile.lighting = {2, 63, 4, 0, 7, 224, 60};
    }
    return state;
}

QJsonObject VirtualKeyboardState::toJson() const
{
    QJsonArray profileList;
    for (const VirtualProfile &profile : profiles) {
        QJsonArray pictureList;
        for (const VirtualProfile::Block &block : profile.pictures)
            pictureList.append(toHex(block));
        profileList.append(QJsonObject{
            {"keyMatrix", toHex(profile.keyMatrix)},
            {"palette", toHex(profile.palette)},
            {"pictures", pictureList},
            {"lighting", toHex(profile.lighting)},
            {"options", toHex(profile.options)},
            {"sensitivity", int(profile.sensitivity)},
        });
    }
    // Only the slots in use, so the file stays small.
    QJsonObject macroMap;
    for (int slot = 0; slot < macroSlots; ++slot)
        if (!isZero(macros[size_t(slot)]))
            macroMap.insert(QString::number(slot), toHex(macros[size_t(slot)]));
    return QJsonObject{
        {"profiles", profileList},
        {"macros", macroMap},
        {"currentProfile", int(currentProfile)},
        {"firmwareVersion", int(firmwareVersion)},
        {"layoutMode", int(layoutMode)},
        {"bootLoader", bootLoader},
    };
}

VirtualKeyboardState VirtualKeyboardState::fromJson(const QJsonObject &json)
{
    VirtualKeyboardState state = factory();
    const QJsonArray profileList = json.value("profiles").toArray();
    for (int i = 0; i < profileCount && i < profileList.size(); ++i) {
        const QJsonObject p = profileList.at(i).toObject();
        VirtualProfile &profile = state.profiles[size_t(i)];
        fromHex(p.value("keyMatrix"), profile.keyMatrix);
        fromHex(p.value("palette"), profile.palette);
        const QJsonArray pictureList = p.value("pictures").toArray();
        for (int b = 0; b < int(profile.pictures.size()) && b < pictureList.size(); ++b)
            fromHex(pictureList.at(b), profile.pictures[size_t(b)]);
        fromHex(p.value("lighting"), profile.lighting);
        fromHex(p.value("options"), profile.options);
        profile.sensitivity = uchar(p.value("sensitivity").toInt(profile.sensitivity));
    }
    const QJsonObject macroMap = json.value("macros").toObject();
    for (auto it = macroMap.begin(); it != macroMap.end(); ++it) {
        bool ok = false;
        const int slot = it.key().toInt(&ok);
        if (ok && slot >= 0 && slot < macroSlots)
            fromHex(it.value(), state.macros[size_t(slot)]);
    }
    const int current = json.value("currentProfile").toInt(0);
    state.currentProfile = uchar(current >= 0 && current < profileCount ? current : 0);
    state.firmwareVersion = quint16(json.value("firmwareVersion").toInt(state.firmwareVersion));
    state.layoutMode = uchar(json.value("layoutMode").toInt(0) & 3);
    state.bootLoader = json.value("bootLoader").toBool(false);
    return state;
}
