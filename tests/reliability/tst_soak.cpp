// A seeded soak: thousands of random operations of the pages and the profile menu against
// the virtual keyboard, with faults injected at random points (unplugged mid-transfer,
// stalled and short data reports, an error at the Nth call, failing opens). After every
// step nothing hung and every profile and macro file parses; at the end one apply makes
// the keyboard hold exactly what the current profile says.
//
// KEYLOOM_SOAK_OPS (default 1000) and KEYLOOM_SOAK_SEED (default 14) vary the run.
#include "SettingsFiles.h"

#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "controller/HardwareDefinition.h"
#include "controller/MacroLibrary.h"
#include "controller/MacroUploader.h"
#include "controller/ProfileKeys.h"
#include "controller/ProfileService.h"
#include "controller/ProfileStore.h"
#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"
#include "device/VirtualKeyboard.h"
#include "support/ScriptedPrompts.h"
#include "support/TestModules.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using namespace keyloom;

namespace {

// Lighting types that show a user picture: 0x33 + picture number.
constexpr int firstPictureType = 0x33;
// The longest an operation may take with every fault: a full wait for a busy channel
// and a data time-out per read, with room for a loaded machine.
constexpr qint64 operationLimitMs = 20000;

// Count is no fault but the number of enumerators, used to draw a real fault: with Count = 6, 1 +
// bounded(5) gives 1..5, so UnplugMidTransfer through FailOpen and never None.
enum class Fault { None, UnplugMidTransfer, Stall, FailNthCall, ShortRead, FailOpen, Count };

// Gives the text used in failure messages and in the closing summary; None, and anything else not
// listed, reads "none".
const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::UnplugMidTransfer: return "unplugged mid-transfer";
    case Fault::Stall: return "stalled data reports";
    case Fault::FailNthCall: return "error at the Nth call";
    case Fault::ShortRead: return "short data report";
    case Fault::FailOpen: return "failing open";
    default: return "none";
    }
}

} // namespace

// The helpers work on the members set up in randomOperationsWithFaults, so they only work once
// that slot has made the modules, keyboard, link and state.
class tst_Soak : public QObject
{
    Q_OBJECT
private slots:
    void randomOperationsWithFaults();

private:
    void deviceCheck();
    // Sends everything the current profile stores, as the profile menu's apply does.
    void applyCurrentProfile();
    QList<uchar> storedKeyMatrix() const;
    QStringList unreadableFiles();

    std::unique_ptr<TestModules> modules;
    std::shared_ptr<VirtualKeyboard> keyboard;
    std::unique_ptr<Hid_Thread> link;
    std::unique_ptr<ControllerState> state;
    QString scratch;
    QMap<QString, QByteArray> checkedFiles; // the bytes last found whole
};

void tst_Soak::deviceCheck()
{
    // As the window's device check: the reader ends before the list is replaced.
    link->stopReader();
    // The device list is rebuilt from DevInfo::read() only after the reader is stopped;
    // swichCurDevice then selects the current device again, and only after that is syncFW run on
    // the hardware definition.
    link->findDevices(DevInfo::read());
    link->swichCurDevice(link->currentDevice());
    HardwareDefinition(*state).syncFW();
}

// Builds two bytes per matrix position from the profile's keydefine entries, so the result always
// holds 2 * matrixPositions bytes, in position order.
QList<uchar> tst_Soak::storedKeyMatrix() const
{
    const QSettings *profile = state->currentProfileSettings();
    QList<uchar> bytes;
    for (int p = 0; p < profileKeys::matrixPositions; ++p) {
        QVariantList pair = profileKeys::listValue(profile->value(profileKeys::keydefine(state->kbLayoutType, p)));
        // A missing or malformed entry, one that is not exactly two items, takes ProfileStore's
        // default for that key, so the list never comes up short.
        if (pair.size() != 2)
            pair = profileKeys::listValue(ProfileStore::defaultValue(profileKeys::keydefine(state->kbLayoutType, p)));
        bytes << DeviceSettings::byteOf(pair.value(0)) << DeviceSettings::byteOf(pair.value(1));
    }
    return bytes;
}

