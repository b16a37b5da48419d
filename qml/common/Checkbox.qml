import QtQuick

// A check box with its label 5 px to the right.
Item {
    id: checkbox

    property bool isSelect: false
    property string chkStr
    // Some boxes also show the ticked picture while the cursor is over them.
    property bool litOnHover: false
    readonly property alias hovered: area.containsMouse

    signal clicked(bool isSelect)

    width: box.width + 5 + label.width
    height: Math.max(box.height, label.height)
    opacity: (!enabled || area.pressed) ? 0.2 : 1.0

    Image {
        id: box
        anchors.verticalCenter: parent.verticalCenter
        source: (checkbox.isSelect || (checkbox.litOnHover && area.containsMouse)) ? mainIten.img_checkbox_1 : mainIten.img_checkbox_0
    }
    Text {
        id: label
        x: box.width + 5
        anchors.verticalCenter: parent.verticalCenter
        text: checkbox.chkStr
        font.bold: true
        font.family: mainIten.globalSetting_fontFamily
        font.pixelSize: mainIten.globalSetting_size
        color: checkbox.enabled ? mainIten.globalSetting_color : mainIten.globalSetting_color_disable
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            ui_View.playMedia_Index(0x04)
            checkbox.isSelect = !checkbox.isSelect
            checkbox.clicked(checkbox.isSelect)
        }
    }
}
