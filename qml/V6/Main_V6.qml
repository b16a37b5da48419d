import QtQuick
import "../basic"

// The model's surface: function menu, profile menu and the page area with the four pages,
// plus the key-name tables they share.
Item {
    id: mainItem_V6
    width: 1000
    height: 600

    // False while the global settings page is open: the menus and pages rest dimmed.
    property bool functionsEnabled: true
    readonly property alias pageArea: pageArea
    readonly property alias menu_Func: menu_Func
    readonly property alias menu_Prof: menu_Prof

    signal msg_KB(bool isDown, int usbCode)

    onMsg_KB: function (isDown, usbCode) { page_Macro.detectKeyboard(isDown, usbCode) }

    KeyCodeString {
        id: _KeyCodeString
    }

    function initUI() {
        var hwDef = ui_View.loadHWDef()
        var usbStr = ui_View.loadUsbStr()
        var usbCode = ui_View.loadUsbCode()
        var maxProfile = ui_View.getMaxProfile()
        _KeyCodeString.initUI(hwDef, usbStr, usbCode)
        menu_Prof.initProfile(maxProfile)
        menu_Prof.currentIndex = ui_View.ui_A1H_GetCurrentProfile()
        page_Keydefine.initUI(true, hwDef)
        page_Macro.initUI()
        ui_View.syncLed()
        page_Color.initUI(true, hwDef)
        page_BackLighting.initUI()
    }

    // The keyboard changed its lighting itself: the lighting pages re-read the profile.
    function zzzWombal() {
        page_Color.initUI()
        page_BackLighting.initUI()
        page_Color.playEffect(page_Color.visible)
    }

    function chooseProfile(index) {
        ui_View.ui_21H_SetCurrentProfile(index)
        page_Keydefine.initUI()
        ui_View.syncLed()
        page_Color.initUI()
        page_BackLighting.initUI()
        page_Color.playEffect(page_Color.visible)
    }

    // The current profile's file was replaced and sent to the keyboard: the pages re-read
    // it, and nothing is read back from the keyboard over it.
    function reloadProfile() {
        page_Keydefine.initUI()
        page_Color.initUI()
        page_BackLighting.initUI()
        page_Color.playEffect(page_Color.visible)
    }

    // A device check found the keyboard on another profile: the menu and pages follow.
    function reselectProfile(index) {
        menu_Prof.currentIndex = index
        chooseProfile(index)
    }

    // The bottom bar's all-reset and all-save, page by page in this order: the backlight's
    // save reads back the main lighting bytes the colour page's save has just written.
    function totalReset() {
        page_Keydefine.pageReset()
        page_Color.pageReset()
        page_BackLighting.pageReset()
    }
    function totalApply() {
        page_Keydefine.pageApply()
        page_Color.pageApply()
        page_BackLighting.pageApply()
    }

    function setSkin() {
        menu_Func.setSkin()
    }

    function translateStrings(code) {
        page_Keydefine.translateStrings()
        page_Macro.translateStrings()
        page_Color.translateStrings()
        page_BackLighting.translateStrings()
        menu_Func.translateStrings()
        menu_Prof.translateStrings()
    }

    // The menus fly in from the sides; then the page area appears.
    function powerOn() {
        menu_Prof.x = 1000
        menu_Func.x = -150
        menu_Prof.visible = true
        menu_Func.visible = true
        powerOnAnim.restart()
    }

    ParallelAnimation {
        id: powerOnAnim
        NumberAnimation {
            target: menu_Prof
            property: "x"
            to: 1000 - menu_Prof.width - 8
            easing.type: Easing.OutElastic
            duration: mainIten.animation_speed
        }
        NumberAnimation {
            target: menu_Func
            property: "x"
            to: 8
            easing.type: Easing.OutElastic
            duration: mainIten.animation_speed
        }
        onStopped: {
            pageArea.visible = true
            pageArea.enter(menu_Func.currentIndex)
        }
    }

    PageArea {
        id: pageArea
        objectName: "pageArea"
        x: 171
        y: 96
        visible: false
        enabled: mainItem_V6.functionsEnabled
        opacity: 0.2 + 0.8 * enabled

        PageLoader {
            id: page_Keydefine
            objectName: "pageLoader_Keydefine"
            source: "Page_Keydefine.qml"
            preload: pageArea.visible
            visible: pageArea.currentPage === 0
        }
        PageLoader {
            id: page_Macro
            objectName: "pageLoader_Macro"
            y: 46
            source: "Page_Macro.qml"
            preload: pageArea.visible
            visible: pageArea.currentPage === 1
        }
        Page_Color {
            id: page_Color
            visible: pageArea.currentPage === 2
        }
        Page_BackLighting {
            id: page_BackLighting
            y: 46
            visible: pageArea.currentPage === 3
        }
    }

    Menu_Func {
        id: menu_Func
        objectName: "menu_Func"
        x: 8
        y: 180
        visible: false
        enabled: mainItem_V6.functionsEnabled
        opacity: 0.2 + 0.8 * enabled
        onIndexChanged_btn: function (index) { pageArea.show(index) }
    }

    Menu_Prof {
        id: menu_Prof
        objectName: "menu_Prof"
        x: 1000 - width - 8
        y: 95
        visible: false
        enabled: mainItem_V6.functionsEnabled
        opacity: 0.2 + 0.8 * enabled
        onIndexChanged_btn: function (index) { mainItem_V6.chooseProfile(index) }
        onCurrentReplaced: mainItem_V6.reloadProfile()
    }
}
