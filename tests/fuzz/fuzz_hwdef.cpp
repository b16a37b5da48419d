// The hardware definition: the keyboard's geometry (HWDef.bin) and its key names
// (KeyCodeDef.bin), as the controller reads its limits and the pages read the picture.
// One input carries both files, cut at "\n====\n".

#include "FuzzSupport.h"

#include "controller/ControllerState.h"
#include "controller/HardwareDefinition.h"
#include "controller/HardwareLimits.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::splitInput(data, size, 2);
    fuzz::writeInput(HardwareDefinition::hwDefPath(), parts.at(0));
    fuzz::writeInput(HardwareDefinition::keyCodeDefPath(), parts.at(1));

    ControllerState state;
    FUZZ_CHECK(state.maxProfile <= HardwareLimits::maxProfileCap);
    FUZZ_CHECK(state.maxMacro <= HardwareLimits::maxMacroCap);
    FUZZ_CHECK(state.profileSettings->count() == state.maxProfile);

    HardwareDefinition definition(state);
    const QVariantList picture = definition.loadHWDef();
    FUZZ_CHECK(picture.size() >= 2);
    const int rows = picture.at(0).toInt();
    FUZZ_CHECK(rows >= 0 && rows <= HardwareDefinition::maxKeyRows);
    FUZZ_CHECK(picture.at(1).toInt() >= 0 && picture.at(1).toInt() <= HardwareDefinition::maxMatrixPositions);
    FUZZ_CHECK(picture.size() == 2 + 6 * rows);

    const QVariantList names = definition.loadUsbStr();
    const QVariantList codes = definition.loadUsbCode();
    FUZZ_CHECK(names.size() <= HardwareDefinition::maxKeyNames);
    FUZZ_CHECK(codes.size() <= HardwareDefinition::maxKeyNames);

    // Without a device link the device check still ends with a usable key-name map.
    definition.syncFW();
    FUZZ_CHECK(state.kbLayoutType == 0);
    FUZZ_CHECK(state.keyNameMap.size() <= qMin(names.size(), codes.size()));
    return 0;
}
