#pragma once

#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "controller/HardwareDefinition.h"
#include "controller/KeyboardStatus.h"
#include "controller/Languages.h"
#include "controller/MacroLibrary.h"
#include "controller/ProfileService.h"
#include "controller/SoundEffects.h"

#include <QQuickWidget>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The controller: the view that shows the QML scene and, published as "ui_View", the one
// object through which the interface reaches files, the keyboard and sounds. It holds the
// shared state and forwards each slot family to a service of its own.
class myQQuickView : public QQuickWidget
{
    Q_OBJECT
    // True when the device link talks to the simulated keyboard (--virtual-keyboard); the
    // interface marks it so that nobody takes it for the real one.
    Q_PROPERTY(bool virtualKeyboard READ isVirtualKeyboard CONSTANT)
    // The keyboard as the last device check found it (KeyboardStatus: 0 not connected,
    // 1 present but not accessible, 2 connected) and its text in the interface's language.
    Q_PROPERTY(int keyboardState READ keyboardState NOTIFY keyboardStateChanged)
    Q_PROPERTY(QString keyboardStateText READ keyboardStateText NOTIFY keyboardStateChanged)
public:
    explicit myQQuickView(QWidget *parent = nullptr);
    ~myQQuickView() override;

    // Replaces the dialogs and warning boxes (tests script them).
    void setUserPrompts(std::unique_ptr<UserPrompts> prompts);
    void setKeyCaptureQuery(std::function<bool()> query) { m_keyCaptureQuery = std::move(query); }
    // The README the logo opens in place of a placeholder address (empty: none); the
    // program finds it beside itself (keyloom::documentationFile).
    void setDocumentation(const QString &file) { m_documentation = file; }

    ControllerState &state() { return m_state; }
    bool isVirtualKeyboard() const;
    int keyboardState() const { return int(m_keyboardStatus); }
    QString keyboardStateText() const;
    SoundEffects &sound() { return *m_sound; }

    // Called by the input hook's callbacks only: queue the QML root's "detectKeyboard" and
    // "detectMouse", so the interface handles the event later, never inside the hook.
    void invokeDetectKeyboard(bool isDown, quint8 usbCode);
    void invokeDetectMouse(bool isDown, quint8 buttonCode, qint32 x, qint32 y);

signals:
    void keyboardStateChanged();

public slots:
    // Start-up sequencing: queued calls of the QML root's functions of the same purpose.
    void initUI();
    void runUI();
    void zzzWombal();

    // Application configuration.
    QVariantList loadApConfig();
    void saveApConfig(QVariantList apConfigs);
    void resetApconfig();
    bool getIsSkinShow();
    quint8 getMaxProfile();
    QString getCustomFilePath();
    // The address the logo opens for the configured one: the documentation instead of a
    // placeholder that leads nowhere (keyloom::logoTarget).
    QString logoLink(QString configured);

    // Hardware definition and key codes.
    QVariantList loadHWDef();
    QVariantList loadUsbStr();
    QVariantList loadUsbCode();
    void syncFW();

    // Languages and interface strings.
    QVariantMap chkLanguages();
    QStringList getGlobalStrings(QString langCode);

    // Sound effects.
    void setEnableAudio(bool isEnable);
    void playMedia_Index(uchar index);
    void playMedia_Background();
    void clearAllMedia();

    // Profile store.
    void loadProfile(int profile);
    QVariant loadDefaultProfile(QString key);
    void saveProfile(int profile);
    void resetProfile(int profile);
    QVariantList getKeydefine(QVariant matrixId);

    // Device settings bridge.
    void syncLed();
    void ui_01H_SetReportRate(uchar rate);
    void ui_02H_SetKeyboardMode(uchar mode);
    void ui_04H_SetButtonSensitivity(uchar sens1);
    void ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color, uchar bl0,
                           uchar bl1);
    void ui_0C0DH_SetKeyMatrix(QVariantList src256);
    void ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384);
    void ui_13H_SetRecoveryData();
    void ui_21H_SetCurrentProfile(int profile);
    void ui_30H_SetColor(QVariantList src21);
    QString ui_80H_GetFWVersion();
    QVariant ui_80H_GetHWMode();
    QVariant ui_81H_GetReportRate();
    QVariant ui_82H_GetKeyboardMode();
    QVariant ui_84H_GetButtonSensitivity();
    QVariantList ui_88H_GetLEDType();
    QVariantList ui_8C8DH_GetKeyMatrix();
    QVariantList ui_92H_GetUserPicture(uchar index);
    QVariant ui_A1H_GetCurrentProfile();
    QVariantList ui_B0H_GetColor();
    // The background reader's lighting report (queued from its thread): stored in the
    // current profile, then the pages re-read it.
    void storeReportedLedType(const QVariantList &ledType);

    // Macro library files and macro upload.
    QStringList getMacroIniNames();
    QVariant createMacroIni();
    QVariant deleteMacroIni(QVariant name);
    void renameMacroIniFile(QVariant oldName, QVariant newName);
    QStringList loadMacroIni(QVariant name);
    QVariant saveMacroIni(QVariant name, QStringList macros);
    QVariantList loadMacroIniConfig(QVariant name);
    void setMacroIniConfig(QVariant name, QVariantList config);
    void loadMacroIniFromFile(QVariant name);
    void saveMacroIniToFile(QVariant name);
    void initMacroIni(uchar maxMacro);
    // The encoded bytes as numbers: a script array on the QML side.
    QVariantList macroIncode(QStringList macros);
    void ui_10H_SetMacroKey(QVariant macroId, QVariant name);
    // Whether the macro recorder can see the keys typed anywhere on the desktop: false
    // without a readable source, and under Wayland when only XWayland's keys are seen.
    // Answered by the query the program sets (the capture lives in a layer beside this
    // one); false without one.
    bool keyCaptureAvailable();
    // What the macro page says when there is no capture, in the loaded language (English
    // where the language file has no such text).
    QString keyCaptureNotice();

private:
    void invokeRoot(const char *function);
    // Renders the scene change the view holds back for its next batch, at once.
    void drawPendingFrame();
    MacroLibrary macroLibrary();
    ProfileService profileService();
    DeviceSettings deviceSettings();

    ControllerState m_state;
    keyloom::KeyboardStatus m_keyboardStatus = keyloom::KeyboardStatus::NotConnected;
    HardwareDefinition m_hardware{m_state};
    Languages m_languages{m_state};
    SoundEffects *m_sound; // child
    std::function<bool()> m_keyCaptureQuery;
    QString m_documentation;
};
