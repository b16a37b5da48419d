/*
 * Backs the QML scene. Most methods that QML calls forward to short-lived helpers built on the
 * shared controller state (profile service, device settings, macro library, macro uploader), or to
 * member objects for languages, hardware definitions and sounds. Calls into QML are queued
 * invocations on the root object, so they run after the current event and are dropped while there
 * is no root. The state holds the prompts, which setUserPrompts may replace. The keyboard status
 * is recomputed in syncFW and announced through keyboardStateChanged.
 */
#include "controller/myQQuickView.h"

#include "controller/Documentation.h"
#include "controller/MacroEncoding.h"
#include "controller/MacroUploader.h"
#include "controller/ModulesDir.h"
#include "controller/PreviewTypes.h"
#include "device/DeviceBackend.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTimerEvent>
#include <private/qquickwidget_p.h>

// The sound effects are children of the view and read the audio flag from m_state.
myQQuickView::myQQuickView(QWidget *parent)
    : QQuickWidget(parent)
    , m_sound(new SoundEffects(m_state, {}, this))
{
    registerPreviewTypes();
    // Before any scene loads: the skin pictures are addressed inside the data folder, which
    // need not be called "modules" (--modules DIR).
    rootContext()->setContextProperty(QStringLiteral("dataFolderUrl"), keyloom::modulesUrl());
}

myQQuickView::~myQQuickView() = default;

void myQQuickView::setUserPrompts(std::unique_ptr<UserPrompts> prompts)
{
    // A null argument keeps the current prompts, so m_state.prompts is never emptied here.
    if (prompts)
        m_state.prompts = std::move(prompts);
}

void myQQuickView::invokeRoot(const char *function)
{
    // Queued: the QML function runs from the event loop after the caller returns.
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, function, Qt::QueuedConnection);
}

bool myQQuickView::isVirtualKeyboard() const
{
    return keyloom::virtualKeyboard() != nullptr;
}

void myQQuickView::initUI()
{
    invokeRoot("initUI");
}

void myQQuickView::runUI()
{
    invokeRoot("run");
    // "run" makes the root visible: its first frame is drawn as soon as "run" has returned,
    // not after the view's batching delay, which at start-up is time the window shows nothing.
    QMetaObject::invokeMethod(this, &myQQuickView::drawPendingFrame, Qt::QueuedConnection);
}

void myQQuickView::drawPendingFrame()
{
    // The view gathers scene changes behind a short timer and renders when it fires; that
    // timer delivered now renders what is pending exactly as it would have later. Without a
    // pending change there is nothing to draw.
    const QBasicTimer &timer = QQuickWidgetPrivate::get(this)->updateTimer;
    if (!timer.isActive())
        return;
    // The event carries the update timer's own id, so the widget's timer handling takes it as that
    // timer firing.
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(this, &event);
}

void myQQuickView::zzzWombal()
{
    invokeRoot("zzzWombal");
}

void myQQuickView::invokeDetectKeyboard(bool isDown, quint8 usbCode)
{
    // Arguments go as QVariant because QML functions take untyped parameters, and the USB code is
    // widened to int.
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, "detectKeyboard", Qt::QueuedConnection,
                                  Q_ARG(QVariant, QVariant(isDown)), Q_ARG(QVariant, QVariant(int(usbCode))));
}

void myQQuickView::invokeDetectMouse(bool isDown, quint8 buttonCode, qint32 x, qint32 y)
{
    // The button code and both coordinates are passed as unsigned values.
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, "detectMouse", Qt::QueuedConnection,
                                  Q_ARG(QVariant, QVariant(isDown)), Q_ARG(QVariant, QVariant(uint(buttonCode))),
                                  Q_ARG(QVariant, QVariant(uint(x))), Q_ARG(QVariant, QVariant(uint(y))));
}

QVariantList myQQuickView::loadApConfig()
{
    // The configuration is read together with the map from chkLanguages().
    return m_state.apConfig->load(m_languages.chkLanguages());
}

void myQQuickView::saveApConfig(QVariantList apConfigs)
{
    m_state.apConfig->save(apConfigs, m_languages.chkLanguages());
}

void myQQuickView::resetApconfig()
{
    m_state.apConfig->reset();
}

bool myQQuickView::getIsSkinShow()
{
    const QDir img(keyloom::modulesPath(QStringLiteral("img")));
    // More than one subfolder of img counts as having skins to show. Example: one folder gives
    // false, two give true.
    return img.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1;
}

quint8 myQQuickView::getMaxProfile()
{
    return m_state.maxProfile;
}

