import QtQuick

// The interface's root. Invisible until the start-up sequence calls run().
Item {
    id: mainIten
    width: 1000
    height: 600
    visible: false

    // Set by initUI(); the start-up sequence guarantees it happens before run().
    property bool initialized: false
    property bool busy: false

    // A key of the desktop went down or up (USB usage code); the pages that record or
    // preview keys listen to it.
    signal msg_KB(bool isDown, int usbCode)

    function initUI() {
        initialized = true
    }

    function run() {
        visible = true
    }

    function zzzWombal() {
    }

    function detectKeyboard(isDown, usbCode) {
        msg_KB(isDown, usbCode)
    }

    // Mouse buttons are accepted and not used.
    function detectMouse(isDown, vellCode, x, y) {
    }

    // Busy guard: the view takes no input until the interval has passed.
    function setProtectUI(interval) {
        busy = true
        ui_View.setEnabled(false)
        protectTimer.interval = interval
        protectTimer.restart()
    }

    Timer {
        id: protectTimer
        repeat: false
        onTriggered: {
            ui_View.setEnabled(true)
            mainIten.busy = false
        }
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        color: "#E0181C22"
        border.color: "#FF00C8D8"
        border.width: 1

        Text {
            anchors.centerIn: parent
            text: "Keyloom"
            color: "#FF00FFFF"
            font.pixelSize: 28
            font.family: "Arial"
        }
    }

    Item {
        id: busyIndicator
        anchors.centerIn: parent
        width: 48
        height: 48
        visible: mainIten.busy

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.color: "#FF00FFFF"
            border.width: 4
        }
        Rectangle {
            width: 12; height: 12; radius: 6
            color: "#FF00FFFF"
            x: parent.width / 2 - width / 2
            y: -2
        }
        RotationAnimation on rotation {
            running: busyIndicator.visible
            from: 0; to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
