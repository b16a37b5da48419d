#pragma once

#include "device/DevInfo.h"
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
    static constexpr int reportIdLength = 1;
    static constexpr int commandLength = 9;
    static constexpr int payloadSize = 128;
    // Pause after every output report: the keyboard drops reports that come faster.
    static constexpr int outputPauseMs = 8;
    // acquireLink waits at most this many times outputPauseMs for a busy channel.
    static constexpr int linkWaits = 255;
    // A query's data reports must all arrive within this time; hidapi would otherwise block
    // the GUI thread for ever on a keyboard that answers the command but sends no data.
    static constexpr int dataReportTimeoutMs = 1000;
    // One pass of the reader waits this long for an event report.
    static constexpr int readerPassMs = 500;
    // Length of the event report that carries the lighting values (report ID removed).
    static constexpr int lightingReportLength = 12;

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

    // Transport: acquireLink takes the channel; both transfers release it on every path.
    bool acquireLink();
    void releaseLink();
    bool sendCommand(int length);
    bool queryCommand(int length);
    bool isLinkFree() const;

    // Background reader
    void startReader(uint did);
    void stopReader();
    bool isReaderRunning() const { return readerRunning.load(); }

    // Waits until every write command issued so far has finished its transfer.
    void waitForSend();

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
    void hid_A1H_GetCurrentProfile(uchar &profileId);
    bool hid_B0H_GetSevenColor(uchar *src64);

signals:
    // The keyboard reported lighting changed on the keyboard itself: the seven values
    // type, brightness, speed, direction, color, bl0, bl1 (as ints). The reader queues it
    // to the link's own (GUI) thread, where it is emitted.
    void ledTypeReported(const QVariantList &ledType);

private:
    // Fills cmdReport: bytes 1..8 after the report ID.
    void setCommand(std::initializer_list<uchar> bytes);
    void setCommandTrailer(uchar opcode, uchar b2 = 0, uchar b3 = 0, uchar b4 = 0);
    void prefillAnswer();
    // Takes the channel or logs the message; false when the command must be dropped.
    bool takeLinkFor(uchar writeOpcode);
    bool takeLinkForRead();
    void startSend(int length);
    void query128(uchar opcode, uchar b3, uchar b4, uchar *src128);
    // queryCommand without the release: read commands copy their results out first, so a
    // command from another thread cannot overwrite the answer in between.
    bool queryTransfer(int length);
    bool transferChecks(uint did);
    bool dataFits(uint did, int length) const;
    // The first step of every transfer: the link may be used, the block fits, and the
    // command report has gone out.
    bool sendCommandReport(uint did, int length);

    void closeCommandHandle();
    HidHandle *openInterface(uint did, bool event);
    quint32 reportLengthOf(uint did) const;
    void readerLoop(uint did);
    void reportLedType(const QVariantList &ledType);

    std::shared_ptr<HidBackend> backend;
    std::atomic<TransferGate> transferGate{nullptr};

    mutable std::mutex devicesLock; // the poll replaces the list; transfers and the reader read it
    QList<DevRecord> devices;
    std::atomic<uint> curDevice{0};
    HidHandle *cmdHandle = nullptr;
    HidHandle *eventHandle = nullptr;

    uchar cmdReport[commandLength] = {};
    uchar answerReport[commandLength] = {};
    uchar payload[payloadSize] = {};
    // The command channel: one token, taken by the issuing thread, given back by the
    // transfer on whichever thread it ran.
    keyloom::ChannelToken linkFree;
    keyloom::TaskCounter sendTasks;

    std::atomic<bool> readerRunning{false};
    keyloom::TaskCounter readerTask; // lets stopReader wait for the reader's end
};
