import QtQuick

// A small translucent menu of 45 x 20 entries. It stays open until an entry is clicked;
// the entry closes it first and then reports itself.
Rectangle {
    id: contextMenu
    width: 45
    height: column.height
    color: "#20000000"
    visible: false
    opacity: 0
    z: 50

    property var items: []
    // The entries are built on the first opening: the menu is hidden at start-up.
    property bool built: false

    signal triggered(int index)

    function open(px, py) {
        // A fade-out still running would hide the menu again at its end.
        if (closeAnim.running)
            closeAnim.complete()
        x = px
        y = py
        built = true
        visible = true
        openAnim.restart()
    }

    function close() {
        if (!visible || closeAnim.running)
            return
        openAnim.stop()
        closeAnim.start()
    }

    NumberAnimation {
        id: openAnim
        target: contextMenu
        property: "opacity"
        from: 0
        to: 1
        easing.type: Easing.OutExpo
        duration: 1.5 * mainIten.animation_speed
    }
    NumberAnimation {
        id: closeAnim
        target: contextMenu
        property: "opacity"
        from: 1
        to: 0
        easing.type: Easing.OutExpo
        duration: mainIten.animation_speed
        onStopped: contextMenu.visible = false
    }

    Column {
        id: column
        Repeater {
            model: contextMenu.built ? contextMenu.items : []
            delegate: Item {
                id: menuEntry
                objectName: "contextEntry" + index
                width: 45
                height: 20
                required property int index
                required property string modelData
                Text {
                    anchors.centerIn: parent
                    text: menuEntry.modelData
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size
                    color: entryArea.containsMouse ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
                    // The panel is nearly clear: an outline keeps the words readable over anything.
                    style: Text.Outline
                    styleColor: "#E0000000"
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        contextMenu.close()
                        contextMenu.triggered(menuEntry.index)
                    }
                }
            }
        }
    }
}
