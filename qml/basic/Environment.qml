import QtQuick

// The window's background: the user's picture or the skin's, with the frame over it.
Item {
    width: 1000
    height: 600

    Image {
        anchors.fill: parent
        fillMode: Image.Stretch
        asynchronous: true
        // Read once the window is shown: the decoding of the large pictures must not
        // compete with building the interface.
        source: !visible ? "" : mainIten.isCustomBackground ? mainIten.sourceCustomBackground : mainIten.img_background
    }
    Image {
        anchors.fill: parent
        asynchronous: true
        source: visible ? mainIten.img_frameBackground : ""
    }
}
