#include "device/CrossProcessLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace keyloom {

namespace {

// Byte 0 of the file is the lock; a shared lock on byte 1 says "waiting for it".
constexpr off_t lockByte = 0;
constexpr off_t waitByte = 1;
// There is no timed wait for a file lock: a busy lock is tried again after this pause.
constexpr int retryPauseMs = 2;

bool setLock(int fd, short type, off_t byte)
{
    struct flock range{};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

bool othersWaiting(int fd)
{
    struct flock range{};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = waitByte;
    range.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

bool privateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info{};
    // Not a link, ours, and nobody else may write it: a lock file there cannot be swapped.
    return ::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 022) == 0;
}

} // namespace

CrossProcessLock::~CrossProcessLock()
{
    release();
}

CrossProcessLock::Result CrossProcessLock::take(const LockFile &file, int timeoutMs)
{
    if (m_fd >= 0)
        return Result::Taken;
    if (file.path.isEmpty())
        return Result::Unavailable;
    const int flags = O_RDWR | O_CLOEXEC | (file.create ? O_CREAT : 0);
    const int fd = ::open(QFile::encodeName(file.path).constData(), flags, 0600);
    if (fd < 0)
        return Result::Unavailable;
    const QDeadlineTimer deadline(timeoutMs);
    // The kernel hands a free lock to whoever asks first. A holder that gives it back and
    // asks again at once would win every time against one that looks every few
    // milliseconds, so a newcomer that finds others waiting joins them instead.
    bool waiting = othersWaiting(fd);
    if (waiting) {
        setLock(fd, F_RDLCK, waitByte);
        QThread::msleep(2 * retryPauseMs); // a waiter looks again in this time
    }
    for (;;) {
        if (setLock(fd, F_WRLCK, lockByte)) {
            if (waiting)
                setLock(fd, F_UNLCK, waitByte);
            m_fd = fd;
            return Result::Taken;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        if ((error != EAGAIN && error != EACCES) || deadline.hasExpired()) {
            ::close(fd);
            return error == EAGAIN || error == EACCES ? Result::Busy : Result::Unavailable;
        }
        if (!waiting)
            waiting = setLock(fd, F_RDLCK, waitByte);
        QThread::msleep(retryPauseMs);
    }
}

void CrossProcessLock::release()
{
    if (m_fd < 0)
        return;
    // Closing the only descriptor of this open file gives its locks back.
    ::close(m_fd);
    m_fd = -1;
}

QString runtimeFolder()
{
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty() && QDir::isAbsolutePath(session) && QFileInfo(session).isDir()) {
        const QString folder = session + QStringLiteral("/keyloom");
        if (privateFolder(folder))
            return folder;
    }
    const QString fallback = QDir::tempPath() + QStringLiteral("/keyloom-") + QString::number(::getuid());
    return privateFolder(fallback) ? fallback : QString();
}

} // namespace keyloom
