#pragma once

#include <QEventLoop>
#include <QFile>
#include <QTimer>

// Wake-ups of the calling thread, counted by the kernel: every voluntary context switch is a
// sleep (in the event loop's poll, on a lock) that ended in a wake-up.
inline qint64 voluntaryContextSwitches()
{
    QFile status(QStringLiteral("/proc/thread-self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(int(sizeof("voluntary_ctxt_switches:")) - 1).trimmed().toLongLong();
    }
    return -1;
}

// Runs this thread's event loop for `ms` milliseconds and returns how often the thread woke
// meanwhile. The loop's own end costs one wake-up. (QTest::qWait would not do: it sleeps in
// slices of its own.)
inline qint64 wakeupsWhileIdle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const qint64 before = voluntaryContextSwitches();
    loop.exec();
    return voluntaryContextSwitches() - before;
}
