import QtQuick

// The bottom and the top bar, in this order from the back. Off-screen until the start-up's
// last phase slides them in (the root's barsIn, 0 to 1), so they are built after its first
// frames.
Item {
    readonly property alias menuUp: menu_Up
    readonly property alias menuDown: menu_Down
    width: 1000
    height: 600

    Menu_Down {
        id: menu_Down
        objectName: "menu_Down"
        y: 600 - height * mainIten.barsIn
        enabled: !mainIten.globalSettingOpen
        opacity: 0.2 + 0.8 * enabled
        onBtnTotalResetClicked: mainIten.builtShell().mainV6.totalReset()
        onBtnTotalApplyClicked: mainIten.builtShell().mainV6.totalApply()
    }

    Menu_Up {
        id: menu_Up
        objectName: "menu_Up"
        y: -600 + 600 * mainIten.barsIn
        settingOpen: mainIten.globalSettingOpen
        onSettingClicked: mainIten.toggleGlobalSetting()
        onCloseClicked: mainIten.closeWindow()
    }
}
