#pragma once

#include <QObject>

class QWidget;
class myQQuickView;

// Window control for the interface ("ui_Ctl"): dragging, closing and the busy guard of
// the frameless main window that hosts the QML scene.
class Ui_Controler : public QObject
{
    Q_OBJECT
public:
    explicit Ui_Controler(QObject *parent = nullptr);

    void setupUi(QWidget *window);
    void loadWindowTitle(QWidget *window);

    QWidget *mainWindow = nullptr;
    myQQuickView *view = nullptr;

public slots:
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);
    void setBusy();

signals:
    // A drag of the window was handed to the windowing system (Wayland); accepted is
    // false when the compositor could not take it (no pointer press to tie it to).
    void systemMoveRequested(bool accepted);

private:
    bool onWayland() const;
};
