import QtQuick

// Painting over the keyboard picture: a drag draws a selection rectangle from the press
// point to the cursor; every key whose rectangle overlaps or touches it is selected. With
// no drag in progress the selection is the point under the cursor, so a click without
// movement selects the keys under that point. `painted` reports the keys selected when the
// button is released.
MouseArea {
    id: paintArea

    // Key items (x, y, width, height in keyLayer's coordinates; matrix; isSelect).
    property var keys: []
    property Item keyLayer
    // Border and fill (at alpha 0x80) of the selection rectangle.
    property color paintColor: "white"

    readonly property bool dragging: pressed && (Math.abs(mouseX - pressX) > 0 || Math.abs(mouseY - pressY) > 0)
    readonly property alias selection: band

    property real pressX: 0
    property real pressY: 0
    // Where the rectangle and the framed keys show the cursor. A mouse may report a few
    // hundred moves a second and each drawn move repaints the whole rectangle, so they
    // follow the cursor at most once per frame of the preview beneath (the release takes the
    // exact point).
    property real shownX: 0
    property real shownY: 0
    readonly property int frameInterval: keyLayer && keyLayer.legends ? keyLayer.legends.frameInterval : 0

    signal painted(var matrixPositions)

    hoverEnabled: true

    // The selection in keyLayer's coordinates: [left, top, right, bottom], or null.
    function currentSelection() {
        if (pressed)
            return rectOf(pressX, pressY, mouseX, mouseY)
        if (containsMouse)
            return rectOf(mouseX, mouseY, mouseX, mouseY)
        return null
    }
    function rectOf(x0, y0, x1, y1) {
        var a = keyLayer ? mapToItem(keyLayer, Math.min(x0, x1), Math.min(y0, y1)) : Qt.point(x0, y0)
        var b = keyLayer ? mapToItem(keyLayer, Math.max(x0, x1), Math.max(y0, y1)) : Qt.point(x1, y1)
        return [a.x, a.y, b.x, b.y]
    }
    function touches(key, r) {
        return key.x <= r[2] && r[0] <= key.x + key.width && key.y <= r[3] && r[1] <= key.y + key.height
    }
    function showSelection() {
        shownX = mouseX
        shownY = mouseY
        var r = enabled ? currentSelection() : null
        for (var i = 0; i < keys.length; ++i) {
            var selected = r !== null && touches(keys[i], r)
            if (keys[i].isSelect !== selected)
                keys[i].isSelect = selected
        }
    }
    function clearSelection() {
        for (var i = 0; i < keys.length; ++i)
            keys[i].isSelect = false
    }

    // Shows a move now, or with the next frame when one was shown less than a frame ago.
    function followCursor() {
        if (frameTimer.running) {
            frameTimer.pending = true
        } else {
            showSelection()
            frameTimer.start()
        }
    }
    Timer {
        id: frameTimer
        property bool pending: false
        interval: paintArea.frameInterval
        onTriggered: {
            if (pending) {
                pending = false
                paintArea.showSelection()
                start()
            }
        }
    }

    onPressed: function (mouse) {
        pressX = mouse.x
        pressY = mouse.y
        showSelection()
    }
    onPositionChanged: followCursor()
    onContainsMouseChanged: showSelection()
    onEnabledChanged: if (!enabled) clearSelection()
    onReleased: function (mouse) {
        frameTimer.stop()
        frameTimer.pending = false
        var r = rectOf(pressX, pressY, mouse.x, mouse.y)
        var positions = []
        for (var i = 0; i < keys.length; ++i) {
            var selected = touches(keys[i], r)
            keys[i].isSelect = selected
            if (selected)
                positions.push(keys[i].matrix)
        }
        painted(positions)
    }

    Rectangle {
        id: band
        objectName: "selectionRectangle"
        visible: paintArea.pressed
        x: Math.min(paintArea.pressX, paintArea.shownX)
        y: Math.min(paintArea.pressY, paintArea.shownY)
        width: Math.abs(paintArea.shownX - paintArea.pressX)
        height: Math.abs(paintArea.shownY - paintArea.pressY)
        color: Qt.rgba(paintArea.paintColor.r, paintArea.paintColor.g, paintArea.paintColor.b, 0x80 / 255)
        border.width: 1
        border.color: paintArea.paintColor
    }
}
