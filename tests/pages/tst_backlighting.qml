import QtQuick
import QtTest

// The backlight page, clicked through in the real shell: what its choices put on the wire
// as the last two lighting bytes, and how it shows the bytes it reads.
Item {
    id: testRoot
    width: 1000
    height: 600

    ShellTestCase {
        id: t
        name: "BackLighting"
        host: testRoot

        // The main lighting the keyboard reports at start-up; the backlight leaves it alone.
        readonly property var mainLed: [2, 45, 3, 1, 4]

        function startWithKeyboardLed(bl0, bl1) {
            startShell(3, mainLed.concat([bl0, bl1]))
            return part("page_BackLighting")
        }

        function choose(page, row, speed, brightness, color, direction) {
            mouseClick(part("backlightRow" + row))
            clickSlider(part("backlightSpeed"), speed)
            clickSlider(part("backlightBrightness"), brightness)
            if (color >= 0) {
                if (color === 7)
                    mouseClick(findChild(part("backlightPalette"), "loopBox"))
                else
                    mouseClick(findChild(part("backlightPalette"), "paletteCell" + color))
                compare(part("backlightPalette").index, color)
            }
            if (direction > 0) {
                mouseClick(findChild(part("backlightDirection"), direction === 1 ? "wheelCell3" : "wheelCell1"))
                compare(part("backlightDirection").currentIndex, direction)
            }
        }

        // Choices made with the mouse, then the page's save: the main bytes as the profile
        // holds them, then bl0 and bl1.
        function test_packing_data() {
            return [
                { tag: "effect 0, defaults", row: 0, speed: 4, brightness: 7, color: -1, direction: 0,
                  bl0: 0xE0, bl1: 0x3C },
                { tag: "effect 1, fastest, dim, colour 2", row: 1, speed: 7, brightness: 1, color: 2, direction: 0,
                  bl0: 0x21, bl1: 0x11 },
                { tag: "effect 2, slowest, colour 6, left", row: 2, speed: 1, brightness: 4, color: 6, direction: 2,
                  bl0: 0x82, bl1: 0x77 },
                { tag: "effect 2, loop, right", row: 2, speed: 5, brightness: 7, color: 7, direction: 1,
                  bl0: 0xE2, bl1: 0x3B },
                { tag: "effect 3, off", row: 3, speed: 2, brightness: 0, color: -1, direction: 0,
                  bl0: 0x03, bl1: 0x3E }
            ]
        }
        function test_packing(data) {
            var page = startWithKeyboardLed(0xE0, 0x3C)
            choose(page, data.row, data.speed, data.brightness, data.color, data.direction)
            wire.clear()
            mouseClick(part("backlightSave"))
            compare(wire.commands(), [ledCommand(mainLed.concat([data.bl0, data.bl1]))])
            compare(wire.keyboardLedType(), mainLed.concat([data.bl0, data.bl1]))
            // No busy overlay for the page's own buttons.
            verify(!root.busy)
        }

        // Bytes read from the keyboard at start-up, shown by the page.
        function test_unpacking_data() {
            return [
                { tag: "effect 1", bl0: 0x41, bl1: 0x52, row: 1, brightness: 2, speed: 6, color: 2, direction: 2 },
                { tag: "effect 2 loop", bl0: 0xE2, bl1: 0x39, row: 2, brightness: 7, speed: 7, color: 7, direction: 1 },
                { tag: "speed bits 0", bl0: 0x00, bl1: 0x00, row: 0, brightness: 0, speed: 0, color: 0, direction: 1 },
                { tag: "direction bit 7 ignored", bl0: 0x03, bl1: 0x87, row: 3, brightness: 0, speed: 1, color: 0,
                  direction: 1 },
                { tag: "effect above 3", bl0: 0x25, bl1: 0x1C, row: -1, brightness: 1, speed: 4, color: 3, direction: 1 }
            ]
        }
        function test_unpacking(data) {
            var page = startWithKeyboardLed(data.bl0, data.bl1)
            for (var r = 0; r < 4; ++r)
                compare(part("backlightRow" + r).isSelect, r === data.row, "row " + r)
            compare(part("backlightBrightness").currentIndex, data.brightness)
            compare(part("backlightSpeed").currentIndex, data.speed)
            compare(part("backlightPalette").index, data.color)
            compare(part("backlightDirection").currentIndex, data.direction)
        }

        // Colour only for effects 0-2, direction only for 2; a checked row stays checked.
        function test_enableRules() {
            var page = startWithKeyboardLed(0x00, 0x3C)
            var expected = [[true, false], [true, false], [true, true], [false, false]]
            for (var row = 0; row < 4; ++row) {
                mouseClick(part("backlightRow" + row))
                compare(page.effect, row)
                compare(part("backlightPalette").enabled, expected[row][0], "colour, row " + row)
                compare(part("backlightDirection").enabled, expected[row][1], "direction, row " + row)
                compare(part("backlightPalette").parent.opacity, expected[row][0] ? 1 : 0.2)
            }
            mouseClick(part("backlightRow3"))
            verify(part("backlightRow3").isSelect)
            for (var r = 0; r < 3; ++r)
                verify(!part("backlightRow" + r).isSelect)
            // A disabled palette takes no clicks.
            mouseClick(findChild(part("backlightPalette"), "paletteCell1"))
            compare(part("backlightPalette").index, 7)
        }

        // Reset shows the factory backlight and sends nothing; save then sends it.
        function test_resetSendsNothing() {
            var page = startWithKeyboardLed(0x41, 0x52)
            var factory = ui_View.loadDefaultProfile("color/ledType").map(Number)
            mouseClick(part("backlightReset"))
            compare(wire.commands(), [])
            mouseClick(part("backlightSave"))
            compare(wire.commands(), [ledCommand(mainLed.concat([factory[5], factory[6]]))])
        }

        function test_headingsFit_data() {
            var rows = []
            var names = Object.keys(ui_View.chkLanguages())
            for (var i = 0; i < names.length; ++i)
                rows.push({ tag: names[i], position: i })
            return rows
        }

        // In every shipped language, at the larger text size, no heading runs into another
        // heading or into a control of the page.
        function test_headingsFit(data) {
            var page = startWithKeyboardLed(0x02, 0x3C)
            var settings = part("page_Globalsetting")
            settings.setLanguage(data.position)
            settings._Size = settings.largerSize
            var boxes = []
            var names = ["backlightHeading0", "backlightHeading1", "backlightHeading2", "backlightHeading3",
                         "backlightHeading4", "backlightRow0", "backlightSpeed", "backlightPalette",
                         "backlightBrightness", "backlightDirection"]
            for (var i = 0; i < names.length; ++i) {
                var item = part(names[i])
                var width = i < 5 ? item.contentWidth : item.width
                var height = i < 5 ? item.contentHeight : item.height
                var at = item.mapToItem(page, 0, 0)
                boxes.push({ name: names[i], x: at.x, y: at.y, w: width, h: height })
            }
            for (var h = 0; h < 5; ++h) {
                var a = boxes[h]
                verify(a.w > 0, a.name + " draws nothing")
                verify(a.x + a.w <= 685 + 0.5, a.name + " runs past the page's rule")
                for (var j = 0; j < boxes.length; ++j) {
                    var b = boxes[j]
                    if (j === h)
                        continue
                    var apart = a.x + a.w <= b.x + 0.5 || b.x + b.w <= a.x + 0.5
                            || a.y + a.h <= b.y + 0.5 || b.y + b.h <= a.y + 0.5
                    verify(apart, a.name + " (" + a.x + ", " + a.y + ", " + a.w + " x " + a.h + ") overlaps "
                           + b.name + " (" + b.x + ", " + b.y + ", " + b.w + " x " + b.h + ")")
                }
            }
        }

        // Palette swatches show the colours the keyboard reported (0-63 read back as x4).
        function test_paletteFromKeyboard() {
            var page = startWithKeyboardLed(0, 0)
            var colors = ui_View.ui_B0H_GetColor().map(Number)
            compare(colors.length, 21)
            compare(page.palette.map(Number), colors)
        }
    }
}
