#pragma once

#include <QObject>

class Widget;

// --smoke: once the start-up event has been handled, "run" has been delivered and the
// scene has drawn its first frame, print the milliseconds since the process started and
// quit with 0.
class SmokeProbe : public QObject
{
    Q_OBJECT
public:
    explicit SmokeProbe(Widget *window);

    static double msSinceProcessStart();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    Widget *m_window;
    bool m_waitingForFrame = false;
};
