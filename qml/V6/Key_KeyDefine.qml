import QtQuick

// One key of the key assignment picture: its face and name, and a frame that marks it
// while hovered or selected, or (half lit) while its code differs from its default.
// A click selects it; a press that moves further than the drag distance drags its face.
Item {
    id: key_KeyDefine

    property int keyType: 0
    property string name
    property int matrix: -1
    property int keyCode: 0
    property int keyCode_Default: 0
    // The picture this key belongs to: the key is selected while it is the picture's current one.
    property Item keyModel: null
    readonly property bool selected: keyModel !== null && keyModel.curKeyMatrix === matrix
    // The key at the Fn position can be neither selected nor dragged.
    property bool selectable: true
    readonly property bool changed: keyCode !== keyCode_Default
    readonly property alias hovered: area.containsMouse
    readonly property string facePath: keyType > 0 ? mainIten.skinPath + "model_kb/k" + keyType + "-0.png" : ""

    signal keyClicked(int matrix)
    // Scene coordinates of the cursor while this key's face is dragged.
    signal dragStarted(var key, real x, real y)
    signal dragMoved(real x, real y)
    signal dragEnded(real x, real y)

    width: face.width
    height: face.height

    Image {
        id: face
        source: key_KeyDefine.facePath
    }
    Image {
        id: frame
        objectName: "keyFrame"
        source: key_KeyDefine.keyType > 0 ? mainIten.skinPath + "model_kb/k" + key_KeyDefine.keyType + "-1.png" : ""
        visible: opacity > 0
        opacity: (area.containsMouse || key_KeyDefine.selected) ? 1.0 : (key_KeyDefine.changed ? 0.5 : 0)
    }
    Text {
        anchors.centerIn: face
        text: key_KeyDefine.name
        font.bold: true
        font.pixelSize: 11
        font.family: mainIten.globalSetting_fontFamily
        color: key_KeyDefine.changed ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: key_KeyDefine.selectable
        hoverEnabled: true
        property real pressX: 0
        property real pressY: 0
        property bool dragging: false

        function pagePoint(mouse) {
            return area.mapToItem(null, mouse.x, mouse.y)
        }
        onPressed: function (mouse) {
            pressX = mouse.x
            pressY = mouse.y
            dragging = false
        }
        onPositionChanged: function (mouse) {
            if (!pressed)
                return
            var p = pagePoint(mouse)
            if (!dragging && Math.max(Math.abs(mouse.x - pressX), Math.abs(mouse.y - pressY)) >= Qt.styleHints.startDragDistance) {
                dragging = true
                key_KeyDefine.dragStarted(key_KeyDefine, p.x, p.y)
            }
            if (dragging)
                key_KeyDefine.dragMoved(p.x, p.y)
        }
        onReleased: function (mouse) {
            if (dragging) {
                dragging = false
                var p = pagePoint(mouse)
                key_KeyDefine.dragEnded(p.x, p.y)
            } else if (containsMouse) {
                key_KeyDefine.keyClicked(key_KeyDefine.matrix)
            }
        }
        onCanceled: {
            if (dragging) {
                dragging = false
                key_KeyDefine.dragEnded(-1, -1)
            }
        }
    }
}
