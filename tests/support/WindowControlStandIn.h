#pragma once

#include <QObject>
#include <QUrl>

// "ui_Ctl" for the page suites: the window stays where it is, and links open nothing.
class WindowControlStandIn : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void onMinimize() {}
    void onXChanged(int) {}
    void onYChanged(int) {}
    // Installed as the desktop's URL handler where a suite clicks a link: no browser starts.
    void openUrl(const QUrl &) {}
};
