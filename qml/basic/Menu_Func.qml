import QtQuick

// The function menu: key assignment, macros, colour, backlight. Nothing is chosen at first;
// clicking the chosen entry again clears the choice.
Item {
    id: menu_Func
    width: 150
    height: column.height

    property int currentIndex: -1
    // The entries are built when the menu first appears: it is hidden at start-up.
    property bool built: false
    onVisibleChanged: if (visible) built = true

    signal indexChanged_btn(int index)

    readonly property var iconNames: ["fnKeydefine", "fnMacro", "fnColor", "fnColor"]
    readonly property var stringIndexes: [74, 75, 76, 86]

    function setSkin() {
        for (var i = 0; i < entries.count; ++i) {
            var base = mainIten.skinPath + "list_fn/" + iconNames[i]
            entries.setProperty(i, "icon0", base + "_0.png")
            entries.setProperty(i, "icon1", base + "_1.png")
        }
    }

    function translateStrings() {
        for (var i = 0; i < entries.count; ++i)
            entries.setProperty(i, "label", mainIten.globalSetting_stringList[stringIndexes[i]])
    }

    function select(index) {
        currentIndex = (index === currentIndex) ? -1 : index
        indexChanged_btn(currentIndex)
    }

    ListModel { id: entries }

    Component.onCompleted: {
        for (var i = 0; i < iconNames.length; ++i)
            entries.append({ icon0: "", icon1: "", label: "" })
        setSkin()
        translateStrings()
    }

    Column {
        id: column
        spacing: 10
        Repeater {
            model: menu_Func.built ? entries : null
            delegate: Item {
                id: entry
                objectName: "fnEntry" + index
                width: 150
                height: 37
                required property int index
                required property string icon0
                required property string icon1
                required property string label
                readonly property bool current: menu_Func.currentIndex === index

                Image {
                    anchors.fill: parent
                    source: entryArea.containsMouse ? mainIten.img_listFnBtn_1 : mainIten.img_listFnBtn_0
                }
                Image {
                    id: icon
                    objectName: "fnIcon"
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: 4
                    source: entry.current ? entry.icon1 : entry.icon0
                }
                Text {
                    objectName: "fnLabel"
                    x: icon.x + icon.width + 15
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: 4
                    text: entry.label
                    font.bold: true
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size
                    color: (entry.current || entryArea.containsMouse) ? mainIten.globalSetting_color
                                                                      : mainIten.globalSetting_color_enable
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: menu_Func.select(entry.index)
                }
            }
        }
    }
}
