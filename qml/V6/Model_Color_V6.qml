import QtQuick
import Keyloom.Preview

// The lighting preview's keyboard picture: one Key_ColorPro per key record of the hardware
// definition, the legends of all keys in one layer above them, and the effect engine that
// colours them (effectControler).
Item {
    id: model_Color_V6

    property string skinPath: "file:modules/img/skin1/"
    property string fontFamily: "Arial"
    property int fontSize: 11

    // Keys by record number (swId), and by matrix position with placeholders.
    property var keys: []
    property var getKey: []
    property var keysPosX: []
    property var keysPosY: []
    property int matrixCount: 0
    readonly property alias effectControler: effect_Controler_V6
    readonly property alias legends: legendLayer
    // The picture beneath the keyboard (an Image with nothing between it and the keys): the
    // legend layer draws a copy of it so that redrawing a legend repaints nothing beneath.
    property alias backdrop: legendLayer.backdrop

    Effect_Controler_V6 {
        id: effect_Controler_V6
    }

    // The faces and legends of all keys; the keys themselves draw only their selection
    // frames, above them. A redraw of the legends then costs one picture of faces beneath them
    // rather than a hundred.
    PreviewLegends {
        id: legendLayer
        objectName: "previewLegends"
        width: model_Color_V6.width
        height: model_Color_V6.height
        controler: effect_Controler_V6
        faceSource: model_Color_V6.skinPath + "model_kb/k"
        font.family: model_Color_V6.fontFamily
        font.pixelSize: model_Color_V6.fontSize
        font.bold: true
    }

    // The keys, above the layer: only their selection frames show.
    Item {
        id: keyArea
        width: model_Color_V6.width
        height: model_Color_V6.height
    }

    // hwDef: [keys, matrix positions, then x, y, keyType, name, matrix, default code per key].
    // Builds the keys and the engine's scripts; the previous picture is dropped.
    function initUI(hwDef) {
        for (var old = 0; old < keys.length; ++old)
            keys[old].destroy()
        var def = hwDef || []
        var count = def.length > 0 ? Number(def[0]) : 0
        var positions = def.length > 1 ? Math.max(Number(def[1]), 0) : 0
        var component = Qt.createComponent("Key_ColorPro.qml")
        if (component.status !== Component.Ready) {
            console.log("Error loading component:", component.errorString())
            keys = []
            return
        }
        var built = []
        var forEngine = []
        var byMatrix = []
        for (var m = 0; m < positions; ++m)
            byMatrix.push({ matrix: -1, _R: 0, _G: 0, _B: 0 })
        var right = 0
        var bottom = 0
        for (var i = 0; i < count && i * 6 + 7 < def.length; ++i) {
            var at = 2 + i * 6
            var key = component.createObject(keyArea, {
                x: Number(def[at]), y: Number(def[at + 1]), keyType: Number(def[at + 2]),
                name: String(def[at + 3]), matrix: Number(def[at + 4]), swId: i, showFace: false,
                skinPath: model_Color_V6.skinPath
            })
            if (key === null) {
                console.log("Error creating key:", component.errorString())
                continue
            }
            key.skinPath = Qt.binding(function () { return model_Color_V6.skinPath })
            built.push(key)
            if (key.matrix >= 0 && key.matrix < positions)
                byMatrix[key.matrix] = key
            forEngine.push({ swId: i, matrix: key.matrix, x: key.x, y: key.y, width: key.width,
                             height: key.height, code: Number(def[at + 5]), name: key.name,
                             keyType: key.keyType })
            right = Math.max(right, key.x + key.width)
            bottom = Math.max(bottom, key.y + key.height)
        }
        keys = built
        getKey = byMatrix
        matrixCount = positions
        width = right
        height = bottom
        effect_Controler_V6.setKeys(forEngine, positions)
        effect_Controler_V6.initUI()
        keysPosX = effect_Controler_V6.keysPosX
        keysPosY = effect_Controler_V6.keysPosY
        for (var k = 0; k < built.length; ++k)
            built[k].posYId = effect_Controler_V6.posYId(k)
    }
}
