/*
 * Draws a push button from three images made ready in the constructor. paint() asks Qt for the
 * button's state at each call and picks the image to match, so no copy of that state has to be
 * kept in step.
 */
#include "widgets/ImageButton.h"

#include "widgets/VelkCustomStyle.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace Quarel {

namespace {
constexpr qreal DisabledOpacity = 0.5;
constexpr int FadeDurationMs = 800;
constexpr double FadedOpacity = 0.2;
constexpr double FullOpacity = 1.0;
constexpr qreal CheckedCornerRadius = 4.0;
const QColor CheckedBackdropTop(255, 255, 255, 224);
const QColor CheckedBackdropBottom(255, 255, 255, 192);

// Paints the image at half opacity onto a transparent canvas of the same size. A null image is
// returned as null at once, since QPainter cannot paint on an image without pixels.
QImage halfTransparentCopy(const QImage& image)
{
    if (image.isNull())
        return QImage();
    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBackground(QBrush(Qt::transparent));
    painter.setOpacity(DisabledOpacity);
    painter.drawImage(QPoint(0, 0), image);
    return faded;
}

QPropertyAnimation* opacityAnimation(QObject* parent, double from, double to)
{
    auto* animation = new QPropertyAnimation(parent);
    animation->setPropertyName("opacity");
    animation->setDuration(FadeDurationMs);
    animation->setEasingCurve(QEasingCurve::OutQuart);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}
} // namespace

ImageButton::ImageButton(const QImage& image, const QImage& pressedImage, QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // The button owns its style; QWidget::setStyle does not take ownership.
    setStyle(new VelkCustomStyle(this));
    if (!image.isNull())
        m_normalImage = image;
    m_pressedImage = pressedImage;
    // Made once here, so painting a disabled button costs no more than painting a normal one.
    m_disabledImage = halfTransparentCopy(image);

    m_fadeInAnimation = opacityAnimation(this, FadedOpacity, FullOpacity);
    m_fadeOutAnimation = opacityAnimation(this, FullOpacity, FadedOpacity);
    m_pulseAnimation = new QSequentialAnimationGroup(this);
    m_pulseAnimation->addAnimation(m_fadeInAnimation);
    m_pulseAnimation->addAnimation(m_fadeOutAnimation);
    m_pulseAnimation->setLoopCount(-1);
    m_pulseAnimation->stop();
}

void ImageButton::paint(QPainter* painter) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Disabled wins over pressed, and pressed over normal.
    const QImage& image = !isEnabled() ? m_disabledImage : isDown() ? m_pressedImage : m_normalImage;
    const int w = width();
    const int h = height();

    // Drawn before the image so that it lies behind it. It does not depend on the image: a checked
    // button whose image is null still shows its backdrop.
    if (isCheckable() && isChecked()) {
        QLinearGradient backdrop(0, 0, w - 1, h - 1);
        backdrop.setColorAt(0, CheckedBackdropTop);
        backdrop.setColorAt(1, CheckedBackdropBottom);
        painter->setPen(Qt::NoPen);
        painter->setBrush(backdrop);
        painter->drawRoundedRect(QRectF(0, 0, w - 1, h - 1), CheckedCornerRadius, CheckedCornerRadius);
    }

    if (image.isNull())
        return;
    // A pressed button moves its image one pixel right and down. An image 24 pixels wide on a
    // button of 40 starts at x = 8, and at 9 while pressed.
    const int pressedShift = isDown() ? 1 : 0;
    painter->drawImage(
        QPoint((w - image.width()) / 2 + pressedShift, (h - image.height()) / 2 + pressedShift), image);
}

void ImageButton::setVisible(bool visible)
{
    QPushButton::setVisible(visible);
}

void ImageButton::fadeInAnimationStopped()
{
    disconnect(m_fadeInAnimation, &QAbstractAnimation::finished, this, &ImageButton::fadeInAnimationStopped);
    setGraphicsEffect(nullptr);
    update();
}

} // namespace Quarel
