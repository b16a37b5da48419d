#pragma once

#include <QMap>
#include <QQuickWidget>
#include <QStringList>
#include <QVariantList>

#include <memory>

class AppConfig;
class Hid_Thread;
class ProfileStore;
class QSettings;
class UserPrompts;

// The controller: the view that shows the QML scene and, published as "ui_View", the one
// object through which the interface reaches files, the keyboard and sounds. It holds the
// shared state and forwards each slot family to a service of its own.
class myQQuickView : public QQuickWidget
{
    Q_OBJECT
public:
    explicit myQQuickView(QWidget *parent = nullptr);
    ~myQQuickView() override;

    // Replaces the dialogs and warning boxes (tests and keyloomctl script them).
    void setUserPrompts(std::unique_ptr<UserPrompts> prompts);
    UserPrompts &prompts() const { return *m_prompts; }

    AppConfig &appConfig() const { return *apConfig; }
    ProfileStore &profiles() const { return *profileSettings; }

    // Not owned; set by the main window right after construction.
    Hid_Thread *deviceLink = nullptr;
    bool audioEnabled = true;
    quint8 currentProfile = 0;
    QStringList messageStrings;
    quint8 kbLayoutType = 0;
    quint8 maxMacro = 0;
    quint8 maxProfile = 0;
    QMap<QString, quint8> keyNameMap;

public slots:
    // Start-up sequencing: queued calls of the QML root's functions of the same purpose.
    void initUI();
    void runUI();
    void zzzWombal();

    // Application configuration.
    QVariantList loadApConfig();
    void saveApConfig(QVariantList apConfigs);
    void resetApconfig();
    bool getIsSkinShow();
    quint8 getMaxProfile();
    QString getCustomFilePath();

    // Hardware definition and key codes.

    // Languages and interface strings.

    // Sound effects.

    // Profile store.

    // Device settings bridge.

    // Macro library files and macro upload.

private:
    void invokeRoot(const char *function);

    std::unique_ptr<UserPrompts> m_prompts;
    std::unique_ptr<AppConfig> apConfig;
    std::unique_ptr<ProfileStore> profileSettings;
};
