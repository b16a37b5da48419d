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
    Role roleOf(const QByteArray &path) const;

    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    VirtualKeyboardState m_state;
    QString m_stateFile;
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
