#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QSettings;

// The application configuration file "setting/apConfig.bin": the global settings page's
// values as one numbered list under [common], plus the window name and product names.
class AppConfig
{
public:
    // The page writes 32 entries; anything far beyond is a damaged file, not settings.
    static constexpr int maxEntries = 4096;

    AppConfig();
    ~AppConfig();

    QVariantList load() const;
    void save(const QVariantList &values);
    // The same, keeping the chosen language by its code: load puts the stored code's
    // position among `languages` (display name -> code, the interface's order) in place
    // of the stored position while that code is installed; save stores the code at the
    // saved position beside it. So an added or removed language file never changes the
    // choice, and the position is corrected on the next save.
    QVariantList load(const QVariantMap &languages) const;
    void save(const QVariantList &values, const QVariantMap &languages);
    // Replaces the file with the factory copy "setting/apConfigD.bin". When the factory
    // copy cannot be read the current file is kept. Returns whether it was replaced.
    bool reset();

    // Position of the chosen language in the list of installed languages.
    static constexpr int languageIndex = 4;
    // The chosen language's code, stored beside the list: a position changes meaning when
    // a language file is added or removed, the code does not. "" when none is stored.
    QString languageCode() const;
    void setLanguageCode(const QString &code);

    QString name() const;
    QStringList productNames() const;
    QString fileName() const;

    static QString path();
    static QString factoryPath();

private:
    void open();

    std::unique_ptr<QSettings> m_settings;
};
