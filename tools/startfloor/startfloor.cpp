// A bare Qt Quick window with the software renderer, the same size as Keyloom's, hosted as
// Keyloom hosts its interface (a QQuickWidget in a QApplication) or, with
// STARTFLOOR_VIEW=window, in a QQuickView. It shows one rectangle over a flat background, and
// with STARTFLOOR_TEXT=1 one line of text as well. What it costs to start is what any
// interface of this toolkit costs before its own work.

#include <QApplication>
#include <QQuickView>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>

int main(int argc, char *argv[])
{
    const QUrl source(qEnvironmentVariableIntValue("STARTFLOOR_TEXT") ? QStringLiteral("qrc:/startfloor/text.qml")
                                                                      : QStringLiteral("qrc:/startfloor/rect.qml"));
    const bool asWindow = qgetenv("STARTFLOOR_VIEW") == "window";
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (asWindow) {
        QGuiApplication app(argc, argv);
        QQuickView view;
        view.setSource(source);
        view.show();
        return app.exec();
    }
    QApplication app(argc, argv);
    QQuickWidget view;
    view.setSource(source);
    view.show();
    return app.exec();
}