void tst_Soak::applyCurrentProfile()
{
    DeviceSettings settings(*state);
    // The profile is selected before anything is sent; after it come the key matrix, the palette,
    // the user picture and, last, the lighting.
    settings.setCurrentProfile(state->currentProfile);
    QVariantList matrix;
    for (uchar b : storedKeyMatrix())
        matrix << int(b);
    settings.setKeyMatrix(matrix);
    // The palette is sent again only when the profile stores one; an empty list sends nothing.
    if (const QVariantList palette = settings.color(); !palette.isEmpty())
        settings.setColor(palette);
    const QVariantList ledType = settings.ledType();
    if (!ledType.isEmpty()) {
        // A lighting type of firstPictureType + 2 gives picture 2, whose stored blocks are sent
        // first; any type below firstPictureType gives a negative number, and no picture is sent.
        const int picture = DeviceSettings::byteOf(ledType.first()) - firstPictureType;
        if (picture >= 0 && picture < profileKeys::pictureCount)
            settings.setUserPicture(uchar(picture), 0, settings.userPicture(uchar(picture)));
        uchar v[profileKeys::ledTypeValues];
        for (int i = 0; i < profileKeys::ledTypeValues; ++i)
            v[i] = DeviceSettings::byteOf(ledType.at(i));
        settings.setLedType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }
}

// Returns every .bin file in setting and macro that settingsFiles::read cannot parse, or that is a
// profile holding a torn list. checkedFiles keeps the bytes of each file last found whole, so an
// unchanged file is not parsed again.
QStringList tst_Soak::unreadableFiles()
{
    QStringList unreadable;
    const QStringList folders{QStringLiteral("setting"), QStringLiteral("macro")};
    for (const QString &folder : folders) {
        for (const QString &name : QDir(modules->path(folder)).entryList({"*.bin"}, QDir::Files)) {
            const QString file = folder + '/' + name;
            // A file is parsed again only when its bytes changed.
            const QByteArray bytes = modules->read(file);
            // A file found unreadable is never put into checkedFiles, so it is parsed again on
            // each call.
            if (checkedFiles.value(file) == bytes)
                continue;
            settingsFiles::Content content;
            if (!settingsFiles::read(modules->path(file), scratch, content)) {
                unreadable << file;
                continue;
            }
            // Only files in setting whose names begin with 'p' get the list-length check.
            if (folder == QLatin1String("setting") && name.startsWith('p')) {
                // A profile's lighting and palette are whole lists or none.
                const int ledType = content.value(profileKeys::ledType).size();
                const int color = content.value(profileKeys::color).size();
                // Both lists must hold either nothing or their full count: a lighting list of 3
                // values fails, while 0 or ledTypeValues values pass.
                if ((ledType != 0 && ledType != profileKeys::ledTypeValues)
                    || (color != 0 && color != profileKeys::colorValues)) {
                    unreadable << file + " (torn list)";
                    continue;
                }
            }
            // Bytes are remembered only after both checks pass.
            checkedFiles.insert(file, bytes);
        }
    }
    return unreadable;
}

