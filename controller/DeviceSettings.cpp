/*
 * Translates between the interface's values and the keyboard's commands, with the current profile
 * file as the record of what was set. Setters store through write, which goes to whichever profile
 * object the shared state holds at that moment, and then call a send helper that turns values into
 * bytes and issues the device commands. applyProfile reuses the send helpers to replay a stored
 * profile without rewriting it. Exchanges of several commands run inside one Hid_Thread::Operation
 * so they stay together, and each device call is skipped when no link is attached.
 */
#include "controller/DeviceSettings.h"

#include "controller/ControllerState.h"
#include "controller/ProfileKeys.h"
#include "controller/ProfileStore.h"
#include "device/Hid_Thread.h"

#include <QSettings>
#include <QStringList>

#include <array>
#include <cmath>

using namespace keyloom;

namespace {

// A list cut or padded with zeros to its expected length, its elements unchanged.
QVariantList fitted(const QVariantList &values, int length)
{
    // Five values fitted to three keep the first three; two values fitted to four gain two
    // trailing zeros.
    QVariantList result = values.mid(0, length);
    while (result.size() < length)
        result.append(0);
    return result;
}

QVariantList integers(std::initializer_list<uchar> bytes)
{
    QVariantList values;
    for (uchar b : bytes)
        values.append(int(b));
    return values;
}

QVariant elementOr0(const QVariantList &values, int index)
{
    // An index past the end yields 0 instead of an out-of-range access, which is how short lists
    // from the pages stay harmless.
    return index < values.size() ? values.at(index) : QVariant(0);
}

} // namespace

DeviceSettings::DeviceSettings(ControllerState &state)
    : m_state(state)
{
}

// Whole numbers take the integer path; doubles, floats and texts that are not integers are
// truncated toward zero. Only the low byte survives: 300 gives 44, -1 gives 255, "12.0" gives 12.
// NaN, infinity, magnitudes above 1e15 and non-numeric text give 0.
uchar DeviceSettings::byteOf(const QVariant &value)
{
    bool ok = false;
    qlonglong whole = value.toLongLong(&ok);
    if (!ok || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        // Numbers from the interface arrive as doubles; texts may hold "12.0".
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number) || std::fabs(number) > 1e15)
            return 0;
        whole = qlonglong(std::trunc(number));
    }
    return uchar(whole & 0xFF);
}

// Truncates, then divides by four to fit 6 bits: 255 gives 63, 128 gives 32, 3 gives 0;
// non-numbers and non-finite values give 0.
uchar DeviceSettings::channelToKeyboard(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) > 1e15)
        return 0;
    return uchar((qlonglong(std::trunc(number)) / 4) & 0xFF);
}

