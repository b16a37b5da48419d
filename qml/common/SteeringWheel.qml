import QtQuick

// A cross of five cells; only the right (1) and left (2) cells can be chosen.
Item {
    id: steeringWheel

    property int currentIndex: 1

    signal wheelClicked(int index)

    width: 61
    height: 61

    // [x, y, index (-1: not selectable), mark]
    readonly property var cells: [[20, 0, -1, ""], [0, 20, 2, "\u25C4"], [20, 20, -1, ""],
                                  [40, 20, 1, "\u25BA"], [20, 40, -1, ""]]

    Repeater {
        model: steeringWheel.cells
        delegate: BorderImage {
            id: cell
            required property var modelData
            required property int index
            readonly property int wheelIndex: modelData[2]
            objectName: "wheelCell" + index
            x: modelData[0]
            y: modelData[1]
            width: 21
            height: 21
            border { left: 3; right: 3; top: 3; bottom: 3 }
            source: (wheelIndex >= 0 && (steeringWheel.currentIndex === wheelIndex || cellArea.containsMouse))
                    ? mainIten.img_slider_FILLER_1 : mainIten.img_slider_FILLER_0
            Text {
                anchors.centerIn: parent
                text: cell.modelData[3]
                font.family: "Arial"
                font.bold: true
                font.pixelSize: 12
                color: "black"
            }
            MouseArea {
                id: cellArea
                anchors.fill: parent
                enabled: cell.wheelIndex >= 0
                hoverEnabled: true
                onClicked: {
                    steeringWheel.currentIndex = cell.wheelIndex
                    steeringWheel.wheelClicked(cell.wheelIndex)
                }
            }
        }
    }
}
