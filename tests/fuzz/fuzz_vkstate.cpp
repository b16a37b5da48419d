// The virtual keyboard's state file: loaded at start, then saved after every change, so
// separate runs see the same keyboard.

#include "FuzzSupport.h"

#include "device/HidBackend.h"
#include "device/VirtualKeyboard.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::modulesPath(QStringLiteral("keyboard.json"));
    fuzz::writeInput(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    VirtualKeyboardState loaded;
    {
        VirtualKeyboard keyboard(path);
        loaded = keyboard.state();
        FUZZ_CHECK(loaded.currentProfile < VirtualKeyboardState::profileCount);
        // What it saves reads back as the same keyboard.
        FUZZ_CHECK(VirtualKeyboardState::fromJson(loaded.toJson()) == loaded);

        // A profile switch is a change: the file is written anew.
        HidHandle *handle = keyboard.open(VirtualKeyboard::commandPath);
        FUZZ_CHECK(handle);
        const uchar target = uchar((loaded.currentProfile + 1) % VirtualKeyboardState::profileCount);
        const uchar command[9] = {0x00, 0x21, target, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00};
        FUZZ_CHECK(keyboard.sendFeatureReport(handle, command, sizeof command) == int(sizeof command));
        keyboard.close(handle);
        loaded.currentProfile = target;
        FUZZ_CHECK(keyboard.state() == loaded);
    }
    VirtualKeyboard again(path);
    FUZZ_CHECK(again.state() == loaded);
    return 0;
}
