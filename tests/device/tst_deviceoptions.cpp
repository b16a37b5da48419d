// The two device options shared by the program and keyloomctl, the wire log file they
// produce, and the virtual keyboard's state file.
#include "LinkFixture.h"

#include "app/StartOptions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// QTest runs each private slot as one test, and it runs take once per row that take_data adds.
class tst_DeviceOptions : public QObject
{
    Q_OBJECT
private slots:
    void take_data();
    void take();
    void programOptions();
    void wireLogFile();
    void stateFilePersists();
};

void tst_DeviceOptions::take_data()
{
    // Each row gives the arguments passed in, whether take succeeds, the device fields it should
    // fill, and the argument list that should remain after take removes the options it consumed.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("virtualKeyboard");
    QTest::addColumn<QString>("stateFile");
    QTest::addColumn<QString>("wireLog");
    QTest::addColumn<QStringList>("rest");

    // An argument that is not a device option stays where it is, and the program name stays first.
    QTest::newRow("none") << QStringList{"prog", "--smoke"} << true << false << "" << "" << QStringList{"prog", "--smoke"};
    QTest::newRow("virtual") << QStringList{"prog", "--virtual-keyboard"} << true << true << "" << ""
                             << QStringList{"prog"};
    // The "=" form carries the state file in the same word, and the plain argument "x" after it is
    // kept.
    QTest::newRow("virtual with state") << QStringList{"prog", "--virtual-keyboard=kb.json", "x"} << true << true
                                        << "kb.json" << "" << QStringList{"prog", "x"};
    // --wire-log also takes its file from the next word, and both words are removed.
    QTest::newRow("wire log, two words") << QStringList{"prog", "--wire-log", "w.jsonl", "--smoke"} << true << false
                                         << "" << "w.jsonl" << QStringList{"prog", "--smoke"};
    QTest::newRow("wire log, one word") << QStringList{"prog", "--wire-log=w.jsonl"} << true << false << ""
                                        << "w.jsonl" << QStringList{"prog"};
    QTest::newRow("both") << QStringList{"prog", "--wire-log", "w", "--virtual-keyboard=s"} << true << true << "s"
                          << "w" << QStringList{"prog"};
    // For failing rows, take is expected to set an error; the other columns are not checked,
    // because take() returns before it compares them.
    QTest::newRow("wire log without file") << QStringList{"prog", "--wire-log"} << false << false << "" << ""
                                           << QStringList();
    // An empty name after "=" is an error, not the bare option.
    QTest::newRow("empty state file") << QStringList{"prog", "--virtual-keyboard="} << false << true << "" << ""
                                      << QStringList();
    // Nothing after "--" is taken as an option, and the separator stays in the list too.
    QTest::newRow("after --") << QStringList{"prog", "--", "--virtual-keyboard"} << true << false << "" << ""
                              << QStringList{"prog", "--", "--virtual-keyboard"};
}

void tst_DeviceOptions::take()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(bool, virtualKeyboard);
    QFETCH(QString, stateFile);
    QFETCH(QString, wireLog);
    QFETCH(QStringList, rest);

    keyloom::DeviceOptions options;
    QString error;
    // take edits arguments in place, so the final comparison sees only the words it left behind;
    // error must be non-empty exactly when take fails.
    QCOMPARE(keyloom::DeviceOptions::take(arguments, options, error), ok);
    QCOMPARE(error.isEmpty(), ok);
    if (!ok)
        return;
    QCOMPARE(options.virtualKeyboard, virtualKeyboard);
    QCOMPARE(options.stateFile, stateFile);
    QCOMPARE(options.wireLogFile, wireLog);
    QCOMPARE(arguments, rest);
}

void tst_DeviceOptions::programOptions()
{
    StartOptions options;
    QString error;
    // StartOptions::parse accepts the device options mixed with the program's own --smoke and
    // files them under options.device.
    QVERIFY(StartOptions::parse({"keyloom", "--virtual-keyboard=kb.json", "--smoke", "--wire-log", "w"}, options,
                                error));
    QVERIFY(options.smoke);
    QVERIFY(options.device.virtualKeyboard);
    QCOMPARE(options.device.stateFile, QString("kb.json"));
    QCOMPARE(options.device.wireLogFile, QString("w"));
    // One unknown option makes the whole parse fail, even after a valid device option.
    QVERIFY(!StartOptions::parse({"keyloom", "--virtual-keyboard", "--bogus"}, options, error));
}