QString DeviceSettings::versionText(ushort version)
{
    if (version == 0)
        return QStringLiteral("unknown");
    // High byte before the dot, low byte after, two hex digits each: 0x0102 gives "01.02", 0x1a0b
    // gives "1A.0B".
    return QStringLiteral("%1.%2")
        .arg(version >> 8, 2, 16, QLatin1Char('0'))
        .arg(version & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void DeviceSettings::write(const QString &key, const QVariant &value)
{
    // Without a current profile object the value is dropped, while the caller's device command
    // still goes out.
    if (QSettings *profile = m_state.currentProfileSettings())
        profile->setValue(key, value);
}

QVariant DeviceSettings::read(const QString &key) const
{
    const QSettings *profile = m_state.currentProfileSettings();
    return profile ? profile->value(key) : QVariant();
}

void DeviceSettings::setReportRate(uchar rate)
{
    // Only stored, never sent, and only while the link's current device is reportRateDevice;
    // without a link the value is dropped.
    if (m_state.deviceLink && m_state.deviceLink->currentDevice() == reportRateDevice)
        write(profileKeys::reportRate, int(rate));
}

void DeviceSettings::setKeyboardMode(uchar mode)
{
    if (!m_state.deviceLink)
        return;
    // The write is built from the read: nothing may change the options in between.
    Hid_Thread::Operation operation(m_state.deviceLink);
    uchar byte1 = 0, byte2 = 0, byte3 = 0;
    // Only the first option byte is replaced; the second and third go back as the keyboard
    // reported them.
    m_state.deviceLink->hid_82H_GetKeyboardoption(byte1, byte2, byte3);
    m_state.deviceLink->hid_02H_SetKeyboardoption(mode, byte2, byte3);
}

void DeviceSettings::setButtonSensitivity(uchar sens1)
{
    if (m_state.deviceLink)
        m_state.deviceLink->hid_04H_SetButtonSensitivity(sens1);
}

void DeviceSettings::setLedType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color,
                                uchar bl0, uchar bl1)
{
    write(profileKeys::ledType, integers({type, brightness, speed, direction, color, bl0, bl1}));
    if (m_state.deviceLink)
        m_state.deviceLink->hid_08H_SetLEDType(type, brightness, speed, direction, color, bl0, bl1);
}

void DeviceSettings::setKeyMatrix(const QVariantList &src256)
{
    // Position p stores elements 2p and 2p + 1 as its pair: position 3 takes elements 6 and 7,
    // zeros where the list is shorter.
    for (int p = 0; p < profileKeys::matrixPositions; ++p)
        write(profileKeys::keydefine(m_state.kbLayoutType, p),
              QVariantList{elementOr0(src256, 2 * p), elementOr0(src256, 2 * p + 1)});

    sendKeyMatrix(src256);
}

void DeviceSettings::sendKeyMatrix(const QVariantList &src256)
{
    // Zero-filled, so a short list sends zeros for the rest; bytes 0..127 go with 0CH and 128..255
    // with 0DH.
    std::array<uchar, keyMatrixBytes> block{};
    for (int j = 0; j < keyMatrixBytes && j < src256.size(); ++j)
        block[j] = byteOf(src256.at(j));
    if (m_state.deviceLink) {
        // Both halves land in the same profile: a profile switch may not come in between.
        Hid_Thread::Operation operation(m_state.deviceLink);
        m_state.deviceLink->hid_0CH_SetKeyMatrix_1(block.data());
        m_state.deviceLink->hid_0DH_SetKeyMatrix_2(block.data() + keyMatrixHalf);
    }
}

void DeviceSettings::setUserPicture(uchar index, uchar option, const QVariantList &src512)
{
    // Stored at full length, so that it reads back as the picture and not as zeros.
    write(profileKeys::userPicture(index), fitted(src512, profileKeys::pictureValues));
    // Option 255 only stores; any other option value also sends the picture.
    if (option != storeOnly)
        sendUserPicture(index, src512);
}

void DeviceSettings::sendUserPicture(uchar index, const QVariantList &src512)
{
    if (!m_state.deviceLink)
        return;

    // One plane per value of a position: key mode as it is, then red, green and blue.
    std::array<std::array<uchar, pictureBlockBytes>, 4> planes{};
    // Position k reads elements 4k to 4k + 3: for position 2, element 8 is the key mode sent as a
    // byte and elements 9, 10, 11 are red, green and blue scaled to 6 bits.
    for (int k = 0; k < profileKeys::matrixPositions; ++k) {
        planes[0][k] = byteOf(elementOr0(src512, 4 * k));
        for (int c = 1; c < 4; ++c)
            planes[c][k] = channelToKeyboard(elementOr0(src512, 4 * k + c));
    }
    Hid_Thread::Operation operation(m_state.deviceLink);
    // Four commands, planes 0 to 3 in order, inside one operation so no other command splits the
    // picture.
    for (uchar colorIndex = 0; colorIndex < 4; ++colorIndex)
        m_state.deviceLink->hid_12H_SetUserPicture(index, colorIndex, planes[colorIndex].data());
}

void DeviceSettings::setRecoveryData()
{
    if (m_state.deviceLink)
        m_state.deviceLink->hid_13H_SetRecoveryData();
}

void DeviceSettings::setCurrentProfile(int profile)
{
    // Out-of-range numbers leave both the state and the keyboard unchanged; with maxProfile 0
    // every number is refused.
    if (profile < 0 || profile >= m_state.maxProfile)
        return;
    m_state.currentProfile = quint8(profile);
    if (m_state.deviceLink)
        m_state.deviceLink->hid_21H_SetCurrentProfile(uchar(profile));
}

void DeviceSettings::setColor(const QVariantList &src21)
{
    write(profileKeys::color, fitted(src21, profileKeys::colorValues));
    sendColor(src21);
}

void DeviceSettings::sendColor(const QVariantList &src21)
{
    // Only the first 21 of the 64 bytes carry colour; the rest go out as zeros.
    std::array<uchar, colorBlockBytes> block{};
    for (int i = 0; i < profileKeys::colorValues && i < src21.size(); ++i)
        block[i] = channelToKeyboard(src21.at(i));
    if (m_state.deviceLink)
        m_state.deviceLink->hid_30H_SetSevenColor(block.data());
}

QString DeviceSettings::fwVersion()
{
    // Stays 0 without a link, which versionText shows as "unknown"; the mode byte is read and not
    // used.
    ushort version = 0;
    uchar mode = 0;
    if (m_state.deviceLink)
        m_state.deviceLink->hid_80H_GetFWVersion(version, mode);
    return versionText(version);
}

QVariant DeviceSettings::hwMode() const
{
    return int(m_state.kbLayoutType);
}

QVariant DeviceSettings::reportRate() const
{
    // The keyboard has no report-rate query; the pages expect 0.
    return 0;
}

QVariant DeviceSettings::keyboardMode()
{
    uchar byte1 = 0, byte2 = 0, byte3 = 0;
    if (m_state.deviceLink)
        m_state.deviceLink->hid_82H_GetKeyboardoption(byte1, byte2, byte3);
    return int(byte1);
}

QVariant DeviceSettings::buttonSensitivity()
{
    uchar sens1 = 0;
    if (m_state.deviceLink)
        m_state.deviceLink->hid_84H_GetButtonSensitivity(sens1);
    return int(sens1);
}

QVariantList DeviceSettings::ledType() const
{
    const QVariantList stored = profileKeys::listValue(read(profileKeys::ledType));
    return stored.size() == profileKeys::ledTypeValues ? stored : QVariantList();
}

QVariantList DeviceSettings::keyMatrix()
{
    std::array<uchar, keyMatrixBytes> block{};
    if (m_state.deviceLink) {
        // Both halves are read inside one operation so they come from the same profile; without a
        // link 256 zeros come back.
        Hid_Thread::Operation operation(m_state.deviceLink);
        m_state.deviceLink->hid_8CH_GetKeyMatrix_1(block.data());
        m_state.deviceLink->hid_8DH_GetKeyMatrix_2(block.data() + keyMatrixHalf);
    }
    QVariantList result;
    result.reserve(keyMatrixBytes);
    for (uchar b : block)
        result.append(int(b));
    return result;
}

QVariantList DeviceSettings::userPicture(uchar index) const
{
    const QVariantList stored = profileKeys::listValue(read(profileKeys::userPicture(index)));
    if (stored.size() == profileKeys::pictureValues)
        return stored;
    // Any stored list not exactly 512 long becomes zeros, so callers may index all 512 values.
    return QVariantList(profileKeys::pictureValues, 0);
}

QVariant DeviceSettings::currentProfile() const
{
    return int(m_state.currentProfile);
}

QVariantList DeviceSettings::color() const
{
    const QVariantList stored = profileKeys::listValue(read(profileKeys::color));
    return stored.size() == profileKeys::colorValues ? stored : QVariantList();
}

void DeviceSettings::syncLed()
{
    if (!m_state.deviceLink)
        return;
    Hid_Thread::Operation operation(m_state.deviceLink);
    uchar type = 0, brightness = 0, speed = 0, direction = 0, color = 0, bl0 = 0, bl1 = 0;
    // Each part is written only when its read succeeds, so a silent keyboard leaves that stored
    // part untouched.
    if (m_state.deviceLink->hid_88H_GetLEDType(type, brightness, speed, direction, color, bl0, bl1))
        write(profileKeys::ledType, integers({type, brightness, speed, direction, color, bl0, bl1}));

    std::array<uchar, colorBlockBytes> block{};
    if (m_state.deviceLink->hid_B0H_GetSevenColor(block.data())) {
        QVariantList channels;
        for (int i = 0; i < profileKeys::colorValues; ++i)
            channels.append(channelFromKeyboard(block[i]));
        write(profileKeys::color, channels);
    }
}

bool DeviceSettings::storeReportedLedType(const QVariantList &ledType)
{
    // Values are normalised through byteOf before storing: "300" is stored as 44.
    if (ledType.size() != profileKeys::ledTypeValues)
        return false;
    QVariantList values;
    for (const QVariant &v : ledType)
        values.append(int(byteOf(v)));
    write(profileKeys::ledType, values);
    return true;
}

QVariantList DeviceSettings::storedKeyMatrix() const
{
    const QSettings *profile = m_state.currentProfileSettings();
    const QSettings factory(ProfileStore::defaultProfilePath(), QSettings::IniFormat);
    QVariantList bytes;
    for (int p = 0; p < profileKeys::matrixPositions; ++p) {
        const QString key = profileKeys::keydefine(m_state.kbLayoutType, p);
        // Looked up per position: no profile object or a value that is not a pair falls back to
        // the factory profile's pair, and a pair missing there too gives zeros through byteOf.
        QVariantList pair = profile ? profileKeys::listValue(profile->value(key)) : QVariantList();
        if (pair.size() != 2)
            pair = profileKeys::listValue(factory.value(key));
        bytes << int(byteOf(pair.value(0))) << int(byteOf(pair.value(1)));
    }
    return bytes;
}

QStringList DeviceSettings::applyProfile(int profile)
{
    if (profile < 0 || profile >= m_state.maxProfile)
        return {};
    // Sent only: the profile file stays byte for byte as it is.
    Hid_Thread::Operation operation(m_state.deviceLink);
    setCurrentProfile(profile);
    QStringList done{QStringLiteral("profile")};
    sendKeyMatrix(storedKeyMatrix());
    done << QStringLiteral("key matrix");
    const QVariantList palette = color();
    if (!palette.isEmpty()) {
        sendColor(palette);
        done << QStringLiteral("palette");
    }
    const QVariantList lighting = ledType();
    if (!lighting.isEmpty()) {
        // The lighting type picks the picture: 0x33 shows picture 0, 0x35 picture 2; types below
        // 0x33 or past the last picture send none. A picture never stored goes out as zeros.
        const int picture = byteOf(lighting.first()) - firstPictureType;
        if (picture >= 0 && picture < profileKeys::pictureCount) {
            sendUserPicture(uchar(picture), userPicture(uchar(picture)));
            done << QStringLiteral("picture %1").arg(picture);
        }
        uchar v[profileKeys::ledTypeValues];
        for (int i = 0; i < profileKeys::ledTypeValues; ++i)
            v[i] = byteOf(lighting.at(i));
        // Lighting is sent last, after the picture it may show.
        if (m_state.deviceLink)
            m_state.deviceLink->hid_08H_SetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        done << QStringLiteral("lighting");
    }
    return done;
}
