#include "controller/myQQuickView.h"

#include "controller/ModulesDir.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QStandardPaths>

myQQuickView::myQQuickView(QWidget *parent)
    : QQuickWidget(parent)
{
}

myQQuickView::~myQQuickView() = default;

void myQQuickView::setUserPrompts(std::unique_ptr<UserPrompts> prompts)
{
    if (prompts)
        m_state.prompts = std::move(prompts);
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
    return m_state.apConfig->load();
}

void myQQuickView::saveApConfig(QVariantList apConfigs)
{
    m_state.apConfig->save(apConfigs);
}

void myQQuickView::resetApconfig()
{
    m_state.apConfig->reset();
}

bool myQQuickView::getIsSkinShow()
{
    const QDir img(keyloom::modulesPath(QStringLiteral("img")));
    return img.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1;
}

quint8 myQQuickView::getMaxProfile()
{
    return m_state.maxProfile;
}

QString myQQuickView::getCustomFilePath()
{
    const QString path = m_state.prompts->openFileName(
        this, tr("Open File"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("Image Files(*.png)"));
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return path;
    m_state.prompts->warning(m_state.messageStrings.value(2), m_state.messageStrings.value(3) + path);
    return QString();
}

ProfileService myQQuickView::profileService()
{
    return ProfileService(m_state, this);
}

void myQQuickView::loadProfile(int profile)
{
    profileService().loadProfile(profile);
}

QVariant myQQuickView::loadDefaultProfile(QString key)
{
    return profileService().loadDefaultProfile(key);
}

void myQQuickView::saveProfile(int profile)
{
    profileService().saveProfile(profile);
}

void myQQuickView::resetProfile(int profile)
{
    profileService().resetProfile(profile);
}

QVariantList myQQuickView::getKeydefine(QVariant matrixId)
{
    return profileService().getKeydefine(matrixId);
}
