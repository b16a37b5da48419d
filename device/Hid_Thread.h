#pragma once

#include "device/CrossProcessLock.h"
#include "device/DevInfo.h"
#include "device/Protocol.h"
#include "device/ThreadHandoff.h"

#include <QList>
#include <QThread>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <mutex>

class HidBackend;
struct HidHandle;

// The device link: finds the keyboard, carries reports and implements its command set.
// It derives from QThread for its slots' sake but is never started as a thread: write
// commands send from the global thread pool, read commands on the calling thread, and the
// background reader listens on the event interface from a pool worker.
//
// The backend (real keyboard or VirtualKeyboard) is the process-wide one of
// device/DeviceBackend.h at the time of construction.
class Hid_Thread : public QThread
{
    Q_OBJECT
public:
    static constexpr int reportIdLength = keyloom::protocol::reportIdLength;
    static constexpr int commandLength = keyloom::protocol::commandLength;
    static constexpr int payloadSize = keyloom::protocol::maxBlockLength;
    // Pause after every output report: the keyboard drops reports that come faster.
    static constexpr int outputPauseMs = 8;
    // acquireLink waits at most this many times outputPauseMs for a busy channel.
    static constexpr int linkWaits = 255;
    // A query's data reports must all arrive within this time; hidapi would otherwise block
    // the GUI thread for ever on a keyboard that answers the command but sends no data.
    static constexpr int dataReportTimeoutMs = 1000;
    // One pass of the reader waits this long for an event report.
    static constexpr int readerPassMs = 500;
    // A transfer waits at most this long while another program (or another link in this
    // one) talks to the keyboard; then it fails. Longer than the longest operation, a whole
    // profile sent at once.
    static constexpr int keyboardLockWaitMs = 3000;
    // Length of the event report that carries the lighting values (report ID removed).
    static constexpr int lightingReportLength = keyloom::protocol::lightingReportLength;

    // One command as it crosses the wire: the command report, the answer read back
    // (queries; prefilled, so what the keyboard does not deliver reads as the prefill) and
    // the data block that follows it (sends) or arrives after it (queries).
    struct Command
    {
        uchar report[commandLength] = {};
        uchar answer[commandLength] = {};
        uchar data[payloadSize] = {};
        int length = 0;
    };

    // Several commands that belong together (the key matrix's two halves, the four blocks
    // of a picture, a read and the write built from it) take the channel once and keep it
    // from their first report to their last; they also keep the keyboard's lock, so no
    // other program's report comes between them either. Commands issued on this thread
    // while an Operation lives join it: writes are sent together when it ends, reads run
    // at once.
    // A command issued anywhere else meanwhile, also one issued from the events processed
    // while the Operation waits for the channel, waits for the whole operation.
    // Operations nest; the outermost one takes and gives back the channel.
    class Operation
    {
    public:
        explicit Operation(Hid_Thread *link); // nullptr: no link, nothing to do
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        Hid_Thread *m_link;
    };

    explicit Hid_Thread(QObject *parent = nullptr);
    ~Hid_Thread() override;

    // Asked before every transfer, on whichever thread runs it: false stops the transfer
    // before anything reaches the keyboard. The condition belongs to a layer above (the
    // controller's language check), which installs it; without one every transfer runs.
    using TransferGate = bool (*)();
    void setTransferGate(TransferGate gate) { transferGate = gate; }

    // Discovery
    void findDevices(const QList<DevInfo> &infos);
    QList<DevRecord> deviceList() const;
    uint currentDevice() const { return curDevice.load(); }
    HidHandle *openCommandInterface(uint did);
    HidHandle *openEventInterface(uint did);

    // Transport: acquireLink takes the channel, releaseLink gives it back. A write
    // command's transfer gives it back on the pool; a read's on the calling thread.
    bool acquireLink();
    void releaseLink();
    bool isLinkFree() const;

    // Background reader. startReader stops a running one first; stopping wakes the reader
    // out of its read, so it takes effect at once.
    void startReader(uint did);
    void stopReader();
    bool isReaderRunning() const { return readerRunning.load(); }
    // Starts the reader on did unless one already listens there on the event interface
    // that the device list names now: a device check that found the same keyboard leaves
    // the reader and its queued reports alone.
    void ensureReader(uint did);

    // Whether record did's keyboard was found, and whether it could be opened.
    enum class Presence { Absent, NoAccess, Present };
    Presence presence(uint did) const;

    // Waits until every write command issued so far has finished its transfer.
    void waitForSend();

    // Transfers that failed because another program kept the keyboard for longer than
    // keyboardLockWaitMs (each also writes a warning).
    int keyboardBusyCount() const { return busyTransfers.load(); }

public slots:
    void swichCurDevice(uint did);

