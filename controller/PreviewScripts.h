#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One key of the keyboard picture as the lighting preview sees it: its record number,
// matrix position, face rectangle and default usage code.
struct PreviewKey
{
    int swId = 0;
    int matrix = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int defaultCode = -1;

    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

// The tables the preview computes once from the key positions, so that its ticks only
// index them.
struct PreviewScripts
{
    // (centre << 8) | swId for every key, ascending.
    QList<int> keysPosX;
    QList<int> keysPosY;
    // Matrix positions row by row in serpentine order, each row followed by -1.
    QList<int> rowScript;
    // Per row: its matrix positions by decreasing left x, three digits each.
    QStringList rowLists;
    // Row number of every key, indexed like the key list.
    QList<int> posYId;
    // Three values per matrix position.
    QList<int> wavePicture1;
    QList<int> wavePicture2;

    static PreviewScripts build(const QList<PreviewKey> &keys, int matrixCount);
    // The matrix positions of a row list, in their order.
    static QList<int> parseRowList(const QString &rowList);
};
