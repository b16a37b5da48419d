// One of several processes that use one keyboard at once (tst_sharedkeyboard starts them).
//
//   linkworker --virtual-keyboard=STATE [--wire-log FILE] ID ROUNDS
//
// Each round runs two operations a second program must never split:
//  - read the keyboard options (0x82) and write them back with the first byte one higher
//    (0x02): a counter that loses a step whenever another process's read falls between;
//  - both halves of the key matrix (0x0C, 0x0D), every byte of both the tag ID * 128 + round:
//    halves of two different tags mean another process's half came between.
// The rounds start when a line arrives on standard input. Exits 1 when a transfer found the
// keyboard busy for too long (the counter would be wrong).

#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    keyloom::DeviceOptions device;
    QString error;
    if (!keyloom::DeviceOptions::take(arguments, device, error) || arguments.size() != 3
        || !keyloom::selectDeviceBackend(device, error)) {
        std::fprintf(stderr, "linkworker: %s\n", qPrintable(error.isEmpty() ? QStringLiteral("usage") : error));
        return 2;
    }
    const int id = arguments.at(1).toInt();
    const int rounds = arguments.at(2).toInt();

    Hid_Thread link;
    link.findDevices(DevInfo::read());
    // Ready: the rounds start when a line arrives, so that all workers run at once.
    char line[8];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    for (int round = 0; round < rounds && link.keyboardBusyCount() == 0; ++round) {
        {
            Hid_Thread::Operation operation(&link);
            uchar counter = 0, b2 = 0, b3 = 0;
            link.hid_82H_GetKeyboardoption(counter, b2, b3);
            if (link.keyboardBusyCount() == 0)
                link.hid_02H_SetKeyboardoption(uchar(counter + 1), b2, b3);
        }
        {
            QByteArray half(128, char(id * 128 + round));
            Hid_Thread::Operation operation(&link);
            link.hid_0CH_SetKeyMatrix_1(reinterpret_cast<uchar *>(half.data()));
            link.hid_0DH_SetKeyMatrix_2(reinterpret_cast<uchar *>(half.data()));
        }
        // The sends end before the next round takes the channel: a wait for the other
        // process then happens in the transfer, bounded and counted, never as a channel
        // given up after two seconds.
        link.waitForSend();
    }
    link.waitForSend();
    return link.keyboardBusyCount() == 0 ? 0 : 1;
}
