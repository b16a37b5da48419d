/*
 * Holds the sounds from construction until a zero-delay timer that runs after the first paint
 * showing a visible root item; it then releases them and deletes itself. As a child of the view,
 * it also goes with the view.
 */
#include "app/SoundsAfterFirstFrame.h"

#include "controller/SoundEffects.h"

#include <QEvent>
#include <QTimer>
#include <QQuickItem>
#include <QQuickWidget>

SoundsAfterFirstFrame::SoundsAfterFirstFrame(QQuickWidget *view, SoundEffects &sounds)
    : QObject(view)
    , m_view(view)
    , m_sounds(sounds)
{
    m_sounds.hold();
}

void SoundsAfterFirstFrame::watch()
{
    m_view->installEventFilter(this);
    m_view->update();
}

bool SoundsAfterFirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    const QQuickItem *root = m_view->rootObject();
    // Paints that come before the root exists, or while it is hidden, keep both the filter and the
    // hold.
    if (event->type() == QEvent::Paint && root && root->isVisible()) {
        watched->removeEventFilter(this);
        // After this paint has finished and gone to the screen.
        QTimer::singleShot(0, this, [this] {
            m_sounds.release();
            deleteLater();
        });
    }
    return false;
}
