/*
 * Registers the preview's engine and legend layer as QML types of Keyloom.Preview 1.0, only on the
 * first call.
 */
#include "controller/PreviewTypes.h"

#include "controller/EffectControler.h"
#include "controller/LegendLayer.h"

#include <QQmlEngine>

void registerPreviewTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<EffectControler>("Keyloom.Preview", 1, 0, "Effect_Controler_V6");
    qmlRegisterType<LegendLayer>("Keyloom.Preview", 1, 0, "PreviewLegends");
}
