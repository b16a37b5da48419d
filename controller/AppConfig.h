#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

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
    // Replaces the file with the factory copy "setting/apConfigD.bin". When the factory
    // copy cannot be read the current file is kept. Returns whether it was replaced.
    bool reset();

    QString name() const;
    QStringList productNames() const;
    QString fileName() const;

    static QString path();
    static QString factoryPath();

private:
    void open();

    std::unique_ptr<QSettings> m_settings;
};
