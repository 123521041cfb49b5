/*
 * Paints a button as a background image with a centred arrow on top. The arrow images are loaded
 * in the constructor and again by prepareForCollection(), and paintEvent() picks one by the
 * current direction.
 */
#include "widgets/DropDownButton.h"

#include "config/Settings.h"
#include "config/Theme.h"

#include <QPainter>

namespace Quarel {

DropDownButton::DropDownButton(QWidget* parent)
    : QPushButton(parent)
{
    setAutoRepeat(false);
    prepareForCollection(Settings::uuidOfLastUsedCollection());
    currentArrowDirection = ArrowDown;
}

// The arrows are the system-wide ones; the button's size only sizes a placeholder.
void DropDownButton::prepareForCollection(const QUuid&)
{
    arrowUpImage = Theme::getImageByKey(QLatin1String(Theme::KeyOfDropDownArrowUpImage), size());
    arrowDownImage = Theme::getImageByKey(QLatin1String(Theme::KeyOfDropDownArrowDownImage), size());
}

void DropDownButton::setArrowDirection(ArrowDirection direction)
{
    // Setting the same direction again causes no repaint.
    if (direction == currentArrowDirection)
        return;
    currentArrowDirection = direction;
    update();
}

void DropDownButton::selectedCollectionChanged(QUuid) { }

void DropDownButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!backgroundImage.isNull()) {
        // Source mode copies the background's pixels, alpha included, instead of blending them.
        // SourceOver must be back before the arrow is drawn, or its transparent pixels would wipe
        // out the background.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, backgroundImage);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QImage& arrow = currentArrowDirection == ArrowDown ? arrowDownImage : arrowUpImage;
    if (!arrow.isNull())
        painter.drawImage((width() - arrow.width()) / 2, (height() - arrow.height()) / 2, arrow);
}

} // namespace Quarel
