#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

// The keys of a profile file, named once for the store, the bridge, the reader's slot and
// keyloomctl.
namespace keyloom::profileKeys {

inline const QString ledType = QStringLiteral("color/ledType");
inline const QString color = QStringLiteral("color/color");
inline const QString reportRate = QStringLiteral("sensor/reportRate_V7");

constexpr int matrixPositions = 128;
constexpr int ledTypeValues = 7;
constexpr int colorValues = 21;
constexpr int pictureCount = 5;
constexpr int pictureValues = 4 * matrixPositions; // key mode, red, green, blue per position

// "keydefine" + layout + "/" + position: the [low, high] bytes of one position's key code.
inline QString keydefine(quint8 layout, const QString &position)
{
    return QStringLiteral("keydefine%1/%2").arg(layout).arg(position);
}
inline QString keydefine(quint8 layout, int position)
{
    return keydefine(layout, QString::number(position));
}

inline QString userPicture(int index)
{
    return QStringLiteral("userPicture/%1").arg(index);
}

// A stored list as its texts. A value without a comma reads back as one text, which
// QVariant would split into characters; anything else that is not a list is empty.
inline QVariantList listValue(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::QVariantList:
        return stored.toList();
    case QMetaType::QStringList:
    case QMetaType::QString:
        return QVariant(stored.toStringList()).toList();
    default:
        return {};
    }
}

} // namespace keyloom::profileKeys
