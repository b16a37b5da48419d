import QtQuick
import "../common"
import "LedType.js" as LedType

// The backlight page: the second lighting zone, carried in the last two lighting bytes.
// Its own buttons act at once, without the busy overlay.
Item {
    id: page_BackLighting
    objectName: "page_BackLighting"
    width: 759
    height: 442

    // Before the keyboard is read.
    readonly property var builtinPalette: [255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255,
                                           255, 0, 255, 255, 255, 255]
    readonly property int rowCount: 4

    property int effect: 0
    property alias palette: paletteIndex.palette

    readonly property alias speedSlider: speedSlider
    readonly property alias brightnessSlider: brightnessSlider
    readonly property alias paletteIndex: paletteIndex
    readonly property alias direction: directionWheel

    readonly property bool colorEnabled: effect >= 0 && effect <= 2
    readonly property bool directionEnabled: effect === 2

    function syncColor() {
        var colors = LedType.numbers(ui_View.ui_B0H_GetColor())
        if (colors.length > 0)
            palette = colors
    }

    function showBacklight(bl0, bl1) {
        var b = LedType.unpackBacklight(bl0, bl1)
        effect = b.effect
        brightnessSlider.currentIndex = b.brightness
        speedSlider.currentIndex = b.speed
        paletteIndex.index = b.colorIndex
        directionWheel.currentIndex = b.direction
    }

    function initUI() {
        syncColor()
        var led = LedType.numbers(ui_View.ui_88H_GetLEDType())
        if (LedType.isComplete(led))
            showBacklight(led[5], led[6])
    }

    function pageReset() {
        var led = LedType.numbers(ui_View.loadDefaultProfile("color/ledType"))
        if (LedType.isComplete(led))
            showBacklight(led[5], led[6])
    }

    // The main lighting bytes go back as the profile holds them (a profile that never stored
    // any takes the factory ones, so saving the backlight never darkens the main lighting).
    function pageApply() {
        var bl = LedType.packBacklight(effect, brightnessSlider.currentIndex, speedSlider.currentIndex,
                                       paletteIndex.index, directionWheel.currentIndex)
        var led = LedType.numbers(ui_View.ui_88H_GetLEDType())
        if (!LedType.isComplete(led))
            led = LedType.numbers(ui_View.loadDefaultProfile("color/ledType"))
        if (!LedType.isComplete(led))
            led = [0, 0, 0, 0, 0]
        ui_View.ui_08H_SetLEDType(led[0], led[1], led[2], led[3], led[4], bl[0], bl[1])
    }

    function translateStrings() {
        // The texts are bound to the interface strings.
    }

    Component.onCompleted: palette = builtinPalette
    onVisibleChanged: if (visible) syncColor()

    Image {
        asynchronous: true
        source: page_BackLighting.visible ? mainIten.img_fnCommonBackground : ""
    }
    Image { x: 55; y: 60; width: 630; source: mainIten.img_draw_line }
    Image { x: 55; y: 230; width: 630; source: mainIten.img_draw_line }

    component Heading: Text {
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size + 3
        color: enabled ? mainIten.globalSetting_color : mainIten.globalSetting_color_disable
    }

    Heading { x: 80; y: 70; text: mainIten.globalSetting_stringList[87] }
    Column {
        x: 80
        y: 110
        spacing: 5
        Repeater {
            model: page_BackLighting.rowCount
            // Radio buttons: a click on the checked row leaves it checked.
            delegate: Checkbox {
                id: row
                required property int index
                objectName: "backlightRow" + index
                chkStr: mainIten.globalSetting_stringList[88 + index]
                isSelect: page_BackLighting.effect === index
                onClicked: function (selected) {
                    page_BackLighting.effect = row.index
                    row.isSelect = Qt.binding(function () { return page_BackLighting.effect === row.index })
                }
            }
        }
    }

    Item {
        x: 250
        y: 70
        Heading { text: mainIten.globalSetting_stringList[3] }
        Slider {
            id: speedSlider
            objectName: "backlightSpeed"
            y: 25
            currentIndex: 4
            minIndex: 1
        }
    }
    Item {
        x: 250
        y: 150
        enabled: page_BackLighting.colorEnabled
        opacity: enabled ? 1 : 0.2
        Heading { text: mainIten.globalSetting_stringList[92] }
        PaletteIndex {
            id: paletteIndex
            objectName: "backlightPalette"
            y: 25
            index: 7
        }
    }
    Item {
        x: 500
        y: 70
        Heading { text: mainIten.globalSetting_stringList[4] }
        Slider {
            id: brightnessSlider
            objectName: "backlightBrightness"
            y: 25
            currentIndex: 7
        }
    }
    Item {
        x: 500
        y: 150
        enabled: page_BackLighting.directionEnabled
        opacity: enabled ? 1 : 0.2
        Heading { text: mainIten.globalSetting_stringList[5] }
        SteeringWheel {
            id: directionWheel
            objectName: "backlightDirection"
            x: 90
            currentIndex: 1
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
            onClicked: page_BackLighting.pageReset()
        }
        Button_2state {
            objectName: "backlightSave"
            x: parent.width - width - 8
            anchors.verticalCenter: parent.verticalCenter
            source0: mainIten.img_apply_0
            source1: mainIten.img_apply_1
            onClicked: page_BackLighting.pageApply()
        }
    }
}
