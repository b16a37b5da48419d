#include "controller/myQQuickView.h"

#include "controller/MacroEncoding.h"
#include "controller/MacroUploader.h"
#include "controller/ModulesDir.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QStandardPaths>

myQQuickView::myQQuickView(QWidget *parent)
    : QQuickWidget(parent)
    , m_sound(new SoundEffects(m_state, {}, this))
{
}

myQQuickView::~myQQuickView() = default;

void myQQuickView::setUserPrompts(std::unique_ptr<UserPrompts> prompts)
{
    if (prompts)
        m_state.prompts = std::move(prompts);
}

void myQQuickView::invokeRoot(const char *function)
{
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, function, Qt::QueuedConnection);
}

void myQQuickView::initUI()
{
    invokeRoot("initUI");
}

void myQQuickView::runUI()
{
    invokeRoot("run");
}

void myQQuickView::zzzWombal()
{
    invokeRoot("zzzWombal");
}

void myQQuickView::invokeDetectKeyboard(bool isDown, quint8 usbCode)
{
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, "detectKeyboard", Qt::QueuedConnection,
                                  Q_ARG(QVariant, QVariant(isDown)), Q_ARG(QVariant, QVariant(int(usbCode))));
}

void myQQuickView::invokeDetectMouse(bool isDown, quint8 buttonCode, qint32 x, qint32 y)
{
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, "detectMouse", Qt::QueuedConnection,
                                  Q_ARG(QVariant, QVariant(isDown)), Q_ARG(QVariant, QVariant(uint(buttonCode))),
                                  Q_ARG(QVariant, QVariant(uint(x))), Q_ARG(QVariant, QVariant(uint(y))));
}

QVariantList myQQuickView::loadApConfig()
{
    return m_state.apConfig->load();
}

void myQQuickView::saveApConfig(QVariantList apConfigs)
{
    m_state.apConfig->save(apConfigs);
}

void myQQuickView::resetApconfig()
{
    m_state.apConfig->reset();
}

bool myQQuickView::getIsSkinShow()
{
    const QDir img(keyloom::modulesPath(QStringLiteral("img")));
    return img.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1;
}

quint8 myQQuickView::getMaxProfile()
{
    return m_state.maxProfile;
}

QString myQQuickView::getCustomFilePath()
{
    const QString path = m_state.prompts->openFileName(
        this, tr("Open File"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("Image Files(*.png)"));
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return path;
    m_state.prompts->warning(m_state.messageStrings.value(2), m_state.messageStrings.value(3) + path);
    return QString();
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
    m_hardware.syncFW();
}

QVariantMap myQQuickView::chkLanguages()
{
    return m_languages.chkLanguages();
}

QStringList myQQuickView::getGlobalStrings(QString langCode)
{
    return m_languages.getGlobalStrings(langCode);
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

QList<uchar> myQQuickView::macroIncode(QStringList macros)
{
    return keyloom::macroIncode(macros, m_state.keyNameMap);
}

void myQQuickView::ui_10H_SetMacroKey(QVariant macroId, QVariant name)
{
    MacroUploader(m_state).upload(macroId.toInt(), name.toString());
}

void myQQuickView::setEnableAudio(bool isEnable)
{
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
