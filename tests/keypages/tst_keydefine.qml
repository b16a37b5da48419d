import QtQuick
import QtTest

// The key assignment page inside the real root document, driven by mouse clicks and drags,
// with ui_View the real controller over the virtual keyboard: the suite reads what reached
// the keyboard's wire and memory.
Item {
    id: testRoot
    width: 1000
    height: 600

    property var shellComponent: Qt.createComponent("qrc:/modules/qml/main.qml")

    TestCase {
        id: testCase
        name: "KeyAssignment"
        when: windowShown

        property var root: null
        property var page: null

        // Extra keys for the picture: a media key and a macro key, neither of which may be
        // dropped on the key input box.
        // The key matrix goes out in two halves.
        readonly property var matrixCommands: ["00 0C 00 00 00 00 55 AA 00", "00 0D 00 00 00 00 55 AA 00"]
        readonly property var extraKeys: ["600, 0, 1, \"VOL\", 120, 12521", "630, 0, 1, \"M3\", 121, 17411"]

        function part(name) {
            var item = findChild(root, name)
            verify(item !== null, "no " + name)
            return item
        }

        function key(matrix) {
            return part("key" + matrix)
        }

        // The code of a position as the profile stores it, or the default code of the key
        // there (0 for no key) where the profile stores nothing.
        function storedCode(matrix) {
            var pair = fixture.storedKeyPair(matrix)
            if (pair.length >= 2)
                return (Number(pair[0]) & 0xFF) | ((Number(pair[1]) & 0xFF) << 8)
            var def = ui_View.loadHWDef()
            for (var i = 0; i < def[0]; ++i) {
                if (def[2 + i * 6 + 4] === matrix)
                    return def[2 + i * 6 + 5]
            }
            return 0
        }

        // The key matrix a save must send: the stored codes with the given changes.
        function expectedMatrix(changes) {
            var bytes = []
            for (var m = 0; m < 128; ++m) {
                var code = changes.hasOwnProperty(m) ? changes[m] : storedCode(m)
                bytes.push(code & 0xFF, (code >> 8) & 0xFF)
            }
            return bytes
        }

        function start(extra) {
            fixture.reset(extra || [])
            compare(testRoot.shellComponent.status, Component.Ready, testRoot.shellComponent.errorString())
            root = createTemporaryObject(testRoot.shellComponent, testRoot)
            verify(root)
            part("page_Globalsetting")._AnimationSpeed = 10
            root.initUI()
            root.run()
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 5000)
            tryCompare(part("pageArea"), "sliding", false)
            mouseClick(part("fnEntry0"))
            tryCompare(part("pageArea"), "currentPage", 0)
            tryCompare(part("pageArea"), "sliding", false)
            page = part("page_Keydefine")
            fixture.clearWire()
        }

        function setGamingMode(on) {
            if (part("gamingMode").isSelect !== on)
                mouseClick(part("gamingMode"))
            compare(part("gamingMode").isSelect, on)
        }

        function waitUntilFree() {
            tryCompare(root, "busy", false, 3000)
        }

        function chooseFromList(list, index) {
            mouseClick(list)
            var row = findChild(list, "dropdownRow" + index)
            verify(row !== null, "no row " + index)
            tryVerify(function () { return !list.animating }, 2000)
            mouseClick(row)
            tryVerify(function () { return !list.animating }, 2000)
        }

        function chooseCategory(index) {
            chooseFromList(part("keyCategoryList"), index)
        }

        function chooseMacroFile(name) {
            var list = part("macroList")
            mouseClick(list)
            tryVerify(function () { return !list.animating }, 2000)
            var row = -1
            for (var i = 0; i < list.model.count; ++i) {
                if (list.model.get(i).textX === name)
                    row = i
            }
            verify(row >= 0, "no macro file " + name)
            list.fileList.currentIndex = -1
            var item = findChild(list, "fileRow" + row)
            verify(item !== null)
            mouseClick(item)
            tryVerify(function () { return !list.animating }, 2000)
        }

        // Presses on the key, moves in steps to the centre of target and releases there.
        function dragKeyTo(source, target, checkWhileOver) {
            var from = source.mapToItem(root, source.width / 2, source.height / 2)
            var to = target.mapToItem(root, target.width / 2, target.height / 2)
            mousePress(root, from.x, from.y)
            var steps = 8
            for (var i = 1; i <= steps; ++i)
                mouseMove(root, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps)
            if (checkWhileOver)
                checkWhileOver()
            mouseRelease(root, to.x, to.y)
        }

        // Every key record becomes one key at its matrix position; the other positions
        // hold placeholders; a profile change keeps the same keys.
        function test_pictureBuiltOnceFromDefinition() {
            start()
            var model = part("modelV6")
            var def = ui_View.loadHWDef()
            compare(model.getKey.length, def[1])
            var keys = 0
            for (var m = 0; m < model.getKey.length; ++m) {
                if (model.getKey[m].matrix === m) {
                    ++keys
                } else {
                    compare(model.getKey[m].matrix, -1)
                    compare(model.getKey[m].keyCode, 0)
                    compare(model.getKey[m].keyCode_Default, 0)
                }
            }
            compare(keys, def[0])
            compare(key(0).name, "Esc")
            compare(key(0).x, 10)
            compare(key(0).keyCode_Default, 41)
            var esc = key(0)
            mouseClick(part("profileEntry1"))
            compare(key(0), esc)
            compare(part("modelV6").getKey[0], esc)
        }

        // Position 89 (Fn) can be neither selected nor dragged.
        function test_fnKeyCannotBeSelectedOrDragged() {
            start()
            setGamingMode(true)
            mouseClick(key(16))
            compare(part("modelV6").curKeyMatrix, 16)
            mouseClick(key(89))
            compare(part("modelV6").curKeyMatrix, 16)
            verify(!key(89).selected)
            dragKeyTo(key(89), part("keyInput"), function () { verify(!part("dragFace").visible) })
            compare(key(16).keyCode, 30)
            verify(!key(16).changed)
        }

        function test_keyCodeShown_data() {
            return [
                { tag: "standard key", code: 0x0005, category: 0, keyName: "B", media: -1, macro: "" },
                { tag: "nothing", code: 0x0000, category: 0, keyName: "", media: -1, macro: "" },
                { tag: "media entry", code: 0x30E9, category: 1, keyName: "", media: 5, macro: "" },
                { tag: "last media entry", code: 0x322A, category: 1, keyName: "", media: 17, macro: "" },
                { tag: "media code without entry", code: 0x3001, category: 1, keyName: "", media: -1, macro: "" },
                { tag: "macro slot 5", code: 0x4105, category: 2, keyName: "", media: -1, macro: "Macro. 006" },
                { tag: "macro slot in two files: the later", code: 0x4128, category: 2, keyName: "", media: -1, macro: "Zulu" },
                { tag: "macro slot without file", code: 0x41C8, category: 2, keyName: "", media: -1, macro: "" },
                { tag: "unknown type", code: 0x7004, category: -1, keyName: "", media: -1, macro: "" }
            ]
        }

        // A stored code shows as its category with the matching second-level choice.
        function test_keyCodeShown(data) {
            fixture.reset()
            fixture.writeMacro("Alpha", 40, 1, [])
            fixture.writeMacro("Zulu", 40, 1, [])
            var bytes = []
            for (var m = 0; m < 128; ++m) {
                var code = m === 16 ? data.code : ui_View.getKeydefine(m)[0] | (ui_View.getKeydefine(m)[1] << 8)
                bytes.push(code & 0xFF, (code >> 8) & 0xFF)
            }
            ui_View.ui_0C0DH_SetKeyMatrix(bytes)
            root = createTemporaryObject(testRoot.shellComponent, testRoot)
            part("page_Globalsetting")._AnimationSpeed = 10
            root.initUI()
            root.run()
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 5000)
            mouseClick(part("fnEntry0"))
            tryCompare(part("pageArea"), "sliding", false)
            mouseClick(key(16))
            compare(key(16).keyCode, data.code)
            compare(part("keyCategoryList").currentIndex, data.category)
            compare(part("keyInput").keyName, data.keyName)
            compare(part("keyInput").visible, data.category === 0)
            compare(part("mediaList").currentIndex, data.media)
            var list = part("macroList")
            compare(list.currentIndex >= 0 ? list.model.get(list.currentIndex).textX : "", data.macro)
        }

        // Choosing a category clears the second-level controls and leaves the code alone.
        function test_categoryChoiceClearsControls() {
            start()
            setGamingMode(true)
            mouseClick(key(16))
            compare(part("keyInput").keyName, "1")
            chooseCategory(1)
            compare(part("mediaList").currentIndex, -1)
            verify(part("mediaList").visible)
            chooseCategory(0)
            compare(part("keyInput").keyName, "")
            compare(key(16).keyCode, 30)
        }

        // Dragging a standard key onto the box gives the selected key its code; a media or
        // macro key of the picture changes nothing.
        function test_dropOnKeyInput_data() {
            return [
                { tag: "standard key A", source: 48, code: 4 },
                { tag: "media key", source: 120, code: 30 },
                { tag: "macro key", source: 121, code: 30 }
            ]
        }

        function test_dropOnKeyInput(data) {
            start(extraKeys)
            setGamingMode(true)
            mouseClick(key(16))
            fixture.clearWire()
            dragKeyTo(key(data.source), part("keyInput"), function () {
                // Over the box the face is half transparent and the box is lit.
                verify(part("dragFace").visible)
                compare(part("dragFace").opacity, 0.5)
                verify(part("keyInput").dragOver)
                compare(part("keyInput").border.color, root.globalSetting_color)
            })
            verify(!part("dragFace").visible)
            verify(!part("keyInput").dragOver)
            compare(part("modelV6").curKeyMatrix, 16)
            compare(key(16).keyCode, data.code)
            compare(key(16).changed, data.code !== 30)
            compare(part("keyInput").keyName, data.code === 4 ? "A" : "1")
            // Nothing reaches the keyboard before a save.
            compare(fixture.commands(), [])
        }

        // The dragged face follows the cursor at full opacity away from the box; dropped
        // elsewhere it changes nothing.
        function test_dragAwayFromBoxChangesNothing() {
            start()
            setGamingMode(true)
            mouseClick(key(16))
            var face = part("dragFace")
            dragKeyTo(key(48), key(50), function () {
                verify(face.visible)
                compare(face.opacity, 1.0)
                var centre = face.mapToItem(key(50), face.width / 2, face.height / 2)
                verify(Math.abs(centre.x - key(50).width / 2) <= 1 && Math.abs(centre.y - key(50).height / 2) <= 1,
                       "face at " + centre.x + ", " + centre.y)
            })
            compare(key(16).keyCode, 30)
            compare(part("modelV6").curKeyMatrix, 16)
        }

        // Save sends the whole matrix with the new code at the selected key.
        function test_saveSendsWholeMatrix() {
            start()
            setGamingMode(true)
            mouseClick(key(16))
            var expected = expectedMatrix({ 16: 4 })
            dragKeyTo(key(48), part("keyInput"))
            fixture.clearWire()
            mouseClick(part("btnKeySave"))
            verify(root.busy)
            compare(fixture.commands(), matrixCommands)
            compare(fixture.keyMatrix(), expected)
            compare(storedCode(16), 4)
            waitUntilFree()
        }

        // A click on the key input box makes the selected key do nothing.
        function test_clickOnBoxClearsCode() {
            start()
            setGamingMode(true)
            mouseClick(key(49))
            compare(part("keyInput").keyName, "S")
            mouseClick(part("keyInput"))
            compare(key(49).keyCode, 0)
            mouseClick(part("btnKeySave"))
            compare(fixture.keyMatrix(), expectedMatrix({ 49: 0 }))
        }

        function test_mediaChoice() {
            start()
            setGamingMode(true)
            mouseClick(key(16))
            chooseCategory(1)
            compare(part("mediaList").model.get(5).textX, "VOLUME UP")
            chooseFromList(part("mediaList"), 5)
            compare(key(16).keyCode, 0x30E9)
            mouseClick(part("btnKeySave"))
            compare(fixture.keyMatrix(), expectedMatrix({ 16: 0x30E9 }))
        }

        function test_macroChoice_data() {
            return [
                { tag: "file's own mode", endness: false, code: 0x4314 },
                { tag: "Endness", endness: true, code: 0x4214 }
            ]
        }

        // Choosing a macro file sends its block to its slot and gives the key the macro
        // code; save sends the macro again, then the matrix.
        function test_macroChoice(data) {
            start()
            fixture.writeMacro("Chord", 20, 3, ["A    [Down]", "100   [Delay]", "A      [Up]"])
            fixture.markMacroSlots()
            setGamingMode(true)
            mouseClick(key(16))
            chooseCategory(2)
            if (data.endness)
                mouseClick(part("endness"))
            compare(part("endness").isSelect, data.endness)
            fixture.clearWire()
            chooseMacroFile("Chord")
            compare(key(16).keyCode, data.code)
            var block = [1, 0, 4, 1, 0, 0x7F, 10, 0, 4, 0x81]
            while (block.length < 128)
                block.push(0)
            compare(fixture.commands(), ["00 10 00 14 00 00 55 AA 00"])
            compare(fixture.macroSlot(20), block)
            // The file keeps its own slot and mode.
            compare(fixture.macroConfig("Chord"), [20, 3])

            fixture.clearWire()
            mouseClick(part("btnKeySave"))
            compare(fixture.commands(), ["00 10 00 14 00 00 55 AA 00"].concat(matrixCommands))
            compare(fixture.keyMatrix(), expectedMatrix({ 16: data.code }))
        }

        // A file that owns no slot cannot be assigned: nothing is sent, the code stays.
        function test_macroWithoutSlotIsNotAssigned() {
            start()
            fixture.writeMacro("Loose", -1, 1, ["A    [Down]"])
            setGamingMode(true)
            mouseClick(key(16))
            chooseCategory(2)
            fixture.clearWire()
            chooseMacroFile("Loose")
            compare(key(16).keyCode, 30)
            compare(fixture.commands(), [])
        }

        // The macro list is read again each time it opens.
        function test_macroListReReadOnOpening() {
            start()
            setGamingMode(true)
            mouseClick(key(16))
            chooseCategory(2)
            var list = part("macroList")
            var before = list.model.count
            fixture.writeMacro("Late", 7, 1, [])
            mouseClick(list)
            compare(list.model.count, before + 1)
            mouseClick(list)
        }

        // Reset puts the selected key back; all-reset every key; all-save sends the matrix
        // as it is on the page, without a macro.
        function test_resetAndTotalButtons() {
            start()
            setGamingMode(true)
            mouseClick(key(16))
            mouseClick(part("keyInput"))
            mouseClick(key(49))
            mouseClick(part("keyInput"))
            mouseClick(part("btnKeyReset"))
            compare(key(49).keyCode, 22)
            compare(part("keyInput").keyName, "S")
            compare(key(16).keyCode, 0)

            fixture.clearWire()
            mouseClick(part("btnTotalApply"))
            // The key assignment page goes first; the lighting pages follow.
            compare(fixture.commands().slice(0, 2), matrixCommands)
            compare(fixture.keyMatrix(), expectedMatrix({ 16: 0 }))
            waitUntilFree()

            mouseClick(part("btnTotalReset"))
            compare(key(16).keyCode, 30)
            verify(!key(16).changed)
            waitUntilFree()
            fixture.clearWire()
            mouseClick(part("btnTotalApply"))
            compare(fixture.keyMatrix(), expectedMatrix({ 16: 30 }))
        }

        // The check box sends the mode at once; the menu bar works only in gaming mode.
        function test_gamingMode() {
            start()
            var box = part("gamingMode")
            var bar = part("menuBar")
            verify(!box.isSelect)
            verify(!bar.enabled)
            compare(bar.opacity, 0.2)
            compare(box.chkStr, "GAMING MODE")
            mouseClick(box)
            verify(bar.enabled)
            compare(bar.opacity, 1.0)
            compare(fixture.commands(), ["00 82 00 00 00 00 55 AA 00", "00 02 01 00 00 00 55 AA 00"])
            compare(fixture.keyboardOptions()[0], 1)
            fixture.clearWire()
            mouseClick(box)
            verify(!bar.enabled)
            compare(fixture.commands(), ["00 82 00 00 00 00 55 AA 00", "00 02 00 00 00 00 55 AA 00"])
            compare(fixture.keyboardOptions()[0], 0)
            // Disabled, the box takes no clicks and no drops.
            mouseClick(key(16))
            mouseClick(part("keyInput"))
            compare(key(16).keyCode, 30)
        }

        // A profile that stores no codes yet shows every key with its factory code, and a
        // save keeps them: no key is switched off by a position the profile never stored.
        function test_profileWithoutCodesShowsDefaults() {
            start()
            compare(fixture.storedKeyPair(16), [])
            compare(key(16).keyCode, 30)
            verify(!key(16).changed)
            compare(key(0).keyCode, 41)
            mouseClick(part("btnTotalApply"))
            var matrix = fixture.keyMatrix()
            compare(matrix.slice(0, 4), [41, 0, 58, 0])
            compare(matrix.slice(32, 34), [30, 0])
            compare(matrix.slice(178, 180), [0, 0]) // Fn
        }

        // A profile change drops unsaved changes; the selected key stays selected.
        function test_profileChangeDropsUnsavedChanges() {
            start()
            setGamingMode(true)
            mouseClick(key(16))
            mouseClick(part("keyInput"))
            compare(key(16).keyCode, 0)
            mouseClick(part("profileEntry1"))
            compare(part("modelV6").curKeyMatrix, 16)
            compare(key(16).keyCode, 30)
            compare(part("keyInput").keyName, "1")
        }

        // The category and media texts come from the interface strings.
        function test_translatedTexts() {
            start()
            var strings = root.globalSetting_stringList.slice()
            strings[46] = "TASTATUR"
            strings[73] = "FAVORITEN"
            strings[79] = "SPIELMODUS"
            part("page_Globalsetting")._StringList = strings
            root.translateStrings(0)
            compare(part("keyCategoryList").model.get(0).textX, "TASTATUR")
            compare(part("mediaList").model.get(17).textX, "FAVORITEN")
            compare(part("gamingMode").chkStr, "SPIELMODUS")
        }
    }
}
