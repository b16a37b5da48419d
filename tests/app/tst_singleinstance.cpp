// The real program started twice by the same user: the second start brings the first one's
// window to the front and leaves with exit code 0; the first runs on alone. A first start
// killed outright leaves no lock behind.

#include "support/TestModules.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class tst_SingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartRaisesFirst_data();
    void secondStartRaisesFirst();
    void separateKeyboardsRunSideBySide();

private:
    QProcessEnvironment environment(const QTemporaryDir &dir) const;
    // Waits (bounded) while process runs until runtimeDir holds `sockets` sockets that all
    // accept a connection (a socket file left by a killed start refuses one).
    static bool waitListening(QProcess &process, const QString &runtimeDir, int sockets = 1);
};

QProcessEnvironment tst_SingleInstance::environment(const QTemporaryDir &dir) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    env.insert("HOME", dir.filePath("home"));
    env.remove("XDG_ACTIVATION_TOKEN");
    return env;
}

static QFileInfoList sockets(const QString &runtimeDir)
{
    return QDir(runtimeDir).entryInfoList({"*.socket"}, QDir::System);
}

// Whether a program listens on the socket file. Connecting and closing at once sends no
// request, so the listener ignores it. (A file's inode tells nothing here: the file system
// may give the new socket the number the removed one had.)
static bool answers(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool tst_SingleInstance::waitListening(QProcess &process, const QString &runtimeDir, int count)
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        const QFileInfoList found = sockets(runtimeDir);
        if (found.size() >= count
            && std::all_of(found.begin(), found.end(), [](const QFileInfo &f) { return answers(f.filePath()); }))
            return true;
        process.waitForFinished(100);
    }
    return false;
}

// A home and a private runtime folder, as a session gives them.
static bool makeHomes(const QTemporaryDir &dir)
{
    return QDir().mkpath(dir.filePath("home")) && QDir().mkpath(dir.filePath("run"))
        && QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

static QStringList startArguments(const QString &keyboard, const TestModules &modules, const QTemporaryDir &dir)
{
    QStringList arguments{"--modules", modules.path("").chopped(1)};
    if (keyboard == "virtual")
        arguments << "--virtual-keyboard=" + dir.filePath("kb.json");
    return arguments;
}

void tst_SingleInstance::secondStartRaisesFirst_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::newRow("keyboard on USB") << "usb";
    QTest::newRow("virtual keyboard with a state file") << "virtual";
}

void tst_SingleInstance::secondStartRaisesFirst()
{
    QFETCH(QString, keyboard);
    TestModules modules;
    QVERIFY(modules.isValid());
    QTemporaryDir dir;
    QVERIFY(makeHomes(dir));
    const QStringList arguments = startArguments(keyboard, modules, dir);

    QProcess first;
    first.setProcessEnvironment(environment(dir));
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(KEYLOOM_PATH, arguments);
    QVERIFY(first.waitForStarted(60000));
    QVERIFY2(waitListening(first, dir.filePath("run")), first.readAll().constData());

    for (int round = 0; round < 2; ++round) {
        QProcess second;
        second.setProcessEnvironment(environment(dir));
        second.start(KEYLOOM_PATH, arguments);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QCOMPARE(first.state(), QProcess::Running);
    }
    // The first start was asked twice for its window.
    QDeadlineTimer deadline(30000);
    QByteArray log;
    while (log.count("a second start asked for the window") < 2 && !deadline.hasExpired()) {
        first.waitForReadyRead(200);
        log += first.readAll();
    }
    QCOMPARE(log.count("a second start asked for the window"), 2);

    // Killed outright, the first leaves no lock: the next start is a first start again and
    // replaces the dead one's socket, which answers nobody until then.
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(30000));
    const QFileInfoList left = sockets(dir.filePath("run"));
    QCOMPARE(left.size(), 1);
    QVERIFY(!answers(left.first().filePath()));
    QProcess next;
    next.setProcessEnvironment(environment(dir));
    next.start(KEYLOOM_PATH, arguments);
    QVERIFY(next.waitForStarted(60000));
    QVERIFY(waitListening(next, dir.filePath("run"), 1));
    QProcess another;
    another.setProcessEnvironment(environment(dir));
    another.start(KEYLOOM_PATH, arguments);
    QVERIFY(another.waitForFinished(60000));
    QCOMPARE(another.exitCode(), 0);
    QCOMPARE(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished(30000);
}

void tst_SingleInstance::separateKeyboardsRunSideBySide()
{
    // A virtual keyboard with another state file is another keyboard: both stay.
    TestModules modules;
    QVERIFY(modules.isValid());
    QTemporaryDir dir;
    QVERIFY(makeHomes(dir));
    QProcess first;
    QProcess other;
    for (QProcess *process : {&first, &other}) {
        process->setProcessEnvironment(environment(dir));
        const QString state = dir.filePath(process == &first ? "a.json" : "b.json");
        process->start(KEYLOOM_PATH, {"--modules", modules.path("").chopped(1), "--virtual-keyboard=" + state});
        QVERIFY(process->waitForStarted(60000));
        QVERIFY(waitListening(*process, dir.filePath("run"), process == &first ? 1 : 2));
    }
    QCOMPARE(sockets(dir.filePath("run")).size(), 2);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(other.state(), QProcess::Running);
    for (QProcess *process : {&first, &other}) {
        process->kill();
        process->waitForFinished(30000);
    }
}

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
