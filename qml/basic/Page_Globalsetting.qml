import QtQuick
import "BuiltinStrings.js" as BuiltinStrings

// The global settings page: skin, sound, animations, language, window background and the
// interface text's size, colour and brightness. Its properties are the interface's look
// (the root binds to them); every control takes effect at once, Save stores the whole
// configuration and Reset brings back the factory one.
//
// This document holds the settings and applies them; the controls that show and change
// them (Page_GlobalsettingControls.qml) are built after the start-up's first frames, or at
// once when the page is shown before that. Until then only the state below changes, and
// the controls show it when they come.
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
    // What the sound and animation lists show (0 on, 1 off).
    property int soundIndex: 0
    property int animationIndex: 0
    // The picker's colour, and what its R, G, B fields show.
    property var picked: [255, 0, 0]
    property var fieldValues: [255, 0, 0]

    readonly property alias skinModel: skinModel
    readonly property alias soundModel: soundModel
    readonly property alias animationModel: animationModel
    readonly property alias languageModel: languageModel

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

            soundIndex = storedInt(config, cfgSound, 0, 1, 1)
            ui_View.setEnableAudio(soundIndex === 0)

            animationIndex = storedInt(config, cfgAnimation, 0, 1, 0)
            _AnimationSpeed = animationIndex === 0 ? animationsOnSpeed : animationsOffSpeed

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
            showChosenColor()

            brightness = storedInt(config, cfgBrightness, 0, 7, 7)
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

    // A new list each time: the fields show it even where they show these numbers already
    // (they may hold a number typed and not yet taken).
    function showChosenColor() {
        var rgb = textColors[chosenColor]
        picked = rgb.slice()
        fieldValues = rgb.slice()
    }

    function chooseColor(index) {
        chosenColor = index
        showChosenColor()
        applyTextColor()
    }

    // The strip or the fields changed the colour: the chosen swatch takes it.
    function pickColor(r, g, b, fromStrip) {
        picked = [r, g, b]
        if (fromStrip)
            fieldValues = [r, g, b]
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
        var config = [1, skin_No, soundIndex === 0 ? 0 : 1, animationIndex === 0 ? 0 : 1,
                      Math.max(0, languageIndex), isCustomBackground, mainIten.sourceCustomBackground,
                      _Size === largerSize ? 1 : 0]
        for (var k = 0; k < 7; ++k)
            config = config.concat(textColors[k])
        config.push(chosenColor, brightness, _Url)
        return config
    }

    // Ends editing in the colour fields: a field that loses focus takes its number first.
    function dropFocus() {
        if (content.item)
            content.item.dropFocus()
    }

    function save() {
        dropFocus()
        ui_View.saveApConfig(currentConfig())
        mainIten.closeGlobalSetting()
    }

    function resetApconfig() {
        dropFocus()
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

    // The controls, built now if they are not there yet.
    readonly property bool controlsBuilt: content.status === Loader.Ready
    function builtControls() {
        if (content.status === Loader.Null)
            content.setSource("Page_GlobalsettingControls.qml", { page: page_Globalsetting })
        return content.item
    }
    // Shown before they were built: they are built at once, before the frame that shows them.
    onVisibleChanged: {
        if (visible)
            builtControls()
    }

    Loader {
        id: content
        objectName: "globalSettingControls"
        anchors.fill: parent
    }
}
