import QtQuick
import "../common"

// The profile menu: one entry per profile (P01, P02, ...). A left click chooses a profile,
// a right click opens load / save / reset / cancel for that entry.
Item {
    id: menu_Prof
    width: container.width
    height: container.height

    property int currentIndex: 0
    property int count: 4
    // The entries are built once initProfile() has told how many there are: building the
    // default four first would only throw them away.
    property bool countKnown: false
    // The entry the context menu was opened on.
    property int menuIndex: -1
    readonly property var menuStringIndexes: [84, 85, 77, 78]

    signal indexChanged_btn(int index)
    // The current profile's file was replaced (load, reset); the keyboard already has it.
    signal currentReplaced()

    function initProfile(max) {
        count = max
        countKnown = true
    }

    function translateStrings() {
        var texts = []
        for (var i = 0; i < menuStringIndexes.length; ++i)
            texts.push(mainIten.globalSetting_stringList[menuStringIndexes[i]])
        contextMenu.items = texts
    }

    function entryClicked(index) {
        if (index === currentIndex)
            return
        currentIndex = index
        indexChanged_btn(index)
    }

    function openMenu(index, px, py) {
        menuIndex = index
        contextMenu.open(px - 45, index * 26 + py + 85)
    }

    function menuTriggered(item) {
        var i = menuIndex
        if (item === 0) {
            ui_View.loadProfile(i)
            // The pages show the current profile: re-read it when its file changed.
            if (i === currentIndex)
                currentReplaced()
        } else if (item === 1) {
            ui_View.saveProfile(i)
        } else if (item === 2) {
            ui_View.resetProfile(i)
            if (i === currentIndex)
                currentReplaced()
        }
    }

    Component.onCompleted: translateStrings()

    Image {
        id: container
        // Read at once: the menu's width places it at the window's right edge.
        source: mainIten.img_listPfContainer
    }

    ListView {
        id: list
        objectName: "profileList"
        x: 23
        y: 97
        width: 49
        height: Math.min(menu_Prof.count, 10) * 26
        clip: true
        interactive: menu_Prof.count > 10
        model: menu_Prof.countKnown ? menu_Prof.count : 0
        delegate: Item {
            id: entry
            objectName: "profileEntry" + index
            width: 49
            height: 26
            required property int index
            readonly property bool current: menu_Prof.currentIndex === index

            Image {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                source: (entry.current || entryArea.containsMouse) ? mainIten.img_profileFW_1 : mainIten.img_profileFW_0
            }
            Text {
                x: icon.width + 2
                anchors.verticalCenter: parent.verticalCenter
                text: "P" + (entry.index + 1 < 10 ? "0" : "") + (entry.index + 1)
                font.bold: true
                font.family: "Arial"
                font.pixelSize: mainIten.globalSetting_size
                color: mainIten.globalSetting_color
            }
            MouseArea {
                id: entryArea
                anchors.fill: parent
                hoverEnabled: true
                // A single enum value is resolved when the document is compiled; an
                // expression such as "Qt.LeftButton | Qt.RightButton" would build the whole
                // Qt namespace's enum table while the interface starts.
                acceptedButtons: Qt.AllButtons
                onClicked: function (mouse) {
                    if (mouse.button === Qt.RightButton)
                        menu_Prof.openMenu(entry.index, mouse.x, mouse.y)
                    else if (mouse.button === Qt.LeftButton)
                        menu_Prof.entryClicked(entry.index)
                }
            }
        }
    }

    ContextMenu {
        id: contextMenu
        objectName: "profileContextMenu"
        onTriggered: function (item) { menu_Prof.menuTriggered(item) }
    }
}