void tst_Soak::randomOperationsWithFaults()
{
    modules = std::make_unique<TestModules>();
    QVERIFY(modules->isValid());
    // This scratch folder is where settingsFiles::read works while unreadableFiles parses.
    scratch = modules->base() + QStringLiteral("/scratch");
    QVERIFY(QDir().mkpath(scratch));
    // All random choices come from one generator seeded here, so the same seed and count replay
    // the same run; for example KEYLOOM_SOAK_OPS=5000 runs 5000 steps.
    const int operations = qEnvironmentVariableIsSet("KEYLOOM_SOAK_OPS")
        ? qEnvironmentVariableIntValue("KEYLOOM_SOAK_OPS") : 1000;
    const quint32 seed = qEnvironmentVariableIsSet("KEYLOOM_SOAK_SEED")
        ? quint32(qEnvironmentVariableIntValue("KEYLOOM_SOAK_SEED")) : 14u;
    QRandomGenerator random(seed);

    keyboard = std::make_shared<VirtualKeyboard>();
    keyboard->wireLog().setKeepEntries(false);
    // The virtual keyboard becomes the backend before Hid_Thread is made; at the end the link is
    // reset before the backend is cleared.
    setDeviceBackend(keyboard);
    link = std::make_unique<Hid_Thread>();
    state = std::make_unique<ControllerState>();
    state->deviceLink = link.get();
    // Starts with no scripted answers; promptAnswer replaces this before each export and import.
    state->prompts = std::make_unique<ScriptedPrompts>(QStringList(), nullptr);
    DeviceSettings settings(*state);
    // Lighting reports from the link are stored through the settings object. The lambda keeps a
    // reference to settings, which outlives the link because the link is reset first.
    connect(link.get(), &Hid_Thread::ledTypeReported, this,
            [&settings](const QVariantList &ledType) { settings.storeReportedLedType(ledType); });
    deviceCheck();
    MacroLibrary library(*state);
    const QStringList macroNames = library.names();
    // Both macro operations index macroNames at random, so at least one name is needed.
    QVERIFY(!macroNames.isEmpty());

    // Gives length values, each from 0 to max inclusive; randomList(7, 255) gives seven bytes.
    const auto randomList = [&](int length, int max) {
        QVariantList values;
        for (int i = 0; i < length; ++i)
            values << int(random.bounded(max + 1));
        return values;
    };
    // Installs one scripted answer, so the file prompt of the next export or import gets the
    // exported path.
    const auto promptAnswer = [&](const QString &file) {
        state->prompts = std::make_unique<ScriptedPrompts>(QStringList{file}, nullptr);
    };
    const QString exported = modules->base() + QStringLiteral("/exported.pf");

    struct Operation
    {
        const char *name;
        std::function<void()> run;
    };
    // Each step picks one entry with equal chance; the names label failure messages and the time
    // totals.
    const QList<Operation> catalogue = {
        {"lighting", [&] {
             const QVariantList v = randomList(7, 255);
             settings.setLedType(uchar(v[0].toInt()), uchar(v[1].toInt()), uchar(v[2].toInt()), uchar(v[3].toInt()),
                                 uchar(v[4].toInt()), uchar(v[5].toInt()), uchar(v[6].toInt()));
         }},
        {"picture lighting", [&] {
             // firstPictureType plus 0..4 selects one of five picture lighting types.
             settings.setLedType(uchar(firstPictureType + random.bounded(5)), 4, 2, 0, 0, 0, 0);
         }},
        {"palette", [&] { settings.setColor(randomList(21, 255)); }},
        {"key matrix", [&] { settings.setKeyMatrix(randomList(256, 255)); }},
        {"user picture", [&] {
             // Half the time the picture goes with flag 0, half with storeOnly; either way it
             // carries 512 random values.
             settings.setUserPicture(uchar(random.bounded(5)), random.bounded(2) ? 0 : DeviceSettings::storeOnly,
                                     randomList(512, 255));
         }},
        {"profile switch", [&] { settings.setCurrentProfile(random.bounded(state->maxProfile)); }},
        {"apply", [&] { applyCurrentProfile(); }},
        {"export", [&] {
             promptAnswer(exported);
             ProfileService(*state).saveProfile(random.bounded(state->maxProfile));
         }},
        {"import", [&] {
             promptAnswer(exported);
             ProfileService(*state).loadProfile(random.bounded(state->maxProfile));
         }},
        {"reset", [&] { ProfileService(*state).resetProfile(random.bounded(state->maxProfile)); }},
        {"macro save", [&] {
             QStringList lines;
             const int count = random.bounded(1, 40);
             for (int i = 0; i < count; ++i)
                 lines << (i % 3 == 2 ? QStringLiteral("%1   [Delay]").arg(random.bounded(1, 3000))
                                      : QStringLiteral("%1%2").arg(QChar('A' + random.bounded(26)))
                                            .arg(i % 3 ? MacroLibrary::upTag : MacroLibrary::downTag));
             // chopped(4) drops the last four characters of the picked name.
             library.save(macroNames.at(random.bounded(macroNames.size())).chopped(4), lines);
         }},
        {"macro upload", [&] {
             MacroUploader(*state).upload(random.bounded(state->maxMacro),
                                          macroNames.at(random.bounded(macroNames.size())).chopped(4));
         }},
        {"read key matrix", [&] { QCOMPARE(settings.keyMatrix().size(), DeviceSettings::keyMatrixBytes); }},
        {"keyboard mode", [&] { settings.setKeyboardMode(uchar(random.bounded(2))); }},
        {"sync lighting", [&] { settings.syncLed(); }},
        {"firmware", [&] { settings.fwVersion(); }},
        {"lighting on the keyboard", [&] {
             const QVariantList v = randomList(7, 255);
             std::array<uchar, 7> lighting{};
             for (int i = 0; i < 7; ++i)
                 lighting[size_t(i)] = uchar(v[i].toInt());
             // The lighting changes on the keyboard itself, not through settings.
             keyboard->changeLightingOnKeyboard(lighting);
         }},
        {"device check", [&] { deviceCheck(); }},
    };

    QMap<Fault, int> faults;
    int faultsInjected = 0;
    QElapsedTimer total;
    total.start();
    qint64 slowest = 0;
    QMap<QString, qint64> timePerOperation;
    for (int step = 0; step < operations; ++step) {
        const Operation &operation = catalogue.at(random.bounded(catalogue.size()));
        // One operation in four meets a fault.
        const Fault fault = random.bounded(4) == 0 ? Fault(1 + random.bounded(int(Fault::Count) - 1)) : Fault::None;
        switch (fault) {
        // Each fault draws its own parameter: 0..11 reports, call 1..11, 0..63 for the short read,
        // or 1..3 failing opens.
        case Fault::UnplugMidTransfer: keyboard->unplugAfterReports(random.bounded(12)); break;
        case Fault::Stall: keyboard->stallDataReports(true); break;
        case Fault::FailNthCall: keyboard->failCall(random.bounded(1, 12)); break;
        case Fault::ShortRead: keyboard->shortenNextRead(random.bounded(64)); break;
        case Fault::FailOpen: keyboard->failOpens(random.bounded(1, 4)); break;
        default: break;
        }
        if (fault != Fault::None) {
            ++faults[fault];
            ++faultsInjected;
        }

        QElapsedTimer clock;
        clock.start();
        operation.run();
        // Waits for queued sends and delivers pending signals, such as lighting reports, so that
        // both count in the operation's time.
        link->waitForSend();
        QCoreApplication::processEvents();
        const qint64 took = clock.elapsed();
        timePerOperation[operation.name] += took;
        slowest = qMax(slowest, took);
        // On failure the message names the step, the operation and the fault, which is enough,
        // with the seed, to replay it.
        QVERIFY2(took < operationLimitMs, qPrintable(QStringLiteral("step %1: %2 with %3 took %4 ms")
                                                         .arg(step).arg(operation.name).arg(faultName(fault)).arg(took)));

        // The fault ends; a keyboard that went away comes back and is found again.
        keyboard->stallDataReports(false);
        // These values switch each fault off, since the next step may draw a different one or
        // none.
        keyboard->failCall(0);
        keyboard->failOpens(0);
        keyboard->unplugAfterReports(-1);
        keyboard->shortenNextRead(-1);
        // An unplugged keyboard is plugged back in and found again, so the next step starts with a
        // device.
        if (keyboard->isUnplugged()) {
            keyboard->setUnplugged(false);
            deviceCheck();
        }
        // Every file is checked after every step, so a file torn by a fault fails at the step that
        // tore it.
        const QStringList unreadable = unreadableFiles();
        QVERIFY2(unreadable.isEmpty(), qPrintable(QStringLiteral("step %1 (%2 with %3): %4")
                                                      .arg(step).arg(operation.name).arg(faultName(fault))
                                                      .arg(unreadable.join(", "))));
    }

    // No fault left: one apply brings the keyboard in line with the profile.
    deviceCheck();
    applyCurrentProfile();
    link->waitForSend();
    // The reader is stopped before the keyboard's state is taken.
    link->stopReader();
    const VirtualKeyboardState held = keyboard->state();
    QCOMPARE(int(held.currentProfile), int(state->currentProfile));
    const VirtualProfile &profile = held.profiles[held.currentProfile];
    const QList<uchar> matrix = storedKeyMatrix();
    QCOMPARE(QList<uchar>(profile.keyMatrix.begin(), profile.keyMatrix.end()), matrix);
    const QVariantList palette = settings.color();
    if (!palette.isEmpty()) {
        for (int i = 0; i < profileKeys::colorValues; ++i)
            QCOMPARE(int(profile.palette[size_t(i)]), int(DeviceSettings::channelToKeyboard(palette.at(i))));
    }
    const QVariantList ledType = settings.ledType();
    if (!ledType.isEmpty()) {
        for (int i = 0; i < profileKeys::ledTypeValues; ++i)
            QCOMPARE(int(profile.lighting[size_t(i)]), int(DeviceSettings::byteOf(ledType.at(i))));
        const int picture = DeviceSettings::byteOf(ledType.first()) - firstPictureType;
        if (picture >= 0 && picture < profileKeys::pictureCount) {
            const QVariantList values = settings.userPicture(uchar(picture));
            for (int k = 0; k < profileKeys::matrixPositions; ++k) {
                // The keyboard keeps four planes per picture, at picture * 4 + plane, while the
                // settings keep four values per key; for picture 2 and key 5, planes 8..11 at
                // index 5 match values 20..23.
                const auto block = [&](int plane) { return profile.pictures[size_t(picture * 4 + plane)][size_t(k)]; };
                // Plane 0 is compared as a plain byte; planes 1..3 go through channelToKeyboard.
                QCOMPARE(int(block(0)), int(DeviceSettings::byteOf(values.at(4 * k))));
                for (int c = 1; c < 4; ++c)
                    QCOMPARE(int(block(c)), int(DeviceSettings::channelToKeyboard(values.at(4 * k + c))));
            }
        }
    }

    // The summary lists only the faults that occurred, with their counts.
    QStringList perFault;
    for (auto it = faults.cbegin(); it != faults.cend(); ++it)
        perFault << QStringLiteral("%1 %2").arg(it.value()).arg(faultName(it.key()));
    qInfo("soak (seed %u): %d operations, %d faults injected (%s), 0 failures, %lld ms, slowest "
          "operation %lld ms",
          seed, operations, faultsInjected, qPrintable(perFault.join(", ")), total.elapsed(), slowest);

    QStringList times;
    for (auto it = timePerOperation.cbegin(); it != timePerOperation.cend(); ++it)
        times << QStringLiteral("%1 %2 ms").arg(it.key()).arg(it.value());
    qInfo("time per kind of operation: %s", qPrintable(times.join(", ")));
    // The link goes before the backend is cleared.
    link.reset();
    setDeviceBackend(nullptr);
}

QTEST_GUILESS_MAIN(tst_Soak)
#include "tst_soak.moc"
