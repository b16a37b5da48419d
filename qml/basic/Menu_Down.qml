import QtQuick
import "../common"

// The bottom bar: reset and save of every page at once. Each page does its own part on
// the two signals.
Item {
    id: menu_Down
    width: 1000
    height: 56

    signal btnTotalResetClicked
    signal btnTotalApplyClicked

    // Where the buttons and their labels end: marks shown in the bar keep to the right of it.
    // The root measures the same before the bar is built (bottomBarMeasure in main.qml):
    // a change to this layout goes there too.
    readonly property real buttonsRight: applyLabel.x + applyLabel.width

    // The bar draws nothing that depends on the skin beyond its bound pictures.
    function setSkin() {
    }

    Image {
        anchors.fill: parent
        anchors.margins: 9
        asynchronous: true
        source: mainIten.img_listDnContainer
    }

    Button_2state {
        id: btnReset
        objectName: "btnTotalReset"
        x: 350
        y: 13
        source0: mainIten.img_reset_0
        source1: mainIten.img_reset_1
        onClicked: {
            mainIten.setProtectUI(800)
            menu_Down.btnTotalResetClicked()
        }
    }
    Text {
        id: resetLabel
        objectName: "totalResetLabel"
        x: btnReset.x + btnReset.width + 5
        anchors.verticalCenter: btnReset.verticalCenter
        text: mainIten.globalSetting_stringList[113]
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: mainIten.globalSetting_color_enable
    }

    Button_2state {
        id: btnApply
        objectName: "btnTotalApply"
        x: 350 + btnReset.width + resetLabel.width + 35
        y: 13
        source0: mainIten.img_apply_0
        source1: mainIten.img_apply_1
        onClicked: {
            mainIten.setProtectUI(2000)
            menu_Down.btnTotalApplyClicked()
        }
    }
    Text {
        id: applyLabel
        objectName: "totalApplyLabel"
        x: btnApply.x + btnApply.width + 5
        anchors.verticalCenter: btnApply.verticalCenter
        text: mainIten.globalSetting_stringList[114]
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: mainIten.globalSetting_color_enable
    }
}
