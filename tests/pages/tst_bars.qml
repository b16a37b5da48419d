import QtQuick
import QtTest

// The top and bottom bars are built after the start-up's first frames, as the shell is.
// Built late they work with the mouse as before, and the keyboard-state mark, on show from
// the first frame, keeps its shape when they come and keeps clear of the bottom bar's
// buttons.
Item {
    id: testRoot
    width: 1000
    height: 600

    // What the first frame drawn after the watched root's run() held: the bars (if built)
    // and the mark.
    property Item watched: null
    property var firstFrame: null
    Connections {
        target: testRoot.watched !== null && testRoot.watched.visible && testRoot.firstFrame === null
                ? testRoot.Window.window : null
        function onAfterRendering() {
            var root = testRoot.watched
            var mark = barsCase.findChild(root, "keyboardStateMark")
            var text = barsCase.findChild(root, "keyboardStateText")
            testRoot.firstFrame = {
                bars: barsCase.findChild(root, "menu_Up") !== null || barsCase.findChild(root, "menu_Down") !== null,
                markVisible: mark.visible,
                rect: barsCase.sceneRect(mark),
                lines: text.lineCount,
                leftLimit: mark.leftLimit
            }
        }
    }

    ShellTestCase {
        id: barsCase
        name: "Bars"
        host: testRoot

        function sceneRect(item) {
            var p = item.mapToItem(root, 0, 0)
            return Qt.rect(p.x, p.y, item.width, item.height)
        }

        function overlaps(a, b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
        }

        function languagePosition(name) {
            var position = Object.keys(ui_View.chkLanguages()).indexOf(name)
            verify(position >= 0, "no language " + name)
            return position
        }

        function barsInPlace() {
            var up = findChild(root, "menu_Up")
            var down = findChild(root, "menu_Down")
            return up !== null && down !== null && up.y === 0 && down.y === 600 - down.height
        }

        function cleanup() {
            wire.findKeyboard(true)
            ui_View.syncFW()
            testRoot.watched = null
            testRoot.firstFrame = null
        }

        function test_builtAfterFirstFrame_data() {
            return [
                { tag: "English", language: "ENGLISH", size: 11, skin: 0 },
                // Longer labels: the buttons reach further right, the mark wraps narrower.
                { tag: "German, larger text", language: "GERMAN", size: 12, skin: 0 },
                { tag: "French, second skin", language: "FRENCH", size: 12, skin: 1 },
            ]
        }

        // A keyboard found but not accessible: the longest text the mark shows.
        function test_builtAfterFirstFrame(data) {
            resetAll()
            wire.findKeyboard(false)
            ui_View.syncFW()
            compare(ui_View.keyboardState, 1)
            root = createTemporaryObject(shellComponent, host)
            verify(root)
            root.initUI()
            var page = part("page_Globalsetting")
            page._AnimationSpeed = 10
            page.setLanguage(languagePosition(data.language))
            page._Size = data.size
            page.chooseSkin(data.skin)
            // The program's event loop runs between initUI and the start-up: the measure's
            // pictures come meanwhile.
            tryVerify(function () { return part("bottomBarMeasure").measured }, 5000)
            verify(!root.barsBuilt)
            compare(findChild(root, "menu_Up"), null)
            compare(findChild(root, "menu_Down"), null)
            testRoot.firstFrame = null
            testRoot.watched = root
            root.run()
            verify(root.visible)
            verify(!root.barsBuilt)
            tryVerify(function () { return testRoot.firstFrame !== null }, 5000)
            verify(!testRoot.firstFrame.bars, "the bars were built before the first frame")
            verify(testRoot.firstFrame.markVisible)
            verify(testRoot.firstFrame.lines >= 2, "the text fits on one line: nothing to wrap")

            tryVerify(barsInPlace, 5000)
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 5000)
            // What the mark kept clear of from the first frame is where the buttons are.
            compare(testRoot.firstFrame.leftLimit, part("menu_Down").buttonsRight + 20)
            var mark = part("keyboardStateMark")
            var shape = sceneRect(mark)
            var first = testRoot.firstFrame.rect
            compare([shape.x, shape.y, shape.width, shape.height], [first.x, first.y, first.width, first.height])
            compare(part("keyboardStateText").lineCount, testRoot.firstFrame.lines)
            var names = ["btnTotalReset", "totalResetLabel", "btnTotalApply", "totalApplyLabel"]
            for (var i = 0; i < names.length; ++i) {
                var covered = sceneRect(part(names[i]))
                verify(covered.width > 0, names[i])
                verify(!overlaps(shape, covered), "the mark covers " + names[i])
            }
        }

        function test_startupEndsWithBarsInPlace_data() {
            return [{ tag: "animations off", speed: 10 }, { tag: "no animation time at all", speed: 0 }]
        }

        // However fast the start-up runs, it ends with both bars in place.
        function test_startupEndsWithBarsInPlace(data) {
            resetAll()
            root = createTemporaryObject(shellComponent, host)
            root.initUI()
            part("page_Globalsetting")._AnimationSpeed = data.speed
            root.run()
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 5000)
            tryVerify(barsInPlace, 5000)
            compare(part("menu_Up").opacity, 1)
            compare(part("menu_Down").opacity, 1)
        }

        // Built after the first frames, the bars drive the settings page and the pages.
        function test_barsWorkWithTheMouse() {
            startShell(-1)
            verify(root.framesShown >= 2)
            verify(barsInPlace())

            // The gear opens the settings and dims the bottom bar; a second click closes them.
            var container = part("globalSettingContainer")
            mouseClick(part("btnSetting"))
            verify(container.visible)
            tryCompare(part("globalSettingContent"), "x", 0)
            verify(!part("menu_Down").enabled)
            compare(part("menu_Down").opacity, 0.2)
            // The dimmed bar takes no clicks.
            wire.clear()
            mouseClick(part("btnTotalApply"))
            verify(!root.busy)
            compare(wire.commands(), [])
            mouseClick(part("btnSetting"))
            tryCompare(container, "visible", false)
            verify(part("menu_Down").enabled)

            // All-save: every page sends its part, the key matrix first.
            showPage(3)
            mouseClick(part("backlightRow2"))
            var chosen = part("page_BackLighting").effect
            wire.clear()
            mouseClick(part("btnTotalApply"))
            verify(root.busy)
            var sent = wire.commands()
            compare(sent[0].substr(0, 5), "00 0C")
            compare(commandsOf("30").length, 1)
            var leds = commandsOf("08")
            verify(leds.length > 0)
            // The backlight's own byte (bl0) carries the chosen effect.
            compare(parseInt(leds[leds.length - 1].split(" ")[7], 16) & 0x1F, chosen)
            waitUntilFree()

            // All-reset: the pages take the factory settings back and send nothing.
            var factoryLed = ui_View.loadDefaultProfile("color/ledType").map(Number)
            verify(chosen !== (factoryLed[5] & 0x1F))
            wire.clear()
            mouseClick(part("btnTotalReset"))
            verify(root.busy)
            compare(wire.commands(), [])
            compare(part("page_BackLighting").effect, factoryLed[5] & 0x1F)
            waitUntilFree()

            // The close button folds the window up.
            mouseClick(part("btnClose"))
            tryCompare(root, "height", 0, 5000)
        }
    }
}