QString myQQuickView::getCustomFilePath()
{
    // The dialog starts in the user's pictures folder and offers PNG files only.
    const QString path = m_state.prompts->openFileName(
        this, tr("Open File"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("Image Files(*.png)"));
    // Cancelling gives an empty path.
    if (path.isEmpty())
        return QString();
    QFile file(path);
    // The path is returned only if it opens for reading. Otherwise the user is warned with message
    // strings 2 and 3, with the path appended to the text.
    if (file.open(QIODevice::ReadOnly))
        return path;
    m_state.prompts->warning(m_state.messageStrings.value(2), m_state.messageStrings.value(3) + path);
    return QString();
}

QString myQQuickView::logoLink(QString configured)
{
    return keyloom::logoTarget(configured, m_documentation);
}

ProfileService myQQuickView::profileService()
{
    // Each profile call below builds its own ProfileService from m_state and this view.
    return ProfileService(m_state, this);
}

void myQQuickView::loadProfile(int profile)
{
    profileService().loadProfile(profile);
}

QVariant myQQuickView::loadDefaultProfile(QString key)
{
    return profileService().loadDefaultProfile(key);
}

void myQQuickView::saveProfile(int profile)
{
    profileService().saveProfile(profile);
}

void myQQuickView::resetProfile(int profile)
{
    profileService().resetProfile(profile);
}

QVariantList myQQuickView::getKeydefine(QVariant matrixId)
{
    return profileService().getKeydefine(matrixId);
}

DeviceSettings myQQuickView::deviceSettings()
{
    // Each device call below builds its own DeviceSettings over m_state.
    return DeviceSettings(m_state);
}

void myQQuickView::syncLed()
{
    deviceSettings().syncLed();
}

void myQQuickView::ui_01H_SetReportRate(uchar rate)
{
    deviceSettings().setReportRate(rate);
}

void myQQuickView::ui_02H_SetKeyboardMode(uchar mode)
{
    deviceSettings().setKeyboardMode(mode);
}

void myQQuickView::ui_04H_SetButtonSensitivity(uchar sens1)
{
    deviceSettings().setButtonSensitivity(sens1);
}

void myQQuickView::ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color,
                                     uchar bl0, uchar bl1)
{
    deviceSettings().setLedType(type, brightness, speed, direction, color, bl0, bl1);
}

void myQQuickView::ui_0C0DH_SetKeyMatrix(QVariantList src256)
{
    deviceSettings().setKeyMatrix(src256);
}

void myQQuickView::ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384)
{
    deviceSettings().setUserPicture(index, option, src384);
}

void myQQuickView::ui_13H_SetRecoveryData()
{
    deviceSettings().setRecoveryData();
}

void myQQuickView::ui_21H_SetCurrentProfile(int profile)
{
    deviceSettings().setCurrentProfile(profile);
}

void myQQuickView::ui_30H_SetColor(QVariantList src21)
{
    deviceSettings().setColor(src21);
}

QString myQQuickView::ui_80H_GetFWVersion()
{
    return deviceSettings().fwVersion();
}

QVariant myQQuickView::ui_80H_GetHWMode()
{
    return deviceSettings().hwMode();
}

QVariant myQQuickView::ui_81H_GetReportRate()
{
    return deviceSettings().reportRate();
}

QVariant myQQuickView::ui_82H_GetKeyboardMode()
{
    return deviceSettings().keyboardMode();
}

QVariant myQQuickView::ui_84H_GetButtonSensitivity()
{
    return deviceSettings().buttonSensitivity();
}

QVariantList myQQuickView::ui_88H_GetLEDType()
{
    return deviceSettings().ledType();
}

QVariantList myQQuickView::ui_8C8DH_GetKeyMatrix()
{
    return deviceSettings().keyMatrix();
}

QVariantList myQQuickView::ui_92H_GetUserPicture(uchar index)
{
    return deviceSettings().userPicture(index);
}

QVariant myQQuickView::ui_A1H_GetCurrentProfile()
{
    return deviceSettings().currentProfile();
}

QVariantList myQQuickView::ui_B0H_GetColor()
{
    return deviceSettings().color();
}

void myQQuickView::storeReportedLedType(const QVariantList &ledType)
{
    // Only when storing reports true does the scene get the zzzWombal call.
    if (deviceSettings().storeReportedLedType(ledType))
        zzzWombal();
}

QVariantList myQQuickView::loadHWDef()
{
    return m_hardware.loadHWDef();
}

QVariantList myQQuickView::loadUsbStr()
{
    return m_hardware.loadUsbStr();
}

