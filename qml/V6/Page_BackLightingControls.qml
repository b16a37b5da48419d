import QtQuick
import "../common"
import "LedType.js" as LedType

// The backlight page's controls: built when the page is first on show. Each shows the
// page's state and writes back what the user chooses (re-binding after its own assignment).
Item {
    // The page whose state these controls show.
    property Item page

    // A heading shrinks its text to the room before the next control (long translations).
    component Heading: Text {
        required property real room
        width: Math.min(implicitWidth, room)
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size + 3
        color: enabled ? mainIten.globalSetting_color : mainIten.globalSetting_color_disable
    }

    Image { x: 55; y: 60; width: 630; source: mainIten.img_draw_line }
    Image { x: 55; y: 230; width: 630; source: mainIten.img_draw_line }

    Heading { objectName: "backlightHeading0"; x: 80; y: 70; room: 250 - 80 - 10
              text: mainIten.globalSetting_stringList[87] }
    Column {
        x: 80
        y: 110
        spacing: 5
        Repeater {
            model: page.rowCount
            // Radio buttons: a click on the checked row leaves it checked.
            delegate: Checkbox {
                id: row
                required property int index
                objectName: "backlightRow" + index
                chkStr: mainIten.globalSetting_stringList[88 + index]
                isSelect: page.effect === index
                onClicked: function (selected) {
                    page.effect = row.index
                    row.isSelect = Qt.binding(function () { return page.effect === row.index })
                }
            }
        }
    }

    Item {
        x: 250
        y: 70
        Heading { objectName: "backlightHeading1"; room: 500 - 250 - 10
                  text: mainIten.globalSetting_stringList[3] }
        Slider {
            id: speedSlider
            objectName: "backlightSpeed"
            y: 25
            currentIndex: page.speedLevel
            minIndex: 1
            onSliderClicked: function (index) {
                page.speedLevel = index
                speedSlider.currentIndex = Qt.binding(function () { return page.speedLevel })
            }
        }
    }
    Item {
        x: 250
        y: 150
        enabled: page.colorEnabled
        opacity: enabled ? 1 : 0.2
        Heading { objectName: "backlightHeading2"; room: 500 - 250 - 10
                  text: mainIten.globalSetting_stringList[92] }
        PaletteIndex {
            objectName: "backlightPalette"
            y: 25
            palette: page.palette
            index: page.colorIndex
            // Only a choice: there is no colour picker on this page.
            onSwatchClicked: function (i) { page.colorIndex = i }
            onLoopClicked: page.colorIndex = LedType.loopIndex
        }
    }
    Item {
        x: 500
        y: 70
        Heading { objectName: "backlightHeading3"; room: 685 - 500
                  text: mainIten.globalSetting_stringList[4] }
        Slider {
            id: brightnessSlider
            objectName: "backlightBrightness"
            y: 25
            currentIndex: page.brightnessLevel
            onSliderClicked: function (index) {
                page.brightnessLevel = index
                brightnessSlider.currentIndex = Qt.binding(function () { return page.brightnessLevel })
            }
        }
    }
    Item {
        x: 500
        y: 150
        enabled: page.directionEnabled
        opacity: enabled ? 1 : 0.2
        Heading { objectName: "backlightHeading4"; room: directionWheel.x - 5
                  text: mainIten.globalSetting_stringList[5] }
        SteeringWheel {
            id: directionWheel
            objectName: "backlightDirection"
            x: 90
            currentIndex: page.directionIndex
            onWheelClicked: function (index) {
                page.directionIndex = index
                directionWheel.currentIndex = Qt.binding(function () { return page.directionIndex })
            }
        }
    }

    Image {
        x: 640
        y: 240
        source: mainIten.img_fram_2btn
        Button_2state {
            objectName: "backlightReset"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            source0: mainIten.img_reset_0
            source1: mainIten.img_reset_1
            onClicked: page.pageReset()
        }
        Button_2state {
            objectName: "backlightSave"
            x: parent.width - width - 8
            anchors.verticalCenter: parent.verticalCenter
            source0: mainIten.img_apply_0
            source1: mainIten.img_apply_1
            onClicked: page.pageApply()
        }
    }
}
