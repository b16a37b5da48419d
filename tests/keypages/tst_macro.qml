import QtQuick
import QtTest

// The macro page inside the real root document, driven by clicks and key presses, with
// key events arriving as the input hooks deliver them (the root's detectKeyboard) and
// ui_View the real controller: the suite reads the macro files and the keyboard's wire.
Item {
    id: testRoot
    width: 1000
    height: 600

    property var shellComponent: Qt.createComponent("qrc:/modules/qml/main.qml")

    TestCase {
        id: testCase
        name: "Macro"
        when: windowShown

        property var root: null
        property var page: null

        readonly property var threeLines: ["A    [Down]", "250   [Delay]", "A      [Up]"]

        function part(name) {
            var item = findChild(root, name)
            verify(item !== null, "no " + name)
            return item
        }

        // The macro folder holds "First" (slot 5, three lines), "Second" (slot 20, empty)
        // and "Third" (slot 63, one line). prepare, if given, changes the fixture before the
        // interface starts.
        function start(prepare) {
            fixture.reset()
            fixture.clearMacros()
            fixture.writeMacro("First", 5, 1, threeLines)
            fixture.writeMacro("Second", 20, 1, [])
            fixture.writeMacro("Third", 63, 1, ["B    [Down]"])
            if (prepare)
                prepare()
            compare(testRoot.shellComponent.status, Component.Ready, testRoot.shellComponent.errorString())
            root = createTemporaryObject(testRoot.shellComponent, testRoot)
            verify(root)
            part("page_Globalsetting")._AnimationSpeed = 10
            root.initUI()
            root.run()
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 5000)
            tryCompare(part("pageArea"), "sliding", false)
            mouseClick(part("fnEntry1"))
            tryCompare(part("pageArea"), "currentPage", 1)
            tryCompare(part("pageArea"), "sliding", false)
            page = part("page_Macro")
            fixture.clearWire()
        }

        // A list builds its rows when it next lays itself out.
        function row(list, index) {
            var item = null
            tryVerify(function () { item = findChild(part(list), "fileRow" + index); return item !== null },
                      2000, "no row " + index + " in " + list)
            return item
        }

        // Opens the file's context menu and clicks entry, once the entries are in place.
        function fileMenu(file, entry) {
            var menu = part("macroContextMenu")
            mouseClick(row("macroFileList", file), 20, 10, Qt.RightButton)
            verify(menu.visible)
            var item = null
            tryVerify(function () {
                item = findChild(menu, "contextEntry" + entry)
                return item !== null && item.y === entry * 20
            }, 2000)
            mouseClick(item)
            tryCompare(menu, "visible", false)
        }

        function chooseFile(index) {
            mouseClick(row("macroFileList", index))
            compare(page.currentFile, index)
        }

        function chooseAction(index) {
            mouseClick(row("actionList", index))
            compare(page.currentAction, index)
        }

        function shownLines() {
            var lines = []
            for (var i = 0; i < page.actionModel.count; ++i)
                lines.push(page.actionModel.get(i).textX + page.actionModel.get(i).textR)
            return lines
        }

        function key(isDown, usbCode) {
            root.detectKeyboard(isDown, usbCode)
            wait(0) // the root's signal reaches the page at once; let bindings settle
        }

        function captureKey(usbCode) {
            var box = part("keyInput_2")
            mouseClick(box)
            verify(box.capturing)
            key(true, usbCode)
            verify(!box.capturing)
        }

        function test_fileListAndSplit() {
            start()
            compare(page.fileModel.count, 3)
            compare(page.fileModel.get(0).textX, "First")
            chooseFile(0)
            compare(page.actionModel.count, 3)
            compare(page.actionModel.get(1).textX, "250")
            compare(page.actionModel.get(1).textR, "   [Delay]")
            compare(page.actionModel.get(2).textX, "A")
            compare(page.actionModel.get(2).textR, "      [Up]")
            // A click on the chosen file lets it go.
            mouseClick(row("macroFileList", 0))
            compare(page.currentFile, -1)
            compare(page.actionModel.count, 0)
        }

        // Recording empties the list at once, takes every named key press and release
        // from the desktop, and stop stores exactly those lines; the file owns slot 5, so
        // the keyboard gets the new macro.
        function test_recordAndStop() {
            start()
            fixture.markMacroSlots()
            chooseFile(0)
            verify(part("btnRecord").enabled)
            verify(!part("btnStop").enabled)
            mouseClick(part("btnRecord"))
            verify(page.recording)
            compare(page.actionModel.count, 0)
            verify(!part("macroFileList").enabled)
            verify(!part("btnRecord").enabled)
            key(true, 0x04)
            key(true, 0xE1)
            key(false, 0x04)
            key(true, 0x03)   // no key has this code: not recorded
            key(false, 0xE1)
            compare(shownLines(), ["A    [Down]", "L-SHIFT    [Down]", "A      [Up]", "L-SHIFT      [Up]"])
            compare(fixture.macroLines("First"), threeLines)
            mouseClick(part("btnStop"))
            verify(!page.recording)
            verify(part("macroFileList").enabled)
            compare(fixture.macroLines("First"), ["A    [Down]", "L-SHIFT    [Down]", "A      [Up]", "L-SHIFT      [Up]"])
            compare(fixture.commands(), ["00 10 00 05 00 00 55 AA 00"])
            var block = [1, 0, 4, 1, 0xE1, 1, 4, 0x81, 0xE1, 0x81]
            while (block.length < 128)
                block.push(0)
            compare(fixture.macroSlot(5), block)
            // Keys after the stop are not recorded.
            key(true, 0x05)
            compare(page.actionModel.count, 4)
        }

        // The language as the settings page's list chooses it.
        function chooseLanguage(code) {
            var settings = part("page_Globalsetting")
            var languages = part("languageList").model
            for (var i = 0; i < languages.count; ++i) {
                if (languages.get(i).code === code) {
                    settings.setLanguage(i)
                    return
                }
            }
            fail("no language " + code)
        }

        // Where no key typed on the desktop can reach the program, the page says so in the
        // chosen language (English where the language file has no such text) and starts no
        // recording, which would replace the file's actions with nothing.
        function test_captureNotice_data() {
            return [
                { tag: "capture", capture: true, language: "031000", drop: false },
                { tag: "no capture, English", capture: false, language: "031000", drop: false },
                { tag: "no capture, German", capture: false, language: "042000", drop: false },
                { tag: "no capture, Chinese (Traditional)", capture: false, language: "025208", drop: false },
                { tag: "no capture, a language file without the notice", capture: false, language: "037000",
                  drop: true },
            ]
        }

        function test_captureNotice(data) {
            start(function () {
                fixture.setKeyCapture(data.capture)
                if (data.drop)
                    verify(fixture.dropLanguageSection(data.language, "capture"))
            })
            chooseLanguage(data.language)
            var expected = ""
            if (!data.capture) {
                expected = fixture.languageText(data.drop ? "031000" : data.language, "capture/unavailable")
                verify(expected.length > 0)
                if (data.language !== "031000" && !data.drop)
                    verify(expected !== fixture.languageText("031000", "capture/unavailable"))
            }
            compare(page.captureNotice, expected)
            var notice = part("captureNotice")
            compare(notice.visible, !data.capture)
            compare(notice.text, expected)

            chooseFile(0)
            compare(part("btnRecord").enabled, data.capture)
            mouseClick(part("btnRecord"))
            page.startRecording() // as any other caller would
            compare(page.recording, data.capture)
            key(true, 0x04)
            key(false, 0x04)
            if (data.capture) {
                mouseClick(part("btnStop"))
                compare(fixture.macroLines("First"), ["A    [Down]", "A      [Up]"])
            } else {
                compare(shownLines(), threeLines)
                compare(fixture.macroLines("First"), threeLines)
                compare(fixture.commands(), [])
            }
        }

        // A source that appears while the program runs (a keyboard readable after a new
        // login, say) is seen when the page shows again; the notice goes and recording works.
        function test_captureComesBack() {
            start(function () { fixture.setKeyCapture(false) })
            verify(part("captureNotice").visible)
            fixture.setKeyCapture(true)
            mouseClick(part("fnEntry0"))
            tryCompare(part("pageArea"), "currentPage", 0)
            tryCompare(part("pageArea"), "sliding", false)
            mouseClick(part("fnEntry1"))
            tryCompare(part("pageArea"), "currentPage", 1)
            tryCompare(part("pageArea"), "sliding", false)
            compare(page.captureNotice, "")
            verify(!part("captureNotice").visible)
            chooseFile(0)
            mouseClick(part("btnRecord"))
            verify(page.recording)
            key(true, 0x05)
            mouseClick(part("btnStop"))
            compare(fixture.macroLines("First"), ["B    [Down]"])
        }

        // Saving a macro of any of the keyboard's 64 slots sends it again.
        function test_storeResendsItsSlot_data() {
            return [{ tag: "slot 20", file: 1, slot: 20 }, { tag: "slot 63", file: 2, slot: 63 }]
        }

        function test_storeResendsItsSlot(data) {
            start()
            chooseFile(data.file)
            fixture.clearWire()
            mouseClick(part("btnAddDelay"))
            compare(fixture.commands(), ["00 10 00 " + (data.slot < 16 ? "0" : "") + data.slot.toString(16).toUpperCase()
                                         + " 00 00 55 AA 00"])
        }

        // Key and mouse inserts put the press directly before the release, both before the
        // chosen action, which stays chosen.
        function test_insertBeforeChosenAction() {
            start()
            chooseFile(0)
            chooseAction(1)
            captureKey(0x05)
            compare(part("keyInput_2").keyName, "B")
            mouseClick(part("btnAddKey"))
            compare(fixture.macroLines("First"), ["A    [Down]", "B    [Down]", "B      [Up]", "250   [Delay]", "A      [Up]"])
            compare(page.currentAction, 3)
            var list = part("mouseList")
            mouseClick(list)
            tryVerify(function () { return !list.animating }, 2000)
            mouseClick(findChild(list, "dropdownRow2"))
            tryVerify(function () { return !list.animating }, 2000)
            mouseClick(part("btnAddMouse"))
            compare(fixture.macroLines("First"), ["A    [Down]", "B    [Down]", "B      [Up]", "MS-M    [Down]",
                                                  "MS-M      [Up]", "250   [Delay]", "A      [Up]"])
            compare(shownLines(), fixture.macroLines("First"))
        }

        // Without a chosen action the inserts go to the end; mouse item 0 is chosen at first.
        function test_appendWithoutChosenAction() {
            start()
            chooseFile(1)
            compare(part("mouseList").currentIndex, 0)
            mouseClick(part("btnAddMouse"))
            mouseClick(part("btnAddDelay"))
            compare(fixture.macroLines("Second"), ["MS-L    [Down]", "MS-L      [Up]", "1000   [Delay]"])
        }

        function test_delayField_data() {
            return [
                { tag: "3 is 10", typed: "3", stored: "10" },
                { tag: "0 is 10", typed: "0", stored: "10" },
                { tag: "10", typed: "10", stored: "10" },
                { tag: "65535, the largest", typed: "65535", stored: "65535" },
                { tag: "70000 is the largest", typed: "70000", stored: "65535" },
                { tag: "at most five digits", typed: "123456", stored: "12345" },
                { tag: "letters are not taken", typed: "4x2", stored: "42" }
            ]
        }

        // Enter takes the typed delay, at least 10; the add button does the same while the
        // field is being edited.
        function test_delayField(data) {
            for (var viaButton = 0; viaButton < 2; ++viaButton) {
                start()
                chooseFile(1)
                var field = part("delayInput")
                mouseClick(field)
                verify(field.activeFocus)
                field.selectAll()
                for (var i = 0; i < data.typed.length; ++i)
                    keyClick(data.typed.charAt(i))
                if (viaButton) {
                    mouseClick(part("btnAddDelay"))
                } else {
                    keyClick(Qt.Key_Return)
                    compare(field.text, data.stored)
                    mouseClick(part("btnAddDelay"))
                }
                compare(fixture.macroLines("Second"), [data.stored + "   [Delay]"])
            }
        }

        function test_cutCopyPasteDelete() {
            start()
            chooseFile(0)
            verify(!part("btnPaste").usable)
            verify(!part("btnCopy").usable)
            chooseAction(0)
            mouseClick(part("btnCopy"))
            compare(fixture.macroLines("First"), threeLines)
            compare(page.clipboard, "A    [Down]")
            chooseAction(2)
            mouseClick(part("btnPaste"))
            compare(fixture.macroLines("First"), ["A    [Down]", "250   [Delay]", "A    [Down]", "A      [Up]"])
            // A copied action can be pasted again.
            verify(part("btnPaste").usable)

            chooseAction(1)
            mouseClick(part("btnCut"))
            compare(fixture.macroLines("First"), ["A    [Down]", "A    [Down]", "A      [Up]"])
            compare(page.currentAction, -1)
            mouseClick(part("btnPaste"))
            compare(fixture.macroLines("First"), ["A    [Down]", "A    [Down]", "A      [Up]", "250   [Delay]"])
            // A cut action is pasted once.
            verify(!part("btnPaste").usable)

            chooseAction(0)
            mouseClick(part("btnDelete"))
            compare(fixture.macroLines("First"), ["A    [Down]", "A      [Up]", "250   [Delay]"])
            compare(shownLines(), fixture.macroLines("First"))
            verify(!part("btnDelete").usable)
        }

        // The clipboard outlives the choice of file.
        function test_pasteIntoAnotherFile() {
            start()
            chooseFile(0)
            chooseAction(1)
            mouseClick(part("btnCopy"))
            chooseFile(1)
            mouseClick(part("btnPaste"))
            compare(fixture.macroLines("Second"), ["250   [Delay]"])
        }

        // A store that fails empties the list on screen.
        function test_failedStoreEmptiesList() {
            start()
            chooseFile(0)
            verify(fixture.removeMacro("First"))
            mouseClick(part("btnAddDelay"))
            compare(page.actionModel.count, 0)
            verify(!fixture.macroExists("First"))
        }

        // The key capture box takes the next key whether or not a recording runs.
        function test_captureBoxOutsideRecording() {
            start()
            var box = part("keyInput_2")
            key(true, 0x04)
            compare(box.keyName, "")
            captureKey(0x1E)
            compare(box.keyName, "1")
            verify(!part("btnAddKey").enabled) // no file chosen
            chooseFile(2)
            verify(part("btnAddKey").enabled)
        }

        function test_contextMenu() {
            start()
            var menu = part("macroContextMenu")
            mouseClick(row("macroFileList", 1), 20, 10, Qt.RightButton)
            verify(menu.visible)
            compare(menu.x, 119 - 45)
            compare(menu.y, 1 * 20 + 40)
            compare(menu.items, ["LOAD", "SAVE", "RENAME", "CANCEL"])
            tryVerify(function () { return findChild(menu, "contextEntry3").y === 60 })
            mouseClick(findChild(menu, "contextEntry3"))
            tryCompare(menu, "visible", false)
            compare(page.fileModel.count, 3)
            compare(fixture.fileDialogs(), [])
        }

        // Load replaces the macro from a file the user picks and shows it when chosen;
        // save writes the macro to a file the user picks.
        function test_contextLoadAndSave() {
            start()
            chooseFile(1)
            var exported = fixture.modulesPath() + "/First.mc"
            fixture.setFileAnswers([exported, exported])
            fileMenu(0, 1)
            compare(fixture.fileDialogs().length, 1)
            fileMenu(1, 0)
            compare(fixture.fileDialogs().length, 2)
            compare(fixture.macroLines("Second"), threeLines)
            compare(shownLines(), threeLines)
        }

        function test_rename_data() {
            return [
                { tag: "new name", typed: "Renamed", shown: "Renamed" },
                { tag: "empty", typed: "", shown: "Second" },
                { tag: "path separator", typed: "a/b", shown: "Second" },
                { tag: "parent folder", typed: "..", shown: "Second" },
                { tag: "taken", typed: "Third", shown: "Second" }
            ]
        }

        // A rename the library refuses leaves the old name on show; a chosen file stays
        // chosen under its name.
        function test_rename(data) {
            start()
            chooseFile(1)
            fileMenu(1, 2)
            var input = findChild(row("macroFileList", 1), "nameInput")
            tryVerify(function () { return input.activeFocus })
            keyClick(Qt.Key_Backspace)
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed.charAt(i))
            keyClick(Qt.Key_Return)
            var names = []
            for (var j = 0; j < page.fileModel.count; ++j)
                names.push(page.fileModel.get(j).textX)
            verify(names.indexOf(data.shown) >= 0, names.join("|"))
            compare(names.length, 3)
            compare(page.fileModel.get(page.currentFile).textX, data.shown)
            verify(fixture.macroExists(data.shown))
            compare(fixture.macroExists("Second"), data.shown === "Second")
            compare(fixture.macroLines("Third"), ["B    [Down]"])
        }
    }
}
