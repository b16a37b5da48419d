/*
 * Gives the QML page suites a disposable world: each reset() builds a private modules copy, a
 * virtual keyboard installed as the device backend, a Hid_Thread link that finds it, and a real
 * myQQuickView controller published as "ui_View". tearDown() releases these in a fixed order,
 * because the view holds a raw pointer to the link and the backend holds the keyboard. The readers
 * of keyboard memory and of the wire log first wait for the link's pending sends, so a test sees
 * everything the controller has queued. Macro and language files are read and written directly in
 * the copied folder, bypassing the controller.
 */
#include "PageFixture.h"

#include "support/WindowControlStandIn.h"

#include "controller/ControllerState.h"
#include "controller/MacroLibrary.h"
#include "controller/myQQuickView.h"
#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"
#include "device/VirtualKeyboard.h"
#include "device/WireLog.h"
#include "support/TestModules.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>

namespace {
template<typename Array>
QVariantList numbers(const Array &bytes)
{
    // Widens every byte to an int so QML receives plain numbers; the order of the array is kept.
    QVariantList list;
    for (uchar b : bytes)
        list.append(int(b));
    return list;
}
} // namespace

PageFixture::PageFixture(QQmlEngine *engine)
    : QObject(engine)
    , m_engine(engine)
{
    engine->rootContext()->setContextProperty(QStringLiteral("ui_Ctl"), new WindowControlStandIn(this));
    reset();
}

// The engine is being destroyed with its contexts: only the fixture's own parts go.
PageFixture::~PageFixture()
{
    tearDown();
}

void PageFixture::tearDown()
{
    // The view goes first because it keeps a raw pointer to m_hid (set in reset). The backend is
    // cleared before m_keyboard is dropped, because setDeviceBackend received the same shared
    // keyboard.
    m_view.reset();
    m_hid.reset();
    keyloom::setDeviceBackend(nullptr);
    m_keyboard.reset();
    m_modules.reset();
}

void PageFixture::reset(const QStringList &extraKeys)
{
    // QML is unhooked from the old controller before tearDown destroys it, so no binding reads a
    // deleted view.
    m_engine->rootContext()->setContextProperty(QStringLiteral("ui_View"), nullptr);
    tearDown();
    m_modules = std::make_unique<TestModules>();
    // Without its private copy a suite would write into the shipped folder.
    if (!m_modules->isValid())
        qFatal("no copy of the modules folder (is KEYLOOM_TEST_MODULES set?)");
    // Keys must be added before the controller is built below, because it reads the hardware
    // definition from the new copy.
    if (!extraKeys.isEmpty())
        addKeys(extraKeys);
    m_keyboard = std::make_shared<VirtualKeyboard>();
    keyloom::setDeviceBackend(m_keyboard);
    m_hid = std::make_unique<Hid_Thread>();
    m_hid->findDevices(DevInfo::read());
    m_view = std::make_unique<myQQuickView>();
    // The controller is pointed at this link; this pointer is why tearDown releases the view
    // before m_hid.
    m_view->state().deviceLink = m_hid.get();
    m_view->setEnableAudio(false);
    setKeyCapture(true);
    // As the program's start-up does after its first device check.
    m_view->syncFW();
    // The prompt log is emptied before setFileAnswers hands the new scripted prompts a pointer to
    // it.
    m_log = {};
    setFileAnswers({});
    m_engine->rootContext()->setContextProperty(QStringLiteral("ui_View"), m_view.get());
    // Start-up traffic, such as the firmware sync above, is cleared, so a test's wire log begins
    // empty.
    m_keyboard->wireLog().clear();
}

void PageFixture::addKeys(const QStringList &records)
{
    const QString relative = QStringLiteral("setting/HWDef.bin");
    QStringList lines = QString::fromUtf8(m_modules->read(relative)).split(QLatin1Char('\n'));
    const qsizetype section = lines.indexOf(QStringLiteral("[0]"));
    qsizetype totalLine = -1;
    // Searches only the "[0]" section, stopping at the next line that starts with '['. If either
    // marker is missing the suite stops, since the keys would have nowhere to go.
    for (qsizetype i = section + 1; i < lines.size() && !lines.at(i).startsWith(QLatin1Char('[')); ++i)
        if (lines.at(i).startsWith(QStringLiteral("total_HW=")))
            totalLine = i;
    if (section < 0 || totalLine < 0)
        qFatal("the hardware definition has no first layout");
    // mid(9) skips the nine characters of "total_HW=". Example: total_HW=80 with two records
    // becomes total_HW=82, and the lines "81=..." and "82=..." are inserted just after the line
    // starting "80=".
    const int total = lines.at(totalLine).mid(9).toInt();
    const QString lastPrefix = QString::number(total) + QLatin1Char('=');
    qsizetype last = totalLine;
    while (last < lines.size() && !lines.at(last).startsWith(lastPrefix))
        ++last;
    lines[totalLine] = QStringLiteral("total_HW=%1").arg(total + records.size());
    for (int i = 0; i < records.size(); ++i)
        lines.insert(last + 1 + i, QStringLiteral("%1=%2").arg(total + 1 + i).arg(records.at(i)));
    m_modules->write(relative, lines.join(QLatin1Char('\n')).toUtf8());
}

