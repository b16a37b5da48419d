#pragma once

#include <QRunnable>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// Qt's own locks are invisible to ThreadSanitizer (Qt is not built with it), so the link's
// cross-thread handoffs use standard primitives, and a task handed to the thread pool marks
// the handoff explicitly. Without ThreadSanitizer the marks compile to nothing.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
#define KEYLOOM_HANDOFF_SEND(address) __tsan_release(const_cast<void *>(static_cast<const void *>(address)))
#define KEYLOOM_HANDOFF_RECEIVE(address) __tsan_acquire(const_cast<void *>(static_cast<const void *>(address)))
#else
#define KEYLOOM_HANDOFF_SEND(address) ((void)(address))
#define KEYLOOM_HANDOFF_RECEIVE(address) ((void)(address))
#endif

namespace keyloom {

// A one-count token that any thread may give back: the command channel.
class ChannelToken
{
public:
    bool tryTake()
    {
        std::lock_guard lock(m_mutex);
        return takeLocked();
    }

    // Waits at most timeoutMs; returns early as soon as the token comes back.
    bool tryTake(int timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        m_returned.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_free; });
        return takeLocked();
    }

    void give()
    {
        {
            std::lock_guard lock(m_mutex);
            m_free = true;
        }
        m_returned.notify_one();
    }

    bool isFree() const
    {
        std::lock_guard lock(m_mutex);
        return m_free;
    }

private:
    bool takeLocked()
    {
        if (!m_free)
            return false;
        m_free = false;
        return true;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    bool m_free = true;
};

// Runs body on the global thread pool. The task object is ours, so the handoff of its
// contents to the worker is marked where ThreadSanitizer can see it.
inline void runOnPool(std::function<void()> body)
{
    class Task : public QRunnable
    {
    public:
        explicit Task(std::function<void()> body)
            : m_body(std::move(body))
        {
        }
        void run() override
        {
            KEYLOOM_HANDOFF_RECEIVE(this);
            m_body();
        }

    private:
        std::function<void()> m_body;
    };
    auto *task = new Task(std::move(body));
    KEYLOOM_HANDOFF_SEND(task);
    QThreadPool::globalInstance()->start(task);
}

// Counts tasks handed to the pool so that their owner can wait for all of them to end.
class TaskCounter
{
public:
    void started()
    {
        std::lock_guard lock(m_mutex);
        ++m_running;
    }
    // The task's very last step: nothing of the owner may be touched after it.
    void finished()
    {
        std::lock_guard lock(m_mutex);
        if (--m_running == 0)
            m_idle.notify_all();
    }
    void waitIdle()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_running == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_running = 0;
};

} // namespace keyloom
