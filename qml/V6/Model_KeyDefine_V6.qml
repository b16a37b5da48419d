import QtQuick

// The keyboard picture of the key assignment page, built once from the hardware
// definition list: [keys N, matrix positions M, then per key x, y, keyType, name, matrix,
// default code]. getKey[m] is the key at matrix position m (0 .. M - 1); a position
// without a key holds a placeholder with matrix -1 and codes 0.
Item {
    id: model_KeyDefine

    // The key at this matrix position is the Fn key: it can be neither selected nor dragged.
    readonly property int fixedMatrix: 89
    // The key matrix the keyboard takes holds 128 positions.
    readonly property int maxMatrix: 128
    property var getKey: []
    property int curKeyMatrix: 0
    property bool built: false

    signal keyClicked(int matrix)
    // Scene coordinates of the cursor while a key's face is dragged.
    signal dragStarted(var key, real x, real y)
    signal dragMoved(real x, real y)
    signal dragEnded(real x, real y)

    width: 720
    height: 200

    function placeholder() {
        return { "matrix": -1, "keyCode": 0, "keyCode_Default": 0 }
    }

    // Builds the picture; a second call does nothing. Returns whether a picture exists.
    function build(hwDef) {
        if (built)
            return true
        var def = hwDef || []
        var positions = Math.max(0, Math.min(maxMatrix, Number(def[1]) || 0))
        var keys = []
        for (var m = 0; m < positions; ++m)
            keys.push(placeholder())
        built = true

        var component = Qt.createComponent("Key_KeyDefine.qml")
        if (component.status !== Component.Ready) {
            console.log("Error loading component:", component.errorString())
            getKey = keys
            return false
        }
        var count = Math.max(0, Math.min(Number(def[0]) || 0, Math.floor((def.length - 2) / 6)))
        for (var i = 0; i < count; ++i) {
            var base = 2 + i * 6
            var matrix = Number(def[base + 4])
            var code = Number(def[base + 5]) & 0xFFFF
            // A record outside the matrix could never be sent: it is as good as missing.
            var key = (matrix >= 0 && matrix < positions && Number.isInteger(matrix))
                    ? component.createObject(keyLayer, {
                                                 "x": Number(def[base]) || 0,
                                                 "y": Number(def[base + 1]) || 0,
                                                 "keyType": Number(def[base + 2]) || 0,
                                                 "name": String(def[base + 3]),
                                                 "matrix": matrix,
                                                 "keyCode": code,
                                                 "keyCode_Default": code,
                                                 "selectable": matrix !== fixedMatrix,
                                                 "keyModel": model_KeyDefine,
                                                 "objectName": "key" + matrix
                                             })
                    : null
            if (key === null) {
                console.log("Error creating key:", i)
                continue
            }
            key.keyClicked.connect(model_KeyDefine.keyClicked)
            key.dragStarted.connect(model_KeyDefine.dragStarted)
            key.dragMoved.connect(model_KeyDefine.dragMoved)
            key.dragEnded.connect(model_KeyDefine.dragEnded)
            keys[matrix] = key
        }
        getKey = keys
        return true
    }

    function curKey() {
        return curKeyMatrix >= 0 && curKeyMatrix < getKey.length ? getKey[curKeyMatrix] : placeholder()
    }

    Item {
        id: keyLayer
        anchors.fill: parent
    }
}
