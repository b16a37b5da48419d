import QtQuick

// The window's background: the user's picture or the skin's, with the frame over it.
Item {
    id: environment
    width: 1000
    height: 600

    // The two full-window pictures are decoded once the first frame is on screen: they
    // stay faded out until the start-up animation reaches them, and decoding them any
    // earlier competes with building and drawing the interface.
    property bool picturesWanted: false

    Connections {
        target: environment.picturesWanted ? null : environment.Window.window
        function onAfterRendering() {
            if (environment.visible)
                environment.picturesWanted = true
        }
    }

    // A chosen picture that no longer loads (moved, deleted, damaged) gives way to the
    // skin's own background rather than leaving the window empty.
    property bool customFailed: false
    readonly property bool customShown: mainIten.isCustomBackground && mainIten.sourceCustomBackground !== ""
                                        && !customFailed
    Connections {
        target: mainIten
        function onSourceCustomBackgroundChanged() { environment.customFailed = false }
    }

    Image {
        objectName: "environmentBackground"
        anchors.fill: parent
        fillMode: Image.Stretch
        asynchronous: true
        source: !environment.picturesWanted ? ""
              : environment.customShown ? mainIten.sourceCustomBackground : mainIten.img_background
        onStatusChanged: {
            if (status === Image.Error && environment.customShown)
                environment.customFailed = true
        }
    }
    Image {
        objectName: "environmentFrame"
        anchors.fill: parent
        asynchronous: true
        source: environment.picturesWanted ? mainIten.img_frameBackground : ""
    }
}
