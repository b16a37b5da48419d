#pragma once

#include <QString>

namespace keyloom {

// The file whose lock several processes share. An empty path: nothing to share, no lock.
struct LockFile
{
    QString path;
    // A lock file of our own is created when missing; a device node never is (as root a
    // vanished node would otherwise come back as a plain file).
    bool create = true;
};

// An exclusive lock on a file, shared between processes (an open file description lock):
// the kernel gives it back when the holder's process ends, however it ends, so nothing is
// ever left stale. Each object is its own open file, so two objects exclude each other also
// within one process, and any thread may give back what another took; the owner
// serialises the calls. Waiters take turns with a holder that asks again at once.
class CrossProcessLock
{
public:
    enum class Result {
        Taken,
        Busy,        // another holder kept it for the whole wait
        Unavailable, // the file cannot be opened or locked: nothing to wait for
    };

    CrossProcessLock() = default;
    ~CrossProcessLock();
    CrossProcessLock(const CrossProcessLock &) = delete;
    CrossProcessLock &operator=(const CrossProcessLock &) = delete;

    // Waits at most timeoutMs. Taking it while held is a no-op that returns Taken.
    Result take(const LockFile &file, int timeoutMs);
    void release();
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A folder for lock files that only this user can write: $XDG_RUNTIME_DIR/keyloom, or, when
// the session has no runtime folder, keyloom-UID in the temporary folder if it is ours and
// private. Empty when neither can be had.
QString runtimeFolder();

} // namespace keyloom
