#include "controller/myQQuickView.h"

#include "controller/AppConfig.h"
#include "controller/HardwareLimits.h"
#include "controller/ModulesDir.h"
#include "controller/ProfileStore.h"
#include "controller/WidgetPrompts.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QStandardPaths>

myQQuickView::myQQuickView(QWidget *parent)
    : QQuickWidget(parent)
    , m_prompts(std::make_unique<WidgetPrompts>())
{
    const HardwareLimits limits =
        HardwareLimits::read(keyloom::modulesPath(QStringLiteral("setting/HWDef.bin")));
    kbLayoutType = limits.kbLayoutType;
    maxMacro = limits.maxMacro;
    maxProfile = limits.maxProfile;

    apConfig = std::make_unique<AppConfig>();
    profileSettings = std::make_unique<ProfileStore>(maxProfile);
}

myQQuickView::~myQQuickView() = default;

void myQQuickView::setUserPrompts(std::unique_ptr<UserPrompts> prompts)
{
    if (prompts)
        m_prompts = std::move(prompts);
}

void myQQuickView::invokeRoot(const char *function)
{
    if (QQuickItem *root = rootObject())
        QMetaObject::invokeMethod(root, function, Qt::QueuedConnection);
}

void myQQuickView::initUI()
{
    invokeRoot("initUI");
}

void myQQuickView::runUI()
{
    invokeRoot("run");
}

void myQQuickView::zzzWombal()
{
    invokeRoot("zzzWombal");
}

QVariantList myQQuickView::loadApConfig()
{
    return apConfig->load();
}

void myQQuickView::saveApConfig(QVariantList apConfigs)
{
    apConfig->save(apConfigs);
}

void myQQuickView::resetApconfig()
{
    apConfig->reset();
}

bool myQQuickView::getIsSkinShow()
{
    const QDir img(keyloom::modulesPath(QStringLiteral("img")));
    return img.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1;
}

quint8 myQQuickView::getMaxProfile()
{
    return maxProfile;
}

QString myQQuickView::getCustomFilePath()
{
    const QString path = m_prompts->openFileName(
        this, tr("Open File"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("Image Files(*.png)"));
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return path;
    m_prompts->warning(messageStrings.value(2), messageStrings.value(3) + path);
    return QString();
}
