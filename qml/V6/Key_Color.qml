import QtQuick

// A key of the lighting preview's keyboard picture: its face and, while the painting
// selection touches it, its selection frame. Legends of all keys are drawn by the
// picture's legend layer, in the colours the effect engine keeps per key.
Item {
    id: key_Color

    property int keyType: 1
    property string name: ""
    property bool isSelect: false
    property string skinPath: "file:modules/img/skin1/"
    // False where a layer above draws the faces of many keys at once.
    property bool showFace: true

    width: face.implicitWidth
    height: face.implicitHeight
    // A key that shows nothing stays out of the scene graph, which is walked every frame.
    visible: showFace || isSelect

    Image {
        id: face
        visible: key_Color.showFace
        source: key_Color.keyType > 0 ? key_Color.skinPath + "model_kb/k" + key_Color.keyType + "-0.png" : ""
    }
    Image {
        id: selectFrame
        // Loaded on first selection only: most keys are never selected.
        source: key_Color.isSelect && key_Color.keyType > 0
                ? key_Color.skinPath + "model_kb/k" + key_Color.keyType + "-1.png" : ""
        visible: key_Color.isSelect
    }
}
