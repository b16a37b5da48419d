// Whatever a keyboard sends back: the answer to each of the 22 commands, every data block,
// short and failed reports, time-outs and failing opens, met by the device link and by the
// services that read from the keyboard. The input is both the script of the commands to
// run (one byte picks the next) and the keyboard's side of every transfer.

#include "FuzzSupport.h"
#include "ScriptedKeyboard.h"

#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "controller/HardwareDefinition.h"
#include "controller/ProfileKeys.h"
#include "device/DevInfo.h"
#include "device/DeviceBackend.h"
#include "device/Hid_Thread.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

using namespace keyloom;

namespace {

ControllerState *state = nullptr;

// Exactly sized blocks, so that a read or write past their end is seen by the sanitizer.
struct Block
{
    explicit Block(int size)
        : bytes(size_t(size), uchar(0x5A))
    {
    }
    uchar *data() { return bytes.data(); }
    std::vector<uchar> bytes;
};

using Step = std::function<void(Hid_Thread &)>;

const std::vector<Step> &steps()
{
    static const std::vector<Step> all = {
        // Write commands: the keyboard only accepts or refuses their reports.
        [](Hid_Thread &link) { link.hid_02H_SetKeyboardoption(1, 2, 3); },
        [](Hid_Thread &link) { link.hid_04H_SetButtonSensitivity(4); },
        [](Hid_Thread &link) { link.hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7); },
        [](Hid_Thread &link) { link.hid_09H_StopMacroSending(); },
        [](Hid_Thread &link) { Block b(128); link.hid_0CH_SetKeyMatrix_1(b.data()); },
        [](Hid_Thread &link) { Block b(128); link.hid_0DH_SetKeyMatrix_2(b.data()); },
        [](Hid_Thread &link) { link.hid_0FH_SetISPBootLoader(); },
        [](Hid_Thread &link) { Block b(128); link.hid_10H_SetMacroKey(3, b.data()); },
        [](Hid_Thread &link) { Block b(128); link.hid_12H_SetUserPicture(1, 2, b.data()); },
        [](Hid_Thread &link) { link.hid_13H_SetRecoveryData(); },
        [](Hid_Thread &link) { link.hid_21H_SetCurrentProfile(2); },
        [](Hid_Thread &link) { Block b(64); link.hid_30H_SetSevenColor(b.data()); },
        // Read commands: the answer and the data blocks come from the keyboard.
        [](Hid_Thread &link) {
            ushort version = 0;
            uchar mode = 0;
            link.hid_80H_GetFWVersion(version, mode);
            FUZZ_CHECK(mode <= 3);
        },
        [](Hid_Thread &link) {
            uchar b1 = 0, b2 = 0, b3 = 0;
            link.hid_82H_GetKeyboardoption(b1, b2, b3);
        },
        [](Hid_Thread &link) {
            uchar sens = 0;
            link.hid_84H_GetButtonSensitivity(sens);
        },
        [](Hid_Thread &link) {
            uchar v[7] = {};
            link.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        },
        [](Hid_Thread &link) { Block b(128); link.hid_8CH_GetKeyMatrix_1(b.data()); },
        [](Hid_Thread &link) { Block b(128); link.hid_8DH_GetKeyMatrix_2(b.data()); },
        [](Hid_Thread &link) { Block b(128); link.hid_90H_GetMacroKey(5, b.data()); },
        [](Hid_Thread &link) { Block b(128); link.hid_92H_GetUserPicture(1, 3, b.data()); },
        [](Hid_Thread &link) {
            uchar profile = 0;
            link.hid_A1H_GetCurrentProfile(profile);
        },
        [](Hid_Thread &link) { Block b(64); link.hid_B0H_GetSevenColor(b.data()); },
        // The services that read from the keyboard.
        [](Hid_Thread &) {
            HardwareDefinition(*state).syncFW();
            FUZZ_CHECK(state->kbLayoutType == 0);
        },
        [](Hid_Thread &) {
            static const QRegularExpression versionText(QStringLiteral("^(unknown|[0-9A-F]{2}\\.[0-9A-F]{2})$"));
            FUZZ_CHECK(versionText.match(DeviceSettings(*state).fwVersion()).hasMatch());
        },
        [](Hid_Thread &) { FUZZ_CHECK(DeviceSettings(*state).keyMatrix().size() == DeviceSettings::keyMatrixBytes); },
        [](Hid_Thread &) {
            const int mode = DeviceSettings(*state).keyboardMode().toInt();
            FUZZ_CHECK(mode >= 0 && mode <= 255);
        },
        [](Hid_Thread &) { DeviceSettings(*state).setKeyboardMode(1); },
        [](Hid_Thread &) {
            DeviceSettings settings(*state);
            settings.syncLed();
            const QVariantList ledType = settings.ledType();
            FUZZ_CHECK(ledType.isEmpty() || ledType.size() == profileKeys::ledTypeValues);
            // Whatever the keyboard claims, the profile keeps colours the interface can show.
            for (const QVariant &channel : settings.color())
                FUZZ_CHECK(channel.toInt() >= 0 && channel.toInt() <= 255);
        },
    };
    return all;
}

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
    {
        Hid_Thread link;
        link.findDevices(DevInfo::read());
        state->deviceLink = &link;
        state->currentProfile = 0;
        // A bounded number of commands, so that a run that takes no input still ends.
        for (int i = 0; i < 64 && !keyboard->usedUp(); ++i) {
            const int pick = keyboard->takeByte();
            if (pick < 0)
                break;
            steps().at(size_t(pick) % steps().size())(link);
        }
        link.waitForSend();
        // Every transfer gave the channel back, whatever the keyboard did.
        FUZZ_CHECK(link.isLinkFree());
        state->deviceLink = nullptr;
    }
    setDeviceBackend(nullptr);
    return 0;
}
