// Starts the interface as the program does, with animations at their shortest, and saves
// the window in three states per skin: after start-up, with the profile context menu open,
// and with the global settings page open.
// Usage: keyloom-screenshots <output folder>   (run from the build folder)

#include "app/Ui_Controler.h"
#include "app/Widget.h"
#include "controller/myQQuickView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QThread>

#include <cstdio>

namespace {

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

bool shoot(myQQuickView *view, const QString &file)
{
    const QImage image = view->grabFramebuffer();
    if (!image.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: keyloom-screenshots <output folder>\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    const QString filePath = QCoreApplication::applicationFilePath();
    QDir::setCurrent(filePath.left(filePath.lastIndexOf(QLatin1Char('/'))));

    for (int skin = 1; skin <= 2; ++skin) {
        Widget window;
        myQQuickView *view = window.uiControler->view;
        QQuickItem *root = view->rootObject();
        if (!root)
            return 1;
        QObject *settings = root->findChild<QObject *>(QStringLiteral("page_Globalsetting"));
        if (settings) {
            settings->setProperty("skin_No", skin);
            settings->setProperty("_AnimationSpeed", 10);
        }
        window.showNormal();
        window.beginStartup();
        settle(1500);
        const QString prefix = out + QStringLiteral("/skin%1-").arg(skin);
        if (!shoot(view, prefix + QStringLiteral("startup.png")))
            return 1;

        // Right click on the second profile entry.
        QQuickItem *entry = root->findChild<QQuickItem *>(QStringLiteral("profileEntry1"));
        if (entry) {
            QMetaObject::invokeMethod(root->findChild<QObject *>(QStringLiteral("menu_Prof")), "openMenu",
                                      Q_ARG(QVariant, 1), Q_ARG(QVariant, 30), Q_ARG(QVariant, 12));
            settle(300);
            shoot(view, prefix + QStringLiteral("profile-menu.png"));
            QObject *menu = root->findChild<QObject *>(QStringLiteral("profileContextMenu"));
            if (menu)
                QMetaObject::invokeMethod(menu, "close");
            settle(300);
        }

        QMetaObject::invokeMethod(root, "openGlobalSetting");
        settle(300);
        shoot(view, prefix + QStringLiteral("settings.png"));
    }
    return 0;
}
