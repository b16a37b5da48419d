import QtQuick
import QtTest
import "qrc:/modules/qml/V6"

Item {
    KeyCodeString {
        id: tables
    }

    TestCase {
        name: "KeyCodeString"

        // Two keys: "A" at matrix 48 (default 0x04) and "Fn" at matrix 89 (default 0);
        // the name list is one longer than the code list.
        function init() {
            tables.initUI(["2", "128", "10", "75", "1", "A", "48", "4", "40", "165", "2", "Fn", "89", "0"],
                          ["A", "B", "ENTER", "EXTRA"], ["4", "5", "40"])
        }

        function test_lookups_data() {
            return [
                { tag: "name to code", fn: "strTokeycode", arg: "ENTER", expected: 40 },
                { tag: "code to name", fn: "keycodeTostr", arg: 5, expected: "B" },
                { tag: "name beyond the shorter list", fn: "strTokeycode", arg: "EXTRA", expected: undefined },
                { tag: "unknown code", fn: "keycodeTostr", arg: 200, expected: undefined },
                { tag: "inherited name is unknown", fn: "strTokeycode", arg: "toString", expected: undefined },
                { tag: "matrix to default code", fn: "matrixTokeycode", arg: 48, expected: 4 },
                { tag: "default code to matrix", fn: "keycodeTomatrix", arg: 4, expected: 48 },
                { tag: "key without usage", fn: "matrixTokeycode", arg: 89, expected: 0 },
                { tag: "matrix without key", fn: "matrixTokeycode", arg: 50, expected: undefined },
                { tag: "mouse name", fn: "strTomousecode", arg: "MS-B5", expected: 0xF4 },
                { tag: "mouse code", fn: "mousecodeTostr", arg: 0xF1, expected: "MS-R" },
                { tag: "unknown mouse code", fn: "mousecodeTostr", arg: 0xF5, expected: undefined },
                { tag: "unknown mouse name", fn: "strTomousecode", arg: "MS-X", expected: undefined }
            ]
        }

        function test_lookups(data) {
            compare(tables[data.fn](data.arg), data.expected)
        }

        function test_codesAreNumbers() {
            compare(typeof tables.strTokeycode("A"), "number")
            compare(typeof tables.matrixTokeycode(48), "number")
        }

        function test_reinitReplacesTables() {
            tables.initUI(["0", "128"], ["Q"], ["20"])
            compare(tables.strTokeycode("A"), undefined)
            compare(tables.strTokeycode("Q"), 20)
            compare(tables.matrixTokeycode(48), undefined)
        }

        function test_missingListsGiveEmptyTables() {
            tables.initUI(undefined, undefined, undefined)
            compare(tables.keycodeTostr(4), undefined)
            compare(tables.keycodeTomatrix(4), undefined)
        }

        function test_logByte_data() {
            return [
                { tag: "none", value: 0, expected: 0 },
                { tag: "bit 0", value: 1, expected: 1 },
                { tag: "bit 7", value: 0x80, expected: 8 },
                { tag: "lowest of several", value: 0x2C, expected: 3 },
                { tag: "all", value: 0xFF, expected: 1 },
                { tag: "above a byte", value: 0x100, expected: 0 }
            ]
        }

        function test_logByte(data) {
            compare(tables.logByte(data.value), data.expected)
        }
    }
}
