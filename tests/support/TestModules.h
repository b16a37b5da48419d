#pragma once

#include <QString>
#include <QTemporaryDir>

// A private copy of the shipped modules folder in a temporary directory, made the current
// directory for the fixture's lifetime, so tests read and write real files without
// touching the source tree or each other. Sound players look for the sound module beside
// the built program.
class TestModules
{
public:
    TestModules();
    ~TestModules();

    TestModules(const TestModules &) = delete;
    TestModules &operator=(const TestModules &) = delete;

    bool isValid() const { return m_valid; }
    // The temporary folder that holds "modules".
    QString base() const { return m_dir.path(); }
    // base()/modules/<relative>
    QString path(const QString &relative) const;

    // Writes a file under modules (creating folders as needed).
    bool write(const QString &relative, const QByteArray &content) const;
    QByteArray read(const QString &relative) const;

    // The shipped modules folder (KEYLOOM_TEST_MODULES).
    static QString shippedModules();

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    bool m_valid = false;
};
