#pragma once

#include <QImage>
#include <QPushButton>

class QPainter;
class QPropertyAnimation;
class QSequentialAnimationGroup;

namespace Quarel {

// A push button drawn from images: the normal image, the pressed image, and a half-transparent
// copy of the normal image while disabled. A checked checkable button gets a light rounded
// backdrop. Its own VelkCustomStyle instance draws it by calling paint().
class ImageButton : public QPushButton
{
    Q_OBJECT

public:
    ImageButton(const QImage& image, const QImage& pressedImage, QWidget* parent);

    // Draws the button's face; called by the custom style for CE_PushButton.
    void paint(QPainter* painter) const;

    // Kept for the device-file import; the animations have no target, so nothing pulses.
    void startPulsating() { }
    void stopPulsating() { }

public slots:
    void setVisible(bool visible) override;

protected slots:
    void fadeInAnimationStopped();

private:
    QImage m_pressedImage;
    QImage m_normalImage;
    QImage m_disabledImage;
    QPropertyAnimation* m_fadeOutAnimation = nullptr;
    QPropertyAnimation* m_fadeInAnimation = nullptr;
    QSequentialAnimationGroup* m_pulseAnimation = nullptr;
};

} // namespace Quarel
