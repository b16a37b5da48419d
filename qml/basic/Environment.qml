import QtQuick

// The window's background: the user's picture or the skin's, with the frame over it.
Item {
    width: 1000
    height: 600

    Image {
        anchors.fill: parent
        fillMode: Image.Stretch
        asynchronous: true
        source: mainIten.isCustomBackground ? mainIten.sourceCustomBackground : mainIten.img_background
    }
    Image {
        anchors.fill: parent
        asynchronous: true
        source: mainIten.img_frameBackground
    }
}
