import QtQuick

// Seven segments; currentIndex is the number filled. The index is taken where the button
// is released; while it is held the segments left of the cursor show filled.
Image {
    id: slider

    property int currentIndex: 7
    property int minIndex: 0
    readonly property int segments: 7
    readonly property int trackLength: 140

    signal sliderClicked(int index)

    source: mainIten.img_slider_BASE

    function indexAt(mouseX) {
        var x = Math.max(0, Math.min(trackLength, mouseX - 5))
        return Math.ceil(x / trackLength * segments)
    }

    readonly property int shownIndex: area.pressed ? indexAt(area.mouseX) : currentIndex

    Repeater {
        model: slider.segments
        delegate: Image {
            required property int index
            x: 5 + index * 19
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            source: index < slider.shownIndex ? mainIten.img_slider_FILLER_1 : mainIten.img_slider_FILLER_0
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onReleased: function (mouse) {
            slider.currentIndex = Math.max(slider.minIndex, slider.indexAt(mouse.x))
            slider.sliderClicked(slider.currentIndex)
        }
    }
}
