/*
 * Hands out one shared sound thread. A weak pointer under a mutex lets callers reuse a thread that
 * is still alive, and a new one starts once every holder has let go of the last.
 */
#include "controller/SoundThread.h"

#include <QMutex>
#include <QThread>

std::shared_ptr<QThread> soundThread()
{
    static QMutex mutex;
    static std::weak_ptr<QThread> shared;
    const QMutexLocker lock(&mutex);
    if (auto thread = shared.lock())
        return thread;
    auto thread = std::shared_ptr<QThread>(new QThread, [](QThread *t) {
        // Objects left on it (deleteLater) are deleted as it finishes.
        t->quit();
        t->wait();
        delete t;
    });
    thread->setObjectName(QStringLiteral("sound"));
    thread->start();
    shared = thread;
    return thread;
}
