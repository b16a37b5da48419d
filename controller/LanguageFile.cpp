/*
 * Reads one language file through QSettings into a LanguageFile and computes the check code that
 * verified() compares with the stored "font/cs". The code depends only on the summed lengths of
 * the numbered strings.
 */
#include "controller/LanguageFile.h"

#include <QSettings>

namespace {
// A value holding an unquoted comma reads back as a list; show the text that was written.
QString text(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QString lowByte(qint64 value)
{
    return QString::number(value & 0xFF);
}
} // namespace

QString LanguageFile::checkCode(qint64 sum)
{
    // Four low bytes written in decimal and concatenated, so the code has no fixed length: sum 100
    // gives "174", "31", "88" and "1", that is "17431881".
    return lowByte(sum + 74) + lowByte(sum - 69) + lowByte(70 * sum) + lowByte(sum / 70);
}

LanguageFile LanguageFile::read(const QString &path)
{
    const QSettings file(path, QSettings::IniFormat);
    LanguageFile language;
    language.strings << text(file, QStringLiteral("font/family"));
    const int total = file.value(QStringLiteral("font/total")).toInt();
    language.countInRange = total >= 0 && total <= maxStrings;
    language.storedCode = text(file, QStringLiteral("font/cs"));

    qint64 sum = 0;
    // The clamp keeps a huge or negative total from driving the loop, while countInRange still
    // records it so verified() fails; the family string is left out of the sum.
    const int count = qBound(0, total, maxStrings);
    for (int k = 1; k <= count; ++k) {
        const QString string = text(file, QStringLiteral("strings/") + QString::number(k));
        language.strings << string;
        sum += string.size();
    }
    for (int m = 0; m < 4; ++m)
        language.messages << text(file, QStringLiteral("msg/") + QString::number(m));
    for (const char *key : {"connected", "absent", "noAccess"})
        language.keyboardTexts << text(file, QStringLiteral("keyboard/") + QLatin1String(key));
    language.captureUnavailable = text(file, QStringLiteral("capture/unavailable"));
    language.requiredCode = checkCode(sum);
    return language;
}
