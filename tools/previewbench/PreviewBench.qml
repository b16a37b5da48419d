import QtQuick
import "qrc:/modules/qml/V6"

// The program's window as the colour page shows it: backgrounds, the page's background and
// the preview's keyboard picture where the page puts it; plus the frame floor, a single
// 2 x 2 rectangle that changes colour at the preview's frame rate.
Item {
    id: bench
    width: 1000
    height: 600

    readonly property string skinPath: "file:modules/img/skin1/"
    readonly property alias model: model_Color
    property bool floorRunning: false
    property bool floorFlip: false

    Image {
        anchors.fill: parent
        source: bench.skinPath + "background.png"
    }
    Image {
        anchors.fill: parent
        source: bench.skinPath + "frame/frameBackground.png"
    }
    Image {
        id: pageBackground
        x: 171
        y: 96
        source: bench.skinPath + "list_center/fnColorBackground.png"
    }
    Model_Color_V6 {
        id: model_Color
        objectName: "model"
        backdrop: pageBackground
        x: 171 + 1 + 22
        y: 96 + 68 + 29
        skinPath: bench.skinPath
    }
    Rectangle {
        id: floorDot
        x: 600
        y: 520
        width: 2
        height: 2
        color: bench.floorFlip ? "red" : "blue"
    }
    Timer {
        interval: model_Color.legends.frameInterval
        repeat: true
        running: bench.floorRunning
        onTriggered: bench.floorFlip = !bench.floorFlip
    }
}
