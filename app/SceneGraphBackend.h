#pragma once

namespace keyloom {

// Chooses the scene graph's renderer before the first view is made: Qt Quick's software
// renderer unless QT_QUICK_BACKEND asks for another. Call after the application object
// exists and before any QQuickWidget or QQuickWindow is created.
void chooseSceneGraphBackend();

} // namespace keyloom
