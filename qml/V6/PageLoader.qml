import QtQuick

// Holds a page that is not on show at start-up: it is built bit by bit once preload is
// set (the shell sets it when its start-up animation is over), or at once when it is
// needed earlier (shown, or asked to reset or save). The shell calls the page interface on the holder; what the page needs of those
// calls is replayed when it exists.
Loader {
    id: pageLoader
    width: 759
    height: 442

    // Set by the shell's first initUI: the page is set up with it once it exists.
    property bool shellReady: false
    property var hwDef: null
    property bool wanted: false
    property bool preload: false

    active: wanted || preload
    asynchronous: true

    // The page, built now if it is not there yet.
    function page() {
        wanted = true
        // An asynchronous load still running completes at once.
        if (status !== Loader.Ready)
            asynchronous = false
        return item
    }

    function initUI(isFirst, hwDefinition) {
        if (isFirst === true)
            hwDef = hwDefinition
        shellReady = true
        // A page built later reads the profile then.
        if (item)
            item.initUI(isFirst, hwDefinition)
    }
    function translateStrings() {
        if (item)
            item.translateStrings()
    }
    function pageReset() {
        page().pageReset()
    }
    function pageApply() {
        page().pageApply()
    }
    // Key events matter only to a page that exists: nothing can be recording before.
    function detectKeyboard(isDown, usbCode) {
        if (item)
            item.detectKeyboard(isDown, usbCode)
    }

    onVisibleChanged: {
        if (visible)
            page()
    }
    onLoaded: {
        if (shellReady)
            item.initUI(true, hwDef)
    }
}
