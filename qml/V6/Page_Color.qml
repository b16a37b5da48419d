import QtQuick
import "LedType.js" as LedType

// The colour page: the main lighting (one of twelve effects, or one of five user pictures
// painted key by key), the seven-colour palette and the live preview. Edits stay on the page
// until saved; a profile change or a change made on the keyboard re-reads them.
Item {
    id: page_Color
    objectName: "page_Color"
    width: 759
    height: 442

    // Before the keyboard is read.
    readonly property var builtinPalette: [255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255, 0, 255, 255,
                                           255, 0, 255, 255, 255, 255]
    readonly property int categoryPainting: 0
    readonly property int categoryEffects: 1
    // Palette colour and picker: the effects that draw in one chosen colour.
    readonly property var colorEffects: [0x00, 0x01, 0x02, 0x03, 0x05, 0x08, 0x09, 0x0B]

    // 21 numbers, red, green, blue of colours 0-6.
    property var palette: builtinPalette
    // Five user pictures, four numbers (mode, R, G, B) per matrix position.
    property var pictures: []
    property int matrixCount: 0
    // 0 static, 1 breathing, 2 neon.
    property int paintOption: 0
    // What the controls show. The controls themselves are built when the page is first on
    // show (start-up only reads the lighting into these).
    property int category: -1
    property int picture: -1
    property int effect: -1
    property int speedLevel: 4
    property int brightnessLevel: 7
    property int directionIndex: 1
    property int colorIndex: 7
    // The picker's colour, and what its R, G, B fields show.
    property var picked: [255, 0, 0]
    property var fieldValues: [255, 0, 0]

    readonly property alias keyboardArea: keyboardArea
    readonly property alias content: content
    property var hwDef: []
    property bool shown: false

    // Painting: 0x33 + picture (0x32 with none chosen); effects: the effect (-1 with none);
    // no category: -1.
    readonly property int effectIndex: category === categoryPainting ? LedType.userPictureFirst + picture
                                       : category === categoryEffects ? effect : -1
    readonly property bool isPicture: LedType.isUserPicture(effectIndex)
    readonly property bool colorEnabled: isPicture || colorEffects.indexOf(effectIndex) >= 0
    readonly property bool brightnessEnabled: isPicture || (effectIndex >= 0 && effectIndex < LedType.effectCount)
    readonly property bool directionEnabled: effectIndex === 0x06 || effectIndex === 0x0A
    readonly property bool paintingChosen: category === categoryPainting

    function zeroPicture() {
        var zeros = []
        for (var i = 0; i < 4 * matrixCount; ++i)
            zeros.push(0)
        return zeros
    }
    function clearPictures() {
        var all = []
        for (var n = 0; n < 5; ++n)
            all.push(zeroPicture())
        pictures = all
    }

    function initUI(isFirst, hwDef) {
        if (isFirst === true) {
            matrixCount = (hwDef && hwDef.length > 1) ? Math.max(0, Number(hwDef[1])) : 0
            clearPictures()
            page_Color.hwDef = hwDef || []
        }
        var colors = LedType.numbers(ui_View.ui_B0H_GetColor())
        if (colors.length >= 21)
            palette = colors.slice(0, 21)
        var all = pictures.slice()
        for (var i = 0; i < 5; ++i) {
            var stored = LedType.numbers(ui_View.ui_92H_GetUserPicture(i))
            if (stored.length > 0)
                all[i] = stored
        }
        pictures = all
        loaded = true
        var led = LedType.numbers(ui_View.ui_88H_GetLEDType())
        if (!LedType.isComplete(led))
            return
        var type = led[0]
        if (LedType.isUserPicture(type)) {
            category = categoryPainting
            picture = type - LedType.userPictureFirst
        } else if (type >= 0 && type <= LedType.effectCount) {
            category = categoryEffects
            effect = type
        } else {
            category = -1
        }
        var brightness = LedType.sliderFromBrightness(led[1])
        if (brightness !== undefined)
            brightnessLevel = brightness
        speedLevel = LedType.sliderFromSpeed(led[2])
        directionIndex = LedType.selectorFromDirection(led[3])
        showPaletteIndex(led[4])
    }

    // The palette index, and its colour in the picker while it names one.
    function showPaletteIndex(index) {
        colorIndex = index
        if (index >= 0 && index < 7)
            setPickerColor(palette[3 * index], palette[3 * index + 1], palette[3 * index + 2], 3)
    }

    // Sets the picker's colour from one of four sources: 1 the strip (also the fields and the
    // palette entry), 2 the fields (also the palette entry), 3 a palette swatch (also the
    // fields), 0 anything else (fields and palette entry). The palette entry is written only
    // while a palette colour, not loop, is current.
    function setPickerColor(r, g, b, source) {
        picked = [r, g, b]
        if (source !== 2)
            fieldValues = [r, g, b]
        if (source !== 3 && colorIndex >= 0 && colorIndex < 7) {
            var p = palette.slice()
            p[3 * colorIndex] = r
            p[3 * colorIndex + 1] = g
            p[3 * colorIndex + 2] = b
            palette = p
        }
    }

    // Ends editing in the colour fields: a field that loses focus takes its value first.
    function dropFocus() {
        if (content.item)
            content.item.dropFocus()
    }

    function playEffect(isOn) {
        if (preview)
            preview.play(isOn ? effectIndex : 0)
    }

    // The keyboard picture and its effect engine, built when the page is first on show.
    readonly property Item keyModel: modelLoader.item
    readonly property var preview: modelLoader.item ? modelLoader.item.effectControler : null
    readonly property alias categoryModel: categoryModel
    readonly property alias pictureModel: pictureModel
    readonly property alias effectModel: effectModel

    // A drag over the keyboard picture paints the keys it selects into the user picture on
    // show: the chosen paint option's mode (static and breathing in their loop form while
    // loop is current) and the picker's colour. Nothing goes to the keyboard until saved.
    function paint(positions) {
        if (!isPicture)
            return
        var n = effectIndex - LedType.userPictureFirst
        var loop = colorIndex === LedType.loopIndex ? 0x07 : 0
        var mode = paintOption === 2 ? 0x30 : (paintOption === 1 ? 0x20 : 0x10) + loop
        var painted = pictures[n].slice()
        for (var i = 0; i < positions.length; ++i) {
            var p = positions[i]
            if (p < 0 || 4 * p + 3 >= painted.length)
                continue
            painted[4 * p] = mode
            painted[4 * p + 1] = picked[0]
            painted[4 * p + 2] = picked[1]
            painted[4 * p + 3] = picked[2]
        }
        var all = pictures.slice()
        all[n] = painted
        pictures = all
    }

    function pageApply() {
        dropFocus()
        ui_View.ui_30H_SetColor(palette)
        for (var i = 0; i < 5; ++i)
            ui_View.ui_12H_SetUserPicture(i, effectIndex === LedType.userPictureFirst + i ? 0 : 255, pictures[i])
        // Without a complete choice the keyboard keeps the lighting it shows.
        if (effectIndex >= 0 && effectIndex !== LedType.userPictureFirst - 1) {
            var led = LedType.numbers(ui_View.ui_88H_GetLEDType())
            if (!LedType.isComplete(led))
                led = LedType.numbers(ui_View.loadDefaultProfile("color/ledType"))
            var bl0 = LedType.isComplete(led) ? led[5] : 0
            var bl1 = LedType.isComplete(led) ? led[6] : 0
            ui_View.ui_08H_SetLEDType(effectIndex, LedType.brightnessFromSlider(brightnessLevel),
                                      LedType.speedFromSlider(speedLevel), LedType.directionFromSelector(directionIndex),
                                      colorIndex, bl0, bl1)
        }
        playEffect(visible)
    }

    function pageReset() {
        dropFocus()
        var colors = LedType.numbers(ui_View.loadDefaultProfile("color/color"))
        if (colors.length >= 21)
            palette = colors.slice(0, 21)
        clearPictures()
        var led = LedType.numbers(ui_View.loadDefaultProfile("color/ledType"))
        if (LedType.isComplete(led)) {
            if (led[0] >= 0 && led[0] < LedType.effectCount) {
                category = categoryEffects
                effect = led[0]
            } else if (LedType.isUserPicture(led[0])) {
                category = categoryPainting
                picture = led[0] - LedType.userPictureFirst
            }
            var brightness = LedType.sliderFromBrightness(led[1])
            if (brightness !== undefined)
                brightnessLevel = brightness
            speedLevel = LedType.speedFromSlider(led[2])
            directionIndex = LedType.selectorFromDirection(led[3])
            showPaletteIndex(led[4])
        }
        playEffect(visible)
    }

    function translateStrings() {
        var s = mainIten.globalSetting_stringList
        fill(categoryModel, [s[6], s[7]])
        fill(pictureModel, [s[8], s[9], s[10], s[11], s[12]])
        fill(effectModel, s.slice(13, 25))
    }
    function fill(model, texts) {
        if (model.count !== texts.length) {
            model.clear()
            for (var i = 0; i < texts.length; ++i)
                model.append({ textX: String(texts[i]) })
        } else {
            for (var j = 0; j < texts.length; ++j)
                model.setProperty(j, "textX", String(texts[j]))
        }
    }

    Component.onCompleted: translateStrings()
    // The preview runs while the page is on show (once the page has been read).
    property bool loaded: false
    onVisibleChanged: {
        // The keyboard picture is built when the page is first on show.
        if (visible && !shown) {
            shown = true
            modelLoader.source = "Model_Color_V6.qml"
            content.setSource("Page_ColorControls.qml", { page: page_Color })
        }
        if (loaded)
            playEffect(visible)
    }

    ListModel { id: categoryModel }
    ListModel { id: pictureModel }
    ListModel { id: effectModel }

    Image {
        id: pageBackground
        asynchronous: true
        source: page_Color.visible ? mainIten.img_fnColorBackground : ""
    }

    // The keyboard picture with the preview; in painting, a drag selects keys.
    Item {
        id: keyboardArea
        objectName: "keyboardArea"
        x: 1
        y: 68
        width: 738
        height: 250

        Loader {
            id: modelLoader
            objectName: "model_Color"
            x: 22
            y: 29
            onLoaded: {
                item.skinPath = Qt.binding(function () { return mainIten.skinPath })
                item.fontFamily = Qt.binding(function () { return mainIten.globalSetting_fontFamily })
                item.fontSize = Qt.binding(function () { return mainIten.globalSetting_size })
                item.backdrop = pageBackground
                item.initUI(page_Color.hwDef)
                // The preview follows the page's settings.
                var e = item.effectControler
                e.effectIndex = Qt.binding(function () { return page_Color.effectIndex })
                e.brightnessLV = Qt.binding(function () { return page_Color.brightnessLevel })
                e.speedLV = Qt.binding(function () { return LedType.speedFromSlider(page_Color.speedLevel) })
                e.directLV = Qt.binding(function () { return page_Color.directionIndex })
                e.palette = Qt.binding(function () { return page_Color.palette })
                e.paletteIndex = Qt.binding(function () { return page_Color.colorIndex })
                e.pic_01 = Qt.binding(function () { return page_Color.pictures[0] || [] })
                e.pic_02 = Qt.binding(function () { return page_Color.pictures[1] || [] })
                e.pic_03 = Qt.binding(function () { return page_Color.pictures[2] || [] })
                e.pic_04 = Qt.binding(function () { return page_Color.pictures[3] || [] })
                e.pic_05 = Qt.binding(function () { return page_Color.pictures[4] || [] })
            }
        }
    }

    // Key presses anywhere on the desktop reach the preview's reacting effects.
    Connections {
        target: mainItem_V6
        function onMsg_KB(isDown, usbCode) {
            if (page_Color.preview)
                page_Color.preview.detectKeyboard(isDown, usbCode)
        }
    }

    // The controls, built when the page is first on show (start-up only reads the state).
    Loader {
        id: content
        anchors.fill: parent
    }
}
