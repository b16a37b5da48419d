import QtQuick
import QtTest

// The global settings page inside the real root document, driven by mouse and keys, with
// the real controller (ui_View) over the virtual keyboard and the shipped language files
// in a fresh modules folder for every test.
Item {
    id: testRoot
    width: 1000
    height: 600

    property var shellComponent: Qt.createComponent("qrc:/modules/qml/main.qml")

    TestCase {
        id: testCase
        name: "GlobalSetting"
        when: windowShown

        property var root: null
        property var page: null

        // The factory configuration with a few entries replaced: {index: value}.
        function factoryWith(changes) {
            var config = []
            for (var i = 0; i < 32; ++i)
                config.push(fixture.configFileValue(String(i)))
            for (var k in changes)
                config[Number(k)] = changes[k]
            return config
        }

        function languagePosition(name) {
            var names = Object.keys(ui_View.chkLanguages())
            var position = names.indexOf(name)
            verify(position >= 0, "no language " + name)
            return position
        }

        function part(name) {
            var item = findChild(root, name)
            verify(item !== null, "no " + name)
            return item
        }

        // The program's start: root created, initUI, start-up animation to its end, then the
        // settings page opened (animations as fast as the test can follow).
        function startShell() {
            compare(testRoot.shellComponent.status, Component.Ready, testRoot.shellComponent.errorString())
            root = createTemporaryObject(testRoot.shellComponent, testRoot)
            verify(root)
            page = part("page_Globalsetting")
            root.initUI()
            page._AnimationSpeed = 10
            root.run()
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 5000)
            root.openGlobalSetting()
            tryCompare(part("globalSettingContent"), "x", 0)
        }

        function choose(listName, index) {
            var list = part(listName)
            mouseClick(list, 20, 10)
            tryCompare(list, "animating", false)
            verify(list.opened)
            var row = findChild(list, "dropdownRow" + index)
            verify(row, "no row " + index + " in " + listName)
            mouseClick(row)
            tryCompare(list, "animating", false)
            compare(list.currentIndex, index)
        }

        function rowTexts(listName) {
            var list = part(listName)
            var texts = []
            for (var i = 0; i < list.model.count; ++i)
                texts.push(list.model.get(i).textX)
            return texts
        }

        function colorOf(rgb, alpha) {
            return Qt.rgba(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, alpha / 255)
        }

        function compareColor(actual, expected) {
            fuzzyCompare(actual.r, expected.r, 0.003)
            fuzzyCompare(actual.g, expected.g, 0.003)
            fuzzyCompare(actual.b, expected.b, 0.003)
            fuzzyCompare(actual.a, expected.a, 0.003)
        }

        function init() {
            fixture.reset()
        }

        function test_factoryStart() {
            startShell()
            compare(root.skin_No, 1)
            compare(root.globalSetting_size, 11)
            compare(root.animation_speed, 10) // set by the test after initUI
            compare(root.globalSetting_stringList[29], "LANGUAGE")
            compare(part("languageList").currentIndex, languagePosition("ENGLISH"))
            verify(fixture.stringsVerified())
            verify(!fixture.audioEnabled())
            for (var i = 0; i < 5; ++i)
                compare(fixture.soundStarted(i), 0, "sound " + i)
            compare(rowTexts("skinList"), ["SKIN 1", "SKIN 2"])
            compare(rowTexts("soundList"), ["ON", "OFF"])
            compare(part("soundList").currentIndex, 1)
            compareColor(root.globalSetting_color, colorOf([0, 255, 255], 255))
        }

        function test_storedConfigApplies() {
            fixture.storeConfig(factoryWith({1: 2, 2: 1, 3: 1, 4: languagePosition("GERMAN"), 7: 1,
                                             17: 10, 18: 20, 19: 30, 29: 3, 30: 0,
                                             31: "https://example.org/own"}))
            startShell()
            compare(root.skin_No, 2)
            verify(root.img_background.indexOf("skin2/") > 0)
            compare(part("skinList").currentIndex, 1)
            verify(!fixture.audioEnabled())
            compare(fixture.soundStarted(1), 0)
            compare(part("animationList").currentIndex, 1)
            compare(root.globalSetting_size, 12)
            compare(root.globalSetting_stringList[113], "ALLES ZURÜCKSETZEN")
            compare(part("languageLabel").text, "SPRACHE")
            compare(rowTexts("soundList"), ["AN", "AUS"])
            compare(root.globalSetting_fontFamily, "Arial")
            compare(part("textPalette").index, 3)
            compareColor(root.globalSetting_color, colorOf([10, 20, 30], 45))
            compare(part("brightnessSlider").currentIndex, 0)
            compare(root.globalSetting_url, "https://example.org/own")
        }

        function test_skin() {
            startShell()
            choose("skinList", 1)
            compare(root.skin_No, 2)
            verify(part("buttonFrame").source.toString().indexOf("skin2/common/fram_2btn.png") > 0)
            choose("skinList", 0)
            compare(root.skin_No, 1)
        }

        function soundRecord() {
            var counts = []
            for (var i = 0; i < 5; ++i)
                counts.push(fixture.soundStarted(i))
            return counts
        }

        function test_sound() {
            startShell()
            compare(soundRecord(), [0, 0, 0, 0, 0])
            choose("soundList", 0)
            verify(fixture.audioEnabled())
            // The background sound starts (and loops by itself from then on).
            verify(fixture.soundStarted(0) >= 1)
            // Clicks are heard now.
            mouseClick(part("normalBox"))
            compare(fixture.soundStarted(4), 1)
            choose("soundList", 1)
            verify(!fixture.audioEnabled())
            // Off stops everything: nothing starts again, not even the loop.
            var heard = soundRecord()
            mouseClick(part("normalBox"))
            wait(200)
            compare(soundRecord(), heard)
        }

        function test_animations() {
            startShell()
            choose("animationList", 1)
            compare(root.animation_speed, 10)
            choose("animationList", 0)
            compare(root.animation_speed, 800)
        }

        function test_language_data() {
            return [
                { tag: "German", name: "GERMAN", text29: "SPRACHE", on: "AN", family: "Arial" },
                { tag: "French", name: "FRENCH", text29: "LANGUE", on: "ACTIVÉ", family: "Arial" },
                { tag: "Chinese (Simplified)", name: "CHINESE (Simp)", text29: "语言", on: "开", family: "Noto Sans CJK SC" },
                { tag: "Chinese (Traditional)", name: "CHINESE (Trad)", text29: "語言", on: "開", family: "Noto Sans CJK TC" },
            ]
        }

        // The whole interface is re-labelled: the page, its lists, the bars and the menus.
        function test_language(data) {
            startShell()
            var position = languagePosition(data.name)
            compare(rowTexts("languageList")[position], data.name)
            choose("languageList", position)
            verify(fixture.stringsVerified())
            compare(root.globalSetting_stringList.length, 115)
            compare(root.globalSetting_stringList[29], data.text29)
            compare(root.globalSetting_fontFamily, data.family)
            compare(part("languageLabel").text, data.text29)
            compare(part("languageLabel").font.family, data.family)
            compare(rowTexts("soundList")[0], data.on)
            compare(rowTexts("skinList"), [root.globalSetting_stringList[39], root.globalSetting_stringList[40]])
            compare(part("backgroundText").text, "\u3010 " + root.globalSetting_stringList[32] + " \u3011")
            compare(findChild(part("fnEntry0"), "fnLabel").text, root.globalSetting_stringList[74])
            compare(findChild(part("fnEntry0"), "fnLabel").font.family, data.family)
        }

        // Pages that do not exist yet when the language changes show it once they are built.
        function test_languageReachesPagesBuiltLater() {
            compare(testRoot.shellComponent.status, Component.Ready)
            root = createTemporaryObject(testRoot.shellComponent, testRoot)
            page = part("page_Globalsetting")
            root.initUI()
            page._AnimationSpeed = 10
            // Not even the menus exist before the start-up's first frames.
            compare(findChild(root, "menu_Func"), null)
            page.setLanguage(languagePosition("GERMAN"))
            root.run()
            tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 5000)
            var labels = []
            for (var i = 0; i < 4; ++i)
                labels.push(findChild(part("fnEntry" + i), "fnLabel").text)
            compare(labels, ["TASTE", "MAKRO", "FARBE", "SENSOR"])
        }

        function test_controlsBuiltLater_data() {
            return [
                // Shown while the window is still hidden: built the moment it shows.
                { tag: "opened before they are built", openEarly: true },
                // Built after the start-up's first frames, then opened with the settings button.
                { tag: "built after the first frames", openEarly: false },
            ]
        }

        // The page's controls are built after the start-up's first frames (or when the page
        // is shown before that). What the stored configuration and later calls set before
        // they existed shows in them; they change the settings afterwards as before, and
        // they follow the settings again after the user's own choices (a reset).
        function test_controlsBuiltLater(data) {
            var french = languagePosition("FRENCH")
            fixture.storeConfig(factoryWith({1: 2, 2: 1, 3: 1, 4: languagePosition("GERMAN"), 7: 1,
                                             23: 12, 24: 34, 25: 56, 29: 3, 30: 2}))
            compare(testRoot.shellComponent.status, Component.Ready)
            root = createTemporaryObject(testRoot.shellComponent, testRoot)
            page = part("page_Globalsetting")
            root.initUI()
            page._AnimationSpeed = 10
            verify(!page.controlsBuilt)
            compare(findChild(root, "skinList"), null)
            // Changed before the controls exist, as a script of the program would.
            page.setLanguage(french)
            page.chooseColor(5)
            verify(!page.controlsBuilt)
            if (data.openEarly) {
                root.openGlobalSetting()
                // Nothing is shown yet: the root is hidden until the start-up.
                verify(!page.controlsBuilt)
                // The start-up shows the root at once; the page with it, built before any frame.
                root.run()
                verify(root.visible)
                verify(page.controlsBuilt)
                tryCompare(part("globalSettingContent"), "x", 0)
            } else {
                root.run()
                tryVerify(function () { return page.controlsBuilt }, 5000)
                verify(!root.globalSettingOpen)
                tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 5000)
                mouseClick(part("btnSetting"))
                tryCompare(part("globalSettingContent"), "x", 0)
            }
            verify(part("globalSettingContainer").visible)

            compare(part("skinList").currentIndex, 1)
            compare(part("soundList").currentIndex, 1)
            compare(part("animationList").currentIndex, 1)
            compare(part("languageList").currentIndex, french)
            compare(part("languageLabel").text, "LANGUE")
            compare(rowTexts("soundList"), ["ACTIVÉ", root.globalSetting_stringList[32]])
            verify(part("largerBox").isSelect)
            verify(!part("normalBox").isSelect)
            compare(part("textPalette").index, 5)
            var picker = part("textColorPicker")
            compare([picker.red, picker.green, picker.blue], [12, 34, 56])
            compare([field("fieldR").text, field("fieldG").text, field("fieldB").text], ["12", "34", "56"])
            compare(part("brightnessSlider").currentIndex, 2)
            compareColor(root.globalSetting_color, colorOf([12, 34, 56], 105))

            // The controls drive the settings as before.
            choose("soundList", 0)
            verify(fixture.audioEnabled())
            choose("skinList", 0)
            compare(root.skin_No, 1)
            choose("skinList", 1)
            compare(root.skin_No, 2)
            // The same choice again: still a choice of the list's own.
            choose("animationList", 1)
            compare(root.animation_speed, 10)
            choose("languageList", languagePosition("GERMAN"))
            compare(part("languageLabel").text, "SPRACHE")
            mouseClick(part("brightnessSlider"), 70, 10)
            compare(page.brightness, 4)
            mouseClick(findChild(part("textPalette"), "paletteCell1"))
            compare([field("fieldR").text, field("fieldG").text, field("fieldB").text], ["255", "200", "150"])
            mouseClick(part("btnSave"))
            var saved = ui_View.loadApConfig()
            compare([saved[1], saved[2], saved[3], saved[4], saved[7], saved[29], saved[30]].map(Number),
                    [2, 0, 1, languagePosition("GERMAN"), 1, 1, 4])
            compare(saved.slice(23, 26).map(Number), [12, 34, 56])

            // After the user's own choices the controls still follow the settings: a reset
            // brings the factory configuration back into every one of them.
            root.openGlobalSetting()
            tryCompare(part("globalSettingContent"), "x", 0)
            mouseClick(part("btnReset"))
            compare(part("skinList").currentIndex, 0)
            compare(part("soundList").currentIndex, 1)
            compare(part("animationList").currentIndex, 0)
            compare(part("languageList").currentIndex, languagePosition("ENGLISH"))
            compare(part("brightnessSlider").currentIndex, 7)
            compare(part("textPalette").index, 0)
            compare([field("fieldR").text, field("fieldG").text, field("fieldB").text], ["0", "255", "255"])
            verify(part("normalBox").isSelect)
        }

        function test_textFits_data() {
            var rows = []
            var names = Object.keys(ui_View.chkLanguages())
            for (var i = 0; i < names.length; ++i)
                rows.push({ tag: names[i], name: names[i] })
            return rows
        }

        // In every shipped language, at the larger text size, every label stays inside the
        // page or its box and clear of the control it names.
        function test_textFits(data) {
            startShell()
            choose("languageList", languagePosition(data.name))
            mouseClick(part("largerBox"))
            var rowLabels = ["skinLabel", "soundLabel", "animationLabel", "languageLabel", "backgroundLabel"]
            for (var i = 0; i < rowLabels.length; ++i) {
                var label = part(rowLabels[i])
                verify(label.x >= 4, rowLabels[i] + " starts at " + label.x)
                verify(label.x + label.width <= 139 - 20 + 0.5, rowLabels[i])
            }
            var boxLabels = ["sizeLabel", "colorLabel", "brightnessLabel"]
            for (var j = 0; j < boxLabels.length; ++j) {
                var boxLabel = part(boxLabels[j])
                verify(boxLabel.x >= 2, boxLabels[j] + " starts at " + boxLabel.x)
                verify(boxLabel.contentWidth <= boxLabel.width + 0.5, boxLabels[j] + " drawn wider than its room")
                compare(boxLabel.x + boxLabel.width, 270 - 185)
            }
            var heading = part("textHeading")
            verify(heading.x + heading.width <= 269, "heading")
            var larger = part("largerBox")
            var row = larger.parent
            verify(row.x + row.width <= 269, "size choices end at " + (row.x + row.width))
            // The drop-down entries fit their 151 px rows (10 px in, room for the arrow).
            var lists = ["skinList", "soundList", "animationList", "languageList"]
            for (var k = 0; k < lists.length; ++k) {
                var list = part(lists[k])
                for (var r = 0; r < list.model.count; ++r) {
                    var metrics = Qt.createQmlObject("import QtQuick; TextMetrics {}", testCase)
                    metrics.font.family = root.globalSetting_fontFamily
                    metrics.font.pixelSize = root.globalSetting_size
                    metrics.text = list.model.get(r).textX
                    verify(metrics.advanceWidth <= 151 - 30, lists[k] + " row " + r + ": " + metrics.text)
                    metrics.destroy()
                }
            }
            // The function menu's entries: text inside the 150 px entry.
            for (var f = 0; f < 4; ++f) {
                var fnLabel = findChild(part("fnEntry" + f), "fnLabel")
                verify(fnLabel.x + fnLabel.width <= 150, "function entry " + f + ": " + fnLabel.text)
            }
        }

        function test_background_data() {
            return [
                { tag: "plain name", name: "picture.xpm" },
                { tag: "space, hash and percent", name: "my #1 100%.xpm" },
                { tag: "question mark, non-ASCII", name: "f?\u00fc.xpm" }
            ]
        }

        // The chosen picture shows whatever its name holds; a second click clears it, a
        // cancelled choice leaves none.
        function test_background(data) {
            startShell()
            // A 2 x 2 red picture in a format that is plain text.
            verify(fixture.writeOutside(data.name, "/* XPM */\nstatic char *p[] = {\n\"2 2 1 1\",\n\"a c #FF0000\",\n\"aa\",\n\"aa\"};\n"))
            var path = fixture.outsidePath(data.name)
            fixture.answerFileDialogs([path, ""])
            var box = part("backgroundBox")
            compare(part("backgroundText").text, "\u3010 OFF \u3011")
            mouseClick(box)
            compare(fixture.fileDialogCaptions(), ["Open File"])
            verify(root.isCustomBackground)
            var background = part("environmentBackground")
            tryCompare(background, "status", Image.Ready, 5000)
            // The 2 px picture, not the skin's own background.
            compare(background.sourceSize.width, 2)
            compare(part("backgroundText").text, "\u3010 ON \u3011")
            // In use: a click clears it without asking.
            mouseClick(box)
            verify(!root.isCustomBackground)
            compare(root.sourceCustomBackground, "")
            compare(fixture.fileDialogCaptions().length, 1)
            // Cancelling the choice leaves none.
            mouseClick(box)
            compare(fixture.fileDialogCaptions().length, 2)
            verify(!root.isCustomBackground)
            compare(root.sourceCustomBackground, "")
            compare(fixture.warningCount(), 0)
        }

        // A stored picture that no longer loads: the skin's own background shows instead.
        function test_storedPictureGone() {
            fixture.storeConfig(factoryWith({5: true, 6: "file:" + fixture.outsidePath("gone.png")}))
            startShell()
            verify(root.isCustomBackground)
            var background = part("environmentBackground")
            tryCompare(background, "status", Image.Ready, 5000)
            compare(background.source.toString(), root.img_background)
        }

        function test_textSize() {
            startShell()
            mouseClick(part("largerBox"))
            compare(root.globalSetting_size, 12)
            verify(part("largerBox").isSelect)
            verify(!part("normalBox").isSelect)
            // The chosen one stays chosen when clicked again.
            mouseClick(part("largerBox"))
            compare(root.globalSetting_size, 12)
            verify(part("largerBox").isSelect)
            mouseClick(part("normalBox"))
            compare(root.globalSetting_size, 11)
            verify(!part("largerBox").isSelect)
        }

        function test_swatches_data() {
            var factory = [[0, 255, 255], [255, 200, 150], [255, 180, 0], [200, 200, 100],
                           [200, 170, 255], [255, 180, 180], [160, 190, 160]]
            var rows = []
            for (var i = 0; i < 7; ++i)
                rows.push({ tag: "swatch " + i, index: i, rgb: factory[i] })
            return rows
        }

        function test_swatches(data) {
            startShell()
            mouseClick(findChild(part("textPalette"), "paletteCell" + data.index))
            compare(page.chosenColor, data.index)
            compareColor(root.globalSetting_color, colorOf(data.rgb, 255))
            var picker = part("textColorPicker")
            compare([picker.red, picker.green, picker.blue], data.rgb)
            compare(findChild(picker, "fieldG").text, String(data.rgb[1]))
        }

        function test_strip_data() {
            // Offsets along the 96 px strip: p = x / 95.
            return [
                { tag: "start: black", x: 0, rgb: [0, 0, 0] },
                { tag: "level 0", x: 6, rgb: [Math.round(255 * (6 / 95 / 0.125)), 0, 0] },
                { tag: "level 2", x: 30, rgb: [255 - Math.round(255 * (30 / 95 / 0.125 - 2)), 255, 0] },
                { tag: "level 4", x: 50, rgb: [0, 255 - Math.round(255 * (50 / 95 / 0.125 - 4)), 255] },
                { tag: "level 7", x: 90, rgb: [255 - Math.round(255 * (90 / 95 / 0.125 - 7)),
                                                255 - Math.round(255 * (90 / 95 / 0.125 - 7)),
                                                255 - Math.round(255 * (90 / 95 / 0.125 - 7))] },
                { tag: "end: black", x: 95, rgb: [0, 0, 0] },
            ]
        }

        // The strip's colour goes to the chosen swatch, the fields and the text.
        function test_strip(data) {
            startShell()
            mouseClick(findChild(part("textPalette"), "paletteCell2"))
            mousePress(findChild(part("textColorPicker"), "colorStrip"), data.x, 10)
            mouseRelease(findChild(part("textColorPicker"), "colorStrip"), data.x, 10)
            compare(page.textColors[2], data.rgb)
            compare(page.textColors[0], [0, 255, 255])
            compareColor(root.globalSetting_color, colorOf(data.rgb, 255))
            var picker = part("textColorPicker")
            compare(findChild(picker, "fieldR").text, String(data.rgb[0]))
        }

        function field(name) {
            return findChild(part("textColorPicker"), name)
        }

        function test_fields() {
            startShell()
            mouseClick(findChild(part("textPalette"), "paletteCell1"))
            var blue = field("fieldB")
            mouseClick(blue)
            blue.selectAll()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_Return)
            compare(page.textColors[1], [255, 200, 12])
            compareColor(root.globalSetting_color, colorOf([255, 200, 12], 255))
            // Leaving a field takes its number too.
            var green = field("fieldG")
            mouseClick(green)
            green.selectAll()
            keyClick(Qt.Key_7)
            compare(page.textColors[1], [255, 200, 12])
            mouseClick(field("fieldR"))
            compare(page.textColors[1], [255, 7, 12])
            compare(page.textColors[0], [0, 255, 255])
            // Typed and not yet taken: Save takes it before it stores.
            field("fieldR").selectAll()
            keyClick(Qt.Key_9)
            mouseClick(part("btnSave"))
            compare(ui_View.loadApConfig().slice(11, 14).map(Number), [9, 7, 12])
        }

        function test_brightness_data() {
            // Releasing at x gives position ceil((x - 5) / 140 * 7), clamped.
            return [
                { tag: "position 0", x: 0, position: 0, alpha: 45 },
                { tag: "position 1", x: 20, position: 1, alpha: 75 },
                { tag: "position 4", x: 70, position: 4, alpha: 165 },
                { tag: "position 7", x: 150, position: 7, alpha: 255 },
            ]
        }

        function test_brightness(data) {
            startShell()
            mouseClick(part("brightnessSlider"), data.x, 10)
            compare(page.brightness, data.position)
            compareColor(root.globalSetting_color, colorOf([0, 255, 255], data.alpha))
        }

        function test_save() {
            startShell()
            choose("skinList", 1)
            choose("soundList", 0)
            choose("animationList", 1)
            choose("languageList", languagePosition("FRENCH"))
            mouseClick(part("largerBox"))
            mouseClick(findChild(part("textPalette"), "paletteCell4"))
            mouseClick(findChild(part("textColorPicker"), "colorStrip"), 0, 10)
            mouseClick(part("brightnessSlider"), 70, 10)
            var pressed = [1, 2, 0, 1, languagePosition("FRENCH"), false, "", 1,
                           0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100, 0, 0, 0,
                           255, 180, 180, 160, 190, 160, 4, 4, "https://keyloom.example.org/"]
            mouseClick(part("btnSave"))
            verify(!root.globalSettingOpen)
            var loaded = ui_View.loadApConfig()
            compare(loaded.length, 32)
            for (var i = 0; i < 32; ++i)
                compare(String(loaded[i]), String(pressed[i]), "entry " + i)
            // The file holds the same, once the settings object has written it.
            tryVerify(function () { return String(fixture.configFileValue("30")) === "4" }, 5000)
            compare(String(fixture.configFileValue("total")), "32")
            for (var j = 0; j < 32; ++j)
                compare(String(fixture.configFileValue(String(j))), String(pressed[j]), "file entry " + j)
            compare(fixture.configFileValue("languageCode"), "037000")
        }

        function test_reset_data() {
            return [
                { tag: "restored with sound on", sound: 0, heard: 1 },
                { tag: "restored with sound off", sound: 1, heard: 0 },
            ]
        }

        // Sound off first, the factory file back, initUI again, then sound 0, which only
        // plays when the restored configuration has sound on.
        function test_reset(data) {
            var factory = fixture.readFile("setting/apConfigD.bin").replace(/\n2=\d\n/, "\n2=" + data.sound + "\n")
            verify(fixture.writeFile("setting/apConfigD.bin", factory))
            fixture.storeConfig(factoryWith({1: 2, 2: 1, 7: 1}))
            startShell()
            verify(!fixture.audioEnabled())
            choose("languageList", languagePosition("GERMAN"))
            mouseClick(part("btnReset"))
            compare(root.skin_No, 1)
            compare(root.globalSetting_size, 11)
            compare(root.globalSetting_stringList[29], "LANGUAGE")
            compare(fixture.audioEnabled(), data.sound === 0)
            compare(fixture.soundStarted(0), data.heard)
            compare(ui_View.loadApConfig()[2], String(data.sound))
            compare(fixture.readFile("setting/apConfig.bin"), factory)
        }

        function test_skinRowHidden() {
            verify(fixture.removeFolder("img/skin1"))
            fixture.storeConfig(factoryWith({1: 2}))
            startShell()
            compare(root.skin_No, 2)
            verify(!part("skinList").visible)
            verify(!part("skinLabel").visible)
            compare(part("skinList").y, 11)
            compare(part("soundList").y, 11 + 33)
            compare(part("backgroundBox").y, 11 + 4 * 33)
        }

        function test_skinRowShown() {
            startShell()
            verify(part("skinList").visible)
            compare(part("skinList").y, 22)
            compare(part("soundList").y, 22 + 33)
        }

        // A language file that sorts before the chosen one does not move the choice.
        function test_languageAddedBefore() {
            fixture.storeConfig(factoryWith({4: languagePosition("GERMAN")}))
            verify(fixture.writeFile("i18n/lang_001000.ini", fixture.readFile("i18n/lang_031000.ini")))
            startShell()
            compare(root.globalSetting_stringList[29], "SPRACHE")
            compare(part("languageList").currentIndex, languagePosition("GERMAN"))
            // Saving writes the corrected position.
            mouseClick(part("btnSave"))
            tryVerify(function () { return Number(fixture.configFileValue("4")) === languagePosition("GERMAN") }, 5000)
            compare(fixture.configFileValue("languageCode"), "042000")
        }

        // A file listed whatever the case of its name opens by its real name.
        function test_upperCaseLanguageFile() {
            verify(fixture.writeFile("i18n/LANG_031225.INI", fixture.readFile("i18n/lang_031000.ini")))
            startShell()
            var position = languagePosition("ENGLISH (UNITED STATES)")
            choose("languageList", position)
            verify(fixture.stringsVerified())
            compare(root.globalSetting_stringList[29], "LANGUAGE")
            compare(root.globalSetting_stringList[113], "ALL RESET")
        }
    }
}
