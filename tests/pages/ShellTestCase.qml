import QtQuick
import QtTest

// A TestCase that runs the real root document against the real controller: the page
// suites start the shell, open a page through the function menu and drive it with the
// mouse; "wire" tells them what reached the virtual keyboard.
TestCase {
    id: shellCase
    when: windowShown

    property Item host
    property var root: null
    readonly property var shellComponent: Qt.createComponent("qrc:/modules/qml/main.qml")

    function part(name) {
        var item = findChild(root, name)
        verify(item !== null && item !== undefined, "no " + name)
        return item
    }

    // Every test starts from the factory: the keyboard's settings and the profile file
    // (one controller serves all tests of a file; they all work in profile 0).
    function resetAll() {
        wire.resetKeyboard()
        compare(ui_View.ui_A1H_GetCurrentProfile(), 0)
        ui_View.resetProfile(0)
    }

    // The shell after start-up with animations at 10 ms, showing page `page` (-1: none),
    // with the keyboard reporting the lighting bytes `led` (if given).
    function startShell(page, led) {
        resetAll()
        if (led !== undefined)
            wire.setKeyboardLedType(led)
        compare(shellComponent.status, Component.Ready, shellComponent.errorString())
        root = createTemporaryObject(shellComponent, host)
        verify(root)
        root.initUI()
        // After initUI, which applies the stored configuration (animations on: 800 ms).
        part("page_Globalsetting")._AnimationSpeed = 10
        root.run()
        tryVerify(function () { var area = findChild(root, "pageArea"); return area !== null && area.visible }, 5000)
        tryCompare(part("pageArea"), "sliding", false, 5000)
        // The key assignment and macro pages are built (and read the keyboard) once the
        // start-up is over.
        tryVerify(function () { return findChild(root, "pageLoader_Keydefine").status === Loader.Ready && findChild(root, "pageLoader_Macro").status === Loader.Ready }, 5000)
        if (page !== undefined && page >= 0)
            showPage(page)
        wire.clear()
        return root
    }

    function showPage(page) {
        mouseClick(part("fnEntry" + page))
        tryCompare(part("pageArea"), "sliding", false, 5000)
        compare(part("pageArea").currentPage, page)
    }

    // Lets the protect timer of a save or reset run out, so the next click is taken.
    function waitUntilFree() {
        tryCompare(root, "busy", false, 5000)
    }

    // The slider position `index` (0-7) as a click on its segment (0: its very start).
    function clickSlider(slider, index) {
        mouseClick(slider, index === 0 ? 3 : 5 + index * 20 - 10, slider.height / 2)
        compare(slider.currentIndex, index)
    }

    // Command reports of one opcode (two hex digits) since the last wire.clear().
    function commandsOf(opcode) {
        return wire.commands().filter(function (c) { return c.substr(3, 2) === opcode })
    }

    function hex(n) {
        var s = Number(n).toString(16).toUpperCase()
        return s.length < 2 ? "0" + s : s
    }
    // "00 08 ..." for a lighting command with these seven bytes.
    function ledCommand(bytes) {
        return ["00", "08"].concat(bytes.map(hex)).join(" ")
    }
}
