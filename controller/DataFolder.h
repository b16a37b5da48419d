#pragma once

#include <QString>

namespace keyloom {

// Which data folder a run of keyloom or keyloomctl uses, and how an installed copy gives
// each user a folder of their own. Nothing is ever written under the install prefix.
struct DataFolder
{
    QString path;    // the folder to use (absolute), empty on failure
    QString factory; // the read-only factory folder it was filled from, empty if none
    QString error;   // one line when path is empty

    // --modules DIR wins. Otherwise "modules" beside the executable when this user may
    // write it (the build tree, a portable copy). Otherwise the per-user folder, which is
    // created and topped up from the installed factory folder (see addFactoryFiles).
    static DataFolder choose(const QString &explicitDir, const QString &executableDir);

    // $XDG_DATA_HOME/keyloom/modules (default ~/.local/share/keyloom/modules).
    static QString userFolder();
    // The installed factory data relative to the installed executable
    // (<prefix>/share/keyloom/modules beside <prefix>/bin).
    static QString factoryFolder(const QString &executableDir);

    // Copies into user every file of factory that has never been offered to this user
    // before: the first start gets everything, an upgrade brings new languages or skins,
    // and neither a file the user changed nor one the user deleted is ever touched again.
    // The files offered are listed in the manifest beside the user folder. Each copy is
    // written under a temporary name and renamed, so an interrupted start never leaves a
    // half file. False (with error) when the folder cannot be made or a file not copied.
    static bool addFactoryFiles(const QString &factory, const QString &user, QString &error);
    static QString manifestPath(const QString &user);
};

} // namespace keyloom
