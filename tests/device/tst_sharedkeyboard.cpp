// Two programs on one keyboard: the keyboard's lock that every link takes, and the virtual
// keyboard's state file shared by processes.

#include "LinkFixture.h"

#include "support/CtlRun.h"
#include "support/TestModules.h"

#include "device/CrossProcessLock.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a transfer of each opcode the workers send puts on the wire after its command.
QStringList expectedTail(uchar opcode)
{
    switch (opcode) {
    case 0x82: return {"feature-in"};
    case 0x02: return {};
    case 0x0C:
    case 0x0D: return {"output", "output"};
    }
    return {"unknown opcode"};
}

struct Line
{
    qint64 pid = 0;
    QString kind;
    QByteArray data;
};

// A state file that a reader may meet at any moment: a whole JSON object with ten profiles.
bool stateParses(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError
        && document.object().value("profiles").toArray().size() == VirtualKeyboardState::profileCount;
}

} // namespace

class tst_SharedKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void busyKeyboardFailsInTime_data();
    void busyKeyboardFailsInTime();
    void twoLinksTakeTurns();
    void twoProcessesNeverInterleave();
    void keyloomctlReportsBusyKeyboard();
};

// Another holder keeps the keyboard's lock: a command, or a whole operation, fails after
// one bounded wait with nothing on the wire, and the keyboard works again once it is free.
void tst_SharedKeyboard::busyKeyboardFailsInTime_data()
{
    QTest::addColumn<QString>("commands");
    QTest::newRow("read") << "read";
    QTest::newRow("write") << "write";
    QTest::newRow("operation of reads and writes") << "operation";
}

void tst_SharedKeyboard::busyKeyboardFailsInTime()
{
    QFETCH(QString, commands);
    LinkFixture f;
    keyloom::CrossProcessLock other;
    QCOMPARE(other.take(f.keyboard->lockFile(VirtualKeyboard::commandPath), 0),
             keyloom::CrossProcessLock::Result::Taken);

    QByteArray half = patternBlock(3);
    const auto runCommands = [&] {
        uchar sens = 0, b1 = 0, b2 = 0, b3 = 0;
        if (commands == "read") {
            f.hid->hid_84H_GetButtonSensitivity(sens);
        } else if (commands == "write") {
            f.hid->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        } else {
            Hid_Thread::Operation operation(f.hid.get());
            f.hid->hid_82H_GetKeyboardoption(b1, b2, b3);
            f.hid->hid_02H_SetKeyboardoption(b1, b2, b3);
            f.hid->hid_0CH_SetKeyMatrix_1(bytes(half));
            f.hid->hid_0DH_SetKeyMatrix_2(bytes(half));
            f.hid->hid_84H_GetButtonSensitivity(sens);
        }
        f.hid->waitForSend();
    };
    QElapsedTimer clock;
    clock.start();
    runCommands();
    const qint64 waited = clock.elapsed();
    QCOMPARE(f.hid->keyboardBusyCount(), 1); // the operation gave up once, not per command
    QVERIFY2(waited >= Hid_Thread::keyboardLockWaitMs - 50, qPrintable(QString::number(waited)));
    QVERIFY2(waited < 2 * Hid_Thread::keyboardLockWaitMs, qPrintable(QString::number(waited)));
    QVERIFY(f.all().isEmpty());
    QVERIFY(f.hid->isLinkFree());

    other.release();
    runCommands();
    QCOMPARE(f.hid->keyboardBusyCount(), 1);
    QVERIFY(!f.reports({WireLog::Kind::FeatureOut}).isEmpty());
}

