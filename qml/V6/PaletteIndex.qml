import QtQuick
import "../common"

// The palette index: seven palette swatches and, to their right, the loop box. index 0-6
// is the current swatch, 7 is loop. A click on a swatch emits swatchClicked, on the loop box
// loopClicked; the owner makes the choice current.
Item {
    id: paletteIndex

    property int index: 7
    // 21 numbers: red, green, blue of colours 0-6.
    property var palette: []
    // The global settings page's text colours have no loop.
    property bool loopShown: true

    signal swatchClicked(int index)
    signal loopClicked

    width: loopShown ? strip.width + 5 + loopBox.width : strip.width
    height: strip.height

    function colorAt(i) {
        if (!palette || palette.length < 3 * i + 3)
            return "black"
        return Qt.rgba(palette[3 * i] / 255, palette[3 * i + 1] / 255, palette[3 * i + 2] / 255, 1)
    }

    Image {
        id: strip
        width: 145
        height: 31
        source: mainIten.img_draw_paletteIndex

        Repeater {
            model: 7
            delegate: Item {
                id: cell
                required property int index
                objectName: "paletteCell" + index
                x: index * 21
                width: 19
                height: 31

                Rectangle {
                    x: 2
                    y: 10
                    width: 15
                    height: 15
                    color: paletteIndex.colorAt(cell.index)
                    border.width: cellArea.containsMouse ? 1 : 0
                    border.color: mainIten.globalSetting_color
                }
                Rectangle {
                    width: 19
                    height: 3
                    visible: paletteIndex.index === cell.index
                    color: mainIten.globalSetting_color
                }
                MouseArea {
                    id: cellArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        ui_View.playMedia_Index(0x04)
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
        isSelect: paletteIndex.index === 7
        onClicked: function (selected) {
            loopBox.isSelect = Qt.binding(function () { return paletteIndex.index === 7 })
            paletteIndex.loopClicked()
        }
    }
}
