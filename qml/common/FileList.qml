import QtQuick

// A list of names (textX, editable in place) with a right-hand note (textR). A left click
// selects a row or, on the selected row, clears the selection; a right click is reported.
Rectangle {
    id: fileList

    property ListModel model: ListModel {}
    property int currentIndex: -1
    // The row whose name is being edited, -1 when none.
    property int editingIndex: -1
    // False: clicking the selected row keeps it selected (used by FileListButton).
    property bool toggleSelection: true
    readonly property alias contentY: list.contentY
    readonly property bool scrollable: list.contentHeight > list.height

    signal listElementClicked(int index)
    signal listElementRightBtnClicked(int index)
    signal editFileName_completed(string oldName, string newName)

    width: 151
    height: 200
    color: "black"

    function editFileName(index) {
        if (index < 0 || index >= model.count)
            return
        list.positionViewAtIndex(index, ListView.Contain)
        var row = list.itemAtIndex(index)
        if (row)
            row.startEdit()
    }

    function rowClicked(index) {
        currentIndex = (toggleSelection && index === currentIndex) ? -1 : index
        listElementClicked(currentIndex)
    }

    Connections {
        target: fileList.model
        function onCountChanged() {
            if (fileList.model.count === 0)
                fileList.currentIndex = -1
        }
    }

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: fileList.model

        delegate: Item {
            id: row
            objectName: "fileRow" + index
            required property int index
            required property string textX
            required property string textR
            readonly property bool editing: fileList.editingIndex === index
            readonly property bool lit: rowArea.containsMouse || index === fileList.currentIndex
            width: list.width
            height: 20

            function startEdit() {
                fileList.editingIndex = index
                nameInput.forceActiveFocus()
                nameInput.selectAll()
            }

            function finishEdit() {
                var oldName = textX
                var newName = nameInput.text
                fileList.editingIndex = -1
                fileList.model.setProperty(index, "textX", newName)
                nameInput.focus = false
                fileList.editFileName_completed(oldName, newName)
            }

            TextInput {
                id: nameInput
                objectName: "nameInput"
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 10 - rightText.width
                clip: true
                readOnly: !row.editing
                selectByMouse: row.editing
                text: row.textX
                font.family: mainIten.globalSetting_fontFamily
                font.pixelSize: mainIten.globalSetting_size
                color: (row.lit || row.editing) ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
                selectionColor: mainIten.globalSetting_color
                selectedTextColor: "black"
                Keys.onReturnPressed: row.finishEdit()
                Keys.onEnterPressed: row.finishEdit()
                onActiveFocusChanged: {
                    // Leaving the field without Return keeps the stored name.
                    if (!activeFocus && row.editing) {
                        fileList.editingIndex = -1
                        text = Qt.binding(function () { return row.textX })
                    }
                }
            }
            Text {
                id: rightText
                anchors.right: parent.right
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                text: row.textR
                font.family: mainIten.globalSetting_fontFamily
                font.pixelSize: mainIten.globalSetting_size
                color: row.lit ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
            }
            Image {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                source: mainIten.img_draw_line
            }
            MouseArea {
                id: rowArea
                anchors.fill: parent
                enabled: !row.editing
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: function (mouse) {
                    if (mouse.button === Qt.RightButton)
                        fileList.listElementRightBtnClicked(row.index)
                    else
                        fileList.rowClicked(row.index)
                }
            }
        }
    }

    Rectangle {
        id: scrollThumb
        objectName: "scrollThumb"
        visible: fileList.scrollable
        x: fileList.width - width
        y: list.visibleArea.yPosition * fileList.height
        width: 5
        height: Math.max(10, list.visibleArea.heightRatio * fileList.height)
        opacity: 0.5
        color: mainIten.globalSetting_color
        MouseArea {
            anchors.fill: parent
            property real grabY: 0
            onPressed: function (mouse) { grabY = mouse.y }
            onPositionChanged: function (mouse) {
                var top = scrollThumb.mapToItem(fileList, 0, mouse.y).y - grabY
                var range = fileList.height - scrollThumb.height
                var rate = range > 0 ? Math.max(0, Math.min(1, top / range)) : 0
                list.contentY = list.originY + rate * (list.contentHeight - list.height)
            }
        }
    }
}
