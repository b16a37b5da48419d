#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;
struct StartOptions;

// One Keyloom per user and keyboard: the first start holds a lock in the user's runtime
// folder and listens beside it; a later start finds the lock taken, asks the first one to
// bring its window to the front and leaves. The lock is an flock on an open file, so a
// crashed or killed first start never blocks the next one.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum Claim { First, Forwarded, NoAnswer, Unavailable };

    // name: one word that tells keyboards apart ("keyloom" for the keyboard on USB).
    // runtimeDir: where the lock and the socket live (default: the user's runtime folder).
    explicit SingleInstance(const QString &name, const QString &runtimeDir = QString(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // First: this process holds the lock and listens. Forwarded: another start holds it
    // and has been asked to come to the front. NoAnswer: another start holds it but did
    // not answer within waitMs. Unavailable: no lock could be made (the program runs on
    // unguarded rather than not at all).
    Claim claim(int waitMs = 20000);

    // The lock's name for a command line: "keyloom" for the keyboard on USB, one per state
    // file for a virtual keyboard that keeps one. Empty where no guard is wanted: a
    // virtual keyboard without a state file is a keyboard of that run alone, and a smoke
    // run only starts and quits.
    static QString nameFor(const StartOptions &options);

    QString lockPath() const;
    QString socketPath() const;

    // Shows, raises and activates the window; on Wayland the activation token the later
    // start was launched with lets the compositor give it the focus.
    static void bringToFront(QWidget *window, const QByteArray &activationToken);

signals:
    // A later start asked for the window; token is its XDG activation token, if any.
    void raiseRequested(const QByteArray &activationToken);

private:
    Claim forward(int waitMs);
    void listen();

    QString m_dir;
    QString m_name;
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
};