// Two links in one process on one keyboard (each its own open lock file): a write batch
// of one is never split by the other's reports.
void tst_SharedKeyboard::twoLinksTakeTurns()
{
    LinkFixture f;
    Hid_Thread second;
    second.findDevices(DevInfo::read());
    QByteArray first = patternBlock(1);
    QByteArray other = patternBlock(2);
    for (int round = 0; round < 5; ++round) {
        {
            Hid_Thread::Operation operation(f.hid.get());
            f.hid->hid_0CH_SetKeyMatrix_1(bytes(first));
            f.hid->hid_0DH_SetKeyMatrix_2(bytes(first));
        }
        // Sent from the pool while the first link's batch may still be on the wire.
        second.hid_30H_SetSevenColor(bytes(other));
        f.hid->waitForSend();
        second.waitForSend();
    }
    // Every command is followed by its own data reports, never by the other link's command.
    QStringList kinds;
    for (const WireLog::Entry &e : f.all())
        kinds << (e.kind == WireLog::Kind::FeatureOut ? QString::number(e.data.at(1), 16) : QStringLiteral("o"));
    const QString wire = kinds.join(' ');
    QCOMPARE(wire.count("c o o d o o"), 5);
    QCOMPARE(wire.count("30 o"), 5);
    QCOMPARE(kinds.size(), 5 * (6 + 2));
}

// Two processes run operations against one state file at once. Every transfer is whole on
// the shared wire log, no operation has the other's report inside it, nothing either wrote
// is lost, and the state file parses whenever it is looked at.
void tst_SharedKeyboard::twoProcessesNeverInterleave()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("keyboard.json");
    const QString wire = dir.filePath("wire.jsonl");
    {
        VirtualKeyboard fresh(state);
        fresh.setState(VirtualKeyboardState::factory());
    }
    constexpr int rounds = 25;
    QList<QProcess *> workers;
    for (int id = 0; id < 2; ++id) {
        auto *worker = new QProcess(this);
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(QStringLiteral(LINKWORKER_PATH), {"--virtual-keyboard=" + state, "--wire-log", wire,
                                                        QString::number(id), QString::number(rounds)});
        QVERIFY(worker->waitForStarted(60000));
        workers << worker;
    }
    for (QProcess *worker : workers)
        worker->write("go\n");
    int looks = 0;
    QDeadlineTimer deadline(240000);
    const auto running = [&] {
        return std::any_of(workers.begin(), workers.end(),
                           [](QProcess *w) { return w->state() != QProcess::NotRunning; });
    };
    while (running() && !deadline.hasExpired()) {
        QVERIFY2(stateParses(state), "the state file did not parse while the workers ran");
        ++looks;
        QTest::qWait(20);
    }
    for (QProcess *worker : workers) {
        QCOMPARE(worker->state(), QProcess::NotRunning);
        QCOMPARE(worker->exitStatus(), QProcess::NormalExit);
        QCOMPARE(worker->exitCode(), 0); // no transfer found the keyboard busy for too long
    }
    QVERIFY(looks > 0);
    QVERIFY(stateParses(state));

    // Nothing lost: each round of each worker counted once, and the key matrix is one
    // operation's, the last one of a worker.
    const VirtualKeyboardState after = VirtualKeyboard(state).state();
    const VirtualProfile &profile = after.profiles[after.currentProfile];
    QCOMPARE(int(profile.options[0]), 2 * rounds);
    const uchar tag = profile.keyMatrix[0];
    QVERIFY(std::all_of(profile.keyMatrix.begin(), profile.keyMatrix.end(), [tag](uchar b) { return b == tag; }));
    QVERIFY2(tag == rounds - 1 || tag == 128 + rounds - 1, qPrintable(QString::number(tag)));

    // The wire: each transfer's reports follow its command from the same process; 0x82 is
    // followed by that process's 0x02, 0x0C by its 0x0D.
    QFile file(wire);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<Line> lines;
    for (const QByteArray &text : file.readAll().split('\n')) {
        if (text.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(text).object();
        lines.append({qint64(o.value("pid").toDouble()), o.value("kind").toString(),
                      QByteArray::fromHex(o.value("data").toString().toLatin1())});
    }
    struct Transfer
    {
        qint64 pid;
        uchar opcode;
    };
    QList<Transfer> transfers;
    QMap<qint64, int> perProcess;
    for (int i = 0; i < lines.size();) {
        const Line &command = lines.at(i);
        QCOMPARE(command.kind, QStringLiteral("feature-out"));
        const uchar opcode = uchar(command.data.at(1));
        const QStringList tail = expectedTail(opcode);
        for (int k = 0; k < tail.size(); ++k) {
            QVERIFY2(i + 1 + k < lines.size(), "the log ends inside a transfer");
            const Line &next = lines.at(i + 1 + k);
            QVERIFY2(next.pid == command.pid && next.kind == tail.at(k),
                     qPrintable(QStringLiteral("line %1: %2 of process %3 inside a %4 transfer of process %5")
                                    .arg(i + 2 + k).arg(next.kind).arg(next.pid)
                                    .arg(opcode, 2, 16, QLatin1Char('0')).arg(command.pid)));
        }
        transfers.append({command.pid, opcode});
        ++perProcess[command.pid];
        i += 1 + int(tail.size());
    }
    // The two really ran at once: the keyboard went back and forth between them.
    int turns = 0;
    for (int t = 1; t < transfers.size(); ++t)
        turns += transfers.at(t).pid != transfers.at(t - 1).pid ? 1 : 0;
    QVERIFY2(turns >= 4, qPrintable(QString::number(turns)));
    QCOMPARE(perProcess.size(), 2);
    for (int count : perProcess)
        QCOMPARE(count, 4 * rounds);
    for (int t = 0; t < transfers.size(); ++t) {
        const uchar opcode = transfers.at(t).opcode;
        if (opcode != 0x82 && opcode != 0x0C)
            continue;
        QVERIFY2(t + 1 < transfers.size() && transfers.at(t + 1).pid == transfers.at(t).pid
                     && transfers.at(t + 1).opcode == (opcode == 0x82 ? 0x02 : 0x0D),
                 qPrintable(QStringLiteral("transfer %1 (%2 of process %3) is not followed by the rest of its "
                                           "operation")
                                .arg(t).arg(opcode, 2, 16, QLatin1Char('0')).arg(transfers.at(t).pid)));
    }
}

