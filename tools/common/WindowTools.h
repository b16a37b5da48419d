#pragma once

// Small helpers of the tools that drive the program's window (screenshots, benchmarks).

#include "device/DeviceBackend.h"

#include <QCoreApplication>
#include <QList>
#include <QMouseEvent>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace keyloom::tools {

// Takes --virtual-keyboard and --wire-log from the arguments and selects the keyboard the
// tool talks to; false (with a line on stderr) when they are wrong.
inline bool selectDevice(QStringList &arguments, const char *tool)
{
    keyloom::DeviceOptions device;
    QString error;
    if (keyloom::DeviceOptions::take(arguments, device, error) && keyloom::selectDeviceBackend(device, error))
        return true;
    std::fprintf(stderr, "%s: %s\n", tool, qPrintable(error));
    return false;
}

// A real mouse event on a widget (the view), at a point of it; buttons are those held.
inline void sendMouse(QWidget *view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view->mapToGlobal(at.toPoint()),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// User plus system CPU time of this process so far.
inline double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace keyloom::tools
