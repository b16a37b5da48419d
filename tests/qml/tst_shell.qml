import QtQuick
import QtTest

// The real root document with its menus, page area and settings container, driven by mouse
// clicks; ui_View and ui_Ctl are the recorder.
Item {
    id: testRoot
    width: 1000
    height: 600

    property var shellComponent: Qt.createComponent("qrc:/modules/qml/main.qml")

    SignalSpy { id: spy }

    TestCase {
        id: testCase
        name: "Shell"
        when: windowShown

        property var root: null

        function part(name) {
            var item = findChild(root, name)
            verify(item !== null, "no " + name)
            return item
        }

        function setSpeed(ms) {
            part("page_Globalsetting")._AnimationSpeed = ms
        }

        // The key-code tables get two keys; five profiles, the third current.
        function createShell() {
            compare(testRoot.shellComponent.status, Component.Ready, testRoot.shellComponent.errorString())
            ui_View.hwDef = [2, 128, 10, 75, 1, "A", 48, 4, 40, 75, 1, "S", 49, 22]
            ui_View.usbStr = ["A", "S"]
            ui_View.usbCode = ["4", "22"]
            ui_View.maxProfile = 5
            ui_View.currentProfile = 2
            ui_View.virtualKeyboard = false
            root = createTemporaryObject(testRoot.shellComponent, testRoot)
            verify(root)
            ui_View.clearCalls()
            return root
        }

        function startShell() {
            createShell()
            setSpeed(10)
            root.initUI()
            root.run()
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 3000)
            // The (empty) page area's first slide-in.
            tryCompare(part("pageArea"), "sliding", false)
            // The pages not on show are built once the start-up is over.
            tryVerify(function () { return findChild(root, "pageLoader_Keydefine").status === Loader.Ready && findChild(root, "pageLoader_Macro").status === Loader.Ready }, 3000)
            ui_View.clearCalls()
        }

        function init() {
            ui_View.logoTarget = ""
            spy.signalName = ""
            spy.target = null
            spy.clear()
        }

        // The calls of the shell itself, without the key assignment page's reads (which
        // the page suites check against the real controller).
        function shellCalls() {
            var pageReads = ["getKeydefine(", "getMacroIniNames()", "ui_82H_GetKeyboardMode()"]
            return ui_View.calls.filter(function (c) {
                return !pageReads.some(function (p) { return c.indexOf(p) === 0 })
            })
        }

        // What the lighting pages read after every profile choice: palette, pictures and
        // lighting for the colour page, palette and lighting for the backlight page.
        readonly property var lightingReads: ["ui_B0H_GetColor()", "ui_92H_GetUserPicture(0)",
            "ui_92H_GetUserPicture(1)", "ui_92H_GetUserPicture(2)", "ui_92H_GetUserPicture(3)",
            "ui_92H_GetUserPicture(4)", "ui_88H_GetLEDType()", "ui_B0H_GetColor()", "ui_88H_GetLEDType()"]

        function callsMatching(prefix) {
            return ui_View.calls.filter(function (c) { return c.indexOf(prefix) === 0 })
        }

        function test_initUI() {
            createShell()
            verify(!root.initialized)
            root.initUI()
            verify(root.initialized)
            // Only the stored settings are read: the menus and pages come after the first
            // frames and read what they need when they are built.
            compare(ui_View.calls, ["loadApConfig()", "getIsSkinShow()"])
            verify(!root.shellBuilt)
            root.builtShell()
            verify(root.shellBuilt)
            // The key assignment and macro pages are not built yet: they read nothing.
            compare(ui_View.calls, ["loadApConfig()", "getIsSkinShow()", "loadHWDef()", "loadUsbStr()", "loadUsbCode()", "getMaxProfile()",
                                    "ui_A1H_GetCurrentProfile()", "syncLed()"].concat(lightingReads))
            var menu = part("menu_Prof")
            compare(menu.count, 5)
            compare(menu.currentIndex, 2)
            verify(findChild(root, "profileEntry4") !== null)
            verify(!root.visible)
        }

        function test_builtinStrings() {
            createShell()
            root.builtShell()
            compare(root.globalSetting_stringList.length, 115)
            compare(root.globalSetting_stringList[0], "Arial")
            compare(root.globalSetting_stringList[113], "ALL RESET")
            compare(root.globalSetting_stringList[114], "ALL SAVE")
            compare(part("profileContextMenu").items, ["LOAD", "SAVE", "RESET", "CANCEL"])
        }

        // With animations off every animation still runs, each in 10 ms (15 for the logo's
        // rise): the whole start-up takes at least their sum and far less than at 800 ms.
        function test_startupAt10ms() {
            createShell()
            setSpeed(10)
            root.initUI()
            ui_View.clearCalls()
            var started = Date.now()
            root.run()
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 3000)
            var elapsed = Date.now() - started
            verify(elapsed >= 45, "start-up took " + elapsed + " ms")
            verify(elapsed < 1500, "start-up took " + elapsed + " ms")
            verify(root.visible)
            compare(ui_View.calls[0], "playMedia_Index(1)")
            compare(part("logo").y, 4)
            compare(part("logo").opacity, 1)
            compare(part("environment").opacity, 1)
            compare(part("decoration").opacity, 1)
            compare(part("menu_Up").y, 0)
            compare(part("menu_Down").y, 600 - part("menu_Down").height)
            compare(part("menu_Func").x, 8)
            compare(part("menu_Prof").x, 1000 - part("menu_Prof").width - 8)
            compare(part("menu_Func").currentIndex, -1)
            compare(part("pageArea").currentPage, -1)
            verify(!part("busyIndicator").running)
        }

        function test_functionMenuDeselectsOnSecondClick() {
            startShell()
            var area = part("pageArea")
            spy.target = part("menu_Func")
            spy.signalName = "indexChanged_btn"
            spy.clear()
            mouseClick(part("fnEntry0"))
            compare(ui_View.calls, ["playMedia_Index(2)"])
            tryCompare(area, "sliding", false)
            compare(area.currentPage, 0)
            compare(area.contentX, 0)
            mouseClick(part("fnEntry0"))
            compare(part("menu_Func").currentIndex, -1)
            tryCompare(area, "sliding", false)
            compare(area.currentPage, -1)
            compare(spy.signalArguments[0][0], 0)
            compare(spy.signalArguments[1][0], -1)
            compare(callsMatching("playMedia_Index").length, 2)
        }

        function test_switchDuringSlideIn() {
            startShell()
            setSpeed(800)
            var area = part("pageArea")
            mouseClick(part("fnEntry0"))
            verify(area.sliding)
            verify(area.contentX < 0)
            mouseClick(part("fnEntry2"))
            // The new page is there at once.
            compare(area.currentPage, 2)
            verify(!area.sliding)
            compare(area.contentX, 0)
        }

        function test_switchDuringSlideOut() {
            startShell()
            var area = part("pageArea")
            mouseClick(part("fnEntry0"))
            tryCompare(area, "sliding", false)
            setSpeed(800)
            mouseClick(part("fnEntry1"))
            verify(area.sliding)
            compare(area.currentPage, 0)
            mouseClick(part("fnEntry3"))
            // The slide-out ends at once and the chosen page slides in.
            compare(area.currentPage, 3)
            compare(area.pendingPage, 3)
            verify(area.sliding)
            verify(area.contentX < -700)
            tryCompare(area, "sliding", false, 3000)
            compare(area.contentX, 0)
            compare(area.currentPage, 3)
        }

        function test_profileClicks() {
            startShell()
            var menu = part("menu_Prof")
            mouseClick(part("profileEntry2"))
            compare(ui_View.calls, [])
            compare(menu.currentIndex, 2)
            mouseClick(part("profileEntry0"))
            compare(menu.currentIndex, 0)
            compare(shellCalls(), ["ui_21H_SetCurrentProfile(0)", "syncLed()"].concat(lightingReads))
            // The key assignment page re-reads the new profile's codes.
            compare(callsMatching("getKeydefine(").length, 128)
        }

        // The key assignment and macro pages are built once the start-up animation is over
        // and then read the profile and the macro folder.
        function test_pagesBuiltAfterStartup() {
            createShell()
            setSpeed(10)
            root.initUI()
            root.run()
            compare(findChild(root, "page_Keydefine"), null)
            compare(findChild(root, "page_Macro"), null)
            tryVerify(function () {
                var keys = findChild(root, "pageLoader_Keydefine")
                var macros = findChild(root, "pageLoader_Macro")
                return keys !== null && macros !== null && keys.status === Loader.Ready && macros.status === Loader.Ready
            }, 3000)
            var reads = ui_View.calls.filter(function (c) { return c.indexOf("getKeydefine(") === 0 })
            compare(reads.length, 128)
            compare(reads[127], "getKeydefine(127)")
            var calls = ui_View.calls
            compare(calls[calls.indexOf("getKeydefine(127)") + 1], "ui_82H_GetKeyboardMode()")
            verify(calls.indexOf("getMacroIniNames()") >= 0)
            compare(part("modelV6").getKey.length, 128)
        }

        // Only the left and the right button do something on a profile entry.
        function test_middleClickOnProfileDoesNothing() {
            startShell()
            mouseClick(part("profileEntry0"), 20, 10, Qt.MiddleButton)
            compare(part("menu_Prof").currentIndex, 2)
            verify(!part("profileContextMenu").visible)
            compare(ui_View.calls, [])
        }

        // What is hidden at start-up is built when first needed, and then works as before.
        function test_hiddenPartsAppearWhenNeeded() {
            createShell()
            // The background, the menus and the pages are not even built before the start-up.
            compare(findChild(root, "environmentBackground"), null)
            compare(findChild(root, "menu_Func"), null)
            compare(findChild(root, "fnEntry0"), null)
            compare(findChild(root, "contextEntry0"), null)
            setSpeed(10)
            root.initUI()
            root.run()
            // The full-window pictures are read once the window has been drawn.
            tryVerify(function () {
                var background = findChild(root, "environmentBackground")
                return background !== null && String(background.source).indexOf("skin1/background.png") >= 0
            }, 3000)
            verify(String(part("environmentFrame").source).indexOf("skin1/frame/frameBackground.png") >= 0)
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 3000)
            verify(findChild(root, "fnEntry3") !== null)
            mouseClick(part("profileEntry1"), 30, 12, Qt.RightButton)
            compare(part("contextEntry3").modelData, "CANCEL")
        }

        function test_rightClickOpensMenuAtEntry() {
            startShell()
            var contextMenu = part("profileContextMenu")
            mouseClick(part("profileEntry1"), 30, 12, Qt.RightButton)
            verify(contextMenu.visible)
            compare(contextMenu.x, 30 - 45)
            compare(contextMenu.y, 1 * 26 + 12 + 85)
            tryCompare(contextMenu, "opacity", 1)
            // A right click chooses nothing.
            compare(part("menu_Prof").currentIndex, 2)
            compare(ui_View.calls, [])
        }

        function test_contextMenuItems_data() {
            return [
                // The replaced current profile went to the keyboard: the pages re-read it,
                // nothing is read back from the keyboard over it.
                { tag: "load current", entry: 2, item: 0, calls: ["loadProfile(2)"].concat(testCase.lightingReads) },
                { tag: "load other", entry: 4, item: 0, calls: ["loadProfile(4)"] },
                { tag: "reset current", entry: 2, item: 2, calls: ["resetProfile(2)"].concat(testCase.lightingReads) },
                { tag: "reset other", entry: 0, item: 2, calls: ["resetProfile(0)"] },
                { tag: "save current", entry: 2, item: 1, calls: ["saveProfile(2)"] },
                { tag: "cancel", entry: 2, item: 3, calls: [] }
            ]
        }

        function test_contextMenuItems(data) {
            startShell()
            var contextMenu = part("profileContextMenu")
            mouseClick(part("profileEntry" + data.entry), 20, 10, Qt.RightButton)
            tryCompare(contextMenu, "opacity", 1)
            mouseClick(part("contextEntry" + data.item))
            compare(shellCalls(), data.calls)
            compare(part("menu_Prof").currentIndex, 2)
            tryCompare(contextMenu, "visible", false)
        }

        function test_globalSettingToggles() {
            startShell()
            var container = part("globalSettingContainer")
            var content = part("globalSettingContent")
            verify(!container.visible)
            mouseClick(part("btnSetting"))
            compare(ui_View.calls, ["playMedia_Index(2)"])
            verify(container.visible)
            tryCompare(content, "x", 0)
            verify(!part("menu_Func").enabled)
            verify(!part("menu_Prof").enabled)
            verify(!part("pageArea").enabled)
            verify(!part("menu_Down").enabled)
            compare(part("menu_Func").opacity, 0.2)
            verify(part("menu_Up").enabled)
            // The dimmed menus take no clicks.
            mouseClick(part("fnEntry0"))
            compare(part("menu_Func").currentIndex, -1)
            mouseClick(part("btnSetting"))
            tryCompare(content, "x", 340)
            tryCompare(container, "visible", false)
            verify(part("menu_Func").enabled)
            compare(part("menu_Func").opacity, 1)
        }

        function test_globalSettingReversals() {
            startShell()
            var container = part("globalSettingContainer")
            var content = part("globalSettingContent")
            setSpeed(800)
            // Closing while opening: the opening finishes, then the slide-out runs.
            root.openGlobalSetting()
            verify(content.x > 300)
            root.closeGlobalSetting()
            verify(container.visible)
            verify(content.x < 40)
            tryCompare(container, "visible", false, 3000)
            // Opening while closing: the closing finishes, then the slide-in runs.
            root.openGlobalSetting()
            tryCompare(content, "x", 0, 3000)
            root.closeGlobalSetting()
            verify(content.x < 40)
            root.openGlobalSetting()
            verify(container.visible)
            verify(content.x > 300)
            tryCompare(content, "x", 0, 3000)
            verify(container.visible)
        }

        function test_busyGuard() {
            startShell()
            var indicator = part("busyIndicator")
            verify(!indicator.visible)
            root.setProtectUI(100)
            verify(root.busy)
            verify(indicator.visible)
            verify(indicator.running)
            compare(ui_View.calls, ["setEnabled(false)"])
            tryCompare(root, "busy", false)
            compare(ui_View.calls, ["setEnabled(false)", "setEnabled(true)"])
            verify(!indicator.visible)
            verify(!indicator.running)
        }

        function test_bottomBar_data() {
            return [
                { tag: "all reset", button: "btnTotalReset", signal: "btnTotalResetClicked", protect: 800,
                  pages: ["loadDefaultProfile(color/color)", "loadDefaultProfile(color/ledType)",
                          "loadDefaultProfile(color/ledType)"] },
                // The key assignment page sends its matrix (2 bytes for each of 128 positions).
                // Nothing chosen on the colour page: its pictures are stored, no lighting type
                // is sent; the backlight goes out with its built-in choices.
                { tag: "all save", button: "btnTotalApply", signal: "btnTotalApplyClicked", protect: 2000,
                  pages: ["ui_0C0DH_SetKeyMatrix(256 values)",
                          "ui_30H_SetColor(21 values)", "ui_12H_SetUserPicture(0, 255, 512 values)",
                          "ui_12H_SetUserPicture(1, 255, 512 values)", "ui_12H_SetUserPicture(2, 255, 512 values)",
                          "ui_12H_SetUserPicture(3, 255, 512 values)", "ui_12H_SetUserPicture(4, 255, 512 values)",
                          "ui_88H_GetLEDType()", "loadDefaultProfile(color/ledType)",
                          "ui_08H_SetLEDType(0, 0, 0, 0, 0, 224, 60)"] }
            ]
        }

        function test_bottomBar(data) {
            startShell()
            spy.target = part("menu_Down")
            spy.signalName = data.signal
            spy.clear()
            var started = Date.now()
            mouseClick(part(data.button))
            compare(spy.count, 1)
            verify(root.busy)
            compare(shellCalls(), ["playMedia_Index(4)", "setEnabled(false)"].concat(data.pages))
            tryCompare(root, "busy", false, data.protect + 2000)
            verify(Date.now() - started >= data.protect - 20)
        }

        function test_closeButton() {
            startShell()
            mouseClick(part("btnClose"))
            tryVerify(function () { return ui_View.calls.indexOf("onMinimize()") >= 0 })
            compare(root.height, 0)
        }

        function test_windowDrag() {
            startShell()
            mousePress(root, 500, 300)
            mouseMove(root, 510, 295)
            mouseRelease(root, 510, 295)
            compare(ui_View.calls.slice(0, 2), ["onXChanged(10)", "onYChanged(-5)"])
        }

        // The controller chooses what the logo opens for the configured address; the shell
        // opens that.
        function test_logoOpensWebAddress_data() {
            return [
                { tag: "the configured address", target: "", opened: null },
                { tag: "the controller's choice", target: "file:///usr/share/doc/keyloom/README.md",
                  opened: "file:///usr/share/doc/keyloom/README.md" },
            ]
        }
        function test_logoOpensWebAddress(data) {
            ui_View.logoTarget = data.target
            startShell()
            mouseClick(part("logo"))
            var opened = data.opened === null ? root.globalSetting_url : data.opened
            compare(ui_View.calls, ["playMedia_Index(3)", "logoLink(" + root.globalSetting_url + ")",
                                    "openUrl(" + opened + ")"])
        }

        function test_keyEventsReachTheModel() {
            startShell()
            spy.target = part("mainItem_V6")
            spy.signalName = "msg_KB"
            spy.clear()
            root.detectKeyboard(false, 22)
            root.detectMouse(true, 0xF0, 10, 10)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], false)
            compare(spy.signalArguments[0][1], 22)
        }

        function test_virtualKeyboardMark() {
            startShell()
            var mark = part("virtualKeyboardMark")
            verify(!mark.visible)
            ui_View.virtualKeyboard = true
            verify(mark.visible)
        }

        function test_skinSwitch() {
            startShell()
            part("page_Globalsetting").skin_No = 2
            root.setSkin()
            verify(String(part("logo").source).indexOf("skin2/frame/web_0.png") >= 0)
            mouseClick(part("fnEntry1"))
            verify(String(findChild(part("fnEntry1"), "fnIcon").source).indexOf("skin2/list_fn/fnMacro_1.png") >= 0)
        }
    }
}
