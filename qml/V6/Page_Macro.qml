import QtQuick
import "../common"

// Macros: the file list of the macro library on the left, the chosen file's actions on
// the right, recorded from the keyboard or put together with the editor in between.
// An action line is its value followed by its command right-aligned in the last 10
// characters ("A    [Down]", "250   [Delay]"); every change is stored at once.
Item {
    id: page_Macro
    objectName: "page_Macro"
    width: 759
    height: 442

    readonly property int commandLength: 10
    readonly property string downCommand: "[Down]"
    readonly property string upCommand: "[Up]"
    readonly property string delayCommand: "[Delay]"
    readonly property int minDelay: 10
    readonly property int maxDelay: 65535
    readonly property int defaultDelay: 1000
    readonly property int firstMouseCode: 0xF0
    readonly property var menuStringIndexes: [84, 85, 112, 78]

    property bool recording: false
    // One action line; copy keeps it after a paste, cut does not.
    property string clipboard: ""
    property bool copyFlag: true
    property int delay: defaultDelay
    // Shown in the action editor when key events cannot reach the page (empty: hidden).
    property string captureNotice: ""

    readonly property alias fileModel: fileModel
    readonly property alias actionModel: actionModel
    readonly property int currentFile: fileList.currentIndex
    readonly property int currentAction: actionList.currentIndex
    readonly property bool fileChosen: currentFile >= 0
    readonly property bool actionChosen: currentAction >= 0 && currentAction < actionModel.count

    function initUI() {
        refreshFiles()
        checkCapture()
    }

    function translateStrings() {
        var list = mainIten.globalSetting_stringList
        contextMenu.items = menuStringIndexes.map(function (i) { return list[i] })
        checkCapture()
    }

    // Without a way to see the desktop's keys, recording and the key field would wait for
    // keys that never come: the page says so instead, and no recording starts (it would
    // replace the file's actions with nothing). Asked again whenever the page shows or a
    // recording is asked for, since a source can come (or go) while the program runs.
    function checkCapture() {
        if (typeof ui_View === "undefined" || ui_View === null)
            return
        captureNotice = ui_View.keyCaptureAvailable() ? "" : ui_View.keyCaptureNotice()
    }

    // The name of the chosen file, "" when none is chosen.
    function currentName() {
        return fileChosen && currentFile < fileModel.count ? fileModel.get(currentFile).textX : ""
    }

    // The macro file names, each without its ".bin".
    function macroNames() {
        return (ui_View.getMacroIniNames() || []).map(function (n) { return String(n).slice(0, -4) })
    }

    // Shows the names; the file called chosen stays chosen, else none is and no actions show.
    function showFiles(names, chosen) {
        fileList.currentIndex = -1
        fileModel.clear()
        for (var i = 0; i < names.length; ++i) {
            fileModel.append({ "textX": names[i], "textR": "" })
            if (chosen !== "" && names[i] === chosen)
                fileList.currentIndex = i
        }
        if (!fileChosen) {
            actionList.currentIndex = -1
            actionModel.clear()
        }
    }

    function refreshFiles() {
        showFiles(macroNames(), currentName())
    }

    function loadActions() {
        actionModel.clear()
        if (!fileChosen)
            return
        var lines = ui_View.loadMacroIni(currentName()) || []
        for (var i = 0; i < lines.length; ++i) {
            var line = String(lines[i])
            var split = Math.max(0, line.length - commandLength)
            actionModel.append({ "textX": line.slice(0, split), "textR": line.slice(split) })
        }
    }

    function actionLines() {
        var lines = []
        for (var i = 0; i < actionModel.count; ++i) {
            var row = actionModel.get(i)
            lines.push(row.textX + row.textR)
        }
        return lines
    }

    // The list as it is on screen goes to the file; if that fails the list is emptied, so
    // nothing is shown that is not stored.
    function store() {
        if (ui_View.saveMacroIni(currentName(), actionLines()) !== true)
            actionModel.clear()
    }

    function commandText(command) {
        var padding = commandLength - command.length
        return (padding > 0 ? " ".repeat(padding) : "") + command
    }

    function makeAction(value, command) {
        return { "textX": String(value), "textR": commandText(command) }
    }

    // Puts the actions in front of the selected one (which stays selected) or at the end.
    function insertActions(actions) {
        var at = actionChosen ? currentAction : actionModel.count
        for (var i = 0; i < actions.length; ++i)
            actionModel.insert(at + i, actions[i])
        if (actionChosen)
            actionList.currentIndex = currentAction + actions.length
        store()
    }

    function pressAndRelease(name) {
        return [makeAction(name, downCommand), makeAction(name, upCommand)]
    }

    function startRecording() {
        checkCapture()
        if (!fileChosen || recording || captureNotice !== "")
            return
        actionList.currentIndex = -1
        actionModel.clear()
        if (currentName() !== "")
            recording = true
    }

    function stopRecording() {
        if (!recording)
            return
        recording = false
        store()
    }

    function detectKeyboard(isDown, usbCode) {
        keyInput_2.detectKeyboard(isDown, usbCode)
        if (!recording)
            return
        var name = _KeyCodeString.keycodeTostr(usbCode)
        if (name !== undefined)
            actionModel.append(makeAction(name, isDown ? downCommand : upCommand))
    }

    function deleteAction() {
        if (!actionChosen)
            return
        actionModel.remove(currentAction)
        actionList.currentIndex = -1
        store()
    }

    function cutAction() {
        if (!actionChosen)
            return
        clipboard = actionLines()[currentAction]
        copyFlag = false
        deleteAction()
    }

    function copyAction() {
        if (!actionChosen)
            return
        clipboard = actionLines()[currentAction]
        copyFlag = true
    }

    function pasteAction() {
        if (clipboard === "" || !fileChosen)
            return
        var split = Math.max(0, clipboard.length - commandLength)
        var action = { "textX": clipboard.slice(0, split), "textR": clipboard.slice(split) }
        if (!copyFlag)
            clipboard = ""
        insertActions([action])
    }

    function addKey() {
        if (fileChosen && keyInput_2.keyName !== "")
            insertActions(pressAndRelease(keyInput_2.keyName))
    }

    function addMouse() {
        var name = _KeyCodeString.mousecodeTostr(firstMouseCode + mouseList.currentIndex)
        if (fileChosen && name !== undefined)
            insertActions(pressAndRelease(name))
    }

    // The typed delay, at least 10 ms; a number past the field's largest is its largest.
    function takeDelay() {
        var typed = parseInt(delayInput.text, 10)
        if (isNaN(typed))
            typed = delay
        delay = Math.min(maxDelay, Math.max(typed, minDelay))
        delayInput.text = String(delay)
    }

    function addDelay() {
        if (!fileChosen)
            return
        if (delayInput.activeFocus)
            takeDelay()
        insertActions([makeAction(delay, delayCommand)])
    }

    function openFileMenu(row) {
        contextMenu.fileIndex = row
        contextMenu.open(fileList.x - 45, row * 20 - fileList.contentY + 40)
    }

    function fileMenuTriggered(item) {
        var row = contextMenu.fileIndex
        if (row < 0 || row >= fileModel.count)
            return
        var name = fileModel.get(row).textX
        switch (item) {
        case 0:
            ui_View.loadMacroIniFromFile(name)
            if (row === currentFile)
                loadActions()
            break
        case 1:
            ui_View.saveMacroIniToFile(name)
            break
        case 2:
            fileList.editFileName(row)
            break
        }
    }

    // The library refuses empty, unsafe and taken names: afterwards the list shows the
    // names on disk, and a renamed chosen file stays chosen under whichever name it has.
    function renameFile(oldName, newName) {
        var renamedChosen = contextMenu.fileIndex === currentFile
        var chosen = renamedChosen ? oldName : currentName()
        if (oldName !== newName)
            ui_View.renameMacroIniFile(oldName, newName)
        var names = macroNames()
        if (renamedChosen && names.indexOf(newName) >= 0 && names.indexOf(oldName) < 0)
            chosen = newName
        showFiles(names, chosen)
    }

    Component.onCompleted: translateStrings()
    onVisibleChanged: {
        if (visible)
            checkCapture()
    }

    ListModel { id: fileModel }
    ListModel { id: actionModel }
    ListModel {
        id: mouseModel
        ListElement { textX: "MOUSE\u3010 LEFT \u3011" }
        ListElement { textX: "MOUSE\u3010 RIGHT \u3011" }
        ListElement { textX: "MOUSE\u3010 MIDDLE \u3011" }
        ListElement { textX: "MOUSE\u3010 BACKWARD \u3011" }
        ListElement { textX: "MOUSE\u3010 FORWARD \u3011" }
    }

    Image {
        asynchronous: true
        source: page_Macro.visible ? mainIten.img_fnCommonBackground : ""
    }

    // File panel
    Image {
        id: fileFrame
        x: 118
        y: 52
        source: mainIten.img_btnFileListFrame
    }
    PanelHeader {
        x: 119
        y: 55
        text: mainIten.globalSetting_stringList[44]
    }
    FileList {
        id: fileList
        objectName: "macroFileList"
        x: 119
        y: 76
        width: 141
        height: 198
        model: fileModel
        enabled: !page_Macro.recording
        onListElementClicked: function (index) {
            actionList.currentIndex = -1
            page_Macro.loadActions()
        }
        onListElementRightBtnClicked: function (index) { page_Macro.openFileMenu(index) }
        onEditFileName_completed: function (oldName, newName) { page_Macro.renameFile(oldName, newName) }
    }

    // Action panel
    Image {
        id: actionFrame
        x: 467
        y: 52
        source: mainIten.img_btnFileListFrame
    }
    PanelHeader {
        id: actionHeader
        x: 468
        y: 55
        text: mainIten.globalSetting_stringList[45]
        Button_2state {
            id: btnStop
            objectName: "btnStop"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            enabled: page_Macro.recording
            source0: mainIten.img_stop_0
            source1: mainIten.img_stop_1
            onClicked: page_Macro.stopRecording()
        }
        Button_2state {
            id: btnRecord
            objectName: "btnRecord"
            anchors.right: btnStop.left
            anchors.verticalCenter: parent.verticalCenter
            enabled: page_Macro.fileChosen && !page_Macro.recording && page_Macro.captureNotice === ""
            source0: mainIten.img_record_0
            source1: mainIten.img_record_1
            onClicked: page_Macro.startRecording()
        }
    }
    FileList {
        id: actionList
        objectName: "actionList"
        x: 468
        y: 76
        width: 141
        height: 198
        model: actionModel
    }

    // Edit buttons
    Column {
        x: 446
        y: 77
        spacing: 1
        EditButton {
            objectName: "btnDelete"
            picture: "solid-delete"
            label: mainIten.globalSetting_stringList[80]
            active: page_Macro.actionChosen
            onClicked: page_Macro.deleteAction()
        }
        EditButton {
            objectName: "btnCut"
            picture: "solid-cut"
            label: mainIten.globalSetting_stringList[81]
            active: page_Macro.actionChosen
            onClicked: page_Macro.cutAction()
        }
        EditButton {
            objectName: "btnPaste"
            picture: "solid-paste"
            label: mainIten.globalSetting_stringList[82]
            labelNeedsActive: true
            active: page_Macro.clipboard !== "" && page_Macro.fileChosen
            onClicked: page_Macro.pasteAction()
        }
        EditButton {
            objectName: "btnCopy"
            picture: "solid-copy"
            label: mainIten.globalSetting_stringList[83]
            active: page_Macro.actionChosen
            onClicked: page_Macro.copyAction()
        }
    }

    // Action editor
    Item {
        id: editor
        x: 290
        y: 205
        width: 177
        height: 75

        DropdownList {
            id: mouseList
            objectName: "mouseList"
            z: 2
            model: mouseModel
            currentIndex: 0
        }
        AddButton {
            objectName: "btnAddMouse"
            x: mouseList.width + 5
            y: mouseList.y
            enabled: page_Macro.fileChosen && mouseList.currentIndex >= 0
            onClicked: page_Macro.addMouse()
        }

        KeyInput_2 {
            id: keyInput_2
            objectName: "keyInput_2"
            y: 26
        }
        AddButton {
            objectName: "btnAddKey"
            x: keyInput_2.width + 5
            y: keyInput_2.y + 1
            enabled: page_Macro.fileChosen && keyInput_2.keyName !== ""
            onClicked: page_Macro.addKey()
        }

        Image {
            id: delayField
            y: 52
            width: 151
            height: 23
            source: mainIten.img_slider_BASE
            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                color: "black"
            }
            Row {
                anchors.centerIn: parent
                DelayText { text: "DELAY\u3010 " }
                TextInput {
                    id: delayInput
                    objectName: "delayInput"
                    text: String(page_Macro.delay)
                    maximumLength: 5
                    validator: IntValidator { bottom: 0; top: page_Macro.maxDelay }
                    selectByMouse: true
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size
                    color: mainIten.globalSetting_color
                    selectionColor: mainIten.globalSetting_color
                    selectedTextColor: "black"
                    Keys.onReturnPressed: page_Macro.takeDelay()
                    Keys.onEnterPressed: page_Macro.takeDelay()
                    onActiveFocusChanged: {
                        // Leaving the field without Enter shows the delay in use again.
                        if (!activeFocus)
                            text = String(page_Macro.delay)
                    }
                }
                DelayText { text: " \u3011ms" }
            }
        }
        AddButton {
            objectName: "btnAddDelay"
            x: delayField.width + 5
            y: delayField.y + 1
            enabled: page_Macro.fileChosen
            onClicked: page_Macro.addDelay()
        }
    }

    // When no key events can reach the program, the page says so under both panels, wide
    // enough for the longer languages at the larger text size.
    Text {
        id: captureNoticeText
        objectName: "captureNotice"
        x: fileFrame.x
        y: fileFrame.y + fileFrame.height + 8
        width: actionFrame.x + actionFrame.width - fileFrame.x
        visible: page_Macro.captureNotice !== ""
        text: page_Macro.captureNotice
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: mainIten.globalSetting_color
    }

    ContextMenu {
        id: contextMenu
        objectName: "macroContextMenu"
        property int fileIndex: -1
        onTriggered: function (index) { page_Macro.fileMenuTriggered(index) }
    }

    component PanelHeader: Rectangle {
        property alias text: headerText.text
        width: 141
        height: 21
        color: "#80000000"
        Text {
            id: headerText
            anchors.centerIn: parent
            font.bold: true
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
            color: mainIten.globalSetting_color
        }
    }

    // A 21 px picture button in its frame, its label shown to its left while hovered
    // (for some only while the button can be used).
    component EditButton: Image {
        id: editButton
        property string picture
        property string label
        property bool active: true
        property bool labelNeedsActive: false
        readonly property bool usable: inner.enabled
        signal clicked
        width: 21
        height: 21
        source: mainIten.img_btnFrame
        HoverHandler {
            id: hover
        }
        Button_2state {
            id: inner
            anchors.fill: parent
            enabled: editButton.active
            source0: mainIten.skinPath + "common/" + editButton.picture + "_0.png"
            source1: mainIten.skinPath + "common/" + editButton.picture + "_1.png"
            onClicked: editButton.clicked()
        }
        Text {
            anchors.right: parent.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: hover.hovered && (editButton.active || !editButton.labelNeedsActive)
            text: editButton.label
            font.bold: true
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
            color: mainIten.globalSetting_color
        }
    }

    component AddButton: Rectangle {
        id: addButton
        signal clicked
        width: 21
        height: 21
        color: "#80000000"
        Button_2state {
            anchors.fill: parent
            enabled: addButton.enabled
            source0: mainIten.img_add_0
            source1: mainIten.img_add_1
            onClicked: addButton.clicked()
        }
    }

    component DelayText: Text {
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: mainIten.globalSetting_color_enable
    }
}
