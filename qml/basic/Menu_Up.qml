import QtQuick
import "../common"

// The top bar: the global settings button on the left, the close button on the right.
Item {
    id: menu_Up
    width: 1000
    height: 46

    // Whether the global settings page is open (drawn by the settings button).
    property bool settingOpen: false

    signal settingClicked
    signal closeClicked

    Image {
        id: container
        anchors.fill: parent
        anchors.margins: 8
        asynchronous: true
        source: mainIten.img_listUpContainer
    }

    Image {
        id: btnSetting
        objectName: "btnSetting"
        x: container.x + 5
        y: container.y - 3
        source: (settingArea.containsMouse || menu_Up.settingOpen) ? mainIten.img_applicationSetting_1
                                                                    : mainIten.img_applicationSetting_0
        MouseArea {
            id: settingArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: menu_Up.settingClicked()
        }
    }

    Button_2state {
        id: btnClose
        objectName: "btnClose"
        x: container.x + container.width - 5 - width
        y: container.y - 3
        source0: mainIten.img_applicationMinimize_0
        source1: mainIten.img_applicationMinimize_1
        onClicked: menu_Up.closeClicked()
    }
}
