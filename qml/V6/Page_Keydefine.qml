import QtQuick
import "../common"

// Key assignment: every key of the keyboard picture gets a standard key, a media function
// or a macro. Codes are 16 bits: type in bits 15-12 (0 key, 3 media, 4 macro), for a
// macro the play mode in bits 11-8 and the slot in bits 7-0. Changes stay here until
// saved; a profile change re-reads them.
Item {
    id: page_Keydefine
    objectName: "page_Keydefine"
    width: 759
    height: 442

    // Code of each media entry, in list order; the entry's text is language string 56 + i.
    readonly property var mediaCodes: [0x30B5, 0x30B6, 0x30B7, 0x30CD, 0x30E2, 0x30E9, 0x30EA, 0x3183, 0x318A,
                                       0x3192, 0x3194, 0x3221, 0x3223, 0x3224, 0x3225, 0x3226, 0x3227, 0x322A]
    readonly property int firstMediaString: 56
    readonly property var categoryStrings: [46, 48, 50]
    readonly property int categoryKey: 0
    readonly property int categoryMedia: 1
    readonly property int categoryMacro: 2
    // Play mode stored in the code when "Endness" is checked.
    readonly property int endlessMode: 2
    readonly property int protectTime: 800

    property var hwDef: []
    readonly property alias modelV6: modelV6
    readonly property alias gamingMode: gamingMode.isSelect
    readonly property int category: categoryList.currentIndex

    function stringAt(index) {
        var list = mainIten.globalSetting_stringList
        return list && index < list.length ? list[index] : ""
    }

    function translateStrings() {
        fillList(categoryModel, categoryStrings.map(stringAt))
        var media = []
        for (var i = 0; i < mediaCodes.length; ++i)
            media.push(stringAt(firstMediaString + i))
        fillList(mediaModel, media)
    }

    function fillList(model, texts) {
        if (model.count !== texts.length) {
            model.clear()
            for (var i = 0; i < texts.length; ++i)
                model.append({ "textX": texts[i], "textR": "" })
        } else {
            for (var j = 0; j < texts.length; ++j)
                model.setProperty(j, "textX", texts[j])
        }
    }

    function initUI(isFirst, hwDefinition) {
        if (isFirst === true) {
            hwDef = hwDefinition || []
            modelV6.build(hwDef)
        }
        refreshMacroList()
        var keys = modelV6.getKey
        for (var i = 0; i < keys.length; ++i) {
            var pair = ui_View.getKeydefine(i)
            // A profile that has never stored this position leaves the key as it left
            // the factory: reading it as 0 would switch the key off at the next save.
            keys[i].keyCode = (pair && pair.length >= 2)
                    ? (Number(pair[0]) & 0xFF) | ((Number(pair[1]) << 8) & 0xFF00)
                    : keys[i].keyCode_Default
        }
        keyCodeToUI(modelV6.curKey().keyCode)
        gamingMode.isSelect = (Number(ui_View.ui_82H_GetKeyboardMode()) || 0) !== 0
    }

    // The macro file names, each without its ".bin"; the chosen file stays chosen by name.
    function refreshMacroList() {
        var chosen = macroList.currentIndex >= 0 && macroList.currentIndex < macroModel.count
                   ? macroModel.get(macroList.currentIndex).textX : null
        var names = ui_View.getMacroIniNames() || []
        macroModel.clear()
        var found = -1
        for (var i = 0; i < names.length; ++i) {
            var name = String(names[i]).slice(0, -4)
            macroModel.append({ "textX": name, "textR": "" })
            if (name === chosen)
                found = i
        }
        macroList.currentIndex = found
    }

    function clearSecondLevel() {
        keyInput.keycode = -1
        mediaList.currentIndex = -1
        macroList.currentIndex = -1
    }

    function keyCodeToUI(code) {
        clearSecondLevel()
        switch ((code >> 12) & 0xF) {
        case 0x0:
            keyInput.setKeycodeUSB(code & 0xFF)
            categoryList.currentIndex = categoryKey
            break
        case 0x3:
            mediaList.currentIndex = mediaCodes.indexOf(code)
            categoryList.currentIndex = categoryMedia
            break
        case 0x4:
            refreshMacroList()
            var found = -1
            for (var i = 0; i < macroModel.count; ++i) {
                var config = ui_View.loadMacroIniConfig(macroModel.get(i).textX)
                if (config && config.length > 0 && Number(config[0]) === (code & 0xFF))
                    found = i
            }
            macroList.currentIndex = found
            endness.isSelect = ((code >> 8) & 0xF) === endlessMode
            categoryList.currentIndex = categoryMacro
            break
        default:
            categoryList.currentIndex = -1
        }
    }

    function setCurKeyCode(code) {
        modelV6.curKey().keyCode = code
    }

    function selectKey(matrix) {
        modelV6.curKeyMatrix = matrix
        keyCodeToUI(modelV6.curKey().keyCode)
    }

    // Stores the chosen macro file's slot in the selected key and sends the macro. A file
    // without a config, or one that owns no slot, cannot be assigned.
    function assignMacro(index) {
        if (index < 0 || index >= macroModel.count)
            return
        var name = macroModel.get(index).textX
        var config = ui_View.loadMacroIniConfig(name)
        if (config === undefined || config === null || config.length < 2 || Number(config[0]) < 0)
            return
        var slot = Number(config[0])
        var mode = endness.isSelect ? endlessMode : Number(config[1])
        ui_View.setMacroIniConfig(name, config)
        ui_View.ui_10H_SetMacroKey(slot, name)
        setCurKeyCode(0x4000 | ((mode << 8) & 0x0F00) | (slot & 0xFF))
    }

    // The whole matrix: low byte then high byte of every position's code.
    function sendKeyMatrix() {
        var keys = modelV6.getKey
        var bytes = []
        for (var i = 0; i < keys.length; ++i) {
            bytes.push(keys[i].keyCode & 0xFF)
            bytes.push((keys[i].keyCode >> 8) & 0xFF)
        }
        ui_View.ui_0C0DH_SetKeyMatrix(bytes)
    }

    function resetKey() {
        var key = modelV6.curKey()
        key.keyCode = key.keyCode_Default
        keyCodeToUI(key.keyCode)
    }

    function saveKey() {
        mainIten.setProtectUI(protectTime)
        if (category === categoryMacro && macroList.currentIndex >= 0)
            assignMacro(macroList.currentIndex)
        sendKeyMatrix()
    }

    function resetAll() {
        var keys = modelV6.getKey
        for (var i = 0; i < keys.length; ++i)
            keys[i].keyCode = keys[i].keyCode_Default
        keyCodeToUI(modelV6.curKey().keyCode)
    }

    // A key of the picture dropped on the key input box gives the selected key its default
    // code, if that is a standard key.
    function dropKey(key, sceneX, sceneY) {
        if (!menuBar.enabled || !overKeyInput(sceneX, sceneY))
            return
        var code = key.keyCode_Default
        if (((code >> 8) & 0xFF) !== 0)
            return
        setCurKeyCode(code)
        keyInput.setKeycodeUSB(code & 0xFF)
    }

    function overKeyInput(sceneX, sceneY) {
        if (!keyInput.visible)
            return false
        var p = keyInput.mapFromItem(null, sceneX, sceneY)
        return p.x >= 0 && p.y >= 0 && p.x < keyInput.width && p.y < keyInput.height
    }

    // The bottom bar's all-reset and all-save (Main_V6 calls every page in turn).
    function pageReset() {
        resetAll()
    }
    function pageApply() {
        sendKeyMatrix()
    }

    Component.onCompleted: translateStrings()

    ListModel { id: categoryModel }
    ListModel { id: mediaModel }
    ListModel { id: macroModel }

    Image {
        asynchronous: true
        source: page_Keydefine.visible ? mainIten.img_fnKeydefineBackground : ""
    }

    Model_KeyDefine_V6 {
        id: modelV6
        objectName: "modelV6"
        x: 23
        y: 97
        onKeyClicked: function (matrix) { page_Keydefine.selectKey(matrix) }
        onDragStarted: function (key, x, y) {
            dragFace.key = key
            dragFace.moveTo(x, y)
        }
        onDragMoved: function (x, y) { dragFace.moveTo(x, y) }
        onDragEnded: function (x, y) {
            var key = dragFace.key
            dragFace.key = null
            keyInput.dragOver = false
            if (key)
                page_Keydefine.dropKey(key, x, y)
        }
    }

    Item {
        id: menuBar
        objectName: "menuBar"
        x: 140
        y: 15
        z: 1
        width: 500
        height: 29
        enabled: gamingMode.isSelect
        opacity: 0.2 + 0.8 * enabled

        DropdownList {
            id: categoryList
            objectName: "keyCategoryList"
            model: categoryModel
            onListElementClicked: function (index) { page_Keydefine.clearSecondLevel() }
        }

        KeyInput {
            id: keyInput
            objectName: "keyInput"
            x: categoryList.width + 20
            visible: categoryList.currentIndex === page_Keydefine.categoryKey
            onClearKey: page_Keydefine.setCurKeyCode(0)
        }

        DropdownList {
            id: mediaList
            objectName: "mediaList"
            x: categoryList.width + 20
            visible: categoryList.currentIndex === page_Keydefine.categoryMedia
            model: mediaModel
            onListElementClicked: function (index) { page_Keydefine.setCurKeyCode(page_Keydefine.mediaCodes[index]) }
        }

        FileListButton {
            id: macroList
            objectName: "macroList"
            x: categoryList.width + 20
            visible: categoryList.currentIndex === page_Keydefine.categoryMacro
            model: macroModel
            onRequestToUpdateList: page_Keydefine.refreshMacroList()
            onListElementClicked: function (index) { page_Keydefine.assignMacro(index) }
        }

        Checkbox {
            id: endness
            objectName: "endness"
            x: macroList.x + macroList.width + 12
            anchors.verticalCenter: macroList.verticalCenter
            visible: macroList.visible
            chkStr: "Endness"
        }

        Image {
            id: buttonFrame
            x: 420
            y: (categoryList.height - height) / 2
            source: mainIten.img_fram_2btn
            Button_2state {
                id: btnReset
                objectName: "btnKeyReset"
                x: 7
                anchors.verticalCenter: parent.verticalCenter
                source0: mainIten.img_reset_0
                source1: mainIten.img_reset_1
                onClicked: page_Keydefine.resetKey()
            }
            Button_2state {
                id: btnSave
                objectName: "btnKeySave"
                x: parent.width - width - 7
                anchors.verticalCenter: parent.verticalCenter
                source0: mainIten.img_apply_0
                source1: mainIten.img_apply_1
                onClicked: page_Keydefine.saveKey()
            }
        }
    }

    Checkbox {
        id: gamingMode
        objectName: "gamingMode"
        x: 55
        y: 305
        litOnHover: true
        chkStr: page_Keydefine.stringAt(79)
        onClicked: function (isSelect) { ui_View.ui_02H_SetKeyboardMode(isSelect ? 1 : 0) }
    }

    // The face of the key being dragged follows the cursor; over the key input box it is
    // drawn half transparent and the box lights up.
    Item {
        id: dragFace
        objectName: "dragFace"
        property var key: null
        z: 10
        visible: key !== null
        width: faceImage.width
        height: faceImage.height
        opacity: keyInput.dragOver ? 0.5 : 1.0

        function moveTo(sceneX, sceneY) {
            var p = page_Keydefine.mapFromItem(null, sceneX, sceneY)
            x = p.x - width / 2
            y = p.y - height / 2
            keyInput.dragOver = page_Keydefine.overKeyInput(sceneX, sceneY)
        }

        Image {
            id: faceImage
            source: dragFace.key ? dragFace.key.facePath : ""
        }
        Text {
            anchors.centerIn: faceImage
            text: dragFace.key ? dragFace.key.name : ""
            font.bold: true
            font.pixelSize: 11
            font.family: mainIten.globalSetting_fontFamily
            color: mainIten.globalSetting_color_enable
        }
    }
}
