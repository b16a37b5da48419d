// A macro file as the macro page and the uploader read it: its lines and configuration,
// its encoding for the keyboard, and an import over an existing macro.

#include "FuzzSupport.h"

#include "controller/ControllerState.h"
#include "controller/HardwareDefinition.h"
#include "controller/MacroEncoding.h"
#include "controller/MacroLibrary.h"
#include "controller/MacroUploader.h"
#include "controller/UserPrompts.h"

#include <QFile>

namespace {

const QString name = QStringLiteral("Fuzzed macro");

class CountingPrompts : public UserPrompts
{
public:
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return fuzz::modulesPath(QStringLiteral("input.mc"));
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    void warning(const QString &, const QString &) override { ++warnings; }

    int warnings = 0;
};

ControllerState *state = nullptr;
CountingPrompts *prompts = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    state = new ControllerState;
    auto owned = std::make_unique<CountingPrompts>();
    prompts = owned.get();
    state->prompts = std::move(owned);
    // The key names of the shipped keyboard, as after a device check.
    HardwareDefinition(*state).syncFW();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    MacroLibrary library(*state);
    // Read as a file of the macro folder, and imported over an existing macro.
    fuzz::writeInput(MacroLibrary::filePath(name), QByteArrayLiteral("[config]\nindex=-1\n"));
    fuzz::writeInput(fuzz::modulesPath(QStringLiteral("input.mc")), input);
    FUZZ_CHECK(library.importFrom(name));

    const QStringList lines = library.load(name);
    FUZZ_CHECK(lines.size() <= 4096);
    const QVariantList config = library.loadConfig(name);
    FUZZ_CHECK(config.size() == 2);

    const QList<uchar> encoded = keyloom::macroIncode(lines, state->keyNameMap);
    // Start word, at most four bytes per line, end word.
    FUZZ_CHECK(encoded.size() >= 4 && encoded.size() % 2 == 0);
    FUZZ_CHECK(encoded.size() <= 4 + 4 * lines.size());
    FUZZ_CHECK(encoded.at(0) == 0x00 && encoded.at(1) == 0x01);
    FUZZ_CHECK(encoded.at(encoded.size() - 2) == 0x00 && encoded.at(encoded.size() - 1) == 0x00);
    if (encoded.size() <= keyloom::macroBlockSize) {
        const keyloom::MacroBlock block = keyloom::macroBlock(encoded);
        FUZZ_CHECK(block[0] == 0x01 && block[1] == 0x00);
    }

    // Without a keyboard nothing is sent; a macro too long for a slot warns the user.
    const int warningsBefore = prompts->warnings;
    FUZZ_CHECK(!MacroUploader(*state).upload(config.at(0).toInt(), name));
    FUZZ_CHECK((prompts->warnings > warningsBefore) == (encoded.size() > keyloom::macroBlockSize));

    // The page saves what it showed: the lines read back unchanged.
    FUZZ_CHECK(library.save(name, lines));
    FUZZ_CHECK(library.load(name) == lines);
    return 0;
}
