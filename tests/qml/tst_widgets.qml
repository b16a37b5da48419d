import QtQuick
import QtTest
import "qrc:/modules/qml/common"
import "qrc:/modules/qml/V6"
import "qrc:/modules/qml/basic/BuiltinStrings.js" as BuiltinStrings

// The widgets read the root's look through the id mainIten; this stand-in publishes the
// look they use, at the root's defaults.
Item {
    id: mainIten
    width: 1000
    height: 600

    property int globalSetting_size: 11
    property color globalSetting_color: "#FF00FFFF"
    property color globalSetting_color_enable: "#FFAAAAAA"
    property color globalSetting_color_disable: "#80FFFFFF"
    property int animation_speed: 800
    property var globalSetting_stringList: BuiltinStrings.list
    property string globalSetting_fontFamily: "Arial"
    readonly property string skinPath: "file:modules/img/skin1/"
    readonly property string img_slider_BASE: skinPath + "common/slider_BASE.png"
    readonly property string img_slider_FILLER_0: skinPath + "common/slider_FILLER_0.png"
    readonly property string img_slider_FILLER_1: skinPath + "common/slider_FILLER_1.png"
    readonly property string img_checkbox_0: skinPath + "common/checkbox_0.png"
    readonly property string img_checkbox_1: skinPath + "common/checkbox_1.png"
    readonly property string img_draw_line: skinPath + "common/draw_line.png"
    readonly property string img_filelist_BASE: skinPath + "common/filelist_BASE.png"
    readonly property string img_reset_0: skinPath + "common/reset_0.png"
    readonly property string img_reset_1: skinPath + "common/reset_1.png"

    KeyCodeString {
        id: _KeyCodeString
        Component.onCompleted: initUI([], ["A", "B", "F1"], ["4", "5", "58"])
    }

    Button_2state { id: button; x: 10; y: 10; source0: mainIten.img_reset_0; source1: mainIten.img_reset_1 }
    Checkbox { id: checkbox; x: 50; y: 10; chkStr: "LOOP" }
    Slider { id: slider; x: 10; y: 50 }
    SteeringWheel { id: wheel; x: 200; y: 50 }
    KeyInput { id: keyInput; x: 300; y: 50 }
    KeyInput_2 { id: keyInput2; x: 400; y: 50 }
    DropdownList { id: dropdown; x: 10; y: 150 }
    FileList { id: fileList; x: 300; y: 150 }
    FileListButton { id: fileListButton; x: 600; y: 150 }
    Rectangle { id: elsewhere; x: 900; y: 500; width: 50; height: 50; focus: false; activeFocusOnTab: true }

    SignalSpy { id: spy }
    SignalSpy { id: spy2 }

    TestCase {
        name: "Widgets"
        when: windowShown

        function init() {
            ui_View.clearCalls()
            spy.clear()
            spy2.clear()
            spy.signalName = ""
            spy2.signalName = ""
            mainIten.animation_speed = 800
        }

        function spyOn(target, signalName) {
            spy.target = target
            spy.signalName = signalName
            spy.clear()
        }

        function test_button2state() {
            spyOn(button, "clicked")
            mouseMove(button, 5, 5)
            compare(String(button.source), String(button.source1))
            mouseClick(button)
            compare(spy.count, 1)
            compare(ui_View.calls, ["playMedia_Index(4)"])
            button.enabled = false
            compare(button.opacity, 0.2)
            compare(String(button.source), String(button.source0))
            mouseClick(button)
            compare(spy.count, 1)
            button.enabled = true
        }

        function test_checkbox() {
            spyOn(checkbox, "clicked")
            checkbox.isSelect = false
            mouseClick(checkbox)
            verify(checkbox.isSelect)
            compare(spy.signalArguments[0][0], true)
            mouseClick(checkbox)
            verify(!checkbox.isSelect)
            compare(spy.signalArguments[1][0], false)
            compare(ui_View.calls, ["playMedia_Index(4)", "playMedia_Index(4)"])
        }

        // Release x is in the slider's own coordinates; the track starts 5 px in.
        function test_slider_data() {
            return [
                { tag: "start of track", x: 5, min: 0, expected: 0 },
                { tag: "left of track clamps", x: 1, min: 0, expected: 0 },
                { tag: "one step", x: 25, min: 0, expected: 1 },
                { tag: "just over a step", x: 26, min: 0, expected: 2 },
                { tag: "middle", x: 75, min: 0, expected: 4 },
                { tag: "end", x: 145, min: 0, expected: 7 },
                { tag: "beyond the end clamps", x: 150, min: 0, expected: 7 },
                { tag: "minIndex holds", x: 5, min: 1, expected: 1 },
                { tag: "minIndex below the choice", x: 60, min: 1, expected: 3 }
            ]
        }

        function test_slider(data) {
            spyOn(slider, "sliderClicked")
            slider.minIndex = data.min
            slider.currentIndex = 7
            mousePress(slider, 140, 10)
            mouseMove(slider, data.x, 10)
            // While held, the cursor's side shows filled; the index is not taken yet.
            compare(slider.currentIndex, 7)
            compare(slider.shownIndex, Math.ceil(Math.max(0, Math.min(140, data.x - 5)) / 20))
            mouseRelease(slider, data.x, 10)
            compare(slider.currentIndex, data.expected)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], data.expected)
            slider.minIndex = 0
        }

        function test_steeringWheel_data() {
            return [
                { tag: "top", cell: 0, expected: 1, signals: 0 },
                { tag: "centre", cell: 2, expected: 1, signals: 0 },
                { tag: "bottom", cell: 4, expected: 1, signals: 0 },
                { tag: "left", cell: 1, expected: 2, signals: 1 },
                { tag: "right", cell: 3, expected: 1, signals: 1 }
            ]
        }

        function test_steeringWheel(data) {
            spyOn(wheel, "wheelClicked")
            wheel.currentIndex = 1
            var centres = [[30, 10], [10, 30], [30, 30], [50, 30], [30, 50]]
            mouseClick(wheel, centres[data.cell][0], centres[data.cell][1])
            compare(wheel.currentIndex, data.expected)
            compare(spy.count, data.signals)
            if (data.signals)
                compare(spy.signalArguments[0][0], data.expected)
        }

        function test_keyInput() {
            spyOn(keyInput, "clearKey")
            keyInput.setKeycodeUSB(5)
            compare(keyInput.keycode, 5)
            compare(keyInput.keyName, "B")
            keyInput.setKeycodeUSB(99)
            compare(keyInput.keycode, -1)
            compare(keyInput.keyName, "")
            keyInput.setKeycodeUSB(4)
            mouseClick(keyInput)
            compare(keyInput.keycode, -1)
            compare(spy.count, 1)
        }

        function test_keyInput2Capture() {
            spyOn(keyInput2, "inputComplete")
            keyInput2.keycode = 5
            keyInput2.capturing = false
            // Not armed: key events pass by.
            keyInput2.detectKeyboard(true, 4)
            compare(keyInput2.keycode, 5)
            mouseClick(keyInput2)
            verify(keyInput2.capturing)
            compare(keyInput2.keycode, -1)
            // A release counts as well as a press; the first event is taken.
            keyInput2.detectKeyboard(false, 58)
            verify(!keyInput2.capturing)
            compare(keyInput2.keycode, 58)
            compare(keyInput2.keyName, "F1")
            keyInput2.detectKeyboard(true, 4)
            compare(keyInput2.keycode, 58)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 58)
            // A second click while armed disarms it.
            mouseClick(keyInput2)
            mouseClick(keyInput2)
            verify(!keyInput2.capturing)
            // A code without a name leaves the box empty.
            mouseClick(keyInput2)
            keyInput2.detectKeyboard(true, 200)
            compare(keyInput2.keycode, -1)
            compare(keyInput2.keyName, "")
        }

        function fillDropdown() {
            dropdown.model.clear()
            dropdown.model.append({ textX: "STATIC" })
            dropdown.model.append({ textX: "BREATHING" })
            dropdown.model.append({ textX: "WAVE" })
            dropdown.setCurIndex(-1)
        }

        function test_dropdownSelects() {
            mainIten.animation_speed = 10
            fillDropdown()
            spyOn(dropdown, "listElementClicked")
            mouseClick(dropdown)
            tryCompare(dropdown, "rowsY", 0)
            // Rows are face-high and overlap by 1 px: row 1 starts at 22 below the list top.
            mouseClick(dropdown, 20, 22 + 22 + 10)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 1)
            compare(dropdown.getCurIndex(), 1)
            verify(!dropdown.opened)
            tryCompare(dropdown, "rowsY", -dropdown.rowsHeight)
        }

        function test_dropdownClosesWhileOpening() {
            mainIten.animation_speed = 800
            fillDropdown()
            spyOn(dropdown, "listOpened")
            spy2.target = dropdown
            spy2.signalName = "listClosed"
            spy2.clear()
            mouseClick(dropdown)
            compare(spy.count, 1)
            verify(dropdown.animating)
            verify(dropdown.rowsY < 0)
            // Asked to close halfway: the list first finishes opening, then rolls up.
            mouseClick(dropdown)
            verify(!dropdown.opened)
            // Fully open at the moment the roll-up begins.
            fuzzyCompare(dropdown.rowsY, 0, 3)
            verify(dropdown.animating)
            compare(spy2.count, 0)
            tryCompare(spy2, "count", 1, 2000)
            compare(dropdown.rowsY, -dropdown.rowsHeight)
            verify(!dropdown.animating)
        }

        function fillFiles(n) {
            fileList.model.clear()
            for (var i = 0; i < n; ++i)
                fileList.model.append({ textX: "Macro. 00" + (i + 1), textR: String(i) })
            fileList.currentIndex = -1
            // The list lays its rows out before the next frame.
            waitForRendering(fileList)
        }

        function test_fileListSelection() {
            fillFiles(3)
            spyOn(fileList, "listElementClicked")
            mouseClick(fileList, 30, 30)
            compare(fileList.currentIndex, 1)
            mouseClick(fileList, 30, 30)
            compare(fileList.currentIndex, -1)
            compare(spy.signalArguments[0][0], 1)
            compare(spy.signalArguments[1][0], -1)
            spyOn(fileList, "listElementRightBtnClicked")
            mouseClick(fileList, 30, 50, Qt.RightButton)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 2)
            compare(fileList.currentIndex, -1)
            fileList.currentIndex = 2
            fileList.model.clear()
            compare(fileList.currentIndex, -1)
        }

        function test_fileListEditWithReturn() {
            fillFiles(3)
            spyOn(fileList, "editFileName_completed")
            fileList.editFileName(0)
            compare(fileList.editingIndex, 0)
            // The whole name is selected: typing replaces it.
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Y)
            keyClick(Qt.Key_Return)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "Macro. 001")
            compare(spy.signalArguments[0][1], "xy")
            compare(fileList.model.get(0).textX, "xy")
            compare(fileList.editingIndex, -1)
        }

        function test_fileListEditLosesFocus() {
            fillFiles(3)
            spyOn(fileList, "editFileName_completed")
            fileList.editFileName(1)
            keyClick(Qt.Key_Z)
            elsewhere.forceActiveFocus()
            compare(spy.count, 0)
            compare(fileList.editingIndex, -1)
            compare(fileList.model.get(1).textX, "Macro. 002")
            var row = findChild(fileList, "fileRow1")
            compare(findChild(row, "nameInput").text, "Macro. 002")
            // Keys after the edit has ended go nowhere near the list.
            keyClick(Qt.Key_Return)
            compare(spy.count, 0)
        }

        function test_fileListScrollbar() {
            fillFiles(3)
            var thumb = findChild(fileList, "scrollThumb")
            verify(!thumb.visible)
            fillFiles(25)
            verify(thumb.visible)
            compare(fileList.contentY, 0)
            // The thumb moves under the pointer, so the pointer is given in the list's terms.
            mousePress(fileList, 148, 5)
            mouseMove(fileList, 148, 30)
            mouseMove(fileList, 148, 60)
            mouseRelease(fileList, 148, 60)
            // The thumb follows the pointer: 55 px of a 120 px range.
            fuzzyCompare(fileList.contentY, 55 / (200 - thumb.height) * 300, 2)
        }

        function test_fileListButton() {
            mainIten.animation_speed = 10
            fileListButton.model.clear()
            fileListButton.model.append({ textX: "one", textR: "" })
            fileListButton.model.append({ textX: "two", textR: "" })
            spyOn(fileListButton, "requestToUpdateList")
            spy2.target = fileListButton
            spy2.signalName = "listElementClicked"
            spy2.clear()
            mouseClick(fileListButton)
            compare(spy.count, 1)
            verify(fileListButton.opened)
            tryVerify(function () { return !fileListButton.animating })
            mouseClick(fileListButton, 20, 23 + 2 + 30)
            compare(spy2.count, 1)
            compare(spy2.signalArguments[0][0], 1)
            compare(fileListButton.getCurIndex(), 1)
            verify(!fileListButton.opened)
            // Choosing the chosen row again keeps it.
            mouseClick(fileListButton)
            tryVerify(function () { return !fileListButton.animating })
            mouseClick(fileListButton, 20, 23 + 2 + 30)
            compare(fileListButton.getCurIndex(), 1)
        }
    }
}