// keyloomctl that cannot have the keyboard says so and fails; the profile keeps the change.
void tst_SharedKeyboard::keyloomctlReportsBusyKeyboard()
{
    TestModules modules;
    QVERIFY(modules.isValid());
    const QString state = modules.base() + "/keyboard.json";
    const QString keyboard = "--virtual-keyboard=" + state;
    const auto ctl = [&](const QStringList &arguments) {
        return CtlRun::start(QStringLiteral(KEYLOOMCTL_PATH), modules, QStringList{keyboard} + arguments);
    };
    const CtlRun first = ctl({"led", "1", "2", "3", "4", "5", "6", "7"});
    QCOMPARE(first.exitCode, 0);
    const VirtualKeyboardState before = VirtualKeyboard(state).state();

    keyloom::CrossProcessLock window;
    QCOMPARE(window.take(VirtualKeyboard(state).lockFile(VirtualKeyboard::commandPath), 0),
             keyloom::CrossProcessLock::Result::Taken);
    const CtlRun busy = ctl({"led", "2", "3", "4", "5", "6", "7", "8"});
    QCOMPARE(busy.exitCode, 1);
    QVERIFY2(busy.err.contains("Keyboard busy") && busy.err.contains("another program"), qPrintable(busy.err));
    QVERIFY2(busy.err.contains("the lighting stored in profile"), qPrintable(busy.err));
    QCOMPARE(VirtualKeyboard(state).state(), before); // nothing reached the keyboard

    window.release();
    const CtlRun again = ctl({"sync-led"});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.out.startsWith("led 1 2 3 4 5 6 7"), qPrintable(again.out));
}

QTEST_GUILESS_MAIN(tst_SharedKeyboard)
#include "tst_sharedkeyboard.moc"
