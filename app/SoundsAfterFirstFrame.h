#pragma once

#include <QObject>

class QQuickWidget;
class SoundEffects;

// Holds the interface's sounds from now until the view has painted, after watch(), a frame
// that shows its root item (which the start-up animation's first step makes visible):
// the start sound is asked for before the window's first frame, and making the first media
// player (audio connection, decoder) would otherwise delay that frame by about as long as
// it takes to draw it. Deletes itself once the sounds are released.
class SoundsAfterFirstFrame : public QObject
{
    Q_OBJECT
public:
    SoundsAfterFirstFrame(QQuickWidget *view, SoundEffects &sounds);

public slots:
    // From now on the first paint of the view that shows its root item releases the sounds.
    void watch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QQuickWidget *m_view;
    SoundEffects &m_sounds;
};
