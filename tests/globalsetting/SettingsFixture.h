#pragma once

#include "support/ScriptedPrompts.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QQmlContext;
class Hid_Thread;
class TestModules;
class VirtualKeyboard;
class myQQuickView;

// Published to the suites as "fixture": a fresh copy of the shipped modules folder and a
// fresh controller (published as "ui_View") over a virtual keyboard for every test, plus
// what a test needs to look behind the controller: files, the sound record, dialogs.
class SettingsFixture : public QObject
{
    Q_OBJECT
public:
    explicit SettingsFixture(QQmlContext *context, QObject *parent = nullptr);
    ~SettingsFixture() override;

    // Starts over: new modules copy, new keyboard, new controller, scripted dialogs.
    Q_INVOKABLE void reset();

    // Writes or removes a file under modules/.
    Q_INVOKABLE bool writeFile(const QString &relative, const QString &text);
    Q_INVOKABLE bool removeFile(const QString &relative);
    Q_INVOKABLE bool removeFolder(const QString &relative);
    Q_INVOKABLE QString readFile(const QString &relative) const;
    // "common/<key>" of modules/setting/apConfig.bin as the file holds it now.
    Q_INVOKABLE QVariant configFileValue(const QString &key) const;
    // Stores a configuration list the way the page does, and flushes it to the file.
    Q_INVOKABLE void storeConfig(const QVariantList &values);
    // Absolute path of a file under the temporary folder (beside modules/).
    Q_INVOKABLE QString outsidePath(const QString &name) const;
    Q_INVOKABLE bool writeOutside(const QString &name, const QByteArray &content);

    // The sound service's record and switch.
    Q_INVOKABLE int soundStarted(int index) const;
    Q_INVOKABLE bool audioEnabled() const;
    Q_INVOKABLE bool stringsVerified() const;

    // The next file dialogs answer these paths, in order ("" = cancel).
    Q_INVOKABLE void answerFileDialogs(const QStringList &answers);
    Q_INVOKABLE QStringList fileDialogCaptions() const;
    Q_INVOKABLE int warningCount() const;

private:
    void dropController();

    QQmlContext *m_context;
    std::unique_ptr<TestModules> m_modules;
    std::shared_ptr<VirtualKeyboard> m_keyboard;
    std::unique_ptr<Hid_Thread> m_link;
    QPointer<myQQuickView> m_view;
    ScriptedPrompts::Log m_log;
};
