import QtQuick
import "ColorStrip.js" as ColorStrip

// The colour picker: a colour strip, three number fields (R, G, B, 0-255) and a swatch of
// the picked colour. The page decides what a pick changes: the picker only reports where it
// came from (stripPicked, fieldsEdited) and shows what it is given (setColor, showFields).
Item {
    id: colorPicker

    property int red: 255
    property int green: 0
    property int blue: 0
    // [R, G, B] for the fields; a new list replaces what they show.
    property var fieldValues: [255, 0, 0]
    onFieldValuesChanged: showFields(fieldValues[0], fieldValues[1], fieldValues[2])
    readonly property alias strip: strip
    // Where the page has no room beside the strip (the global settings page): the fields
    // in a row under it, and no swatch.
    property bool fieldsBelow: false

    signal stripPicked(int r, int g, int b)
    signal fieldsEdited(int r, int g, int b)

    width: fieldsBelow ? Math.max(strip.width, fields.width) : swatch.x + swatch.width
    height: fieldsBelow ? fields.y + fields.height : fields.height

    function setColor(r, g, b) {
        red = r
        green = g
        blue = b
    }
    function showFields(r, g, b) {
        fieldR.text = r
        fieldG.text = g
        fieldB.text = b
    }
    // Ends editing: a field that loses focus takes its text as entered.
    function dropFocus() {
        for (var f of [fieldR.input, fieldG.input, fieldB.input]) {
            if (f.activeFocus)
                f.focus = false
        }
    }

    Image {
        id: strip
        objectName: "colorStrip"
        width: 96
        height: 20
        source: mainIten.img_draw_palette

        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "black" }
                GradientStop { position: 0.125; color: "red" }
                GradientStop { position: 0.25; color: "yellow" }
                GradientStop { position: 0.375; color: "lime" }
                GradientStop { position: 0.5; color: "cyan" }
                GradientStop { position: 0.625; color: "blue" }
                GradientStop { position: 0.75; color: "magenta" }
                GradientStop { position: 0.875; color: "white" }
                GradientStop { position: 1.0; color: "black" }
            }
        }
        MouseArea {
            anchors.fill: parent
            function pick(mouseX) {
                var offset = Math.max(0, Math.min(strip.width - 1, mouseX))
                var c = ColorStrip.colorAt(offset / (strip.width - 1))
                colorPicker.stripPicked(c[0], c[1], c[2])
            }
            onPressed: function (mouse) { pick(mouse.x) }
            onPositionChanged: function (mouse) { if (pressed) pick(mouse.x) }
        }
    }

    // A label and a field of up to three digits; editing ends on Enter or when it loses focus.
    // A field left empty shows its channel of the picked colour again: an empty field is no
    // value, and the next edit of another field must not read it as 0.
    component Field: Row {
        id: fieldRow
        property string label
        property int channel
        property alias text: input.text
        readonly property alias input: input
        Text {
            width: 12
            anchors.verticalCenter: parent.verticalCenter
            text: fieldRow.label
            font.bold: true
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
            color: colorPicker.enabled ? mainIten.globalSetting_color : mainIten.globalSetting_color_disable
        }
        Image {
            width: 40
            height: 17
            source: mainIten.img_draw_inputValue
            TextInput {
                id: input
                objectName: "field" + fieldRow.label.trim()
                anchors.fill: parent
                anchors.leftMargin: 4
                verticalAlignment: TextInput.AlignVCenter
                maximumLength: 3
                validator: IntValidator { bottom: 0; top: 255 }
                selectByMouse: true
                font.family: mainIten.globalSetting_fontFamily
                font.pixelSize: mainIten.globalSetting_size
                color: mainIten.globalSetting_color_enable
                selectionColor: mainIten.globalSetting_color
                onEditingFinished: colorPicker.fieldsEdited(Number(fieldR.text), Number(fieldG.text),
                                                            Number(fieldB.text))
                onActiveFocusChanged: {
                    if (!activeFocus && !acceptableInput)
                        text = fieldRow.channel
                }
            }
        }
    }

    Grid {
        id: fields
        x: colorPicker.fieldsBelow ? 0 : strip.width + 10
        y: colorPicker.fieldsBelow ? strip.height + 4 : 0
        columns: colorPicker.fieldsBelow ? 3 : 1
        rowSpacing: 1
        columnSpacing: 6
        Field { id: fieldR; label: "R "; channel: colorPicker.red; text: "255" }
        Field { id: fieldG; label: "G "; channel: colorPicker.green; text: "0" }
        Field { id: fieldB; label: "B "; channel: colorPicker.blue; text: "0" }
    }

    Rectangle {
        id: swatch
        objectName: "pickerSwatch"
        visible: !colorPicker.fieldsBelow
        x: fields.x + fields.width + 12
        y: 1
        width: 39
        height: 6
        color: Qt.rgba(colorPicker.red / 255, colorPicker.green / 255, colorPicker.blue / 255, 1)
    }
}
