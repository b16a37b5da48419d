import QtQuick

// A face like DropdownList's; a click asks for a fresh list and drops down a FileList.
// Choosing a row rolls it back up.
Item {
    id: fileListButton

    property alias model: fileList.model
    property alias currentIndex: fileList.currentIndex
    property bool opened: false
    readonly property bool animating: openAnim.running || closeAnim.running
    readonly property alias fileList: fileList

    signal requestToUpdateList
    signal listElementClicked(int index)

    width: 151
    height: face.height
    z: (opened || animating) ? 100 : 0

    function setCurIndex(index) { fileList.currentIndex = index }
    function getCurIndex() { return fileList.currentIndex }

    function open() {
        if (closeAnim.running)
            closeAnim.complete()
        if (opened)
            return
        opened = true
        requestToUpdateList()
        dropArea.visible = true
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

    Rectangle {
        anchors.fill: face
        color: "black"
    }
    Image {
        id: face
        width: fileListButton.width
        source: mainIten.img_slider_BASE
    }
    Text {
        x: 10
        anchors.verticalCenter: face.verticalCenter
        width: face.width - 30
        elide: Text.ElideRight
        text: (fileList.currentIndex >= 0 && fileList.currentIndex < fileList.model.count)
              ? fileList.model.get(fileList.currentIndex).textX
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
        onClicked: fileListButton.opened ? fileListButton.close() : fileListButton.open()
    }

    Item {
        id: dropArea
        y: face.height
        width: fileListButton.width
        height: panel.height
        clip: true
        visible: false

        Image {
            id: panel
            y: -height
            width: fileListButton.width
            height: 160
            source: mainIten.img_filelist_BASE
            FileList {
                id: fileList
                x: 2
                y: 2
                width: parent.width - 4
                height: parent.height - 4
                toggleSelection: false
                onListElementClicked: function (index) {
                    fileListButton.close()
                    fileListButton.listElementClicked(index)
                }
            }
        }
    }

    NumberAnimation {
        id: openAnim
        target: panel; property: "y"; from: -panel.height; to: 0
        easing.type: Easing.OutQuad; duration: 0.5 * mainIten.animation_speed
    }
    NumberAnimation {
        id: closeAnim
        target: panel; property: "y"; from: 0; to: -panel.height
        easing.type: Easing.OutQuad; duration: 0.5 * mainIten.animation_speed
        onStopped: dropArea.visible = false
    }
}
