/*
 * Gives each QML test a fresh modules copy, a virtual keyboard set as the device backend, a device
 * link that has searched for devices, and a myQQuickView published as ui_View, all rebuilt by
 * reset. dropController tears these down in one order and reset builds them again in the reverse
 * order. Every controller gets ScriptedPrompts that write into the same m_log, which reset clears
 * and the dialog and warning accessors read. storeConfig swaps in a second controller over the
 * same link, so a test sees what a fresh start would read from the file.
 */
#include "SettingsFixture.h"

#include "controller/StringsVerified.h"
#include "controller/myQQuickView.h"
#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"
#include "device/VirtualKeyboard.h"
#include "support/TestModules.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QSettings>

SettingsFixture::SettingsFixture(QQmlContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    reset();
}

SettingsFixture::~SettingsFixture()
{
    dropController();
}

// m_view is a QPointer, so deleting it is harmless when reset runs from the constructor or after
// the view is gone.
void SettingsFixture::dropController()
{
    // The controller's settings objects go before their folder does.
    delete m_view.data();
    m_link.reset();
    keyloom::setDeviceBackend(nullptr);
    m_keyboard.reset();
    m_modules.reset();
}

void SettingsFixture::reset()
{
    // Also runs from the constructor, where every member is still empty.
    dropController();
    m_modules = std::make_unique<TestModules>();
    m_keyboard = std::make_shared<VirtualKeyboard>();
    // The keyboard becomes the backend before the link is made and searches for devices below.
    keyloom::setDeviceBackend(m_keyboard);
    m_link = std::make_unique<Hid_Thread>();
    m_link->findDevices(DevInfo::read());
    m_view = new myQQuickView;
    // A raw pointer only: the fixture owns the link, and dropController deletes the view before
    // releasing it.
    m_view->state().deviceLink = m_link.get();
    // Drops the dialog captions and warnings of the previous test; the prompts set next write into
    // this log.
    m_log = {};
    m_view->setUserPrompts(std::make_unique<ScriptedPrompts>(QStringList(), &m_log));
    // A process-wide flag, which the previous test may have left cleared.
    keyloom::stringsVerified = true;
    // Published again because the previous view object was deleted.
    m_context->setContextProperty(QStringLiteral("ui_View"), m_view.data());
}

bool SettingsFixture::writeFile(const QString &relative, const QString &text)
{
    return m_modules->write(relative, text.toUtf8());
}

bool SettingsFixture::removeFile(const QString &relative)
{
    return QFile::remove(m_modules->path(relative));
}

bool SettingsFixture::removeFolder(const QString &relative)
{
    return QDir(m_modules->path(relative)).removeRecursively();
}

QString SettingsFixture::readFile(const QString &relative) const
{
    return QString::fromUtf8(m_modules->read(relative));
}

QVariant SettingsFixture::configFileValue(const QString &key) const
{
    // Reads the file directly rather than through the controller, so a test sees what is on disk.
    const QSettings file(m_modules->path(QStringLiteral("setting/apConfig.bin")), QSettings::IniFormat);
    return file.value(QStringLiteral("common/") + key);
}

void SettingsFixture::storeConfig(const QVariantList &values)
{
    m_view->saveApConfig(values);
    // A fresh controller reads the file, as the next start of the program would.
    auto *view = new myQQuickView;
    view->state().deviceLink = m_link.get();
    view->setUserPrompts(std::make_unique<ScriptedPrompts>(QStringList(), &m_log));
    // The old view is deleted only after the new one has read the file.
    delete m_view.data();
    m_view = view;
    // QML still points at the deleted view until ui_View is published again.
    m_context->setContextProperty(QStringLiteral("ui_View"), m_view.data());
}

QString SettingsFixture::outsidePath(const QString &name) const
{
    return m_modules->base() + QLatin1Char('/') + name;
}

bool SettingsFixture::writeOutside(const QString &name, const QByteArray &content)
{
    QFile file(outsidePath(name));
    // False when the file cannot be opened or fewer bytes are written than given.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

int SettingsFixture::soundStarted(int index) const
{
    return m_view->sound().timesStarted(index);
}

bool SettingsFixture::audioEnabled() const
{
    return m_view->state().audioEnabled;
}

bool SettingsFixture::stringsVerified() const
{
    return keyloom::stringsVerified;
}

void SettingsFixture::answerFileDialogs(const QStringList &answers)
{
    // Only the prompts are replaced; m_log keeps what earlier dialogs and warnings recorded.
    m_view->setUserPrompts(std::make_unique<ScriptedPrompts>(answers, &m_log));
}

QStringList SettingsFixture::fileDialogCaptions() const
{
    return m_log.fileDialogCaptions;
}

int SettingsFixture::warningCount() const
{
    return int(m_log.warnings.size());
}
