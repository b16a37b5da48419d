import QtQuick

// A colour strip (black, red, yellow, green, cyan, blue, magenta, white, black) and three
// number fields R, G, B (0-255). Pressing on the strip picks the colour under the cursor;
// a field takes its number on Enter or when it loses focus. Either way the picker shows
// the colour and reports it; setColor shows a colour without reporting it.
// Beside (default): the fields follow the strip 10 px to its right, then a 39 x 6 swatch of
// the colour. fieldsBelow: the fields sit in a row under the strip and there is no swatch.
Item {
    id: colorPicker

    property int red: 0
    property int green: 0
    property int blue: 0
    property bool fieldsBelow: false
    readonly property color pickedColor: Qt.rgba(red / 255, green / 255, blue / 255, 1)

    signal stripPicked(int red, int green, int blue)
    signal fieldsEdited(int red, int green, int blue)

    width: fieldsBelow ? Math.max(strip.width, fields.width) : swatch.x + swatch.width
    height: fieldsBelow ? fields.y + fields.height : Math.max(strip.height, fields.height)

    function setColor(r, g, b) {
        red = r
        green = g
        blue = b
    }

    // Position p along the strip (0 at its start, 1 at its end) -> [r, g, b].
    function colorAt(p) {
        var rate = p / 0.125
        var level = Math.floor(rate)
        var up = Math.round(255 * (rate - level))
        switch (level) {
        case 0: return [up, 0, 0]
        case 1: return [255, up, 0]
        case 2: return [255 - up, 255, 0]
        case 3: return [0, 255, up]
        case 4: return [0, 255 - up, 255]
        case 5: return [up, 0, 255]
        case 6: return [255, up, 255]
        case 7: return [255 - up, 255 - up, 255 - up]
        default: return [0, 0, 0]
        }
    }

    // Ends any editing: a field being edited takes its number first.
    function commitFields() {
        for (var i = 0; i < fieldRepeater.count; ++i) {
            var field = fieldRepeater.itemAt(i)
            if (field.editing)
                field.commit()
        }
        colorPicker.forceActiveFocus()
        colorPicker.focus = false
    }

    function pickFromStrip(offset) {
        var length = strip.width
        var p = Math.max(0, Math.min(length - 1, offset)) / (length - 1)
        var rgb = colorAt(p)
        setColor(rgb[0], rgb[1], rgb[2])
        stripPicked(red, green, blue)
    }

    Image {
        id: strip
        objectName: "colorStrip"
        width: 96
        height: 20
        source: mainIten.img_draw_palette
        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "black" }
                GradientStop { position: 0.125; color: "#FF0000" }
                GradientStop { position: 0.25; color: "#FFFF00" }
                GradientStop { position: 0.375; color: "#00FF00" }
                GradientStop { position: 0.5; color: "#00FFFF" }
                GradientStop { position: 0.625; color: "#0000FF" }
                GradientStop { position: 0.75; color: "#FF00FF" }
                GradientStop { position: 0.875; color: "white" }
                GradientStop { position: 1.0; color: "black" }
            }
        }
        MouseArea {
            anchors.fill: parent
            onPressed: function (mouse) { colorPicker.pickFromStrip(mouse.x) }
            onPositionChanged: function (mouse) { colorPicker.pickFromStrip(mouse.x) }
        }
    }

    Row {
        id: fields
        x: colorPicker.fieldsBelow ? 0 : strip.width + 10
        y: colorPicker.fieldsBelow ? strip.height + 4 : 0
        spacing: 4
        Repeater {
            id: fieldRepeater
            model: ["R", "G", "B"]
            delegate: Row {
                id: field
                objectName: "field" + modelData
                required property int index
                required property string modelData
                readonly property bool editing: input.activeFocus
                readonly property int value: [colorPicker.red, colorPicker.green, colorPicker.blue][index]
                spacing: 2

                function commit() {
                    var typed = parseInt(input.text, 10)
                    var v = isNaN(typed) ? value : Math.max(0, Math.min(255, typed))
                    var rgb = [colorPicker.red, colorPicker.green, colorPicker.blue]
                    rgb[index] = v
                    input.text = v
                    colorPicker.setColor(rgb[0], rgb[1], rgb[2])
                    colorPicker.fieldsEdited(rgb[0], rgb[1], rgb[2])
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: field.modelData + " "
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size
                    color: mainIten.globalSetting_color_enable
                }
                Image {
                    width: 40
                    height: 20
                    source: mainIten.img_draw_inputValue
                    TextInput {
                        id: input
                        objectName: "input"
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        verticalAlignment: TextInput.AlignVCenter
                        horizontalAlignment: TextInput.AlignHCenter
                        maximumLength: 3
                        validator: IntValidator { bottom: 0; top: 255 }
                        selectByMouse: true
                        text: field.value
                        font.family: mainIten.globalSetting_fontFamily
                        font.pixelSize: mainIten.globalSetting_size
                        color: mainIten.globalSetting_color
                        onAccepted: field.commit()
                        onActiveFocusChanged: {
                            if (!activeFocus && text !== String(field.value))
                                field.commit()
                        }
                    }
                    // Shows a colour set from elsewhere unless the field is being typed in.
                    Connections {
                        target: field
                        function onValueChanged() {
                            if (!input.activeFocus)
                                input.text = field.value
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: swatch
        objectName: "pickedSwatch"
        visible: !colorPicker.fieldsBelow
        x: fields.x + fields.width + 12
        anchors.verticalCenter: fields.verticalCenter
        width: 39
        height: 6
        color: colorPicker.pickedColor
    }
}
