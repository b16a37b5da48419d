#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct ControllerState;

// The keyboard's settings as the interface sees them: each setter writes the current
// profile first and then sends to the keyboard through the device link; several getters
// answer from the current profile. Channels are 0..255 in the interface and the profile
// files and 6-bit in the keyboard.
//
// Lists may arrive shorter than a full keyboard (the pages send two or four values per
// key-matrix position of the hardware definition): missing values count as 0, values
// beyond the expected length are ignored, and nothing is read past the end of a list.
class DeviceSettings
{
public:
    explicit DeviceSettings(ControllerState &state);

    static constexpr int keyMatrixBytes = 256;
    static constexpr int keyMatrixHalf = 128;
    static constexpr int colorBlockBytes = 64;
    static constexpr int pictureBlockBytes = 128;
    // The picture option that stores a picture without sending it.
    static constexpr uchar storeOnly = 255;
    // The device index whose report rate the profile keeps.
    static constexpr uint reportRateDevice = 1;

    void setReportRate(uchar rate);
    void setKeyboardMode(uchar mode);
    void setButtonSensitivity(uchar sens1);
    void setLedType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color, uchar bl0,
                    uchar bl1);
    void setKeyMatrix(const QVariantList &src256);
    void setUserPicture(uchar index, uchar option, const QVariantList &src512);
    void setRecoveryData();
    // A number outside 0 .. maxProfile - 1 changes nothing: later profile writes would
    // otherwise go nowhere, or to another profile once cut to a byte.
    void setCurrentProfile(int profile);
    void setColor(const QVariantList &src21);

    // "unknown" without an answer, else "HH.LL" in upper-case hex.
    QString fwVersion();
    QVariant hwMode() const;
    QVariant reportRate() const;
    QVariant keyboardMode();
    QVariant buttonSensitivity();
    // The stored seven values (texts), or an empty list when missing or not seven long.
    QVariantList ledType() const;
    // 256 bytes from the keyboard; zeros where it does not answer.
    QVariantList keyMatrix();
    // Exactly 512 values: the stored picture, or zeros when missing or of another length.
    QVariantList userPicture(uchar index) const;
    QVariant currentProfile() const;
    // The stored 21 values (texts), or an empty list when missing or not 21 long.
    QVariantList color() const;

    // Copies the keyboard's lighting and palette into the current profile; each key stays
    // as it was when the keyboard does not answer.
    void syncLed();

    // Switches the keyboard to profile and sends everything the profile stores: key matrix,
    // palette, the picture its lighting shows, lighting; all as one operation, so no other
    // command lands in between. Returns what was sent, in order ("profile", "key matrix",
    // "palette", "picture N", "lighting"); empty for a profile that does not exist.
    QStringList applyProfile(int profile);
    // The current profile's key matrix as 256 byte values; positions it lacks come from the
    // factory profile.
    QVariantList storedKeyMatrix() const;

    // Lighting types that show a user picture: firstPictureType + picture number.
    static constexpr int firstPictureType = 0x33;

    // The background reader's report of lighting changed on the keyboard: stores the seven
    // values as "color/ledType" of the current profile. False for a report that is not
    // seven values long.
    bool storeReportedLedType(const QVariantList &ledType);

    static QString versionText(ushort version);
    // The low 8 bits of a value's integer part; 0 for anything that is not a number.
    static uchar byteOf(const QVariant &value);
    // 0..255 to the keyboard's 0..63.
    static uchar channelToKeyboard(const QVariant &value);
    // The keyboard's 0..63 to 0..255; a keyboard that answers more than 6 bits gets its
    // brightest colour, never a value the interface cannot show.
    static int channelFromKeyboard(uchar value) { return qMin<int>(value, maxKeyboardChannel) * 4; }
    static constexpr int maxKeyboardChannel = 63;

private:
    // The sending halves of the setters, without the write to the profile.
    void sendKeyMatrix(const QVariantList &src256);
    void sendUserPicture(uchar index, const QVariantList &src512);
    void sendColor(const QVariantList &src21);

    void write(const QString &key, const QVariant &value);
    QVariant read(const QString &key) const;

    ControllerState &m_state;
};
