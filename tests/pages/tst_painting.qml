import QtQuick
import QtTest

// Painting user pictures on the colour page with the mouse, and the preview it drives:
// what a drag selects, what it writes, and what the save then puts on the wire.
Item {
    id: testRoot
    width: 1000
    height: 600

    ShellTestCase {
        id: t
        name: "Painting"
        host: testRoot

        // User picture 2 on show, palette colour 2 current.
        readonly property var pictureLed: [0x34, 63, 4, 0, 2, 0, 0]

        function startPainting(led) {
            startShell(2, led || pictureLed)
            var page = part("page_Color")
            compare(page.effectIndex, (led || pictureLed)[0])
            return page
        }

        function keyNamed(page, name) {
            var keys = page.keyModel.keys
            for (var i = 0; i < keys.length; ++i) {
                if (keys[i].name === name)
                    return keys[i]
            }
            fail("no key " + name)
        }
        // A point of the key (fractions of its size) in the paint area's coordinates.
        function at(page, key, fx, fy) {
            return page.keyModel.mapToItem(part("paintArea"), key.x + key.width * fx, key.y + key.height * fy)
        }
        function selectedNames(page) {
            return page.keyModel.keys.filter(function (k) { return k.isSelect }).map(function (k) { return k.name })
        }

        function drag(from, to) {
            var area = part("paintArea")
            mousePress(area, from.x, from.y)
            mouseMove(area, (from.x + to.x) / 2, (from.y + to.y) / 2)
            mouseMove(area, to.x, to.y)
            mouseRelease(area, to.x, to.y)
        }

        // The four planes the last picture transfer carried, keyed by colour index, with
        // the picture number of each command.
        function sentPictures() {
            var sent = wire.sent()
            var planes = []
            for (var i = 0; i < sent.length; ++i) {
                if (sent[i].indexOf("C 00 12") !== 0)
                    continue
                var bytes = sent[i].substr(2).split(" ").map(function (h) { return parseInt(h, 16) })
                // The block follows in data reports of 64 bytes.
                var block = []
                for (var j = i + 1; j < sent.length && sent[j].indexOf("O ") === 0; ++j)
                    block = block.concat(sent[j].substr(2).split(" ").map(function (h) { return parseInt(h, 16) }))
                planes.push({ picture: bytes[3], colorIndex: bytes[4], block: block })
            }
            return planes
        }

        // A drag over Q, W and E with a strip colour, then save: one picture goes out, four
        // planes, with the mode and the colour (channel / 4) at exactly those positions.
        function test_dragThenSave() {
            var page = startPainting()
            mouseClick(part("colorPicker").strip, 60, 10)
            compare([part("colorPicker").red, part("colorPicker").green, part("colorPicker").blue], [13, 0, 255])
            var q = keyNamed(page, "Q"), e = keyNamed(page, "E")
            var from = at(page, q, 0.5, 0.5), to = at(page, e, 0.5, 0.5)
            var before = page.pictures[1].slice()
            var area = part("paintArea")
            mousePress(area, from.x, from.y)
            // Two moves in a row: the rectangle shows the first at once and catches up with
            // the second at the next frame.
            mouseMove(area, (from.x + to.x) / 2, from.y)
            mouseMove(area, to.x, to.y + 1)
            // Mid-drag: the rectangle in the picker's colour, the touched keys framed (with
            // the next frame at the latest).
            var band = part("selectionRectangle")
            verify(band.visible)
            compare(band.border.color, Qt.rgba(13 / 255, 0, 1, 1))
            tryVerify(function () { return selectedNames(page).sort().join() === "E,Q,W" }, 1000,
                      "framed: " + selectedNames(page))
            tryVerify(function () { return band.x + band.width >= to.x - 1 && band.y + band.height >= to.y }, 1000,
                      "the rectangle reaches the cursor")
            mouseRelease(area, to.x, to.y + 1)
            verify(!band.visible)
            compare(wire.commands(), [])

            var positions = [q.matrix, keyNamed(page, "W").matrix, e.matrix]
            compare(positions, [32, 33, 34])
            var picture = page.pictures[1]
            for (var p = 0; p < page.matrixCount; ++p) {
                var painted = positions.indexOf(p) >= 0
                compare(picture.slice(4 * p, 4 * p + 4), painted ? [0x10, 13, 0, 255] : before.slice(4 * p, 4 * p + 4),
                        "position " + p)
            }
            // The preview shows the picture at once.
            compare(page.preview.getPic(2).slice(4 * 33, 4 * 33 + 4).map(Number), [0x10, 13, 0, 255])
            var legend = page.preview.legendColor(keyNamed(page, "W").swId)
            compare([Math.round(legend.r * 255), Math.round(legend.g * 255), Math.round(legend.b * 255)], [13, 0, 255])

            mouseClick(part("colorSave"))
            var planes = sentPictures()
            compare(planes.map(function (x) { return x.picture }), [1, 1, 1, 1])
            compare(planes.map(function (x) { return x.colorIndex }), [0, 1, 2, 3])
            // Plane 0 carries the mode as it is, planes 1-3 red, green, blue as channels / 4.
            for (var c = 0; c < 4; ++c) {
                compare(planes[c].block.length, 128)
                for (var k = 0; k < 128; ++k) {
                    var v = picture[4 * k + c]
                    compare(planes[c].block[k], c === 0 ? v : Math.floor(v / 4), "plane " + c + " byte " + k)
                }
            }
            compare(planes[0].block[33], 0x10)
            compare(planes[3].block[33], 63)
            compare(commandsOf("08"), [ledCommand([0x34, 63, 4, 0, 2, 0, 0])])
            // The other pictures are kept in the profile, not sent.
            compare(ui_View.ui_92H_GetUserPicture(1).map(Number), picture)
        }

        // Mode by paint option and palette index; neon ignores loop.
        function test_modes_data() {
            return [
                { tag: "static", option: 0, loop: false, mode: 0x10 },
                { tag: "static, loop", option: 0, loop: true, mode: 0x17 },
                { tag: "breathing", option: 1, loop: false, mode: 0x20 },
                { tag: "breathing, loop", option: 1, loop: true, mode: 0x27 },
                { tag: "neon", option: 2, loop: false, mode: 0x30 },
                { tag: "neon, loop", option: 2, loop: true, mode: 0x30 }
            ]
        }
        function test_modes(data) {
            var page = startPainting()
            mouseClick(part("paintOption" + data.option))
            mouseClick(findChild(part("colorPalette"), data.loop ? "loopBox" : "paletteCell5"))
            var a = keyNamed(page, "A"), s = keyNamed(page, "S")
            var before = page.pictures[1].slice()
            drag(at(page, a, 0.3, 0.3), at(page, a, 0.6, 0.6))
            compare(selectedNames(page), ["A"])
            mouseClick(part("colorSave"))
            var plane0 = sentPictures()[0]
            compare(plane0.block[a.matrix], data.mode)
            compare(plane0.block[s.matrix], before[4 * s.matrix])
        }

        // Overlap or touch: a selection ending on a key's edge takes it, one pixel short
        // does not; a click without movement takes the key under the point.
        function test_touchRule() {
            var page = startPainting()
            var q = keyNamed(page, "Q"), w = keyNamed(page, "W")
            var from = at(page, q, 0.5, 0.5)
            var wEdge = page.keyModel.mapToItem(part("paintArea"), w.x, w.y + 10)
            drag(from, Qt.point(wEdge.x - 1, wEdge.y))
            compare(selectedNames(page), ["Q"])
            drag(from, wEdge)
            compare(selectedNames(page).sort(), ["Q", "W"])

            var s = keyNamed(page, "S")
            mouseClick(part("paintArea"), at(page, s, 0.5, 0.5).x, at(page, s, 0.5, 0.5).y)
            compare(selectedNames(page), ["S"])
            compare(page.pictures[1][4 * s.matrix], 0x10)
        }

        // Painting needs the painting category; with an effect a drag selects nothing.
        function test_noPaintingForEffects() {
            var page = startPainting([4, 63, 4, 0, 2, 0, 0])
            var q = keyNamed(page, "Q"), e = keyNamed(page, "E")
            var before = JSON.stringify(page.pictures)
            drag(at(page, q, 0.5, 0.5), at(page, e, 0.5, 0.5))
            compare(selectedNames(page), [])
            compare(JSON.stringify(page.pictures), before)
        }

        // The paint options are radio buttons.
        function test_paintOptionsAreRadio() {
            var page = startPainting()
            var boxes = [part("paintOption0"), part("paintOption1"), part("paintOption2")]
            compare(boxes.map(function (b) { return b.isSelect }), [true, false, false])
            mouseClick(boxes[2])
            compare(boxes.map(function (b) { return b.isSelect }), [false, false, true])
            mouseClick(boxes[2])
            compare(boxes.map(function (b) { return b.isSelect }), [false, false, true])
            mouseClick(boxes[1])
            compare(boxes.map(function (b) { return b.isSelect }), [false, true, false])
            compare(page.paintOption, 1)
        }

        // Reset clears every picture and sends nothing.
        function test_resetClearsPictures() {
            var page = startPainting()
            var a = keyNamed(page, "A")
            drag(at(page, a, 0.5, 0.5), at(page, a, 0.5, 0.5))
            compare(page.pictures[1][4 * a.matrix], 0x10)
            mouseClick(part("colorReset"))
            compare(wire.commands(), [])
            for (var i = 0; i < 5; ++i)
                compare(page.pictures[i].filter(function (v) { return v !== 0 }), [])
        }

        // The preview runs the chosen effect while the page is on show, effect 0's timer
        // while hidden, and follows the sliders.
        function test_previewFollowsPage() {
            var page = startPainting([4, 63, 4, 0, 2, 0, 0])
            compare(page.preview.effectIndex, 4)
            compare(page.preview.playing, 4)
            verify(page.preview.running)
            compare(page.preview.interval, 60)
            clickSlider(part("colorSpeed"), 7)
            compare(page.preview.speedLV, 1)
            compare(page.preview.interval, 15)
            clickSlider(part("colorBrightness"), 2)
            compare(page.preview.brightnessLV, 2)
            showPage(3)
            compare(page.preview.playing, 0)
            showPage(2)
            compare(page.preview.playing, 4)
            mouseClick(part("effectList"), 20, part("effectList").height / 2)
            tryVerify(function () { return part("effectList").opened && !part("effectList").animating }, 3000)
            mouseClick(findChild(part("effectList"), "dropdownRow9"))
            compare(page.preview.playing, 9)
        }

        // The preview's legends are drawn over their own copy of the page's picture, opaque
        // (nothing beneath them is repainted), except while the settings dim the page.
        function test_previewCoversPageWhileOnShow() {
            var page = startPainting([4, 63, 1, 0, 2, 0, 0])
            var legends = page.keyModel.legends
            tryVerify(function () { return legends.opaque }, 5000)
            mouseClick(part("btnSetting"))
            tryCompare(part("pageArea"), "opacity", 0.2, 5000)
            tryVerify(function () { return !legends.opaque }, 5000)
            mouseClick(part("btnSetting"))
            tryCompare(part("pageArea"), "opacity", 1, 5000)
            tryVerify(function () { return legends.opaque }, 5000)
        }
    }
}
