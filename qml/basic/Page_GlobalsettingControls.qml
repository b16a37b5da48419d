import QtQuick
import "../common"
import "../V6"

// The global settings page's controls, built after the start-up's first frames or when the
// page is first shown. Each shows the page's state and hands what the user chooses to the
// page (re-binding after its own assignment).
Item {
    id: controls

    // The page whose settings these controls show.
    property Item page

    function dropFocus() {
        colorPicker.dropFocus()
    }

    Image {
        anchors.fill: parent
        asynchronous: true
        // Read when the page is first shown, not at start-up.
        source: page.visible ? mainIten.img_globalsettingBackground : ""
    }

    // The column of choices; with a single skin its first row is hidden and the column
    // moves up 11 px. A drop-down that opens is drawn over the rows below it.
    readonly property int controlX: 139
    readonly property int firstRowY: page.skinShown ? 22 : 11
    readonly property int rowStep: skinList.height + 10

    component RowLabel: Text {
        required property Item control
        x: controls.controlX - 20 - width
        anchors.verticalCenter: control.verticalCenter
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: mainIten.globalSetting_color
    }

    RowLabel { objectName: "skinLabel"; control: skinList; visible: page.skinShown
               text: mainIten.globalSetting_stringList[26] }
    RowLabel { objectName: "soundLabel"; control: soundList; text: mainIten.globalSetting_stringList[27] }
    RowLabel { objectName: "animationLabel"; control: animationList; text: mainIten.globalSetting_stringList[28] }
    RowLabel { objectName: "languageLabel"; control: languageList; text: mainIten.globalSetting_stringList[29] }
    RowLabel { objectName: "backgroundLabel"; control: backgroundBox; text: mainIten.globalSetting_stringList[30] }

    Item {
        id: backgroundBox
        objectName: "backgroundBox"
        x: controls.controlX
        y: controls.firstRowY + 4 * controls.rowStep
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
            text: "\u3010 " + mainIten.globalSetting_stringList[page.isCustomBackground ? 31 : 32] + " \u3011"
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
            color: backgroundArea.containsMouse ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
        }
        MouseArea {
            id: backgroundArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: page.toggleBackground()
        }
    }

    DropdownList {
        id: languageList
        objectName: "languageList"
        x: controls.controlX
        y: controls.firstRowY + 3 * controls.rowStep
        model: page.languageModel
        currentIndex: page.languageIndex
        onListElementClicked: function (index) {
            page.setLanguage(index)
            languageList.currentIndex = Qt.binding(function () { return page.languageIndex })
        }
    }
    DropdownList {
        id: animationList
        objectName: "animationList"
        x: controls.controlX
        y: controls.firstRowY + 2 * controls.rowStep
        model: page.animationModel
        currentIndex: page.animationIndex
        onListElementClicked: function (index) {
            page.animationIndex = index
            page.chooseAnimation(index)
            animationList.currentIndex = Qt.binding(function () { return page.animationIndex })
        }
    }
    DropdownList {
        id: soundList
        objectName: "soundList"
        x: controls.controlX
        y: controls.firstRowY + controls.rowStep
        model: page.soundModel
        currentIndex: page.soundIndex
        onListElementClicked: function (index) {
            page.soundIndex = index
            page.chooseSound(index)
            soundList.currentIndex = Qt.binding(function () { return page.soundIndex })
        }
    }
    DropdownList {
        id: skinList
        objectName: "skinList"
        x: controls.controlX
        y: controls.firstRowY
        visible: page.skinShown
        model: page.skinModel
        currentIndex: page.skin_No - 1
        onListElementClicked: function (index) {
            page.chooseSkin(index)
            skinList.currentIndex = Qt.binding(function () { return page.skin_No - 1 })
        }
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
                isSelect: page._Size !== page.largerSize
                onClicked: {
                    page.chooseSize(false)
                    normalBox.isSelect = Qt.binding(function () { return page._Size !== page.largerSize })
                }
            }
            Checkbox {
                id: largerBox
                objectName: "largerBox"
                chkStr: mainIten.globalSetting_stringList[38]
                isSelect: page._Size === page.largerSize
                onClicked: {
                    page.chooseSize(true)
                    largerBox.isSelect = Qt.binding(function () { return page._Size === page.largerSize })
                }
            }
        }

        PaletteIndex {
            id: paletteIndex
            objectName: "textPalette"
            x: 100
            y: 55
            loopShown: false
            palette: [].concat.apply([], page.textColors)
            index: page.chosenColor
            onSwatchClicked: function (index) { page.chooseColor(index) }
        }

        ColorPicker {
            id: colorPicker
            objectName: "textColorPicker"
            x: 100
            y: paletteIndex.y + paletteIndex.height + 5
            fieldsBelow: true
            red: page.picked[0]
            green: page.picked[1]
            blue: page.picked[2]
            fieldValues: page.fieldValues
            onStripPicked: function (r, g, b) { page.pickColor(r, g, b, true) }
            onFieldsEdited: function (r, g, b) { page.pickColor(r, g, b, false) }
        }

        Slider {
            id: brightnessSlider
            objectName: "brightnessSlider"
            x: 97
            y: 140
            currentIndex: page.brightness
            onSliderClicked: function (index) {
                page.chooseBrightness(index)
                brightnessSlider.currentIndex = Qt.binding(function () { return page.brightness })
            }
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
            onClicked: page.resetApconfig()
        }
        Button_2state {
            id: btnSave
            objectName: "btnSave"
            x: parent.width - 7 - width
            anchors.verticalCenter: parent.verticalCenter
            source0: mainIten.img_apply_0
            source1: mainIten.img_apply_1
            onClicked: page.save()
        }
    }
}
