#pragma once

#include "device/HidBackend.h"
#include "device/VirtualKeyboardState.h"
#include "device/WireLog.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>

// A model of the keyboard's firmware behind the HidBackend seam. It shows two interfaces
// (command 0xFF01/0x0001, event 0xFF02/0x0001), answers every command of the link from its
// state, keeps a wire log of every report that crosses, sends lighting reports on its event
// interface when asked, and injects faults. With a state file it loads its state from there
// and saves it after every change, so separate runs see the same keyboard.
//
// Several processes may use one state file at once (the window and keyloomctl): every read
// or change of the state takes the file's lock (STATEFILE.lock), reloads the file when
// another process replaced it since, and saves by replacing it whole, so each sees the
// others' changes and none is lost or torn. The reports of a transfer in flight (a command
// waiting for its data, the answer, queued input reports) stay with the process that made
// them; the links' keyboard lock (lockFile) keeps two processes' transfers apart, and a
// wire log file that both append to shows the order in which their reports crossed.
//
// As strict as hidraw: every input report (a read command's data, a lighting event) goes
// to the queue of each handle open on its interface at that moment; a handle sees only what
// arrived after it was opened, and what it has not read is lost when it closes.
class VirtualKeyboard : public HidBackend
{
public:
    static constexpr quint16 vendorId = 0x04D9;
    static constexpr quint16 productId = 0xC3B7;
    static const QByteArray commandPath;
    static const QByteArray eventPath;

    explicit VirtualKeyboard(const QString &stateFile = QString());
    ~VirtualKeyboard() override;

    // HidBackend
    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    HidHandle *open(const QByteArray &path) override;
    void close(HidHandle *handle) override;
    int setNonblocking(HidHandle *handle, bool nonblocking) override;
    int sendFeatureReport(HidHandle *handle, const uchar *data, size_t length) override;
    int getFeatureReport(HidHandle *handle, uchar *data, size_t length) override;
    int write(HidHandle *handle, const uchar *data, size_t length) override;
    int readTimeout(HidHandle *handle, uchar *data, size_t length, int timeoutMs) override;
    void wake(HidHandle *handle) override;
    // One lock per state file, in the runtime folder; without a state file one for this
    // keyboard alone (two links in one process still take turns).
    keyloom::LockFile lockFile(const QByteArray &path) const override;

    // How long a read or change of the state waits for another process's save.
    static constexpr int stateLockWaitMs = 2000;

    // The keyboard's state.
    VirtualKeyboardState state() const;
    void setState(const VirtualKeyboardState &state);
    QString stateFile() const { return m_stateFile; }

    WireLog &wireLog() { return m_log; }

    // Keyboard-side events: the user changed the lighting with the keyboard's own keys;
    // the current profile takes the values and the 12-byte report goes out on the event
    // interface. sendEventReport queues any raw report (for short or odd ones).
    void changeLightingOnKeyboard(const std::array<uchar, 7> &lighting);
    void sendEventReport(const QByteArray &report);

    // What enumeration lists; by default the two interfaces above.
    void setInterfaces(const QList<HidDeviceInfo> &interfaces);
    static QList<HidDeviceInfo> defaultInterfaces();

    // Faults.
    void setUnplugged(bool unplugged);
    bool isUnplugged() const;
    // Unplugs once n more reports have crossed the wire (0: before the next one); -1: off.
    void unplugAfterReports(int n);
    // The next count opens fail (-1: every open fails until reset with 0).
    void failOpens(int count);
    // Data reports on the command interface never come; reads time out.
    void stallDataReports(bool stalled);
    // The nth report call from now (1 = the next) returns an error; 0: off.
    void failCall(int n);
    // The next data read on the command interface delivers only this many bytes.
    void shortenNextRead(int bytes);

    // Backend calls made so far (every method but enumerate), for "nothing reached the wire".
    int callCount() const;
    int openCount() const;
    int enumerateCount() const;
    // The most event-interface handles that were open at the same time.
    int maxOpenEventHandles() const;
    // Handles open now on the event interface (a report sent while none is open is lost).
    int openEventHandles() const;
    // Opens of the event interface so far.
    int eventOpenCount() const;

private:
    enum class Role { None, Command, Event };
    struct Pending
    {
        uchar opcode = 0;
        uchar arg3 = 0;
        uchar arg4 = 0;
        int expected = 0;
        QByteArray data;
    };

    bool usable(const HidHandle *handle) const;
    bool reportCrossing(); // counts a report for the fault triggers; false = fail it
    void unplugLocked();
    void commandLocked(const uchar *report);
    void applyDataLocked();
    void queueBlocksLocked(const uchar *bytes, int length);
    void deliverLocked(bool commandInterface, const QByteArray &report);
    void saveLocked();
    // Takes the state file's lock and reloads what another process saved since; false when
    // the lock stayed busy. releaseStateLocked ends it.
    bool syncStateLocked() const;
    void releaseStateLocked() const;
    Role roleOf(const QByteArray &path) const;

    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    // With a state file, the state mirrors the file, which other processes change: even a
    // read reloads it.
    mutable VirtualKeyboardState m_state;
    QString m_stateFile;
    // The state file as last loaded or saved here (inode, size, times): another process's
    // save replaces the file, so any difference means reload.
    mutable std::array<qint64, 6> m_stateStamp{};
    mutable keyloom::CrossProcessLock m_stateLock;
    keyloom::LockFile m_linkLock;
    bool m_ownsLinkLock = false; // a lock file of this keyboard alone, removed with it
    WireLog m_log;
    QList<HidDeviceInfo> m_interfaces;

    // Protocol
    std::array<uchar, 9> m_answer{};
    Pending m_pending;
    QList<HidHandle *> m_open; // each holds its own queue of input reports

    // Faults and counters
    bool m_unplugged = false;
    quint64 m_plugGeneration = 0;
    int m_unplugAfter = -1;
    int m_failOpens = 0;
    bool m_stalled = false;
    int m_failCall = 0;
    int m_shortRead = -1;
    int m_calls = 0;
    int m_opens = 0;
    int m_enumerates = 0;
    int m_openEventHandles = 0;
    int m_maxOpenEventHandles = 0;
    int m_eventOpens = 0;
};
