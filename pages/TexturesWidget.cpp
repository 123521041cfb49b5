/*
 * Hosts the tile content in a scroll area and does only as much work as each change needs. A new
 * collection reloads the textures, lays them out and repaints; a new page skips the reload, and a
 * new row only repaints. Size changes arrive in resizeEvent, which hands over to doResize.
 */
#include "pages/TexturesWidget.h"

#include "config/Settings.h"
#include "pages/PageScrollArea.h"
#include "pages/TexturesViewport.h"

namespace Quarel {

namespace {

constexpr int ViewportMargin = 16;

} // namespace

TexturesWidget::TexturesWidget(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("TexturesWidget"));
    texturesViewport = new TexturesViewport(this);
    setViewportMargins(ViewportMargin, ViewportMargin, ViewportMargin, ViewportMargin);
    scrollBarStyle = setUpPageScrollArea(*this, texturesViewport);
    texturesViewport->prepareForCollection(Settings::uuidOfLastUsedCollection());
}

// The argument is not used: sizes come from the widget's own geometry, which must be up to date by
// then.
void TexturesWidget::doResize(const QRect&)
{
    // The minimum size has to be set before recalculateLayout below, which lays out the content.
    texturesViewport->setMinimumSize(maximumViewportSize());
    // The page's margins show the main background that lies under the page.
    QPalette colours = palette();
    colours.setBrush(QPalette::Window, QBrush(mainBackgroundPiece(geometry())));
    setPalette(colours);
    texturesViewport->recalculateLayout();
    texturesViewport->update();
}

void TexturesWidget::prepareForCollection(const QUuid& collection)
{
    texturesViewport->prepareForCollection(collection);
}

void TexturesWidget::selectedCollectionChanged(QUuid collectionId)
{
    texturesViewport->prepareForCollection(collectionId);
    texturesViewport->recalculateLayout();
    texturesViewport->update();
}

void TexturesWidget::selectedPageChanged()
{
    texturesViewport->recalculateLayout();
    texturesViewport->update();
}

void TexturesWidget::selectedRowChanged()
{
    texturesViewport->update();
}

void TexturesWidget::mouseMoveEvent(QMouseEvent*) { }

void TexturesWidget::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    doResize(QRect(0, 0, width(), height()));
}

} // namespace Quarel
