import QtQuick

// A key of the preview with its key record: record number, matrix position, centre and row.
// Its colour and alpha live in the effect engine, indexed by swId (keyColor, keyAlpha).
Key_Color {
    id: key_ColorPro

    property int swId: 0
    property int matrix: -1
    // Centre of the key and its row (0 = top), set when the picture is built.
    property int x0: x + Math.floor(width / 2)
    property int y0: y + Math.floor(height / 2)
    property int posYId: 0
}
