#pragma once

#include <QString>
#include <QStringList>

// One language file "i18n/lang_<code>.ini" as read for the interface: the font family and
// the interface strings, the four warning texts, the notice of the macro page, and whether its check code ("font/cs")
// matches the strings. A missing file reads as an empty family, no strings and empty
// messages, whose check code never matches.
struct LanguageFile
{
    // A language file never needs more; a larger "font/total" is a damaged file.
    static constexpr int maxStrings = 4096;

    QStringList strings;  // [font family, string 1, ..., string N]
    QStringList messages; // msg/0 .. msg/3
    // The frame's keyboard state, section [keyboard]: connected (%1: firmware version),
    // absent, noAccess; empty where the file has none.
    QStringList keyboardTexts;
    // [capture] unavailable: the macro page's notice when no key capture is possible;
    // empty where the file has none.
    QString captureUnavailable;
    QString storedCode;   // "font/cs"
    QString requiredCode; // the check code of the strings read
    bool countInRange = true; // "font/total" lies in 0 .. maxStrings

    bool verified() const { return countInRange && requiredCode == storedCode; }

    static LanguageFile read(const QString &path);
    // The check code of strings whose lengths add up to sum (UTF-16 code units).
    static QString checkCode(qint64 sum);
};