QStringList PageFixture::commands()
{
    // Waits for the link's pending sends so the log also holds reports still in flight.
    m_hid->waitForSend();
    QStringList sent;
    for (const WireLog::Entry &e : m_keyboard->wireLog().entries())
        if (e.kind == WireLog::Kind::FeatureOut)
            sent << WireLog::hex(e.data);
    return sent;
}

QStringList PageFixture::dataReports()
{
    m_hid->waitForSend();
    QStringList sent;
    for (const WireLog::Entry &e : m_keyboard->wireLog().entries())
        if (e.kind == WireLog::Kind::Output)
            sent << WireLog::hex(e.data);
    return sent;
}

void PageFixture::clearWire()
{
    m_hid->waitForSend();
    m_keyboard->wireLog().clear();
}

QVariantList PageFixture::keyMatrix()
{
    m_hid->waitForSend();
    const VirtualKeyboardState state = m_keyboard->state();
    // Reads the matrix of whichever profile the keyboard currently has selected, not of profile 0.
    return numbers(state.profiles.at(state.currentProfile).keyMatrix);
}

QVariantList PageFixture::macroSlot(int slot)
{
    m_hid->waitForSend();
    return numbers(m_keyboard->state().macros.at(size_t(slot)));
}

QVariantList PageFixture::keyboardOptions()
{
    m_hid->waitForSend();
    const VirtualKeyboardState state = m_keyboard->state();
    return numbers(state.profiles.at(state.currentProfile).options);
}

void PageFixture::markMacroSlots()
{
    m_hid->waitForSend();
    // Works on a copy of the state and writes the whole copy back; any slot the controller writes
    // afterwards no longer reads as all 0xEE.
    VirtualKeyboardState state = m_keyboard->state();
    for (auto &block : state.macros)
        block.fill(0xEE);
    m_keyboard->setState(state);
}

void PageFixture::writeMacro(const QString &name, int slot, int repeat, const QStringList &lines)
{
    QSettings file(MacroLibrary::filePath(name), QSettings::IniFormat);
    // Earlier contents are cleared so that no macro/N line left beyond the new total survives.
    file.clear();
    file.setValue(QStringLiteral("config/index"), slot);
    file.setValue(QStringLiteral("config/total"), int(lines.size()));
    file.setValue(QStringLiteral("config/repeat"), repeat);
    for (int i = 0; i < lines.size(); ++i)
        file.setValue(QStringLiteral("macro/%1").arg(i), lines.at(i));
}

QStringList PageFixture::macroLines(const QString &name)
{
    const QSettings file(MacroLibrary::filePath(name), QSettings::IniFormat);
    QStringList lines;
    // Reads only as many lines as config/total gives; a missing file yields total 0 and an empty
    // list.
    const int total = file.value(QStringLiteral("config/total")).toInt();
    for (int i = 0; i < total; ++i)
        lines << file.value(QStringLiteral("macro/%1").arg(i)).toString();
    return lines;
}

QVariantList PageFixture::macroConfig(const QString &name)
{
    const QSettings file(MacroLibrary::filePath(name), QSettings::IniFormat);
    // Returns the pair [slot, repeat]; missing keys read as 0.
    return {file.value(QStringLiteral("config/index")).toInt(), file.value(QStringLiteral("config/repeat")).toInt()};
}

bool PageFixture::macroExists(const QString &name)
{
    return QFile::exists(MacroLibrary::filePath(name));
}

bool PageFixture::removeMacro(const QString &name)
{
    return QFile::remove(MacroLibrary::filePath(name));
}

void PageFixture::clearMacros()
{
    QDir folder(m_modules->path(QStringLiteral("macro")));
    // The folder is recreated empty so that later writes into it do not fail.
    folder.removeRecursively();
    QDir().mkpath(folder.path());
}

QVariantList PageFixture::storedKeyPair(int matrix)
{
    return m_view->getKeydefine(matrix);
}

void PageFixture::setFileAnswers(const QStringList &answers)
{
    m_view->setUserPrompts(std::make_unique<ScriptedPrompts>(answers, &m_log));
}

void PageFixture::setKeyCapture(bool available)
{
    // The flag is captured by value, so each call replaces the answer instead of sharing a
    // variable.
    m_view->setKeyCaptureQuery([available] { return available; });
}

QString PageFixture::languageText(const QString &code, const QString &key) const
{
    const QSettings file(m_modules->path(QStringLiteral("i18n/lang_%1.ini").arg(code)), QSettings::IniFormat);
    return file.value(key).toString();
}

bool PageFixture::dropLanguageSection(const QString &code, const QString &section)
{
    const QString relative = QStringLiteral("i18n/lang_%1.ini").arg(code);
    QStringList kept;
    bool inSection = false;
    bool dropped = false;
    // A line starting with '[' switches inSection on only for the named header. The header and
    // every line under it are dropped, and a later header ends the drop.
    for (const QString &line : QString::fromUtf8(m_modules->read(relative)).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inSection = line == QLatin1Char('[') + section + QLatin1Char(']');
        dropped = dropped || inSection;
        if (!inSection)
            kept << line;
    }
    // If the section never appears, nothing is written and false is returned.
    return dropped && m_modules->write(relative, kept.join(QLatin1Char('\n')).toUtf8());
}

QString PageFixture::modulesPath() const
{
    return m_modules->path(QString());
}
