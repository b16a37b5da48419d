import QtQuick

// A face showing the chosen item; a click drops the item list down below it or rolls it
// back up. Asked to close while still opening, it finishes opening first.
Item {
    id: dropdownList

    property ListModel model: ListModel {}
    property int currentIndex: -1
    // Where the list is heading: true from the start of opening to the start of closing.
    property bool opened: false
    readonly property bool animating: openAnim.running || closeAnim.running
    readonly property int rowHeight: face.height
    readonly property int rowsHeight: model.count > 0 ? model.count * (rowHeight - 1) + 1 : 0
    readonly property alias rowsY: rows.y

    signal listOpened
    signal listClosed
    signal listElementClicked(int index)

    width: 151
    height: face.height
    z: (opened || animating) ? 100 : 0

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    function open() {
        if (closeAnim.running)
            closeAnim.complete()
        if (opened)
            return
        opened = true
        dropArea.visible = true
        listOpened()
        openAnim.start()
    }

    function close() {
        if (closeAnim.running || (!opened && !openAnim.running))
            return
        if (openAnim.running)
            openAnim.complete()
        opened = false
        closeAnim.start()
    }

    function scrollDuration() {
        return mainIten.animation_speed * (0.1 + 0.05 * model.count)
    }

    Rectangle {
        anchors.fill: face
        color: "black"
    }
    Image {
        id: face
        width: dropdownList.width
        source: mainIten.img_slider_BASE
    }
    Text {
        x: 10
        anchors.verticalCenter: face.verticalCenter
        width: face.width - 30
        elide: Text.ElideRight
        text: (dropdownList.currentIndex >= 0 && dropdownList.currentIndex < dropdownList.model.count)
              ? dropdownList.model.get(dropdownList.currentIndex).textX
              : "\u3010 " + mainIten.globalSetting_stringList[1] + " \u3011"
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: faceArea.containsMouse ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
    }
    Text {
        anchors.right: face.right
        anchors.rightMargin: 10
        anchors.verticalCenter: face.verticalCenter
        text: "\u25BC"
        font.family: "Arial"
        font.bold: true
        font.pixelSize: mainIten.globalSetting_size
        color: faceArea.containsMouse ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
    }
    MouseArea {
        id: faceArea
        anchors.fill: face
        hoverEnabled: true
        onClicked: dropdownList.opened ? dropdownList.close() : dropdownList.open()
    }

    Item {
        id: dropArea
        y: face.height - 1
        width: dropdownList.width
        height: dropdownList.rowsHeight
        clip: true
        visible: false

        Item {
            id: rows
            y: -dropdownList.rowsHeight
            width: parent.width
            height: dropdownList.rowsHeight
            Repeater {
                model: dropdownList.model
                delegate: Item {
                    id: row
                    objectName: "dropdownRow" + index
                    required property int index
                    required property string textX
                    y: index * (dropdownList.rowHeight - 1)
                    width: rows.width
                    height: dropdownList.rowHeight
                    Rectangle {
                        anchors.fill: parent
                        color: "black"
                    }
                    Image {
                        anchors.fill: parent
                        source: mainIten.img_slider_BASE
                    }
                    Text {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.textX
                        font.family: mainIten.globalSetting_fontFamily
                        font.pixelSize: mainIten.globalSetting_size
                        color: (rowArea.containsMouse || row.index === dropdownList.currentIndex)
                               ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
                    }
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            dropdownList.currentIndex = row.index
                            dropdownList.close()
                            dropdownList.listElementClicked(row.index)
                        }
                    }
                }
            }
        }
    }

    NumberAnimation {
        id: openAnim
        target: rows; property: "y"; from: -dropdownList.rowsHeight; to: 0
        easing.type: Easing.OutQuad; duration: dropdownList.scrollDuration()
    }
    NumberAnimation {
        id: closeAnim
        target: rows; property: "y"; from: 0; to: -dropdownList.rowsHeight
        easing.type: Easing.OutQuad; duration: dropdownList.scrollDuration()
        onStopped: {
            dropArea.visible = false
            dropdownList.listClosed()
        }
    }
}
