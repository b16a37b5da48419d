import QtQuick

// The page area: one page at a time, switched by sliding the old page out to the left and
// the new one in. currentPage is the page on show (-1: none), pendingPage the one the
// area is heading for.
Item {
    id: pageArea
    width: 759
    height: 442
    clip: true

    property int currentPage: -1
    property int pendingPage: -1
    readonly property bool sliding: slideIn.running || slideOut.running
    readonly property alias contentX: content.x
    default property alias pages: content.data

    function show(index) {
        ui_View.playMedia_Index(0x02)
        if (slideOut.running) {
            pendingPage = index
            slideOut.complete()
        } else if (slideIn.running) {
            currentPage = index
            slideIn.complete()
        } else if (index < 0) {
            pendingPage = index
            slideOut.start()
        } else if (pendingPage < 0) {
            pendingPage = index
            currentPage = index
            slideIn.start()
        } else {
            pendingPage = index
            slideOut.start()
        }
    }

    // First appearance after the power-on animation: no sound, the page slides in.
    function enter(index) {
        pendingPage = index
        currentPage = index
        slideIn.restart()
    }

    Item {
        id: content
        width: pageArea.width
        height: pageArea.height
    }

    NumberAnimation {
        id: slideIn
        target: content
        property: "x"
        from: -2 * pageArea.width
        to: 0
        easing.type: Easing.OutCubic
        duration: 0.5 * mainIten.animation_speed
    }
    NumberAnimation {
        id: slideOut
        target: content
        property: "x"
        from: 0
        to: -2 * pageArea.width
        easing.type: Easing.InCubic
        duration: 0.5 * mainIten.animation_speed
        onStopped: {
            pageArea.currentPage = pageArea.pendingPage
            if (pageArea.pendingPage >= 0)
                slideIn.start()
        }
    }
}
