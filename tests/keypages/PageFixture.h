#pragma once

#include "support/ScriptedPrompts.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <memory>

class Hid_Thread;
class QQmlEngine;
class TestModules;
class VirtualKeyboard;
class myQQuickView;

// What a page suite runs against, published to QML as "fixture": a private copy of the
// modules folder, a virtual keyboard with its wire log, the device link and the real
// controller, which reset() publishes as "ui_View". The suites read the wire, the
// keyboard's memory and the files through it.
class PageFixture : public QObject
{
    Q_OBJECT
public:
    explicit PageFixture(QQmlEngine *engine);
    ~PageFixture() override;

    // A fresh modules copy, keyboard, link and controller. extraKeys are key records
    // ("x, y, type, \"name\", matrix, code") added to the first layout of the hardware
    // definition before the controller reads it.
    Q_INVOKABLE void reset(const QStringList &extraKeys = {});

    // Every command report sent since the last clearWire(), as "00 0C 00 ...", once all
    // sends have finished.
    Q_INVOKABLE QStringList commands();
    // The data reports sent (report ID first), in the same form.
    Q_INVOKABLE QStringList dataReports();
    Q_INVOKABLE void clearWire();
    // The keyboard's memory: the current profile's 256-byte key matrix, a macro slot's
    // 128 bytes, the three option bytes.
    Q_INVOKABLE QVariantList keyMatrix();
    Q_INVOKABLE QVariantList macroSlot(int slot);
    Q_INVOKABLE QVariantList keyboardOptions();
    // Fills every macro slot with 0xEE so a test sees which ones were written.
    Q_INVOKABLE void markMacroSlots();

    // Macro files, written and read directly, not through the controller.
    Q_INVOKABLE void writeMacro(const QString &name, int slot, int repeat, const QStringList &lines);
    Q_INVOKABLE QStringList macroLines(const QString &name);
    Q_INVOKABLE QVariantList macroConfig(const QString &name);
    Q_INVOKABLE bool macroExists(const QString &name);
    Q_INVOKABLE bool removeMacro(const QString &name);
    Q_INVOKABLE void clearMacros();
    // The key codes of the current profile file, as getKeydefine reads them.
    Q_INVOKABLE QVariantList storedKeyPair(int matrix);

    // The answers the next file dialogs give, and the dialogs asked so far.
    Q_INVOKABLE void setFileAnswers(const QStringList &answers);
    Q_INVOKABLE QStringList fileDialogs() const { return m_log.fileDialogCaptions; }
    Q_INVOKABLE QString modulesPath() const;
    // Whether the controller reports key capture, as the program's input hooks answer it
    // (reset() makes it available: the suites deliver keys as the hooks would).
    Q_INVOKABLE void setKeyCapture(bool available);
    // A text of the copied language file "i18n/lang_<code>.ini" ("section/key"), and the
    // file without one of its sections.
    Q_INVOKABLE QString languageText(const QString &code, const QString &key) const;
    Q_INVOKABLE bool dropLanguageSection(const QString &code, const QString &section);

private:
    void tearDown();
    void addKeys(const QStringList &records);

    QQmlEngine *m_engine;
    std::unique_ptr<TestModules> m_modules;
    std::shared_ptr<VirtualKeyboard> m_keyboard;
    std::unique_ptr<Hid_Thread> m_hid;
    std::unique_ptr<myQQuickView> m_view;
    ScriptedPrompts::Log m_log;
};
