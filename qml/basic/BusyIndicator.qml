import QtQuick

// "LOADING ......" pulsing while the interface is protected; nothing runs otherwise.
Text {
    id: busyIndicator
    property bool running: false

    visible: running
    text: "LOADING ......"
    font.bold: true
    font.family: mainIten.globalSetting_fontFamily
    font.pixelSize: mainIten.globalSetting_size
    color: mainIten.globalSetting_color

    SequentialAnimation on opacity {
        running: busyIndicator.running
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
        NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
    }
}
