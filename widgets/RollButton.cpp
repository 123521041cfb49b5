/*
 * Shows a push button as one of two theme images, picked by roll direction at construction and by
 * the pressed state at each paint. The images must be loaded before the constructor sets the fixed
 * size, because that size is taken from the normal image.
 */
#include "widgets/RollButton.h"

#include "config/Settings.h"
#include "config/Theme.h"

#include <QPainter>

namespace Quarel {

RollButton::RollButton(Direction direction, QWidget* parent)
    : QPushButton(parent)
    , m_direction(direction)
{
    setAutoRepeat(true);
    prepareForCollection(Settings::uuidOfLastUsedCollection());
    setFixedSize(m_normalImage.size());
}

// The images are the system-wide ones; the button's present size only sizes a placeholder.
void RollButton::prepareForCollection(const QUuid&)
{
    const bool backward = m_direction == DirectionBackward;
    m_downImage = Theme::getImageByKey(
        QLatin1String(backward ? Theme::KeyOfRollBackwardDownImage : Theme::KeyOfRollForwardDownImage),
        size());
    m_normalImage = Theme::getImageByKey(
        QLatin1String(backward ? Theme::KeyOfRollBackwardNormalImage : Theme::KeyOfRollForwardNormalImage),
        size());
}

// The images do not depend on the collection, so a new selection needs no reload.
void RollButton::selectedCollectionChanged(QUuid) { }

void RollButton::paintEvent(QPaintEvent*)
{
    const QImage& image = isDown() ? m_downImage : m_normalImage;
    // Without an image nothing is painted, not even the standard button frame.
    if (image.isNull())
        return;
    QPainter painter(this);
    const QRectF target((width() - image.width()) / 2, (height() - image.height()) / 2, width(), height());
    painter.drawImage(target, image, QRectF(0, 0, image.width(), image.height()));
}

} // namespace Quarel
