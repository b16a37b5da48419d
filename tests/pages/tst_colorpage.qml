import QtQuick
import QtTest

// The colour page's controls, clicked and typed in the real shell: what they show from
// the lighting the keyboard reports, and what its save and reset put on the wire.
Item {
    id: testRoot
    width: 1000
    height: 600

    ShellTestCase {
        id: t
        name: "ColorPage"
        host: testRoot

        // [type, brightness, speed, direction, color, bl0, bl1]
        function startWithKeyboardLed(led) {
            startShell(2, led)
            return part("page_Color")
        }

        // The keyboard reports another lighting while the page is open.
        function report(led) {
            ui_View.storeReportedLedType(led)
            root.zzzWombal()
        }

        function chooseFrom(list, row) {
            mouseClick(list, 20, list.height / 2)
            tryVerify(function () { return list.opened && !list.animating }, 3000)
            mouseClick(findChild(list, "dropdownRow" + row))
            compare(list.currentIndex, row)
            tryVerify(function () { return !list.animating }, 3000)
        }

        function clickSwatch(page, index) {
            mouseClick(findChild(part("colorPalette"), index === 7 ? "loopBox" : "paletteCell" + index))
            compare(part("colorPalette").index, index)
        }

        function pickerColor(page) {
            var p = part("colorPicker")
            return [p.red, p.green, p.blue]
        }
        function fields(page) {
            return ["fieldR", "fieldG", "fieldB"].map(function (n) {
                return Number(findChild(part("colorPicker"), n).text)
            })
        }
        function paletteEntry(page, i) {
            return page.palette.slice(3 * i, 3 * i + 3)
        }

        // The colour block of the last palette command, as 21 channel bytes (0-63).
        function sentPalette() {
            var sent = wire.sent()
            for (var i = sent.length - 1; i >= 0; --i) {
                if (sent[i].indexOf("C 00 30") === 0) {
                    verify(i + 1 < sent.length, "no colour block after the 0x30 command")
                    return sent[i + 1].substr(2).split(" ").slice(0, 21).map(function (h) { return parseInt(h, 16) })
                }
            }
            fail("no 0x30 command on the wire")
        }

        function typeInto(field, text) {
            mouseClick(field)
            keySequence(StandardKey.SelectAll)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
            keyClick(Qt.Key_Return)
        }

        // Pressing the strip at offset x: the picker, its fields and the current palette
        // entry take the strip's colour there; the save carries the entry (channel / 4).
        function test_stripLevels_data() {
            return [
                { tag: "start (stop 0)", x: 0, rgb: [0, 0, 0] },
                { tag: "level 0", x: 6, rgb: [129, 0, 0] },
                { tag: "past red", x: 12, rgb: [255, 3, 0] },
                { tag: "level 1", x: 23, rgb: [255, 239, 0] },
                { tag: "past yellow", x: 24, rgb: [250, 255, 0] },
                { tag: "past green", x: 36, rgb: [0, 255, 8] },
                { tag: "level 3", x: 47, rgb: [0, 255, 244] },
                { tag: "past cyan", x: 48, rgb: [0, 244, 255] },
                { tag: "past blue", x: 60, rgb: [13, 0, 255] },
                { tag: "level 5", x: 71, rgb: [250, 0, 255] },
                { tag: "past magenta", x: 72, rgb: [255, 16, 255] },
                { tag: "past white", x: 84, rgb: [236, 236, 236] },
                { tag: "level 7", x: 90, rgb: [107, 107, 107] },
                { tag: "end (stop 1)", x: 95, rgb: [0, 0, 0] }
            ]
        }
        function test_stripLevels(data) {
            var page = startWithKeyboardLed([0, 63, 4, 0, 2, 0, 0])
            clickSwatch(page, 3)
            mouseClick(part("colorPicker").strip, data.x, 10)
            compare(pickerColor(page), data.rgb)
            compare(fields(page), data.rgb)
            compare(paletteEntry(page, 3), data.rgb)
            mouseClick(part("colorSave"))
            compare(sentPalette().slice(9, 12), data.rgb.map(function (c) { return Math.floor(c / 4) }))
        }

        // Which of picker, fields and palette entry each colour source changes.
        function test_colorSources() {
            var page = startWithKeyboardLed([0, 63, 4, 0, 1, 0, 0])
            var before = page.palette.slice()

            // A swatch: picker and fields, the palette stays.
            clickSwatch(page, 4)
            compare(pickerColor(page), paletteEntry(page, 4))
            compare(fields(page), paletteEntry(page, 4))
            compare(page.palette, before)

            // The fields, after Enter: picker and palette entry.
            typeInto(findChild(part("colorPicker"), "fieldR"), "77")
            compare(pickerColor(page)[0], 77)
            compare(paletteEntry(page, 4)[0], 77)
            // ... and after leaving the field.
            var fieldB = findChild(part("colorPicker"), "fieldB")
            mouseClick(fieldB)
            keySequence(StandardKey.SelectAll)
            keyClick("9")
            mouseClick(findChild(part("colorPicker"), "fieldG"))
            compare(pickerColor(page)[2], 9)
            compare(paletteEntry(page, 4)[2], 9)

            // The strip: picker, fields and palette entry.
            mouseClick(part("colorPicker").strip, 60, 10)
            compare(pickerColor(page), [13, 0, 255])
            compare(fields(page), [13, 0, 255])
            compare(paletteEntry(page, 4), [13, 0, 255])

            // With loop current no palette entry changes.
            clickSwatch(page, 7)
            var looped = page.palette.slice()
            mouseClick(part("colorPicker").strip, 24, 10)
            compare(pickerColor(page), [250, 255, 0])
            compare(fields(page), [250, 255, 0])
            typeInto(findChild(part("colorPicker"), "fieldG"), "100")
            compare(pickerColor(page), [250, 100, 0])
            compare(page.palette, looped)

            var expected = before.slice()
            expected.splice(12, 3, 13, 0, 255)
            mouseClick(part("colorSave"))
            compare(sentPalette(), expected.map(function (c) { return Math.floor(c / 4) }))
        }

        // A field emptied and left shows the picked colour's channel again; the next edit
        // of another field and the save keep that channel instead of reading the empty
        // field as 0.
        function test_emptiedFieldShowsChannel_data() {
            return [
                { tag: "left for another field", field: "fieldR", channel: 0, then: "fieldG", value: "9" },
                { tag: "left by the save", field: "fieldB", channel: 2, then: "", value: "" }
            ]
        }
        function test_emptiedFieldShowsChannel(data) {
            var page = startWithKeyboardLed([0, 63, 4, 0, 5, 0, 0])
            var entry = paletteEntry(page, 5)
            verify(entry[data.channel] > 0, "the channel under test must not be 0")
            var picker = part("colorPicker")
            mouseClick(findChild(picker, data.field))
            keySequence(StandardKey.SelectAll)
            keyClick(Qt.Key_Delete)
            compare(findChild(picker, data.field).text, "")
            var expected = entry.slice()
            if (data.then !== "") {
                typeInto(findChild(picker, data.then), data.value)
                expected[["fieldR", "fieldG", "fieldB"].indexOf(data.then)] = Number(data.value)
                compare(fields(page), expected)
            }
            mouseClick(part("colorSave"))
            compare(findChild(picker, data.field).text, String(entry[data.channel]))
            compare(fields(page), expected)
            compare(pickerColor(page), expected)
            compare(paletteEntry(page, 5), expected)
            compare(sentPalette().slice(15, 18), expected.map(function (c) { return Math.floor(c / 4) }))
        }

        // The lighting the keyboard reports, as the page shows it.
        function test_reading_data() {
            return [
                { tag: "effect, colour 2", led: [5, 27, 3, 1, 2, 0, 0], category: 1, effect: 5, picture: -1,
                  brightness: 3, speed: 5, direction: 2, color: 2 },
                { tag: "type 0x0C", led: [0x0C, 63, 1, 0, 7, 0, 0], category: 1, effect: 12, picture: -1,
                  brightness: 7, speed: 7, direction: 1, color: 7 },
                { tag: "picture 3", led: [0x35, 9, 7, 2, 6, 0, 0], category: 0, effect: -1, picture: 2,
                  brightness: 1, speed: 1, direction: 1, color: 6 },
                { tag: "speed 0", led: [1, 63, 0, 0, 0, 0, 0], category: 1, effect: 1, picture: -1,
                  brightness: 7, speed: 1, direction: 1, color: 0 },
                { tag: "speed 8", led: [1, 0, 8, 3, 0, 0, 0], category: 1, effect: 1, picture: -1,
                  brightness: 0, speed: 1, direction: 2, color: 0 },
                { tag: "unknown type", led: [0x20, 36, 4, 0, 3, 0, 0], category: -1, effect: -1, picture: -1,
                  brightness: 4, speed: 4, direction: 1, color: 3 }
            ]
        }
        function test_reading(data) {
            var page = startWithKeyboardLed(data.led)
            compare(part("categoryList").currentIndex, data.category)
            if (data.category === 1)
                compare(part("effectList").currentIndex, data.effect)
            if (data.category === 0)
                compare(part("pictureList").currentIndex, data.picture)
            compare(part("colorBrightness").currentIndex, data.brightness)
            compare(part("colorSpeed").currentIndex, data.speed)
            compare(part("colorDirection").currentIndex, data.direction)
            compare(part("colorPalette").index, data.color)
            if (data.color < 7) {
                compare(fields(page), paletteEntry(page, data.color))
                compare(pickerColor(page), paletteEntry(page, data.color))
            }
        }

        // 0x0C: the effect list shows its placeholder; brightness, reset and save are off.
        function test_typeOCShowsPlaceholder() {
            var page = startWithKeyboardLed([0x0C, 63, 1, 0, 7, 0, 0])
            compare(page.effectIndex, 0x0C)
            verify(part("effectList").visible)
            verify(findChild(part("effectList"), "dropdownRow11") !== null)
            verify(!part("colorBrightness").enabled)
            verify(!part("colorSave").enabled)
            verify(!part("colorReset").enabled)
            verify(part("colorSpeed").enabled)
            mouseClick(part("colorSave"))
            compare(wire.commands(), [])
        }

        // A brightness above 63 leaves the slider where it was.
        function test_brightnessAbove63KeepsSlider() {
            var page = startWithKeyboardLed([0, 27, 4, 0, 0, 0, 0])
            compare(part("colorBrightness").currentIndex, 3)
            report([0, 64, 2, 0, 0, 0, 0])
            compare(part("colorBrightness").currentIndex, 3)
            compare(part("colorSpeed").currentIndex, 6)
            report([0, 200, 2, 0, 0, 0, 0])
            compare(part("colorBrightness").currentIndex, 3)
            report([0, 63, 2, 0, 0, 0, 0])
            compare(part("colorBrightness").currentIndex, 7)
        }

        // Which controls take part for which effect number.
        function test_enableTable_data() {
            var rows = []
            for (var e = 0; e < 12; ++e) {
                rows.push({ tag: "effect " + e, category: 1, row: e,
                            color: [0, 1, 2, 3, 5, 8, 9, 11].indexOf(e) >= 0, brightness: true,
                            direction: e === 6 || e === 10, directionShown: true, paint: false })
            }
            rows.push({ tag: "picture 1", category: 0, row: 0, color: true, brightness: true,
                        direction: false, directionShown: false, paint: true })
            rows.push({ tag: "picture 5", category: 0, row: 4, color: true, brightness: true,
                        direction: false, directionShown: false, paint: true })
            return rows
        }
        function test_enableTable(data) {
            var page = startWithKeyboardLed([0x20, 63, 4, 0, 0, 0, 0])
            chooseFrom(part("categoryList"), data.category)
            chooseFrom(data.category === 1 ? part("effectList") : part("pictureList"), data.row)
            compare(part("colorPicker").enabled, data.color)
            compare(part("colorPalette").enabled, data.color)
            compare(part("colorPicker").opacity, data.color ? 1 : 0.2)
            compare(part("colorBrightness").enabled, data.brightness)
            compare(part("colorSave").enabled, data.brightness)
            compare(part("colorDirection").enabled, data.direction)
            compare(part("colorDirection").parent.visible, data.directionShown)
            compare(part("paintOption0").visible, data.paint)
            verify(part("colorSpeed").enabled)
        }

        // Choosing a category clears both second-level lists.
        function test_categoryClearsLists() {
            var page = startWithKeyboardLed([3, 63, 4, 0, 0, 0, 0])
            compare(part("effectList").currentIndex, 3)
            chooseFrom(part("categoryList"), 0)
            compare(part("effectList").currentIndex, -1)
            compare(part("pictureList").currentIndex, -1)
            compare(page.effectIndex, 0x32)
            chooseFrom(part("pictureList"), 1)
            compare(page.effectIndex, 0x34)
            chooseFrom(part("categoryList"), 1)
            compare(part("pictureList").currentIndex, -1)
            compare(page.effectIndex, -1)
        }

        // Save: palette, the five pictures (only the one on show goes to the keyboard), then
        // the lighting with the backlight bytes as the keyboard reported them.
        function test_saveEffect() {
            var page = startWithKeyboardLed([0, 63, 4, 0, 0, 0xA1, 0x5B])
            chooseFrom(part("effectList"), 6)
            clickSlider(part("colorSpeed"), 2)
            clickSlider(part("colorBrightness"), 3)
            mouseClick(findChild(part("colorDirection"), "wheelCell1"))
            compare(part("colorDirection").currentIndex, 2)
            wire.clear()
            mouseClick(part("colorSave"))
            verify(root.busy)
            var sent = wire.commands()
            compare(sent.length, 2)
            compare(sent[0].substr(0, 5), "00 30")
            compare(sent[1], ledCommand([6, 27, 6, 1, 0, 0xA1, 0x5B]))
            compare(wire.keyboardLedType(), [6, 27, 6, 1, 0, 0xA1, 0x5B])
            compare(ui_View.ui_88H_GetLEDType().map(Number), [6, 27, 6, 1, 0, 0xA1, 0x5B])
        }

        // Reset shows the factory lighting and palette and sends nothing; a save then
        // sends them.
        function test_resetSendsNothing() {
            var page = startWithKeyboardLed([9, 18, 6, 1, 5, 0x22, 0x33])
            var factoryLed = ui_View.loadDefaultProfile("color/ledType").map(Number)
            var factoryColors = ui_View.loadDefaultProfile("color/color").map(Number)
            clickSwatch(page, 1)
            mouseClick(part("colorPicker").strip, 30, 10)
            mouseClick(part("colorReset"))
            verify(root.busy)
            compare(wire.commands(), [])
            compare(page.palette, factoryColors)
            compare(part("colorPalette").index, factoryLed[4])
            compare(part("colorSpeed").currentIndex, (8 - factoryLed[2]) % 8)
            waitUntilFree()
            mouseClick(part("colorSave"))
            compare(sentPalette(), factoryColors.map(function (c) { return Math.floor(c / 4) }))
            var led = wire.keyboardLedType()
            compare(led.slice(0, 5), factoryLed.slice(0, 5))
            compare(led.slice(5), [0x22, 0x33])
        }

        // The bottom bar saves page by page: the backlight save reads back the main
        // lighting bytes the colour save has just written.
        function test_allSaveOrder() {
            var page = startWithKeyboardLed([0, 63, 4, 0, 0, 0x41, 0x52])
            chooseFrom(part("effectList"), 9)
            clickSlider(part("colorBrightness"), 5)
            showPage(3)
            mouseClick(part("backlightRow2"))
            wire.clear()
            mouseClick(part("btnTotalApply"))
            var leds = commandsOf("08")
            compare(leds, [ledCommand([9, 45, 4, 0, 0, 0x41, 0x52]), ledCommand([9, 45, 4, 0, 0, 0x42, 0x52])])
            compare(wire.keyboardLedType(), [9, 45, 4, 0, 0, 0x42, 0x52])
        }

        // Without a complete choice the colour page sends no lighting type: the keyboard
        // keeps its effect, the palette is still saved and the backlight still goes out.
        function test_allSaveWithoutChoice_data() {
            return [{ tag: "painting, no picture", category: 0 }, { tag: "effects, no effect", category: 1 }]
        }
        function test_allSaveWithoutChoice(data) {
            var page = startWithKeyboardLed([4, 63, 4, 0, 0, 0x41, 0x52])
            chooseFrom(part("categoryList"), data.category)
            wire.clear()
            mouseClick(part("btnTotalApply"))
            // The key assignment page's matrix (0C, 0D) goes first, then the colour page.
            var sent = wire.commands()
            compare(sent[0].substr(0, 5), "00 0C")
            compare(sent[2].substr(0, 5), "00 30")
            compare(commandsOf("08"), [ledCommand([4, 63, 4, 0, 0, 0x41, 0x52])])
        }

        // All-reset resets the pages and sends nothing.
        function test_allResetSendsNothing() {
            var page = startWithKeyboardLed([4, 9, 4, 0, 0, 0x41, 0x52])
            mouseClick(part("btnTotalReset"))
            compare(wire.commands(), [])
            var factoryLed = ui_View.loadDefaultProfile("color/ledType").map(Number)
            compare(page.effectIndex, factoryLed[0])
            compare(part("page_BackLighting").effect, factoryLed[5] & 0x1F)
        }
    }
}
