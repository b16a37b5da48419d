#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

// Stands in for ui_View in the QML suites: answers the calls the shell makes with values
// a test sets, and records every call as "name(arguments)" in order.
class RecordingView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool virtualKeyboard MEMBER m_virtualKeyboard NOTIFY virtualKeyboardChanged)
    Q_PROPERTY(QVariantList hwDef MEMBER m_hwDef)
    Q_PROPERTY(QStringList usbStr MEMBER m_usbStr)
    Q_PROPERTY(QStringList usbCode MEMBER m_usbCode)
    Q_PROPERTY(int maxProfile MEMBER m_maxProfile)
    Q_PROPERTY(int currentProfile MEMBER m_currentProfile)
    // What logoLink answers; empty: the address it was given.
    Q_PROPERTY(QString logoTarget MEMBER m_logoTarget)
public:
    using QObject::QObject;

    QStringList calls() const { return m_calls; }
    bool isEnabled() const { return m_enabled; }

    Q_INVOKABLE void clearCalls();

public slots:
    void setEnabled(bool enabled);
    void playMedia_Index(uchar index);
    // No stored configuration: the shell keeps its built-in look.
    QVariantList loadApConfig();
    bool getIsSkinShow();
    QVariantList loadHWDef();
    QStringList loadUsbStr();
    QStringList loadUsbCode();
    quint8 getMaxProfile();
    quint8 ui_A1H_GetCurrentProfile();
    void ui_21H_SetCurrentProfile(quint8 index);
    void syncLed();
    void loadProfile(quint8 index);
    void saveProfile(quint8 index);
    void resetProfile(quint8 index);
    // The lighting pages' reads answer "nothing stored" (the pages keep their own values);
    // their writes are only recorded.
    QVariantList ui_B0H_GetColor();
    QVariantList ui_92H_GetUserPicture(uchar index);
    QVariantList ui_88H_GetLEDType();
    QVariant loadDefaultProfile(const QString &key);
    void ui_30H_SetColor(const QVariantList &colors);
    void ui_12H_SetUserPicture(uchar index, uchar option, const QVariantList &picture);
    void ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color, uchar bl0,
                           uchar bl1);

    // The pages' reads answer "nothing stored"; the key matrix is recorded by its size.
    QVariantList getKeydefine(QVariant matrixId);
    QStringList getMacroIniNames();
    QVariantList loadMacroIniConfig(QVariant name);
    QVariant ui_82H_GetKeyboardMode();
    void ui_02H_SetKeyboardMode(uchar mode);
    void ui_0C0DH_SetKeyMatrix(QVariantList src256);

    // ui_Ctl
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);

    QString logoLink(const QString &configured);

    // The desktop's URL handler while the suites run: no browser is started.
    void openUrl(const QUrl &url);

signals:
    void callsChanged();
    void enabledChanged();
    void virtualKeyboardChanged();

private:
    void record(const QString &call);

    QStringList m_calls;
    bool m_enabled = true;
    bool m_virtualKeyboard = false;
    QVariantList m_hwDef;
    QStringList m_usbStr;
    QStringList m_usbCode;
    int m_maxProfile = 4;
    int m_currentProfile = 0;
    QString m_logoTarget;
};
