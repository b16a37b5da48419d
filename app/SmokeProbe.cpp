#include "app/SmokeProbe.h"

#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

SmokeProbe::SmokeProbe(Widget *window)
    : QObject(window)
    , m_window(window)
{
    connect(window, &Widget::startupDelivered, this, [this] {
        // Queued behind the "run" call that the start-up event has just queued.
        QMetaObject::invokeMethod(this, [this] {
            m_waitingForFrame = true;
            QWidget *view = m_window->uiControler->view;
            view->installEventFilter(this);
            view->update();
        }, Qt::QueuedConnection);
    });
}

bool SmokeProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (m_waitingForFrame && event->type() == QEvent::Paint) {
        m_waitingForFrame = false;
        watched->removeEventFilter(this);
        // Let the paint finish before measuring.
        QTimer::singleShot(0, this, &SmokeProbe::finish);
    }
    return false;
}

void SmokeProbe::finish()
{
    std::printf("smoke: started in %.1f ms\n", msSinceProcessStart());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

double SmokeProbe::msSinceProcessStart()
{
    // The kernel's start time of this process, in clock ticks since boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    if (afterName < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(afterName + 2).split(' ');
    // Field 22 of the whole line is the 20th after "pid (comm)".
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble();
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}
