import QtQuick
import "basic"

// The interface's root: global look, start-up and closing animations, the busy guard,
// window dragging, the logo and the global settings container, and the loaders of what
// lies behind them (background, menus, pages: basic/ShellContent.qml) and of the two bars
// (basic/Bars.qml), which are built after the first frames, as are the global settings
// page's controls. Invisible until the start-up sequence calls run().
Item {
    id: mainIten
    width: 1000
    height: 600
    visible: false
    clip: true

    // Set by initUI(); the start-up sequence guarantees it happens before run().
    property bool initialized: false
    // True while setProtectUI's interval runs: the view takes no input.
    property bool busy: false

    // The look every document reads, owned by the global settings page.
    //
    // Texts: a page gets language string N by binding to it,
    //     text: mainIten.globalSetting_stringList[N]
    //     font.family: mainIten.globalSetting_fontFamily
    // never by copying it once. A language switch replaces the whole list, so every
    // binding follows it: in pages that exist when it runs and in pages built later (by a
    // Loader, a Repeater or on first show), with nothing to register. translateStrings(code)
    // below is only for what cannot bind, such as texts held in a ListModel; a page that
    // has such texts fills them in its translateStrings() and also once when it is built.
    property int globalSetting_size: page_Globalsetting._Size
    property color globalSetting_color: page_Globalsetting._Color
    property color globalSetting_color_enable: page_Globalsetting._ColorEnable
    property color globalSetting_color_disable: page_Globalsetting._ColorDisable
    property int animation_speed: page_Globalsetting._AnimationSpeed
    property var globalSetting_stringList: page_Globalsetting._StringList
    property string globalSetting_fontFamily: page_Globalsetting._FontFamily
    property string globalSetting_url: page_Globalsetting._Url
    property int skin_No: page_Globalsetting.skin_No
    property bool isCustomBackground: page_Globalsetting.isCustomBackground
    property string sourceCustomBackground: ""

    property bool globalSettingOpen: false

    // The background, the frame's decoration and the model's surface (menus and pages) are
    // all hidden when the start-up begins: the logo fades in and rises first. They are built
    // right after the first frames of the start-up are on screen, or at once when anything
    // needs them earlier (builtShell()); the start-up fades them in from these values.
    readonly property bool shellBuilt: shellLoader.status === Loader.Ready
    property real environmentOpacity: 0
    property int framesShown: 0
    // The bars, off-screen until the start-up's last phase: built like the shell. barsIn
    // slides them in (0 off-screen, 1 in place).
    readonly property bool barsBuilt: barsLoader.status === Loader.Ready
    property real barsIn: 0
    // Started with a simulated keyboard: the frame says so, always.
    readonly property bool virtualKeyboardInUse: typeof ui_View !== "undefined" && ui_View !== null
                                                 && ui_View.virtualKeyboard === true

    // Skin pictures: "<data folder>/img/skin<N>/<path>". The controller view publishes the
    // data folder's address before the scene loads; a scene loaded elsewhere (the suites'
    // own engines) reads "modules" in the current folder.
    readonly property string modulesUrl: typeof dataFolderUrl === "string" && dataFolderUrl !== ""
                                         ? dataFolderUrl : "file:modules/"
    readonly property string skinPath: modulesUrl + "img/skin" + skin_No + "/"
    readonly property string img_background: skinPath + "background.png"
    readonly property string img_frameBackground: skinPath + "frame/frameBackground.png"
    readonly property string img_decoration1: skinPath + "frame/decoration1.png"
    readonly property string img_decoration2: skinPath + "frame/decoration2.png"
    readonly property string img_web_0: skinPath + "frame/web_0.png"
    readonly property string img_web_1: skinPath + "frame/web_1.png"
    readonly property string img_slider_BASE: skinPath + "common/slider_BASE.png"
    readonly property string img_draw_line: skinPath + "common/draw_line.png"
    readonly property string img_filelist_BASE: skinPath + "common/filelist_BASE.png"
    readonly property string img_draw_inputValue: skinPath + "common/draw_inputValue.png"
    readonly property string img_draw_paletteIndex: skinPath + "common/draw_paletteIndex.png"
    readonly property string img_draw_palette: skinPath + "common/draw_palette.png"
    readonly property string img_checkbox_0: skinPath + "common/checkbox_0.png"
    readonly property string img_checkbox_1: skinPath + "common/checkbox_1.png"
    readonly property string img_reset_0: skinPath + "common/reset_0.png"
    readonly property string img_reset_1: skinPath + "common/reset_1.png"
    readonly property string img_apply_0: skinPath + "common/apply_0.png"
    readonly property string img_apply_1: skinPath + "common/apply_1.png"
    readonly property string img_fram_2btn: skinPath + "common/fram_2btn.png"
    readonly property string img_add_0: skinPath + "common/add_0.png"
    readonly property string img_add_1: skinPath + "common/add_1.png"
    readonly property string img_delete_0: skinPath + "common/delete_0.png"
    readonly property string img_delete_1: skinPath + "common/delete_1.png"
    readonly property string img_record_0: skinPath + "common/record_0.png"
    readonly property string img_record_1: skinPath + "common/record_1.png"
    readonly property string img_stop_0: skinPath + "common/stop_0.png"
    readonly property string img_stop_1: skinPath + "common/stop_1.png"
    readonly property string img_solid_delete_0: skinPath + "common/solid-delete_0.png"
    readonly property string img_solid_delete_1: skinPath + "common/solid-delete_1.png"
    readonly property string img_solid_cut_0: skinPath + "common/solid-cut_0.png"
    readonly property string img_solid_cut_1: skinPath + "common/solid-cut_1.png"
    readonly property string img_solid_paste_0: skinPath + "common/solid-paste_0.png"
    readonly property string img_solid_paste_1: skinPath + "common/solid-paste_1.png"
    readonly property string img_solid_copy_0: skinPath + "common/solid-copy_0.png"
    readonly property string img_solid_copy_1: skinPath + "common/solid-copy_1.png"
    readonly property string img_slider_FILLER_0: skinPath + "common/slider_FILLER_0.png"
    readonly property string img_slider_FILLER_1: skinPath + "common/slider_FILLER_1.png"
    readonly property string img_btnFileListFrame: skinPath + "common/btnFileListFrame.png"
    readonly property string img_btnFrame: skinPath + "common/btnFrame.png"
    readonly property string img_listUpContainer: skinPath + "list_up/listUpContainer.png"
    readonly property string img_applicationSetting_0: skinPath + "list_up/applicationSetting_0.png"
    readonly property string img_applicationSetting_1: skinPath + "list_up/applicationSetting_1.png"
    readonly property string img_applicationMinimize_0: skinPath + "list_up/applicationMinimize_0.png"
    readonly property string img_applicationMinimize_1: skinPath + "list_up/applicationMinimize_1.png"
    readonly property string img_listDnContainer: skinPath + "list_dn/listDnContainer.png"
    readonly property string img_listPfContainer: skinPath + "list_pf/listPfContainer.png"
    readonly property string img_profileFW_0: skinPath + "list_pf/profileFW_0.png"
    readonly property string img_profileFW_1: skinPath + "list_pf/profileFW_1.png"
    readonly property string img_listFnBtn_0: skinPath + "list_fn/listFnBtn_0.png"
    readonly property string img_listFnBtn_1: skinPath + "list_fn/listFnBtn_1.png"
    readonly property string img_fnKeydefine_0: skinPath + "list_fn/fnKeydefine_0.png"
    readonly property string img_fnKeydefine_1: skinPath + "list_fn/fnKeydefine_1.png"
    readonly property string img_fnMacro_0: skinPath + "list_fn/fnMacro_0.png"
    readonly property string img_fnMacro_1: skinPath + "list_fn/fnMacro_1.png"
    readonly property string img_fnColor_0: skinPath + "list_fn/fnColor_0.png"
    readonly property string img_fnColor_1: skinPath + "list_fn/fnColor_1.png"
    readonly property string img_globalsettingBackground: skinPath + "list_center/globalsettingBackground.png"
    readonly property string img_fnKeydefineBackground: skinPath + "list_center/fnKeydefineBackground.png"
    readonly property string img_fnColorBackground: skinPath + "list_center/fnColorBackground.png"
    readonly property string img_fnCommonBackground: skinPath + "list_center/fnCommonBackground.png"

    // A key of the desktop went down or up (USB usage code).
    signal msg_KB(bool isDown, int usbCode)

    // Keys matter only to pages that exist: nothing can be recording before.
    onMsg_KB: function (isDown, usbCode) {
        if (shellBuilt)
            shellLoader.item.mainV6.msg_KB(isDown, usbCode)
    }

    // The shell, built now if it is not there yet.
    function builtShell() {
        shellLoader.active = true
        return shellLoader.item
    }

    // A shell built after initUI catches up with what initUI and the stored settings did.
    function shellLoaded() {
        // Set here, not bound: the first lookup of a name of the Qt namespace at run time
        // builds the namespace's whole enum table (about 5 ms), which has no place before
        // the first frame.
        logoArea.cursorShape = Qt.PointingHandCursor
        if (!initialized)
            return
        var v6 = shellLoader.item.mainV6
        v6.initUI()
        v6.setSkin()
        v6.translateStrings(page_Globalsetting.languageCode())
    }

    // The bars, built now if they are not there yet.
    function builtBars() {
        barsLoader.active = true
        return barsLoader.item
    }

    // Bars built after initUI catch up with what it did.
    function barsLoaded() {
        if (initialized)
            barsLoader.item.menuDown.setSkin()
    }

    // After the start-up's first frames, one part in each gap between two frames.
    function buildNextPart() {
        if (!shellLoader.active)
            builtShell()
        else if (!page_Globalsetting.controlsBuilt)
            page_Globalsetting.builtControls()
        else
            builtBars()
    }

    function closeWindow() {
        closingAnim.restart()
    }

    function setProtectUI(interval) {
        busy = true
        ui_View.setEnabled(false)
        protectTimer.interval = interval
        protectTimer.restart()
    }

    function initUI() {
        try {
            page_Globalsetting.initUI()
            if (shellBuilt)
                shellLoader.item.mainV6.initUI()
        } finally {
            initialized = true
        }
    }

    function run() {
        startupAnim.restart()
    }

    // The pages not built yet read the profile and the lighting when they are.
    function zzzWombal() {
        if (shellBuilt)
            shellLoader.item.mainV6.zzzWombal()
    }

    function reselectProfile(index) {
        if (shellBuilt)
            shellLoader.item.mainV6.reselectProfile(index)
    }

    function detectKeyboard(isDown, usbCode) {
        msg_KB(isDown, usbCode)
    }

    // Mouse buttons of the desktop are accepted and not used.
    function detectMouse(isDown, vellCode, x, y) {
    }

    function setSkin() {
        if (barsBuilt)
            barsLoader.item.menuDown.setSkin()
        if (shellBuilt)
            shellLoader.item.mainV6.setSkin()
    }

    function translateStrings(code) {
        page_Globalsetting.translateStrings()
        if (shellBuilt)
            shellLoader.item.mainV6.translateStrings(code)
    }

    function toggleGlobalSetting() {
        ui_View.playMedia_Index(0x02)
        if (globalSettingOpen)
            closeGlobalSetting()
        else
            openGlobalSetting()
    }

    // Opening during the slide-out finishes it first; during the slide-in it just finishes.
    function openGlobalSetting() {
        globalSettingOpen = true
        if (settingOpenAnim.running) {
            settingOpenAnim.complete()
            return
        }
        if (settingCloseAnim.running)
            settingCloseAnim.complete()
        globalSettingContainer.visible = true
        settingOpenAnim.start()
    }

    // Closing during the slide-in finishes it first; during the slide-out it just finishes.
    function closeGlobalSetting() {
        globalSettingOpen = false
        if (settingCloseAnim.running) {
            settingCloseAnim.complete()
            return
        }
        if (settingOpenAnim.running)
            settingOpenAnim.complete()
        settingCloseAnim.start()
    }

    Timer {
        id: protectTimer
        interval: 1000
        repeat: false
        onTriggered: {
            ui_View.setEnabled(true)
            mainIten.busy = false
        }
    }

    SequentialAnimation {
        id: startupAnim
        ScriptAction {
            script: {
                mainIten.visible = true
                ui_View.playMedia_Index(0x01)
            }
        }
        NumberAnimation {
            target: logo; property: "opacity"; from: 0; to: 1
            easing.type: Easing.InCirc; duration: mainIten.animation_speed
        }
        NumberAnimation {
            target: logo; property: "y"; from: 270; to: 4
            easing.type: Easing.OutExpo; duration: 1.5 * mainIten.animation_speed
        }
        // Built long before this point at the normal pace; with animations off they may not be.
        ScriptAction {
            script: {
                mainIten.builtShell()
                page_Globalsetting.builtControls()
                mainIten.builtBars()
            }
        }
        NumberAnimation {
            target: mainIten; property: "environmentOpacity"; from: 0; to: 1
            easing.type: Easing.OutCirc; duration: mainIten.animation_speed
        }
        ParallelAnimation {
            ScriptAction { script: shellLoader.item.mainV6.powerOn() }
            NumberAnimation {
                target: mainIten; property: "barsIn"; from: 0; to: 1
                easing.type: Easing.OutElastic; duration: mainIten.animation_speed
            }
        }
    }

    NumberAnimation {
        id: closingAnim
        target: mainIten; property: "height"; from: 600; to: 0
        easing.type: Easing.InOutCubic; duration: mainIten.animation_speed
        onStopped: ui_Ctl.onMinimize()
    }

    NumberAnimation {
        id: settingOpenAnim
        target: globalSettingContent; property: "x"; from: 340; to: 0
        easing.type: Easing.OutCubic; duration: 0.8 * mainIten.animation_speed
    }
    NumberAnimation {
        id: settingCloseAnim
        target: globalSettingContent; property: "x"; from: 0; to: 340
        easing.type: Easing.OutCubic; duration: 0.8 * mainIten.animation_speed
        onStopped: globalSettingContainer.visible = false
    }

    // Pressing on an empty part of the window drags the window.
    MouseArea {
        id: dragArea
        anchors.fill: parent
        property real pressX: 0
        property real pressY: 0
        onPressed: function (mouse) {
            pressX = mouse.x
            pressY = mouse.y
        }
        onPositionChanged: function (mouse) {
            ui_Ctl.onXChanged(mouse.x - pressX)
            ui_Ctl.onYChanged(mouse.y - pressY)
        }
    }

    BusyIndicator {
        id: busyIndicator
        objectName: "busyIndicator"
        z: 99
        anchors.centerIn: parent
        running: mainIten.busy
    }

    // Counts the frames drawn since the start-up began; once the first one has surely
    // reached the screen (the second is being drawn), the shell is built, after the next
    // frame the settings page's controls, then the bars: one build between two frames,
    // each while the logo is still nearly transparent.
    Connections {
        target: mainIten.visible && !(mainIten.shellBuilt && page_Globalsetting.controlsBuilt && mainIten.barsBuilt)
                ? mainIten.Window.window : null
        function onAfterRendering() {
            mainIten.framesShown += 1
            if (mainIten.framesShown >= 2)
                Qt.callLater(mainIten.buildNextPart)
        }
    }

    Loader {
        id: shellLoader
        objectName: "shellLoader"
        width: 1000
        height: 600
        active: false
        onLoaded: mainIten.shellLoaded()
        // A document of its own: its types are loaded with it, not before the first frame.
        source: "basic/ShellContent.qml"
    }

    Loader {
        id: barsLoader
        objectName: "barsLoader"
        width: 1000
        height: 600
        active: false
        onLoaded: mainIten.barsLoaded()
        source: "basic/Bars.qml"
    }

    Image {
        id: logo
        objectName: "logo"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 270
        opacity: 0
        asynchronous: true
        source: logoArea.containsMouse ? mainIten.img_web_1 : mainIten.img_web_0
        MouseArea {
            id: logoArea
            objectName: "logoArea"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                ui_View.playMedia_Index(0x03)
                Qt.openUrlExternally(ui_View.logoLink(mainIten.globalSetting_url))
            }
        }
    }

    Item {
        id: globalSettingContainer
        objectName: "globalSettingContainer"
        x: 5
        y: 27
        width: 340
        height: 420
        clip: true
        visible: false
        Item {
            id: globalSettingContent
            objectName: "globalSettingContent"
            x: 340
            width: 340
            height: 420
            Page_Globalsetting {
                id: page_Globalsetting
                objectName: "page_Globalsetting"
            }
        }
    }

    Rectangle {
        id: virtualKeyboardMark
        objectName: "virtualKeyboardMark"
        z: 98
        visible: mainIten.virtualKeyboardInUse
        x: 14
        y: 600 - height - 12
        width: vkText.width + 12
        height: vkText.height + 6
        radius: 3
        color: "#C0000000"
        border.color: "#FFFFB000"
        Text {
            id: vkText
            anchors.centerIn: parent
            text: "VIRTUAL KEYBOARD"
            font.bold: true
            font.family: "Arial"
            font.pixelSize: 11
            color: "#FFFFB000"
        }
    }

    // Where the bottom bar's buttons and labels end (its buttonsRight), known before the bar
    // is built: from the same pictures and texts, laid out the same way (basic/Menu_Down.qml).
    // The pictures load beside the start-up, off this thread (long before its first frame);
    // measured tells when their sizes have come.
    Item {
        id: bottomBarMeasure
        objectName: "bottomBarMeasure"
        visible: false
        readonly property real buttonsRight: 350 + resetPicture.width + resetText.width + 35
                                             + applyPicture.width + 5 + applyText.width
        readonly property bool picturesLoaded: loaded(resetPicture) && loaded(applyPicture)
        property bool measured: false
        onPicturesLoadedChanged: {
            if (picturesLoaded)
                measured = true
        }
        // A missing picture counts as measured: the bar's button is as wide as it, 0.
        function loaded(image) {
            return image.status === Image.Ready || image.status === Image.Error
        }
        Image { id: resetPicture; asynchronous: true; source: mainIten.img_reset_0 }
        Image { id: applyPicture; asynchronous: true; source: mainIten.img_apply_0 }
        Text {
            id: resetText
            text: mainIten.globalSetting_stringList[113]
            font.bold: true
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
        }
        Text {
            id: applyText
            text: mainIten.globalSetting_stringList[114]
            font.bold: true
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
        }
    }

    // The keyboard's state after the last device check: connected with its firmware, not
    // connected (settings are only stored), or found but not accessible (how to give access).
    // It sits in the bottom bar right of the all-reset and all-save buttons, never over them;
    // a long text wraps there and the mark grows upwards. It is on show from the start-up's
    // first frame, before the bar is built: it wraps by the bar's measure from the start,
    // so it keeps its shape when the bar comes (and by the bar itself, should a hovered
    // picture of another size ever make the buttons wider, or while the measure's pictures
    // of a new skin load).
    readonly property bool keyboardStateKnown: typeof ui_View !== "undefined" && ui_View !== null
                                               && typeof ui_View.keyboardStateText === "string"
    Rectangle {
        id: keyboardStateMark
        objectName: "keyboardStateMark"
        readonly property int keyboardState: mainIten.keyboardStateKnown ? ui_View.keyboardState : -1
        z: 98
        visible: mainIten.keyboardStateKnown && keyboardStateText.text !== "" && bottomBarMeasure.measured
        readonly property real leftLimit: Math.max(bottomBarMeasure.buttonsRight,
                                                   mainIten.barsBuilt ? barsLoader.item.menuDown.buttonsRight : 0) + 20
        x: 1000 - 14 - width
        y: 600 - height - 12
        width: keyboardStateText.width + 12
        height: keyboardStateText.height + 6
        radius: 3
        color: "#C0000000"
        border.color: keyboardState === 2 ? mainIten.globalSetting_color : keyboardState === 1 ? "#FFFF5030" : "#FF909090"
        Text {
            id: keyboardStateText
            objectName: "keyboardStateText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, 1000 - 14 - 12 - keyboardStateMark.leftLimit)
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            text: mainIten.keyboardStateKnown ? ui_View.keyboardStateText : ""
            font.bold: true
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: 11
            color: keyboardStateMark.keyboardState === 1 ? "#FFFF5030" : mainIten.globalSetting_color
        }
    }
}
