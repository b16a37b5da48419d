import QtQuick

// The key-name tables every page shares: key name <-> USB usage code (from the key-code
// definition), matrix position <-> default code of the key there (from the hardware
// definition), and the fixed mouse button names. An unknown key gives undefined.
QtObject {
    id: keyCodeString

    property var str2keycode: Object.create(null)
    property var keycode2str: Object.create(null)
    property var matrix2keycode: Object.create(null)
    property var keycode2matrix: Object.create(null)
    readonly property var str2mousecode: ({ "MS-L": 0xF0, "MS-R": 0xF1, "MS-M": 0xF2, "MS-B4": 0xF3, "MS-B5": 0xF4 })
    readonly property var mousecode2str: ({ 240: "MS-L", 241: "MS-R", 242: "MS-M", 243: "MS-B4", 244: "MS-B5" })

    // hwDef: [keys, matrix positions, then six values per key]; usbStr and usbCode are
    // parallel lists, used over the shorter length.
    function initUI(hwDef, usbStr, usbCode) {
        var s2k = Object.create(null)
        var k2s = Object.create(null)
        var names = usbStr || []
        var codes = usbCode || []
        var n = Math.min(names.length, codes.length)
        for (var i = 0; i < n; ++i) {
            var code = Number(codes[i])
            s2k[names[i]] = code
            k2s[code] = names[i]
        }
        str2keycode = s2k
        keycode2str = k2s

        var m2k = Object.create(null)
        var k2m = Object.create(null)
        var def = hwDef || []
        var keys = def.length > 0 ? Number(def[0]) : 0
        for (var k = 0; k < keys && k * 6 + 7 < def.length; ++k) {
            var matrix = Number(def[k * 6 + 6])
            var keycode = Number(def[k * 6 + 7])
            m2k[matrix] = keycode
            k2m[keycode] = matrix
        }
        matrix2keycode = m2k
        keycode2matrix = k2m
    }

    function strTokeycode(str) { return str2keycode[str] }
    function keycodeTostr(code) { return keycode2str[code] }
    function matrixTokeycode(matrix) { return matrix2keycode[matrix] }
    function keycodeTomatrix(code) { return keycode2matrix[code] }
    function strTomousecode(str) { return Object.prototype.hasOwnProperty.call(str2mousecode, str) ? str2mousecode[str] : undefined }
    function mousecodeTostr(code) { return Object.prototype.hasOwnProperty.call(mousecode2str, code) ? mousecode2str[code] : undefined }

    // 1 to 8 for the lowest set bit of a byte, 0 when none is set.
    function logByte(value) {
        for (var bit = 0; bit < 8; ++bit) {
            if (value & (1 << bit))
                return bit + 1
        }
        return 0
    }
}
