#include "app/Widget.h"

#include "app/Ui_Controler.h"
#include "app/UserEvent.h"
#include "controller/myQQuickView.h"

#include <QCoreApplication>

Widget::Widget(QWidget *parent)
    : QWidget(parent)
{
    uiControler = new Ui_Controler();
    uiControler->setupUi(this);
    uiControler->view->state().deviceLink = &hid;

    checkTimer.setInterval(checkDelayMs);
    checkTimer.setSingleShot(true);
    checkTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5% early
    connect(&checkTimer, &QTimer::timeout, this, &Widget::checkDevice);
    connect(&deviceMonitor, &DeviceMonitor::deviceChanged, this, &Widget::deviceChanged);
    // The reader runs on a pool thread; the profile is written on this one.
    connect(&hid, &Hid_Thread::ledTypeReported, uiControler->view, &myQQuickView::storeReportedLedType,
            Qt::QueuedConnection);
}

Widget::~Widget()
{
    hid.stopReader();
    uiControler->deleteLater();
}

void Widget::checkDevice()
{
    hid.findDevices(DevInfo::read());
    // Any HID device coming or going lands here: the same keyboard keeps its reader and
    // the reports queued on its handle; another one, or none, gets a new reader.
    hid.ensureReader(hid.currentDevice());
    // Whether or not a keyboard was found: layout, current profile and key names follow.
    uiControler->view->syncFW();
}

void Widget::deviceChanged()
{
    checkTimer.start();
}

void Widget::beginStartup()
{
    uiControler->setBusy(1);
    uiControler->view->initUI();
    QCoreApplication::postEvent(this, new UserEvent(UserEvent::startupTag));
}

void Widget::customEvent(QEvent *event)
{
    if (event->type() != QEvent::User)
        return;
    // Any other event of the user type, or another tag, is not ours.
    const auto *startup = dynamic_cast<UserEvent *>(event);
    if (!startup || startup->tag != UserEvent::startupTag)
        return;
    uiControler->setBusy(0);
    uiControler->view->runUI();
    emit startupDelivered();
}
