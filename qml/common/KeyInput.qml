import QtQuick

// Shows one key by name; a click clears it. dragOver lights the border while a key of the
// keyboard picture is dragged over the box.
Rectangle {
    id: keyInput

    property int keycode: -1
    property bool dragOver: false
    readonly property alias hovered: area.containsMouse

    signal clearKey

    width: 65
    height: 23
    color: "black"
    border.width: 1
    border.color: (area.containsMouse || dragOver) ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable

    function setKeycodeUSB(code) {
        keycode = _KeyCodeString.keycodeTostr(code) === undefined ? -1 : code
    }

    readonly property string keyName: {
        var name = keycode < 0 ? undefined : _KeyCodeString.keycodeTostr(keycode)
        return name === undefined ? "" : name
    }

    Text {
        anchors.centerIn: parent
        text: area.containsMouse ? "\u2573" : (keyInput.keyName === "" ? "\u3010 KEYS \u3011" : keyInput.keyName)
        font.family: "Arial"
        font.pixelSize: 10
        color: keyInput.border.color
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            keyInput.keycode = -1
            keyInput.clearKey()
        }
    }
}
