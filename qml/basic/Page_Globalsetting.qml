import QtQuick
import "../common"
import "../V6"
import "BuiltinStrings.js" as BuiltinStrings

// The global settings page: skin, sound, animations, language, window background and the
// interface text's size, colour and brightness. Its properties are the interface's look
// (the root binds to them); every control takes effect at once, Save stores the whole
// configuration and Reset brings back the factory one.
Item {
    id: page_Globalsetting
    width: 340
    height: 420

    property int _Size: normalSize
    property color _Color: "#FF00FFFF"
    property color _ColorEnable: "#FFAAAAAA"
    property color _ColorDisable: "#80FFFFFF"
    property int _AnimationSpeed: animationsOnSpeed
    property var _StringList: BuiltinStrings.list
    property string _FontFamily: "Arial"
    property string _Url: defaultUrl
    property int skin_No: 1
    property bool isCustomBackground: false

    readonly property int normalSize: 11
    readonly property int largerSize: 12
    readonly property int animationsOnSpeed: 800
    readonly property int animationsOffSpeed: 10
    readonly property string defaultUrl: "https://keyloom.example.org/"
    readonly property var builtinTextColors: [[0, 255, 255], [255, 200, 150], [255, 180, 0], [200, 200, 100],
                                              [200, 170, 255], [255, 180, 180], [160, 190, 160]]

    // The seven text colours as [r, g, b], the chosen one and the brightness step (0-7).
    property var textColors: builtinTextColors
    property int chosenColor: 0
    property int brightness: 7
    readonly property int brightnessValue: 45 + brightness * 30
    property int languageIndex: -1
    property bool skinShown: true

    // Configuration positions (the list that loadApConfig returns and saveApConfig takes).
    readonly property int cfgVersion: 0
    readonly property int cfgSkin: 1
    readonly property int cfgSound: 2
    readonly property int cfgAnimation: 3
    readonly property int cfgLanguage: 4
    readonly property int cfgCustomInUse: 5
    readonly property int cfgCustomUrl: 6
    readonly property int cfgTextSize: 7
    readonly property int cfgColors: 8
    readonly property int cfgChosenColor: 29
    readonly property int cfgBrightness: 30
    readonly property int cfgUrl: 31

    // A stored value as an integer in [low, high], or fallback when it is none.
    function storedInt(config, index, low, high, fallback) {
        if (index >= config.length)
            return fallback
        var n = Number(config[index])
        if (!isFinite(n) || Math.floor(n) !== n || n < low || n > high)
            return fallback
        return n
    }

    function storedBool(config, index) {
        return index < config.length && (config[index] === true || String(config[index]) === "true")
    }

    function initUI() {
        var config = ui_View.loadApConfig()
        if (config.length > 0) {
            chooseSkin(storedInt(config, cfgSkin, 1, 99, 1) - 1)

            var soundIndex = storedInt(config, cfgSound, 0, 1, 1)
            ui_View.setEnableAudio(soundIndex === 0)
            soundList.setCurIndex(soundIndex)

            var animationIndex = storedInt(config, cfgAnimation, 0, 1, 0)
            _AnimationSpeed = animationIndex === 0 ? animationsOnSpeed : animationsOffSpeed
            animationList.setCurIndex(animationIndex)

            initLanguage()
            var language = storedInt(config, cfgLanguage, 0, languageModel.count - 1, -1)
            if (language >= 0)
                setLanguage(language)

            isCustomBackground = storedBool(config, cfgCustomInUse)
            mainIten.sourceCustomBackground = cfgCustomUrl < config.length ? String(config[cfgCustomUrl]) : ""

            _Size = storedInt(config, cfgTextSize, 0, 1, 0) === 1 ? largerSize : normalSize

            var colors = []
            for (var k = 0; k < 7; ++k) {
                var rgb = []
                for (var c = 0; c < 3; ++c)
                    rgb.push(storedInt(config, cfgColors + 3 * k + c, 0, 255, builtinTextColors[k][c]))
                colors.push(rgb)
            }
            textColors = colors
            chosenColor = storedInt(config, cfgChosenColor, 0, 6, 0)
            paletteIndex.index = chosenColor
            showChosenColor()

            brightness = storedInt(config, cfgBrightness, 0, 7, 7)
            brightnessSlider.currentIndex = brightness
            applyTextColor()

            var url = cfgUrl < config.length ? String(config[cfgUrl]) : ""
            _Url = url.length > 0 ? url : defaultUrl
        }
        skinShown = ui_View.getIsSkinShow()
    }

    function initLanguage() {
        languageModel.clear()
        var languages = ui_View.chkLanguages()
        // The map arrives as an object whose keys keep the map's (sorted) order.
        for (var name in languages)
            languageModel.append({ textX: name, code: String(languages[name]) })
    }

    function setLanguage(index) {
        if (index < 0 || index >= languageModel.count)
            return
        languageIndex = index
        languageList.setCurIndex(index)
        var code = languageModel.get(index).code
        var strings = ui_View.getGlobalStrings(code)
        // A file that lacks strings keeps the built-in text for them rather than a blank.
        var list = BuiltinStrings.list.slice()
        for (var i = 0; i < strings.length && i < list.length; ++i) {
            if (i > 0 || strings[i].length > 0)
                list[i] = strings[i]
        }
        for (var j = list.length; j < strings.length; ++j)
            list.push(strings[j])
        _StringList = list
        mainIten.translateStrings(code)
        _FontFamily = _StringList[0]
    }

    // The code of the language in use ("" for the built-in texts).
    function languageCode() {
        return languageIndex >= 0 && languageIndex < languageModel.count ? languageModel.get(languageIndex).code : ""
    }

    // The drop-down entries that come from the strings.
    function translateStrings() {
        skinModel.setProperty(0, "textX", _StringList[39])
        skinModel.setProperty(1, "textX", _StringList[40])
        for (var i = 0; i < 2; ++i) {
            soundModel.setProperty(i, "textX", _StringList[31 + i])
            animationModel.setProperty(i, "textX", _StringList[31 + i])
        }
    }

    function chooseSkin(index) {
        skinList.setCurIndex(index)
        skin_No = index + 1
        mainIten.setSkin()
    }

    function chooseSound(index) {
        if (index === 0) {
            ui_View.setEnableAudio(true)
            ui_View.playMedia_Index(0x00)
        } else {
            ui_View.setEnableAudio(false)
            ui_View.clearAllMedia()
        }
    }

    function chooseAnimation(index) {
        _AnimationSpeed = index === 0 ? animationsOnSpeed : animationsOffSpeed
    }

    // A picture's address: each part of the path encoded, so names with "#", "%" or "?"
    // still load.
    function fileUrl(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }

    function toggleBackground() {
        if (isCustomBackground) {
            mainIten.sourceCustomBackground = ""
            isCustomBackground = false
            return
        }
        var path = ui_View.getCustomFilePath()
        mainIten.sourceCustomBackground = path.length > 0 ? fileUrl(path) : ""
        isCustomBackground = path.length > 0
    }

    function chooseSize(larger) {
        _Size = larger ? largerSize : normalSize
    }

    function applyTextColor() {
        var rgb = textColors[chosenColor]
        _Color = Qt.rgba(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255, brightnessValue / 255)
    }

    function showChosenColor() {
        var rgb = textColors[chosenColor]
        colorPicker.setColor(rgb[0], rgb[1], rgb[2])
        colorPicker.showFields(rgb[0], rgb[1], rgb[2])
    }

    function chooseColor(index) {
        paletteIndex.index = index
        chosenColor = index
        showChosenColor()
        applyTextColor()
    }

    // The strip or the fields changed the colour: the chosen swatch takes it.
    function pickColor(r, g, b, fromStrip) {
        colorPicker.setColor(r, g, b)
        if (fromStrip)
            colorPicker.showFields(r, g, b)
        var colors = textColors.slice()
        colors[chosenColor] = [r, g, b]
        textColors = colors
        applyTextColor()
    }

    function chooseBrightness(position) {
        brightness = position
        applyTextColor()
    }

    function currentConfig() {
        var config = [1, skin_No, soundList.getCurIndex() === 0 ? 0 : 1, animationList.getCurIndex() === 0 ? 0 : 1,
                      Math.max(0, languageIndex), isCustomBackground, mainIten.sourceCustomBackground,
                      _Size === largerSize ? 1 : 0]
        for (var k = 0; k < 7; ++k)
            config = config.concat(textColors[k])
        config.push(chosenColor, brightness, _Url)
        return config
    }

    function save() {
        colorPicker.dropFocus()
        ui_View.saveApConfig(currentConfig())
        mainIten.closeGlobalSetting()
    }

    function resetApconfig() {
        colorPicker.dropFocus()
        chooseSound(1)
        ui_View.resetApconfig()
        initUI()
        ui_View.playMedia_Index(0x00)
    }

    ListModel {
        id: skinModel
        ListElement { textX: "SKIN 1" }
        ListElement { textX: "SKIN 2" }
    }
    ListModel {
        id: soundModel
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }
    ListModel {
        id: animationModel
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }
    ListModel { id: languageModel }

    Image {
        anchors.fill: parent
        asynchronous: true
        // Read when the page is first shown, not at start-up.
        source: page_Globalsetting.visible ? mainIten.img_globalsettingBackground : ""
    }

    // The column of choices; with a single skin its first row is hidden and the column
    // moves up 11 px. A drop-down that opens is drawn over the rows below it.
    readonly property int controlX: 139
    readonly property int firstRowY: skinShown ? 22 : 11
    readonly property int rowStep: skinList.height + 10

    component RowLabel: Text {
        required property Item control
        x: page_Globalsetting.controlX - 20 - width
        anchors.verticalCenter: control.verticalCenter
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: mainIten.globalSetting_color
    }

    RowLabel { objectName: "skinLabel"; control: skinList; visible: page_Globalsetting.skinShown
               text: mainIten.globalSetting_stringList[26] }
    RowLabel { objectName: "soundLabel"; control: soundList; text: mainIten.globalSetting_stringList[27] }
    RowLabel { objectName: "animationLabel"; control: animationList; text: mainIten.globalSetting_stringList[28] }
    RowLabel { objectName: "languageLabel"; control: languageList; text: mainIten.globalSetting_stringList[29] }
    RowLabel { objectName: "backgroundLabel"; control: backgroundBox; text: mainIten.globalSetting_stringList[30] }

    Item {
        id: backgroundBox
        objectName: "backgroundBox"
        x: page_Globalsetting.controlX
        y: page_Globalsetting.firstRowY + 4 * page_Globalsetting.rowStep
        width: 151
        height: backgroundFace.height
        Rectangle {
            anchors.fill: parent
            color: "black"
        }
        Image {
            id: backgroundFace
            source: mainIten.img_slider_BASE
        }
        Text {
            objectName: "backgroundText"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: "\u3010 " + mainIten.globalSetting_stringList[page_Globalsetting.isCustomBackground ? 31 : 32] + " \u3011"
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
            color: backgroundArea.containsMouse ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
        }
        MouseArea {
            id: backgroundArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: page_Globalsetting.toggleBackground()
        }
    }

    DropdownList {
        id: languageList
        objectName: "languageList"
        x: page_Globalsetting.controlX
        y: page_Globalsetting.firstRowY + 3 * page_Globalsetting.rowStep
        model: languageModel
        onListElementClicked: function (index) { page_Globalsetting.setLanguage(index) }
    }
    DropdownList {
        id: animationList
        objectName: "animationList"
        x: page_Globalsetting.controlX
        y: page_Globalsetting.firstRowY + 2 * page_Globalsetting.rowStep
        model: animationModel
        currentIndex: 0
        onListElementClicked: function (index) { page_Globalsetting.chooseAnimation(index) }
    }
    DropdownList {
        id: soundList
        objectName: "soundList"
        x: page_Globalsetting.controlX
        y: page_Globalsetting.firstRowY + page_Globalsetting.rowStep
        model: soundModel
        currentIndex: 0
        onListElementClicked: function (index) { page_Globalsetting.chooseSound(index) }
    }
    DropdownList {
        id: skinList
        objectName: "skinList"
        x: page_Globalsetting.controlX
        y: page_Globalsetting.firstRowY
        visible: page_Globalsetting.skinShown
        model: skinModel
        currentIndex: 0
        onListElementClicked: function (index) { page_Globalsetting.chooseSkin(index) }
    }

    // The interface text: size, colour and brightness.
    Item {
        id: textBox
        objectName: "textBox"
        x: 27
        y: 190
        width: 270
        height: 176

        component Edge: Image {
            source: mainIten.img_draw_line
            fillMode: Image.Stretch
        }
        Edge { width: 270; height: 1 }
        Edge { y: 19; width: 270; height: 1 }
        Edge { y: 175; width: 270; height: 1 }
        Edge { width: 1; height: 176 }
        Edge { x: 269; width: 1; height: 176 }

        Text {
            objectName: "textHeading"
            x: 6
            y: 3
            text: mainIten.globalSetting_stringList[33]
            font.bold: true
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
            color: mainIten.globalSetting_color
        }

        // Labels end 185 px from the box's right edge; one too long for the room left of
        // that, in some language at the larger size, is drawn smaller rather than over the
        // box's edge.
        component BoxLabel: Text {
            required property real centerY
            readonly property real room: textBox.width - 185 - 4
            x: textBox.width - 185 - width
            y: centerY - height / 2
            width: Math.min(implicitWidth, room)
            horizontalAlignment: Text.AlignRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            font.bold: true
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
            color: mainIten.globalSetting_color
        }
        BoxLabel { objectName: "sizeLabel"; centerY: sizeRow.y + sizeRow.height / 2
                   text: mainIten.globalSetting_stringList[34] }
        BoxLabel { objectName: "colorLabel"; centerY: (paletteIndex.y + colorPicker.y + colorPicker.height) / 2
                   text: mainIten.globalSetting_stringList[35] }
        BoxLabel { objectName: "brightnessLabel"; centerY: brightnessSlider.y + brightnessSlider.height / 2
                   text: mainIten.globalSetting_stringList[36] }

        Row {
            id: sizeRow
            x: 96
            y: 25
            spacing: 15
            Checkbox {
                id: normalBox
                objectName: "normalBox"
                chkStr: mainIten.globalSetting_stringList[37]
                isSelect: page_Globalsetting._Size !== page_Globalsetting.largerSize
                onClicked: {
                    page_Globalsetting.chooseSize(false)
                    normalBox.isSelect = Qt.binding(function () { return page_Globalsetting._Size !== page_Globalsetting.largerSize })
                }
            }
            Checkbox {
                id: largerBox
                objectName: "largerBox"
                chkStr: mainIten.globalSetting_stringList[38]
                isSelect: page_Globalsetting._Size === page_Globalsetting.largerSize
                onClicked: {
                    page_Globalsetting.chooseSize(true)
                    largerBox.isSelect = Qt.binding(function () { return page_Globalsetting._Size === page_Globalsetting.largerSize })
                }
            }
        }

        PaletteIndex {
            id: paletteIndex
            objectName: "textPalette"
            x: 100
            y: 55
            loopShown: false
            palette: [].concat.apply([], page_Globalsetting.textColors)
            index: page_Globalsetting.chosenColor
            onSwatchClicked: function (index) { page_Globalsetting.chooseColor(index) }
        }

        ColorPicker {
            id: colorPicker
            objectName: "textColorPicker"
            x: 100
            y: paletteIndex.y + paletteIndex.height + 5
            fieldsBelow: true
            onStripPicked: function (r, g, b) { page_Globalsetting.pickColor(r, g, b, true) }
            onFieldsEdited: function (r, g, b) { page_Globalsetting.pickColor(r, g, b, false) }
        }

        Slider {
            id: brightnessSlider
            objectName: "brightnessSlider"
            x: 97
            y: 140
            currentIndex: page_Globalsetting.brightness
            onSliderClicked: function (index) { page_Globalsetting.chooseBrightness(index) }
        }
    }

    Image {
        id: buttonFrame
        objectName: "buttonFrame"
        x: textBox.x + textBox.width - width
        y: textBox.y + textBox.height + 8
        source: mainIten.img_fram_2btn
        Button_2state {
            id: btnReset
            objectName: "btnReset"
            x: 7
            anchors.verticalCenter: parent.verticalCenter
            source0: mainIten.img_reset_0
            source1: mainIten.img_reset_1
            onClicked: page_Globalsetting.resetApconfig()
        }
        Button_2state {
            id: btnSave
            objectName: "btnSave"
            x: parent.width - 7 - width
            anchors.verticalCenter: parent.verticalCenter
            source0: mainIten.img_apply_0
            source1: mainIten.img_apply_1
            onClicked: page_Globalsetting.save()
        }
    }
}
