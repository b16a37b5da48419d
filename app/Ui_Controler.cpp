#include "app/Ui_Controler.h"

#include "app/Widget.h"
#include "controller/AppConfig.h"
#include "controller/Documentation.h"
#include "controller/myQQuickView.h"
#include "platform/LowLevelHooks.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QSettings>
#include <QWindow>

Ui_Controler::Ui_Controler(QObject *parent)
    : QObject(parent)
{
}

void Ui_Controler::setupUi(QWidget *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("Widget"));
    mainWindow = window;
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window->setWindowOpacity(1.0);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setStyleSheet(QStringLiteral("background:transparent;"));

    view = new myQQuickView(window);
    view->setObjectName(QStringLiteral("ui_View"));
    view->setClearColor(Qt::transparent);
    view->setKeyCaptureQuery(&llhook::desktopKeyCapture);
    view->setDocumentation(keyloom::documentationFile(QCoreApplication::applicationDirPath()));
    view->setSource(QUrl(QStringLiteral("qrc:modules/qml/main.qml")));

    // Published only after loading: the scene uses them inside functions and handlers.
    // In one batch: each publication re-evaluates every binding of the loaded scene.
    QList<QQmlContext::PropertyPair> published{{QStringLiteral("ui_View"), QVariant::fromValue<QObject *>(view)}};
    if (auto *widget = qobject_cast<Widget *>(window))
        published.append({QStringLiteral("hid"), QVariant::fromValue<QObject *>(&widget->hid)});
    published.append({QStringLiteral("ui_Ctl"), QVariant::fromValue<QObject *>(this)});
    view->rootContext()->setContextProperties(published);

    const QRect g = view->geometry();
    window->resize(g.right() - g.left() + 1, g.bottom() - g.top() + 1);
    loadWindowTitle(window);
}

void Ui_Controler::loadWindowTitle(QWidget *window)
{
    const QSettings config(AppConfig::path(), QSettings::IniFormat);
    window->setWindowTitle(config.value(QStringLiteral("common/name"), QString()).toString());
}

void Ui_Controler::onMinimize()
{
    if (mainWindow)
        mainWindow->close();
}

// Wayland ignores a client that places its own window: there a drag is handed to the
// compositor, which moves the window until the button is released and sends no moves
// meanwhile. The interface reports each move as onXChanged then onYChanged, so the first
// of the pair asks and the second has nothing left to do.
bool Ui_Controler::onWayland() const
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void Ui_Controler::onXChanged(int x)
{
    if (!mainWindow)
        return;
    if (onWayland()) {
        QWindow *handle = mainWindow->windowHandle();
        emit systemMoveRequested(handle && handle->startSystemMove());
        return;
    }
    mainWindow->move(mainWindow->x() + x, mainWindow->y());
}

void Ui_Controler::onYChanged(int y)
{
    if (mainWindow && !onWayland())
        mainWindow->move(mainWindow->x(), mainWindow->y() + y);
}

void Ui_Controler::setBusy(int busyTime)
{
    if (view && view->rootObject())
        QMetaObject::invokeMethod(view->rootObject(), "setProtectUI", Qt::DirectConnection,
                                  Q_ARG(QVariant, QVariant(busyTime)));
}

void Ui_Controler::setBusy()
{
    setBusy(0);
}
