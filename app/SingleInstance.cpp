/*
 * Guards against a second running copy with an exclusive, non-blocking flock on a lock file named
 * after the keyboard, plus a local socket beside it. claim() decides the role: the winner keeps
 * the descriptor open for its whole life and listens; a loser calls forward(), which sends "raise"
 * and any activation token, then waits for the "ok" line. The listening side turns each such line
 * into raiseRequested, which the owner answers with bringToFront.
 */
#include "app/SingleInstance.h"

#include "app/StartOptions.h"

#include <QCryptographicHash>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The request word: a line is either this alone, or this, a space and an activation token.
constexpr char raiseCommand[] = "raise";
// The only reply forward() takes as success, compared byte for byte with its newline.
constexpr char answer[] = "ok\n";
} // namespace

SingleInstance::SingleInstance(const QString &name, const QString &runtimeDir, QObject *parent)
    : QObject(parent)
    , m_dir(runtimeDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : runtimeDir)
    , m_name(name)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();
        delete m_server;
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd); // releases the lock
}

QString SingleInstance::nameFor(const StartOptions &options)
{
    if (options.smoke)
        return QString();
    if (!options.device.virtualKeyboard)
        return QStringLiteral("keyloom");
    if (options.device.stateFile.isEmpty())
        return QString();
    // Hashing the absolute path gives one lock per state file, however it was spelled; 16 hex
    // digits of the SHA-1 keep the name short.
    const QByteArray state = QFile::encodeName(QFileInfo(options.device.stateFile).absoluteFilePath());
    return QStringLiteral("keyloom-virtual-")
        + QString::fromLatin1(QCryptographicHash::hash(state, QCryptographicHash::Sha1).toHex().left(16));
}

QString SingleInstance::lockPath() const
{
    return m_dir + QLatin1Char('/') + m_name + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const
{
    return m_dir + QLatin1Char('/') + m_name + QStringLiteral(".socket");
}

SingleInstance::Claim SingleInstance::claim(int waitMs)
{
    // A folder that cannot be made means running unguarded rather than refusing to start.
    if (m_dir.isEmpty() || !QDir().mkpath(m_dir))
        return Unavailable;
    const QByteArray path = QFile::encodeName(lockPath());
    // O_CLOEXEC keeps child processes from inheriting the descriptor and with it the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Unavailable;
    int rc;
    // A signal that interrupts flock is retried, not taken for failure.
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // errno is read before close can change it; only EWOULDBLOCK means another process holds
        // the lock.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? forward(waitMs) : Unavailable;
    }
    // Kept open until the destructor; closing it earlier would drop the lock.
    m_lockFd = fd;
    listen();
    return First;
}

void SingleInstance::listen()
{
    // Only the lock holder gets here, so a socket file left by a killed start is stale.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer;
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A failed listen keeps the lock, so later starts cannot connect and end with NoAnswer.
    if (!m_server->listen(socketPath())) {
        qWarning("keyloom: cannot listen on %s: %s", qPrintable(socketPath()),
                 qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A partial line waits for the next readyRead; only a complete line is judged.
                if (!socket->canReadLine())
                    return;
                const QByteArray line = socket->readLine().trimmed();
                // Any other line gets no answer, and the connection is closed either way.
                if (line == raiseCommand || line.startsWith(QByteArray(raiseCommand) + ' ')) {
                    // sizeof counts the terminating zero, so mid skips "raise" and the space:
                    // "raise abc" gives "abc", a bare "raise" gives an empty token.
                    emit raiseRequested(line.mid(sizeof raiseCommand).trimmed());
                    socket->write(answer);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

SingleInstance::Claim SingleInstance::forward(int waitMs)
{
    // The first start may still be on its way to listening: try again until the deadline.
    const QDeadlineTimer deadline(waitMs);
    QByteArray request = raiseCommand;
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    // A token containing a newline would split the one-line request, so it is left out.
    if (!token.isEmpty() && !token.contains('\n'))
        request += ' ' + token;
    request += '\n';
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        // Each wait is at most one second and never runs past the deadline.
        if (socket.waitForConnected(int(qMin<qint64>(1000, deadline.remainingTime())))) {
            socket.write(request);
            socket.flush();
            // Waits for a whole reply line, but gives up early once the peer has disconnected.
            while (!socket.canReadLine() && !deadline.hasExpired())
                if (!socket.waitForReadyRead(int(qMin<qint64>(1000, deadline.remainingTime())))
                    && socket.state() != QLocalSocket::ConnectedState)
                    break;
            if (socket.canReadLine() && socket.readLine() == answer)
                return Forwarded;
        }
        QThread::msleep(100);
    }
    return NoAnswer;
}

void SingleInstance::bringToFront(QWidget *window, const QByteArray &activationToken)
{
    if (!window)
        return;
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    window->showNormal();
    window->raise();
    window->activateWindow();
    if (QWindow *handle = window->windowHandle())
        handle->requestActivate();
}
