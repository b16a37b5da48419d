/*
 * Both callbacks turn the opaque context back into the main window's view and forward the event,
 * with the press state moved to the first argument.
 */
#include "app/HookCallbacks.h"

#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"

namespace {
myQQuickView *controllerOf(void *context)
{
    if (!context)
        return nullptr;
    const Widget *window = static_cast<Widget *>(context);
    // A window whose uiControler is not set yet also yields null, so the event is dropped.
    return window->uiControler ? window->uiControler->view : nullptr;
}
} // namespace

void onHookKeyboard(quint8 usbCode, bool isDown, void *context)
{
    if (myQQuickView *view = controllerOf(context))
        view->invokeDetectKeyboard(isDown, usbCode);
}

void onHookMouse(quint8 buttonCode, bool isDown, qint32 x, qint32 y, void *context)
{
    if (myQQuickView *view = controllerOf(context))
        view->invokeDetectMouse(isDown, buttonCode, x, y);
}