QVariantList myQQuickView::loadUsbCode()
{
    return m_hardware.loadUsbCode();
}

void myQQuickView::syncFW()
{
    // syncFW reports whether the current profile changed.
    const bool profileChanged = m_hardware.syncFW();
    // The status is cached, so keyboardStateText() reads the stored value until the next sync.
    m_keyboardStatus = keyloom::keyboardStatus(m_state);
    emit keyboardStateChanged();
    // Before the interface is built it reads the current profile itself.
    QQuickItem *root = rootObject();
    // A changed profile is pushed to the scene, with its number, only while the root's initialized
    // property is true.
    if (profileChanged && root && root->property("initialized").toBool())
        QMetaObject::invokeMethod(root, "reselectProfile", Qt::QueuedConnection,
                                  Q_ARG(QVariant, QVariant(int(m_state.currentProfile))));
}

QVariantMap myQQuickView::chkLanguages()
{
    return m_languages.chkLanguages();
}

QStringList myQQuickView::getGlobalStrings(QString langCode)
{
    const QStringList strings = m_languages.getGlobalStrings(langCode);
    emit keyboardStateChanged(); // its text follows the language
    return strings;
}

QString myQQuickView::keyboardStateText() const
{
    return keyloom::keyboardStatusText(m_keyboardStatus, m_state);
}

MacroLibrary myQQuickView::macroLibrary()
{
    return MacroLibrary(m_state, this);
}

QStringList myQQuickView::getMacroIniNames()
{
    return macroLibrary().names();
}

QVariant myQQuickView::createMacroIni()
{
    return macroLibrary().create();
}

QVariant myQQuickView::deleteMacroIni(QVariant name)
{
    return macroLibrary().remove(name.toString());
}

void myQQuickView::renameMacroIniFile(QVariant oldName, QVariant newName)
{
    macroLibrary().rename(oldName.toString(), newName.toString());
}

QStringList myQQuickView::loadMacroIni(QVariant name)
{
    return macroLibrary().load(name.toString());
}

QVariant myQQuickView::saveMacroIni(QVariant name, QStringList macros)
{
    return macroLibrary().save(name.toString(), macros);
}

QVariantList myQQuickView::loadMacroIniConfig(QVariant name)
{
    return macroLibrary().loadConfig(name.toString());
}

void myQQuickView::setMacroIniConfig(QVariant name, QVariantList config)
{
    macroLibrary().setConfig(name.toString(), config);
}

void myQQuickView::loadMacroIniFromFile(QVariant name)
{
    macroLibrary().importFrom(name.toString());
}

void myQQuickView::saveMacroIniToFile(QVariant name)
{
    macroLibrary().exportTo(name.toString());
}

void myQQuickView::initMacroIni(uchar maxMacro)
{
    macroLibrary().reconcile(maxMacro);
}

QVariantList myQQuickView::macroIncode(QStringList macros)
{
    QVariantList bytes;
    // Each encoded byte becomes an int in the list QML receives, with key names looked up in
    // m_state.keyNameMap.
    for (uchar b : keyloom::macroIncode(macros, m_state.keyNameMap))
        bytes.append(int(b));
    return bytes;
}

void myQQuickView::ui_10H_SetMacroKey(QVariant macroId, QVariant name)
{
    // A temporary uploader over m_state does the upload, taking the id as an int and the name as
    // text.
    MacroUploader(m_state).upload(macroId.toInt(), name.toString());
}

void myQQuickView::setEnableAudio(bool isEnable)
{
    // This and the next three methods pass straight through to the sound effects.
    m_sound->setEnableAudio(isEnable);
}

void myQQuickView::playMedia_Index(uchar index)
{
    m_sound->playMedia_Index(index);
}

void myQQuickView::playMedia_Background()
{
    m_sound->playMedia_Background();
}

void myQQuickView::clearAllMedia()
{
    m_sound->clearAllMedia();
}

bool myQQuickView::keyCaptureAvailable()
{
    // With no query function set, the answer is false.
    return m_keyCaptureQuery && m_keyCaptureQuery();
}

QString myQQuickView::keyCaptureNotice()
{
    // The state's own text wins, and the built-in notice is used only when that text is empty.
    if (!m_state.captureUnavailableText.isEmpty())
        return m_state.captureUnavailableText;
    return QStringLiteral("NO KEY CAPTURE ON THIS DESKTOP: RECORDING AND THE KEY FIELD GET NO KEYS. "
                          "MEMBERS OF THE GROUP input CAN RECORD (LOG IN AGAIN AFTER JOINING IT).");
}
