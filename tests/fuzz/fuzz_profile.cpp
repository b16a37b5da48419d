// A profile file imported through the profile menu, then read and written back by the
// services the pages call, then exported again.

#include "FuzzSupport.h"

#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "controller/ProfileKeys.h"
#include "controller/ProfileService.h"
#include "controller/ProfileStore.h"
#include "controller/UserPrompts.h"

#include <QFile>
#include <QSettings>

using namespace keyloom;

namespace {

// The file dialogs pick the fuzz input to import and a fixed file to export to.
class FilePrompts : public UserPrompts
{
public:
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return fuzz::modulesPath(QStringLiteral("input.pf"));
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return fuzz::modulesPath(QStringLiteral("export.pf"));
    }
    void warning(const QString &, const QString &) override {}
};

ControllerState *state = nullptr;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    state = new ControllerState;
    state->prompts = std::make_unique<FilePrompts>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::writeInput(fuzz::modulesPath(QStringLiteral("input.pf")), input);
    ProfileService profiles(*state);
    state->currentProfile = 0;
    FUZZ_CHECK(profiles.loadProfile(0));
    // An import is a byte-for-byte copy, and the profile reads as the new file.
    FUZZ_CHECK(fileBytes(ProfileStore::profilePath(0)) == input);

    DeviceSettings settings(*state);
    const QVariantList ledType = settings.ledType();
    const QVariantList palette = settings.color();
    FUZZ_CHECK(ledType.isEmpty() || ledType.size() == profileKeys::ledTypeValues);
    FUZZ_CHECK(palette.isEmpty() || palette.size() == profileKeys::colorValues);
    QList<QVariantList> pictures;
    for (int i = 0; i < profileKeys::pictureCount; ++i) {
        pictures << settings.userPicture(uchar(i));
        FUZZ_CHECK(pictures.last().size() == profileKeys::pictureValues);
    }
    QVariantList matrix;
    for (int p = 0; p < profileKeys::matrixPositions; ++p) {
        const QVariantList pair = profiles.getKeydefine(p);
        matrix << pair.value(0) << pair.value(1);
    }
    profiles.getKeydefine(QStringLiteral("not a position"));
    profiles.loadDefaultProfile(profileKeys::ledType);

    // The pages write back what they read; each value then reads back as written.
    settings.setKeyMatrix(matrix);
    if (!palette.isEmpty()) {
        settings.setColor(palette);
        FUZZ_CHECK(settings.color().size() == profileKeys::colorValues);
    }
    for (int i = 0; i < profileKeys::pictureCount; ++i) {
        settings.setUserPicture(uchar(i), DeviceSettings::storeOnly, pictures.at(i));
        FUZZ_CHECK(settings.userPicture(uchar(i)).size() == profileKeys::pictureValues);
    }
    if (!ledType.isEmpty()) {
        uchar v[profileKeys::ledTypeValues];
        for (int i = 0; i < profileKeys::ledTypeValues; ++i)
            v[i] = DeviceSettings::byteOf(ledType.at(i));
        settings.setLedType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        const QVariantList stored = settings.ledType();
        FUZZ_CHECK(stored.size() == profileKeys::ledTypeValues);
        for (int i = 0; i < profileKeys::ledTypeValues; ++i)
            FUZZ_CHECK(DeviceSettings::byteOf(stored.at(i)) == v[i]);
    }
    FUZZ_CHECK(settings.storeReportedLedType(QVariantList{1, 2, 3, 4, 5, 6, 7}));

    // The export carries every write the pages made.
    FUZZ_CHECK(profiles.saveProfile(0));
    state->currentProfileSettings()->sync();
    FUZZ_CHECK(fileBytes(fuzz::modulesPath(QStringLiteral("export.pf")))
               == fileBytes(ProfileStore::profilePath(0)));
    return 0;
}