    // Write commands: return at once, the transfer runs on the global thread pool.
    void hid_02H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3);
    void hid_04H_SetButtonSensitivity(uchar sens1);
    void hid_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color, uchar bl0,
                            uchar bl1);
    void hid_09H_StopMacroSending();
    void hid_0CH_SetKeyMatrix_1(uchar *src128);
    void hid_0DH_SetKeyMatrix_2(uchar *src128);
    void hid_0FH_SetISPBootLoader();
    void hid_10H_SetMacroKey(uchar macroId, uchar *src128);
    void hid_12H_SetUserPicture(uchar index, uchar colorIndex, uchar *src128);
    void hid_13H_SetRecoveryData();
    void hid_21H_SetCurrentProfile(uchar profileId);
    void hid_30H_SetSevenColor(uchar *src64);

    // Read commands: the transfer runs on the calling thread.
    void hid_80H_GetFWVersion(ushort &version, uchar &mode_UsUk);
    void hid_82H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3);
    void hid_84H_GetButtonSensitivity(uchar &sens1);
    bool hid_88H_GetLEDType(uchar &type, uchar &brightness, uchar &speed, uchar &direction, uchar &color,
                            uchar &bl0, uchar &bl1);
    void hid_8CH_GetKeyMatrix_1(uchar *src128);
    void hid_8DH_GetKeyMatrix_2(uchar *src128);
    void hid_90H_GetMacroKey(uchar macroId, uchar *src128);
    void hid_92H_GetUserPicture(uchar index, uchar colorIndex, uchar *src128);
    // True when the keyboard answered; profileId is 0 when it did not.
    bool hid_A1H_GetCurrentProfile(uchar &profileId);
    bool hid_B0H_GetSevenColor(uchar *src64);

signals:
    // The keyboard reported lighting changed on the keyboard itself: the seven values
    // type, brightness, speed, direction, color, bl0, bl1 (as ints). The reader queues it
    // to the link's own (GUI) thread, where it is emitted.
    void ledTypeReported(const QVariantList &ledType);

private:
    enum class Outcome { Dropped, Failed, Done };

    // Command reports: bytes 1..8 after the report ID.
    static Command command(std::initializer_list<uchar> bytes);
    static Command commandWithTrailer(uchar opcode, uchar b2 = 0, uchar b3 = 0, uchar b4 = 0);
    static Command query(Command command); // the answer prefilled with the command

    // A write command: sent on the pool (alone, or with its operation), or dropped with
    // "cmd Failed XX" when the channel stays busy.
    void submit(const Command &command);
    // A read command, on the calling thread; Dropped ("cmd Failed") when the channel stays
    // busy, with the command's answer and data left as prefilled.
    Outcome runRead(Command &command);
    void query128(uchar opcode, uchar b3, uchar b4, uchar *src128);
    void startSend(QList<Command> commands);

    // One transfer, the one place where a command reaches the keyboard: it takes the
    // keyboard's lock, opens the command interface once and sends the command report, the
    // data reports or reads the answer and the data reports on that handle, then closes it
    // and (outside an operation) gives the lock back. Runs only with the channel taken.
    bool transfer(Command &command, bool query);
    bool takeKeyboard(uint did, uchar opcode);
    // The end of an operation, or of a batch of sends: the keyboard's lock goes back.
    void finishKeyboard();
    bool sendOn(HidHandle *handle, uint did, const Command &command);
    bool queryOn(HidHandle *handle, uint did, Command &command);
    bool dataFits(uint did, int length) const;

    bool inOperation() const;
    void beginOperation();
    void endOperation();

    void closeCommandHandle();
    HidHandle *openInterface(uint did, bool event);
    quint32 reportLengthOf(uint did) const;
    void readerLoop(uint did);
    void reportLedType(const QVariantList &ledType);

    std::shared_ptr<HidBackend> backend;
    std::atomic<TransferGate> transferGate{nullptr};

    mutable std::mutex devicesLock; // the poll replaces the list; transfers and the reader read it
    QList<DevRecord> devices;
    QList<bool> noAccess; // per record: found, but its command interface would not open
    std::atomic<uint> curDevice{0};
    HidHandle *cmdHandle = nullptr; // open only inside transfer()

    // The command channel: one token, taken by the issuing thread, given back by the
    // transfer on whichever thread it ran.
    keyloom::ChannelToken linkFree;
    keyloom::TaskCounter sendTasks;

    // The open operation: its thread (read by any thread), and, touched only by that
    // thread, its depth, whether it holds the channel and the writes it has gathered.
    std::atomic<Qt::HANDLE> operationThread{nullptr};
    int operationDepth = 0;
    bool operationHasLink = false;
    QList<Command> operationSends;

    // The lock other programs share on this keyboard (see transfer). Touched only by the
    // holder of the channel.
    keyloom::CrossProcessLock keyboardLock;
    bool keepKeyboardLock = false;    // an operation holds the channel: keep it to the end
    bool keyboardLockRefused = false; // this operation did not get it: the rest fails at once
    bool keyboardLockWarned = false;  // a lock file that cannot be made is reported once
    std::atomic<int> busyTransfers{0};

    std::atomic<bool> readerRunning{false};
    keyloom::TaskCounter readerTask; // lets stopReader wait for the reader's end
    std::mutex readerLock;           // guards eventHandle and readerPath against stopReader
    HidHandle *eventHandle = nullptr; // the reader's handle, open while it runs
    uint readerDid = 0;
    QString readerPath; // the event interface the running reader listens on
};
