import QtQuick
import "BuiltinStrings.js" as BuiltinStrings

// The global settings page: the source of the interface's look (the root binds to these
// properties). Its controls arrive with the settings page itself; until then the page shows
// what will appear here and the built-in look applies.
Item {
    id: page_Globalsetting
    width: 340
    height: 420

    property int _Size: 11
    property color _Color: "#FF00FFFF"
    property color _ColorEnable: "#FFAAAAAA"
    property color _ColorDisable: "#80FFFFFF"
    property int _AnimationSpeed: 800
    property var _StringList: BuiltinStrings.list
    property string _FontFamily: "Arial"
    property string _Url: "https://keyloom.example.org/"
    property int skin_No: 1
    property bool isCustomBackground: false

    // Called by the root before the model's pages; reads nothing yet.
    function initUI() {
    }

    // Called by the root after a language change; the placeholder has no texts of its own.
    function translateStrings() {
    }

    Image {
        anchors.fill: parent
        asynchronous: true
        // Read when the page is first shown, not at start-up.
        source: page_Globalsetting.visible ? mainIten.img_globalsettingBackground : ""
    }

    // Laid out only while the page is on show.
    Loader {
        anchors.fill: parent
        active: page_Globalsetting.visible
        sourceComponent: Item {
            Text {
                anchors.centerIn: parent
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "The global settings page (skin, sound, animations, language, background, text) will appear here."
                color: mainIten.globalSetting_color_enable
                font.family: mainIten.globalSetting_fontFamily
                font.pixelSize: mainIten.globalSetting_size
            }
        }
    }
}
