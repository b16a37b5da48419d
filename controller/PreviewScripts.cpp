/*
 * Computes the preview's lookup tables once from the key rectangles. Keys sorted by packed
 * vertical centre are grouped into rows, and each row goes out twice: as a serpentine run of
 * matrix positions in rowScript and as a three-digit text list ordered by decreasing x. Two
 * colour-wave pictures are filled from each key's horizontal distance to the leftmost centre.
 * parseRowList reads the text lists back into positions.
 */
#include "controller/PreviewScripts.h"

#include <algorithm>
#include <cmath>

namespace {

// Ends each row in rowScript; the script always ends with one, even when there are no keys.
constexpr int kRowEnd = -1;
constexpr int kSwIdBits = 8;
// Only the low eight bits of a record number are packed, so sorting packed values orders by centre
// first and by record number second.
constexpr int kSwIdMask = (1 << kSwIdBits) - 1;

// Example: centre 40 and record 3 pack to 40 << 8 | 3 = 10243.
QList<int> packedCentres(const QList<PreviewKey> &keys, bool horizontal)
{
    QList<int> packed;
    packed.reserve(keys.size());
    for (const PreviewKey &key : keys)
        packed.append(((horizontal ? key.centreX() : key.centreY()) << kSwIdBits) | (key.swId & kSwIdMask));
    std::sort(packed.begin(), packed.end());
    return packed;
}

// Example: 7 becomes "007", so parseRowList can cut a row list every three characters.
QString threeDigits(int value)
{
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

void setWaveEntry(QList<int> &picture, int matrix, int r, int g, int b)
{
    // Entries for negative positions or positions past the picture's matrixCount are dropped.
    const qsizetype at = 3 * qsizetype(matrix);
    if (matrix < 0 || at + 2 >= picture.size())
        return;
    picture[at] = r;
    picture[at + 1] = g;
    picture[at + 2] = b;
}

int level(double v)
{
    // Maps 0..1 to 0..255, rounding down: 0.5 gives 127.
    return int(std::floor(255.0 * v));
}

} // namespace

PreviewScripts PreviewScripts::build(const QList<PreviewKey> &keys, int matrixCount)
{
    PreviewScripts s;
    s.keysPosX = packedCentres(keys, true);
    s.keysPosY = packedCentres(keys, false);
    s.posYId = QList<int>(keys.size(), 0);

    // Record number -> index in the key list.
    QList<int> bySwId(kSwIdMask + 1, -1);
    // A later key with the same record number overwrites an earlier one.
    for (int i = 0; i < keys.size(); ++i)
        bySwId[keys[i].swId & kSwIdMask] = i;

    QList<int> row;
    int rowNumber = 0;
    // Even rows run left to right by left x, odd rows right to left; the stable sort keeps the
    // vertical order of keys with equal x.
    auto closeRow = [&](bool newRowFollows) {
        QList<int> serpentine = row;
        std::stable_sort(serpentine.begin(), serpentine.end(), [&](int a, int b) {
            return rowNumber % 2 == 0 ? keys[a].x < keys[b].x : keys[a].x > keys[b].x;
        });
        for (int k : serpentine) {
            s.rowScript.append(keys[k].matrix);
            s.posYId[k] = rowNumber;
        }
        QList<int> byDecreasingX = row;
        std::stable_sort(byDecreasingX.begin(), byDecreasingX.end(),
                         [&](int a, int b) { return keys[a].x > keys[b].x; });
        QString list;
        for (int k : byDecreasingX)
            list += threeDigits(keys[k].matrix);
        s.rowLists.append(list);
        // Only a row with another after it gets -1 here; the last row's -1 is appended after the
        // loop.
        if (newRowFollows)
            s.rowScript.append(kRowEnd);
        row.clear();
        ++rowNumber;
    };

    int previous = -1;
    // A key starts a new row when its centre lies more than half the previous key's height below
    // the previous centre. Example: previous centre 20 and height 18 give a limit of 29, so a
    // centre of 30 starts a new row and 29 does not.
    for (int packed : s.keysPosY) {
        const int k = bySwId[packed & kSwIdMask];
        if (k < 0)
            continue;
        if (previous >= 0
            && keys[k].centreY() > keys[previous].centreY() + keys[previous].height / 2.0)
            closeRow(true);
        row.append(k);
        previous = k;
    }
    if (!row.isEmpty())
        closeRow(false);
    s.rowScript.append(kRowEnd);

    s.wavePicture1 = QList<int>(3 * qsizetype(std::max(matrixCount, 0)), 0);
    s.wavePicture2 = s.wavePicture1;
    if (!s.keysPosX.isEmpty()) {
        // The leftmost and rightmost centres bound the wave; shifting right by eight drops the
        // record number.
        const int x0 = s.keysPosX.first() >> kSwIdBits;
        const int xEnd = s.keysPosX.last() >> kSwIdBits;
        const double span = xEnd - x0;
        for (const PreviewKey &key : keys) {
            // All keys in one column: the whole picture takes the wave's first colour.
            const double dx = key.centreX() - x0;
            // t1 runs from 0 to 3 across the span: red fades to green, green to blue, blue back to
            // red. Example: a key a third of the way across has t1 = 1, giving red 0 and green
            // 255.
            const double t1 = span > 0 ? dx * 3 / span : 0.0;
            if (t1 <= 1)
                setWaveEntry(s.wavePicture1, key.matrix, level(1 - t1), level(t1), 0);
            else if (t1 <= 2)
                setWaveEntry(s.wavePicture1, key.matrix, 0, level(2 - t1), level(t1 - 1));
            else
                setWaveEntry(s.wavePicture1, key.matrix, level(t1 - 2), 0, level(3 - t1));

            // t2 runs from 0 to 4 in four segments: red to green, green to blue, blue back to
            // green, green to red.
            const double t2 = span > 0 ? dx * 4 / span : 0.0;
            if (t2 <= 1)
                setWaveEntry(s.wavePicture2, key.matrix, level(1 - t2), level(t2), 0);
            else if (t2 <= 2)
                setWaveEntry(s.wavePicture2, key.matrix, 0, level(2 - t2), level(t2 - 1));
            else if (t2 <= 3)
                setWaveEntry(s.wavePicture2, key.matrix, 0, level(t2 - 2), level(3 - t2));
            else
                setWaveEntry(s.wavePicture2, key.matrix, level(t2 - 3), level(4 - t2), 0);
        }
    }
    return s;
}

QList<int> PreviewScripts::parseRowList(const QString &rowList)
{
    QList<int> positions;
    // Trailing characters short of three are ignored, and a group that is not a number reads as 0.
    for (qsizetype i = 0; i + 3 <= rowList.size(); i += 3)
        positions.append(rowList.mid(i, 3).toInt());
    return positions;
}
