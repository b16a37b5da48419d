import QtQuick
import "../V6"

// What the start-up fades in behind the logo: the background, the model's surface (menus
// and pages) and the frame's decoration, in this order from the back.
Item {
    readonly property alias mainV6: mainItem_V6
    width: 1000
    height: 600

    Environment {
        id: environment
        objectName: "environment"
        opacity: mainIten.environmentOpacity
    }

    Main_V6 {
        id: mainItem_V6
        objectName: "mainItem_V6"
        functionsEnabled: !mainIten.globalSettingOpen
    }

    Environment_Decoration {
        id: decoration
        objectName: "decoration"
        opacity: mainIten.environmentOpacity
    }
}
