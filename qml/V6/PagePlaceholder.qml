import QtQuick

// Stands in the page area for a page that has not been built yet: it shows the page's
// background and says which page will appear. The shell already calls the page interface,
// which does nothing here.
Item {
    id: placeholder
    width: 759
    height: 442

    property string pageName
    property string background

    function initUI(isFirst, hwDef) {
    }
    function translateStrings() {
    }
    function playEffect(isOn) {
    }
    function pageReset() {
    }
    function pageApply() {
    }

    Image {
        asynchronous: true
        source: placeholder.visible ? placeholder.background : ""
    }
    // Laid out only while the page is on show.
    Loader {
        active: placeholder.visible
        sourceComponent: Text {
            x: 0
            y: 150
            width: 759
            horizontalAlignment: Text.AlignHCenter
            text: "The " + placeholder.pageName + " page will appear here."
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
            color: mainIten.globalSetting_color_enable
        }
    }
}
