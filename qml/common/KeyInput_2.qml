import QtQuick

// Captures one key: a click clears the box and arms it (or disarms it); the next key event
// handed to detectKeyboard is taken.
Image {
    id: keyInput_2

    property int keycode: -1
    property bool capturing: false
    readonly property alias hovered: area.containsMouse
    readonly property string keyName: {
        var name = keycode < 0 ? undefined : _KeyCodeString.keycodeTostr(keycode)
        return name === undefined ? "" : name
    }

    signal inputComplete(int usbCode)

    source: mainIten.img_slider_BASE
    width: 151
    height: 23

    function detectKeyboard(isDown, usbCode) {
        if (!capturing)
            return
        keycode = _KeyCodeString.keycodeTostr(usbCode) === undefined ? -1 : usbCode
        capturing = false
        inputComplete(usbCode)
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "black"
    }
    Text {
        anchors.centerIn: parent
        text: keyInput_2.keyName === "" ? "KEY\u3010 PRESS ANY \u3011" : "KEY \u3010 " + keyInput_2.keyName + " \u3011"
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: (keyInput_2.capturing || area.containsMouse) ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            keyInput_2.keycode = -1
            keyInput_2.capturing = !keyInput_2.capturing
        }
    }
}
