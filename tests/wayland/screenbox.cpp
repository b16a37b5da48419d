// Prints where a window shows on the X screen: the bounding box "x y width height" of the
// rows and columns that hold at least `minRun` pixels brighter than the black background
// (a pointer sprite is too small to count). Prints "none" when there is no such box.
//   screenbox [MINRUN]

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const int minRun = argc > 1 ? QByteArray(argv[1]).toInt() : 64;
    const QImage image = app.primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<int> rows(size_t(image.height())), columns(size_t(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qRed(p) > 6 || qGreen(p) > 6 || qBlue(p) > 6) {
                ++rows[size_t(y)];
                ++columns[size_t(x)];
            }
        }
    }
    const auto span = [minRun](const std::vector<int> &counts, int &first, int &last) {
        first = -1;
        last = -1;
        for (int i = 0; i < int(counts.size()); ++i) {
            if (counts[size_t(i)] >= minRun) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        return first >= 0;
    };
    int x0, x1, y0, y1;
    if (!span(columns, x0, x1) || !span(rows, y0, y1)) {
        std::puts("none");
        return 0;
    }
    std::printf("%d %d %d %d\n", x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    return 0;
}
