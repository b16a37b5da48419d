// The event reports the background reader takes from the keyboard's event interface, of
// any length and content, with failed and timed-out reads and failing reopenings, up to
// the lighting stored in the current profile.

#include "FuzzSupport.h"
#include "ScriptedKeyboard.h"

#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "controller/ProfileKeys.h"
#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>

using namespace keyloom;

namespace {
ControllerState *state = nullptr;
constexpr int readerEndMs = 20000;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    state = new ControllerState;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto keyboard = std::make_shared<ScriptedKeyboard>(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    setDeviceBackend(keyboard);
    state->currentProfile = 0;
    DeviceSettings settings(*state);
    settings.setLedType(9, 9, 9, 9, 9, 9, 9);
    int reported = 0;
    {
        Hid_Thread link;
        link.findDevices(DevInfo::read());
        QObject::connect(&link, &Hid_Thread::ledTypeReported, [&](const QVariantList &ledType) {
            ++reported;
            FUZZ_CHECK(settings.storeReportedLedType(ledType));
        });
        link.startReader(0);
        // Once the input is used up every open fails and the reader ends by itself.
        const QDeadlineTimer deadline(readerEndMs);
        while (link.isReaderRunning() && !deadline.hasExpired())
            QThread::msleep(1);
        FUZZ_CHECK(!link.isReaderRunning());
        link.stopReader();
        QCoreApplication::processEvents();
    }
    setDeviceBackend(nullptr);

    // Only whole lighting reports count, and the last one is what the profile holds.
    QList<QByteArray> lighting;
    for (const QByteArray &report : keyboard->eventReports())
        if (report.size() == Hid_Thread::lightingReportLength)
            lighting << report;
    FUZZ_CHECK(reported == lighting.size());
    const QVariantList stored = settings.ledType();
    FUZZ_CHECK(stored.size() == profileKeys::ledTypeValues);
    for (int i = 0; i < profileKeys::ledTypeValues; ++i) {
        const int expected = lighting.isEmpty() ? 9 : uchar(lighting.last().at(4 + i));
        FUZZ_CHECK(stored.at(i).toInt() == expected);
    }
    return 0;
}
