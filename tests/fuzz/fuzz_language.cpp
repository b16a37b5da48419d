// A language file as the interface loads it: its strings, its messages, and the check code
// that decides whether keyboard transfers may run.

#include "FuzzSupport.h"

#include "controller/ControllerState.h"
#include "controller/LanguageFile.h"
#include "controller/Languages.h"
#include "controller/StringsVerified.h"

namespace {
const QString code = QStringLiteral("031000");
ControllerState *state = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    state = new ControllerState;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Languages::languagePath(code);
    fuzz::writeInput(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const QStringList strings = Languages(*state).getGlobalStrings(code);
    const LanguageFile file = LanguageFile::read(path);

    FUZZ_CHECK(strings == file.strings);
    // The family first, then at most maxStrings strings, however large font/total claims.
    FUZZ_CHECK(!strings.isEmpty() && strings.size() <= LanguageFile::maxStrings + 1);
    FUZZ_CHECK(state->messageStrings.size() == 4);
    FUZZ_CHECK(keyloom::stringsVerified.load() == file.verified());

    // The check code is a function of the strings' lengths alone.
    qint64 sum = 0;
    for (qsizetype i = 1; i < strings.size(); ++i)
        sum += strings.at(i).size();
    FUZZ_CHECK(file.requiredCode == LanguageFile::checkCode(sum));
    FUZZ_CHECK(!file.verified() || file.storedCode == file.requiredCode);

    // The language menu lists the file under a name made from its code.
    FUZZ_CHECK(Languages(*state).chkLanguages().value(Languages::displayName(code)).toString() == code);
    keyloom::stringsVerified = true;
    return 0;
}
