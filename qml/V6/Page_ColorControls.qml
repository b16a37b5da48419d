import QtQuick
import "../common"
import "LedType.js" as LedType

// The colour page's controls: built when the page is first on show. Each shows the page's
// state and writes back what the user chooses (re-binding after its own assignment).
Item {
    // The page whose state these controls show.
    property Item page

    function dropFocus() {
        colorPicker.dropFocus()
    }

    component Heading: Text {
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size + 3
        color: enabled ? mainIten.globalSetting_color : mainIten.globalSetting_color_disable
    }

    PaintArea {
        objectName: "paintArea"
        x: page.keyboardArea.x
        y: page.keyboardArea.y
        width: page.keyboardArea.width
        height: page.keyboardArea.height
        enabled: page.paintingChosen
        keys: page.keyModel.keys
        keyLayer: page.keyModel
        paintColor: Qt.rgba(page.picked[0] / 255, page.picked[1] / 255,
                            page.picked[2] / 255, 1)
        onPainted: function (positions) { page.paint(positions) }
    }

    Item {
        x: 140
        y: 340
        enabled: page.colorEnabled
        opacity: enabled ? 1 : 0.2
        PaletteIndex {
            id: paletteIndex
            objectName: "colorPalette"
            palette: page.palette
            index: page.colorIndex
            onSwatchClicked: function (i) {
                page.colorIndex = i
                page.setPickerColor(page.palette[3 * i], page.palette[3 * i + 1],
                                          page.palette[3 * i + 2], 3)
            }
            onLoopClicked: page.colorIndex = LedType.loopIndex
        }
    }
    ColorPicker {
        id: colorPicker
        objectName: "colorPicker"
        x: 140
        y: 385
        enabled: page.colorEnabled
        opacity: enabled ? 1 : 0.2
        red: page.picked[0]
        green: page.picked[1]
        blue: page.picked[2]
        fieldValues: page.fieldValues
        onStripPicked: function (r, g, b) { page.setPickerColor(r, g, b, 1) }
        onFieldsEdited: function (r, g, b) { page.setPickerColor(r, g, b, 2) }
    }

    Item {
        x: 360
        y: 340
        Heading { id: speedHeading; text: mainIten.globalSetting_stringList[3] }
        Slider {
            id: speedSlider
            objectName: "colorSpeed"
            y: speedHeading.height + 2
            currentIndex: page.speedLevel
            minIndex: 1
            onSliderClicked: function (index) {
                page.speedLevel = index
                speedSlider.currentIndex = Qt.binding(function () { return page.speedLevel })
            }
        }
    }
    Item {
        x: 360
        y: 385
        enabled: page.brightnessEnabled
        opacity: enabled ? 1 : 0.2
        Heading { id: brightnessHeading; text: mainIten.globalSetting_stringList[4] }
        Slider {
            id: brightnessSlider
            objectName: "colorBrightness"
            y: brightnessHeading.height + 2
            currentIndex: page.brightnessLevel
            onSliderClicked: function (index) {
                page.brightnessLevel = index
                brightnessSlider.currentIndex = Qt.binding(function () { return page.brightnessLevel })
            }
        }
    }

    Item {
        x: 535
        y: 340
        visible: !page.isPicture
        enabled: page.directionEnabled
        opacity: enabled ? 1 : 0.2
        Heading { id: directionHeading; text: mainIten.globalSetting_stringList[5] }
        SteeringWheel {
            id: directionWheel
            objectName: "colorDirection"
            y: directionHeading.height + 11
            currentIndex: page.directionIndex
            onWheelClicked: function (index) {
                page.directionIndex = index
                directionWheel.currentIndex = Qt.binding(function () { return page.directionIndex })
                page.playEffect(true)
            }
        }
    }
    Item {
        x: 535
        y: 340
        visible: page.isPicture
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
                    isSelect: page.paintOption === index
                    onClicked: function (selected) {
                        page.paintOption = option.index
                        option.isSelect = Qt.binding(function () { return page.paintOption === option.index })
                    }
                }
            }
        }
    }

    Image {
        x: 670
        y: 400
        source: mainIten.img_fram_2btn
        enabled: page.brightnessEnabled
        Button_2state {
            objectName: "colorReset"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            source0: mainIten.img_reset_0
            source1: mainIten.img_reset_1
            onClicked: {
                mainIten.setProtectUI(800)
                page.pageReset()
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
                page.pageApply()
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
            model: page.categoryModel
            currentIndex: page.category
            // Choosing a category clears both second-level lists.
            onListElementClicked: function (index) {
                page.picture = -1
                page.effect = -1
                page.category = index
                categoryList.currentIndex = Qt.binding(function () { return page.category })
                page.playEffect(true)
            }
        }
        DropdownList {
            id: pictureList
            objectName: "pictureList"
            x: categoryList.width + 20
            visible: page.category === page.categoryPainting
            model: page.pictureModel
            currentIndex: page.picture
            onListElementClicked: function (index) {
                page.picture = index
                pictureList.currentIndex = Qt.binding(function () { return page.picture })
            }
        }
        DropdownList {
            id: effectList
            objectName: "effectList"
            x: categoryList.width + 20
            visible: page.category === page.categoryEffects
            model: page.effectModel
            currentIndex: page.effect
            onListElementClicked: function (index) {
                page.effect = index
                effectList.currentIndex = Qt.binding(function () { return page.effect })
                page.playEffect(true)
            }
        }
    }
}
