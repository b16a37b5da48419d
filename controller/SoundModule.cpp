#include "controller/SoundModule.h"

#include "controller/SoundModuleInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPluginLoader>
#include <QThread>

namespace keyloom {

namespace {

struct ModuleSearch
{
    QMutex mutex;
    QString folder; // empty: the program's own
    bool searched = false;
    SoundModuleInterface *module = nullptr;
};

ModuleSearch &search()
{
    static ModuleSearch s;
    return s;
}

SoundModuleInterface *load(const QString &programFolder)
{
    QStringList failures;
    for (const QString &file : soundModuleCandidates(programFolder)) {
        if (!QFileInfo(file).isFile())
            continue;
        QPluginLoader loader(file);
        // Never unloaded: voices and the media library's own threads live on to the end,
        // and the media library does not unload cleanly.
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        QObject *root = loader.instance();
        if (auto *module = qobject_cast<SoundModuleInterface *>(root)) {
            // Made on the calling thread, which may be the sound thread that ends with the
            // last player: the module's object belongs with the application instead.
            if (QCoreApplication *app = QCoreApplication::instance(); app && root->thread() != app->thread())
                root->moveToThread(app->thread());
            return module;
        }
        failures << file + QStringLiteral(": ") + (root ? QStringLiteral("not a sound module") : loader.errorString());
    }
    if (failures.isEmpty())
        failures << QStringLiteral("not found from ") + programFolder;
    qWarning("sound: no sound module, sounds are silent (%s)", qPrintable(failures.join(QStringLiteral("; "))));
    return nullptr;
}

} // namespace

QStringList soundModuleCandidates(const QString &programFolder)
{
    const QString name = QStringLiteral(KEYLOOM_SOUND_MODULE_FILE);
    const QDir folder(programFolder);
    QStringList candidates{folder.filePath(name),
                           QDir::cleanPath(folder.filePath(QStringLiteral(KEYLOOM_SOUND_MODULE_FROM_BIN "/") + name))};
    candidates.removeDuplicates();
    return candidates;
}

void setSoundModuleFolder(const QString &folder)
{
    ModuleSearch &s = search();
    const QMutexLocker lock(&s.mutex);
    if (folder == s.folder)
        return;
    s.folder = folder;
    s.searched = false;
    s.module = nullptr;
}

SoundModuleInterface *soundModule()
{
    ModuleSearch &s = search();
    const QMutexLocker lock(&s.mutex);
    if (!s.searched) {
        s.searched = true;
        s.module = load(s.folder.isEmpty() ? QCoreApplication::applicationDirPath() : s.folder);
    }
    return s.module;
}

} // namespace keyloom