// One JSON object per report: t_us, the process, kind and the bytes as upper-case hex pairs.
void tst_DeviceOptions::wireLogFile()
{
    // The temporary directory is deleted at the end of the test, so the log is read before then.
    QTemporaryDir dir;
    const QString path = dir.filePath("wire.jsonl");
    keyloom::DeviceOptions options;
    options.virtualKeyboard = true;
    options.wireLogFile = path;
    QString error;
    // Selecting the backend from these options makes the virtual keyboard the device and opens the
    // wire log at path.
    QVERIFY(keyloom::selectDeviceBackend(options, error));
    std::shared_ptr<VirtualKeyboard> keyboard = keyloom::virtualKeyboard();
    QVERIFY(keyboard);
    {
        // The scope destroys the Hid_Thread before the backend is reset and the log is read.
        Hid_Thread hid;
        hid.findDevices(DevInfo::read());
        // These calls produce, in order, the kinds checked at the end: 08H one feature-out, 30H a
        // feature-out and one 64-byte output, 84H a feature-out and a feature-in; the event report
        // comes last.
        hid.hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        QByteArray colours = patternBlock(2, 64);
        hid.hid_30H_SetSevenColor(bytes(colours));
        uchar sens = 0;
        hid.hid_84H_GetButtonSensitivity(sens);
        hid.swichCurDevice(0);
        // Like hidraw, the keyboard's report reaches only a handle open at the time.
        QTRY_COMPARE(keyboard->openEventHandles(), 1);
        keyboard->sendEventReport(hexBytes("00 00 00 00 02 04 01 00 03 05 06 00"));
        // The reader writes the event entry in the background, so the file is polled until that
        // entry shows up.
        const auto logged = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("\"event\"");
        };
        QTRY_VERIFY(logged()); // the reader took the event report
        hid.stopReader();
    }
    keyloom::setDeviceBackend(nullptr);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting after a final newline leaves an empty last element, which the loop skips.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.last(), QByteArray()); // every line ends with a newline
    QStringList kinds;
    qint64 lastTime = -1;
    const QRegularExpression hexPairs("^[0-9A-F]{2}( [0-9A-F]{2})*$");
    for (const QByteArray &line : lines.mid(0, lines.size() - 1)) {
        QJsonParseError parseError;
        const QJsonObject object = QJsonDocument::fromJson(line, &parseError).object();
        QCOMPARE(parseError.error, QJsonParseError::NoError);
        // Exactly four keys: t_us, pid, kind and data.
        QCOMPARE(object.size(), 4);
        QCOMPARE(qint64(object.value("pid").toDouble(-1)), QCoreApplication::applicationPid());
        // Times may repeat but must not go backwards; lastTime starts at -1, so the first line
        // always passes.
        const qint64 t = qint64(object.value("t_us").toDouble(-1));
        QVERIFY(t >= lastTime);
        lastTime = t;
        // The pattern needs at least one pair, upper-case digits and single spaces between the
        // pairs.
        QVERIFY(hexPairs.match(object.value("data").toString()).hasMatch());
        kinds << object.value("kind").toString();
    }
    QCOMPARE(kinds, (QStringList{"feature-out", "feature-out", "output", "feature-out", "feature-in", "event"}));
    // The first line is the 08H lighting report: report ID 00, opcode 08, then the seven values.
    QVERIFY(lines.at(0).contains("\"data\": \"00 08 01 02 03 04 05 06 07\""));
    // Checking the raw text fixes both the key order and the space after each colon, which parsing
    // alone would not see.
    QVERIFY(lines.at(0).startsWith("{\"t_us\": "));
}

// Separate runs see the same keyboard.
void tst_DeviceOptions::stateFilePersists()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyboard.json");
    // The block is 128 bytes; the comparisons below read 128 bytes back against it.
    const QByteArray block = patternBlock(4);
    {
        // The fixture's keyboard is replaced by one stored in path and made the backend before the
        // Hid_Thread is created, so findDevices finds this keyboard.
        LinkFixture link;
        link.keyboard = std::make_shared<VirtualKeyboard>(path);
        keyloom::setDeviceBackend(link.keyboard);
        link.hid = std::make_unique<Hid_Thread>();
        link.hid->findDevices(DevInfo::read());
        QByteArray copy = block;
        link.hid->hid_21H_SetCurrentProfile(2);
        link.hid->hid_10H_SetMacroKey(40, bytes(copy));
        link.hid->hid_12H_SetUserPicture(1, 3, bytes(copy));
        link.hid->hid_08H_SetLEDType(3, 3, 3, 3, 3, 3, 3);
        // The writes are sent in the background, so this waits for them to reach the keyboard
        // before the scope ends.
        link.hid->waitForSend();
    }
    // A new keyboard on the same path has to load everything the first one stored.
    VirtualKeyboard again(path);
    const VirtualKeyboardState state = again.state();
    QCOMPARE(state.currentProfile, uchar(2));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(state.macros[40].data()), 128), block);
    // A picture's slot is first argument times 4 plus second: (1, 3) gives 7, in profile 2 because
    // that profile was current.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(state.profiles[2].pictures[1 * 4 + 3].data()), 128), block);
    QCOMPARE(state.profiles[2].lighting, (std::array<uchar, 7>{3, 3, 3, 3, 3, 3, 3}));
    // Macros are kept outside the profiles, so only profile 2 changed and profile 0 still has its
    // factory values.
    QCOMPARE(state.profiles[0], VirtualKeyboardState::factory().profiles[0]);
    // A whole state survives a round trip through the file format.
    QCOMPARE(VirtualKeyboardState::fromJson(state.toJson()), state);

    // A damaged file gives the factory keyboard, not a crash.
    QFile damaged(dir.filePath("damaged.json"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // keyMatrix is not hex and profile 99 is out of range; the whole state falls back to the
    // factory one, not just the bad fields.
    damaged.write("{\"profiles\": [{\"keyMatrix\": \"zz\"}], \"currentProfile\": 99}");
    damaged.close();
    QCOMPARE(VirtualKeyboard(damaged.fileName()).state(), VirtualKeyboardState::factory());
}

QTEST_MAIN(tst_DeviceOptions)
#include "tst_deviceoptions.moc"
