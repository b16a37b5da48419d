import QtQuick

// A picture button: source1 while hovered, source0 otherwise; dimmed while disabled or pressed.
Image {
    id: button_2state

    property url source0
    property url source1
    readonly property alias hovered: area.containsMouse
    readonly property alias pressed: area.pressed

    signal clicked

    source: (area.containsMouse && enabled) ? source1 : source0
    opacity: (!enabled || area.pressed) ? 0.2 : 1.0

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            ui_View.playMedia_Index(0x04)
            button_2state.clicked()
        }
    }
}
