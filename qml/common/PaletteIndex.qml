import QtQuick

// Seven colour swatches on draw_paletteIndex.png: a click makes a swatch current; a bar
// marks the current one. With loopShown a "loop" check box follows 5 px to the right,
// current when currentIndex is 7.
Item {
    id: paletteIndex

    // Seven colours, swatch i showing colors[i].
    property var colors: []
    property int currentIndex: 0
    property bool loopShown: false
    readonly property int cellCount: 7

    signal swatchClicked(int index)
    signal loopClicked

    width: loopShown ? strip.width + 5 + loopBox.width : strip.width
    height: strip.height

    Image {
        id: strip
        width: 145
        height: 31
        source: mainIten.img_draw_paletteIndex

        Repeater {
            model: paletteIndex.cellCount
            delegate: Item {
                id: cell
                objectName: "paletteCell" + index
                required property int index
                x: index * 21
                width: 19
                height: 31
                Rectangle {
                    objectName: "swatch"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 10
                    width: 15
                    height: 15
                    color: paletteIndex.colors[cell.index] !== undefined ? paletteIndex.colors[cell.index] : "black"
                    border.width: cellArea.containsMouse ? 1 : 0
                    border.color: mainIten.globalSetting_color
                }
                Rectangle {
                    objectName: "currentBar"
                    width: 19
                    height: 3
                    color: mainIten.globalSetting_color
                    visible: paletteIndex.currentIndex === cell.index
                }
                MouseArea {
                    id: cellArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        paletteIndex.currentIndex = cell.index
                        paletteIndex.swatchClicked(cell.index)
                    }
                }
            }
        }
    }

    Checkbox {
        id: loopBox
        objectName: "loopBox"
        x: strip.width + 5
        anchors.verticalCenter: strip.verticalCenter
        visible: paletteIndex.loopShown
        chkStr: mainIten.globalSetting_stringList[2]
        isSelect: paletteIndex.currentIndex === paletteIndex.cellCount
        onClicked: {
            paletteIndex.currentIndex = paletteIndex.cellCount
            loopBox.isSelect = Qt.binding(function () { return paletteIndex.currentIndex === paletteIndex.cellCount })
            paletteIndex.loopClicked()
        }
    }
}
