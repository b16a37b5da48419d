import QtQuick
import "../common"
import "LedType.js" as LedType
import Keyloom.Preview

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

    readonly property alias categoryList: categoryList
    readonly property alias pictureList: pictureList
    readonly property alias effectList: effectList
    readonly property alias paletteIndex: paletteIndex
    readonly property alias colorPicker: colorPicker
    readonly property alias speedSlider: speedSlider
    readonly property alias brightnessSlider: brightnessSlider
    readonly property alias direction: directionWheel
    readonly property alias keyboardArea: keyboardArea

    // Painting: 0x33 + picture (0x32 with none chosen); effects: the effect (-1 with none);
    // no category: -1.
    readonly property int effectIndex: categoryList.currentIndex === categoryPainting
                                       ? LedType.userPictureFirst + pictureList.currentIndex
                                       : categoryList.currentIndex === categoryEffects ? effectList.currentIndex : -1
    readonly property bool isPicture: LedType.isUserPicture(effectIndex)
    readonly property bool colorEnabled: isPicture || colorEffects.indexOf(effectIndex) >= 0
    readonly property bool brightnessEnabled: isPicture || (effectIndex >= 0 && effectIndex < LedType.effectCount)
    readonly property bool directionEnabled: effectIndex === 0x06 || effectIndex === 0x0A
    readonly property bool paintingChosen: categoryList.currentIndex === categoryPainting

    function zeroPicture() {
        var picture = []
        for (var i = 0; i < 4 * matrixCount; ++i)
            picture.push(0)
        return picture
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
            model_Color.initUI(hwDef)
        }
        var colors = LedType.numbers(ui_View.ui_B0H_GetColor())
        if (colors.length >= 21)
            palette = colors.slice(0, 21)
        var all = pictures.slice()
        for (var i = 0; i < 5; ++i) {
            var picture = LedType.numbers(ui_View.ui_92H_GetUserPicture(i))
            if (picture.length > 0)
                all[i] = picture
        }
        pictures = all
        loaded = true
        var led = LedType.numbers(ui_View.ui_88H_GetLEDType())
        if (!LedType.isComplete(led))
            return
        var type = led[0]
        if (LedType.isUserPicture(type)) {
            categoryList.setCurIndex(categoryPainting)
            pictureList.setCurIndex(type - LedType.userPictureFirst)
        } else if (type >= 0 && type <= LedType.effectCount) {
            categoryList.setCurIndex(categoryEffects)
            effectList.setCurIndex(type)
        } else {
            categoryList.setCurIndex(-1)
        }
        var brightness = LedType.sliderFromBrightness(led[1])
        if (brightness !== undefined)
            brightnessSlider.currentIndex = brightness
        speedSlider.currentIndex = LedType.sliderFromSpeed(led[2])
        directionWheel.currentIndex = LedType.selectorFromDirection(led[3])
        showPaletteIndex(led[4])
    }

    // The palette index, and its colour in the picker while it names one.
    function showPaletteIndex(index) {
        paletteIndex.index = index
        if (index >= 0 && index < 7)
            setPickerColor(palette[3 * index], palette[3 * index + 1], palette[3 * index + 2], 3)
    }

    // Sets the picker's colour from one of four sources: 1 the strip (also the fields and the
    // palette entry), 2 the fields (also the palette entry), 3 a palette swatch (also the
    // fields), 0 anything else (fields and palette entry). The palette entry is written only
    // while a palette colour, not loop, is current.
    function setPickerColor(r, g, b, source) {
        colorPicker.setColor(r, g, b)
        if (source !== 2)
            colorPicker.showFields(r, g, b)
        if (source !== 3 && paletteIndex.index >= 0 && paletteIndex.index < 7) {
            var p = palette.slice()
            p[3 * paletteIndex.index] = r
            p[3 * paletteIndex.index + 1] = g
            p[3 * paletteIndex.index + 2] = b
            palette = p
        }
    }

    function playEffect(isOn) {
        preview.play(isOn ? effectIndex : 0)
    }

    readonly property alias keyModel: model_Color
    readonly property var preview: model_Color.effectControler

    // A drag over the keyboard picture paints the keys it selects into the user picture on
    // show: the chosen paint option's mode (static and breathing in their loop form while
    // loop is current) and the picker's colour. Nothing goes to the keyboard until saved.
    function paint(positions) {
        if (!isPicture)
            return
        var n = effectIndex - LedType.userPictureFirst
        var loop = paletteIndex.index === LedType.loopIndex ? 0x07 : 0
        var mode = paintOption === 2 ? 0x30 : (paintOption === 1 ? 0x20 : 0x10) + loop
        var picture = pictures[n].slice()
        for (var i = 0; i < positions.length; ++i) {
            var p = positions[i]
            if (p < 0 || 4 * p + 3 >= picture.length)
                continue
            picture[4 * p] = mode
            picture[4 * p + 1] = colorPicker.red
            picture[4 * p + 2] = colorPicker.green
            picture[4 * p + 3] = colorPicker.blue
        }
        var all = pictures.slice()
        all[n] = picture
        pictures = all
    }

    function pageApply() {
        colorPicker.dropFocus()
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
            ui_View.ui_08H_SetLEDType(effectIndex, LedType.brightnessFromSlider(brightnessSlider.currentIndex),
                                      LedType.speedFromSlider(speedSlider.currentIndex),
                                      LedType.directionFromSelector(directionWheel.currentIndex),
                                      paletteIndex.index, bl0, bl1)
        }
        playEffect(visible)
    }

    function pageReset() {
        colorPicker.dropFocus()
        var colors = LedType.numbers(ui_View.loadDefaultProfile("color/color"))
        if (colors.length >= 21)
            palette = colors.slice(0, 21)
        clearPictures()
        var led = LedType.numbers(ui_View.loadDefaultProfile("color/ledType"))
        if (LedType.isComplete(led)) {
            if (led[0] >= 0 && led[0] < LedType.effectCount) {
                categoryList.setCurIndex(categoryEffects)
                effectList.setCurIndex(led[0])
            } else if (LedType.isUserPicture(led[0])) {
                categoryList.setCurIndex(categoryPainting)
                pictureList.setCurIndex(led[0] - LedType.userPictureFirst)
            }
            var brightness = LedType.sliderFromBrightness(led[1])
            if (brightness !== undefined)
                brightnessSlider.currentIndex = brightness
            speedSlider.currentIndex = LedType.speedFromSlider(led[2])
            directionWheel.currentIndex = LedType.selectorFromDirection(led[3])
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
    onVisibleChanged: if (loaded) playEffect(visible)

    ListModel { id: categoryModel }
    ListModel { id: pictureModel }
    ListModel { id: effectModel }

    Image {
        asynchronous: true
        source: page_Color.visible ? mainIten.img_fnColorBackground : ""
    }

    component Heading: Text {
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size + 3
        color: enabled ? mainIten.globalSetting_color : mainIten.globalSetting_color_disable
    }

    // The keyboard picture with the preview; in painting, a drag selects keys.
    Item {
        id: keyboardArea
        objectName: "keyboardArea"
        x: 1
        y: 68
        width: 738
        height: 250

        Model_Color_V6 {
            id: model_Color
            objectName: "model_Color"
            x: 22
            y: 29
            skinPath: mainIten.skinPath
            fontFamily: mainIten.globalSetting_fontFamily
            fontSize: mainIten.globalSetting_size
        }
        PaintArea {
            id: paintArea
            objectName: "paintArea"
            anchors.fill: parent
            enabled: page_Color.paintingChosen
            keys: model_Color.keys
            keyLayer: model_Color
            paintColor: Qt.rgba(colorPicker.red / 255, colorPicker.green / 255, colorPicker.blue / 255, 1)
            onPainted: function (positions) { page_Color.paint(positions) }
        }
    }

    // The preview follows the page's settings.
    Binding { target: page_Color.preview; property: "effectIndex"; value: page_Color.effectIndex }
    Binding { target: page_Color.preview; property: "brightnessLV"; value: brightnessSlider.currentIndex }
    Binding {
        target: page_Color.preview; property: "speedLV"
        value: LedType.speedFromSlider(speedSlider.currentIndex)
    }
    Binding { target: page_Color.preview; property: "directLV"; value: directionWheel.currentIndex }
    Binding { target: page_Color.preview; property: "palette"; value: page_Color.palette }
    Binding { target: page_Color.preview; property: "paletteIndex"; value: paletteIndex.index }
    Binding { target: page_Color.preview; property: "pic_01"; value: page_Color.pictures[0] || [] }
    Binding { target: page_Color.preview; property: "pic_02"; value: page_Color.pictures[1] || [] }
    Binding { target: page_Color.preview; property: "pic_03"; value: page_Color.pictures[2] || [] }
    Binding { target: page_Color.preview; property: "pic_04"; value: page_Color.pictures[3] || [] }
    Binding { target: page_Color.preview; property: "pic_05"; value: page_Color.pictures[4] || [] }

    // Key presses anywhere on the desktop reach the preview's reacting effects.
    Connections {
        target: mainItem_V6
        function onMsg_KB(isDown, usbCode) { page_Color.preview.detectKeyboard(isDown, usbCode) }
    }

    Item {
        x: 140
        y: 340
        enabled: page_Color.colorEnabled
        opacity: enabled ? 1 : 0.2
        PaletteIndex {
            id: paletteIndex
            objectName: "colorPalette"
            palette: page_Color.palette
            onSwatchClicked: function (i) {
                page_Color.setPickerColor(page_Color.palette[3 * i], page_Color.palette[3 * i + 1],
                                          page_Color.palette[3 * i + 2], 3)
            }
        }
    }
    ColorPicker {
        id: colorPicker
        objectName: "colorPicker"
        x: 140
        y: 385
        enabled: page_Color.colorEnabled
        opacity: enabled ? 1 : 0.2
        onStripPicked: function (r, g, b) { page_Color.setPickerColor(r, g, b, 1) }
        onFieldsEdited: function (r, g, b) { page_Color.setPickerColor(r, g, b, 2) }
    }

    Item {
        x: 360
        y: 340
        Heading { id: speedHeading; text: mainIten.globalSetting_stringList[3] }
        Slider {
            id: speedSlider
            objectName: "colorSpeed"
            y: speedHeading.height + 2
            currentIndex: 4
            minIndex: 1
        }
    }
    Item {
        x: 360
        y: 385
        enabled: page_Color.brightnessEnabled
        opacity: enabled ? 1 : 0.2
        Heading { id: brightnessHeading; text: mainIten.globalSetting_stringList[4] }
        Slider {
            id: brightnessSlider
            objectName: "colorBrightness"
            y: brightnessHeading.height + 2
            currentIndex: 7
        }
    }

    Item {
        x: 535
        y: 340
        visible: !page_Color.isPicture
        enabled: page_Color.directionEnabled
        opacity: enabled ? 1 : 0.2
        Heading { id: directionHeading; text: mainIten.globalSetting_stringList[5] }
        SteeringWheel {
            id: directionWheel
            objectName: "colorDirection"
            y: directionHeading.height + 11
            onWheelClicked: page_Color.playEffect(true)
        }
    }
    Item {
        x: 535
        y: 340
        visible: page_Color.isPicture
        Heading { id: paintHeading; text: mainIten.globalSetting_stringList[5] }
        Column {
            y: paintHeading.height + 3
            spacing: 3
            Repeater {
                model: [13, 14, 20]
                // Radio buttons: a click on the checked option leaves it checked.
                delegate: Checkbox {
                    id: option
                    required property int modelData
                    required property int index
                    objectName: "paintOption" + index
                    chkStr: mainIten.globalSetting_stringList[modelData]
                    isSelect: page_Color.paintOption === index
                    onClicked: function (selected) {
                        page_Color.paintOption = option.index
                        option.isSelect = Qt.binding(function () { return page_Color.paintOption === option.index })
                    }
                }
            }
        }
    }

    Image {
        x: 670
        y: 400
        source: mainIten.img_fram_2btn
        enabled: page_Color.brightnessEnabled
        Button_2state {
            objectName: "colorReset"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            source0: mainIten.img_reset_0
            source1: mainIten.img_reset_1
            onClicked: {
                mainIten.setProtectUI(800)
                page_Color.pageReset()
            }
        }
        Button_2state {
            objectName: "colorSave"
            x: parent.width - width - 8
            anchors.verticalCenter: parent.verticalCenter
            source0: mainIten.img_apply_0
            source1: mainIten.img_apply_1
            onClicked: {
                mainIten.setProtectUI(1600)
                page_Color.pageApply()
            }
        }
    }

    // The menu bar last, so its lists drop down over everything else.
    Item {
        x: 140
        y: 15
        z: 10
        DropdownList {
            id: categoryList
            objectName: "categoryList"
            model: categoryModel
            onListElementClicked: {
                pictureList.setCurIndex(-1)
                effectList.setCurIndex(-1)
                page_Color.playEffect(true)
            }
        }
        DropdownList {
            id: pictureList
            objectName: "pictureList"
            x: categoryList.width + 20
            visible: categoryList.currentIndex === page_Color.categoryPainting
            model: pictureModel
        }
        DropdownList {
            id: effectList
            objectName: "effectList"
            x: categoryList.width + 20
            visible: categoryList.currentIndex === page_Color.categoryEffects
            model: effectModel
            onListElementClicked: page_Color.playEffect(true)
        }
    }
}
