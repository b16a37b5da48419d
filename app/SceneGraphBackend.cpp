#include "app/SceneGraphBackend.h"

#include <QQuickWindow>

namespace keyloom {

void chooseSceneGraphBackend()
{
    // The user's (or a test's) explicit choice wins; Qt reads the variable itself.
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace keyloom
