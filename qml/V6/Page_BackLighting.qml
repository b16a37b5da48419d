import QtQuick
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

    // What the controls show. The controls themselves are built when the page is first on
    // show (start-up only reads the backlight into these).
    property int effect: 0
    property int speedLevel: 4
    property int brightnessLevel: 7
    property int colorIndex: 7
    property int directionIndex: 1
    property var palette: builtinPalette
    property bool shown: false

    readonly property bool colorEnabled: effect >= 0 && effect <= 2
    readonly property bool directionEnabled: effect === 2

    function syncColor() {
        var colors = LedType.numbers(ui_View.ui_B0H_GetColor())
        if (colors.length >= 21)
            palette = colors.slice(0, 21)
    }

    function showBacklight(bl0, bl1) {
        var b = LedType.unpackBacklight(bl0, bl1)
        effect = b.effect
        brightnessLevel = b.brightness
        speedLevel = b.speed
        colorIndex = b.colorIndex
        directionIndex = b.direction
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
        var bl = LedType.packBacklight(effect, brightnessLevel, speedLevel, colorIndex, directionIndex)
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

    onVisibleChanged: {
        if (visible && !shown) {
            shown = true
            content.setSource("Page_BackLightingControls.qml", { page: page_BackLighting })
        }
        if (visible)
            syncColor()
    }

    Image {
        asynchronous: true
        source: page_BackLighting.visible ? mainIten.img_fnCommonBackground : ""
    }

    // The controls, built when the page is first on show (start-up only reads the state).
    Loader {
        id: content
        anchors.fill: parent
    }
}
