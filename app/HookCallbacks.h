#pragma once

#include <QtGlobal>

// The input hook's callbacks, registered at start-up with the main window (Widget) as
// context: they hand each key or button change to the controller, which queues it for the
// QML root. A null context drops the event.
void onHookKeyboard(quint8 usbCode, bool isDown, void *context);
void onHookMouse(quint8 buttonCode, bool isDown, qint32 x, qint32 y, void *context);
