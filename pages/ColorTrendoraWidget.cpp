/*
 * Hosts the trend content in a scrolling page and passes it the collection, a minimum size and the
 * background. Construction only loads the groups; their rectangles come with the first resize or
 * collection change.
 */
#include "pages/ColorTrendoraWidget.h"

#include "config/Settings.h"
#include "config/Theme.h"
#include "pages/ColorTrendoraViewport.h"
#include "pages/PageScrollArea.h"

namespace Quarel {

namespace {

constexpr int ViewportMargin = 10;

} // namespace

ColorTrendoraWidget::ColorTrendoraWidget(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ColorTrendoraWidget"));
    trendViewport = new ColorTrendoraViewport(this);
    setViewportMargins(ViewportMargin, ViewportMargin, ViewportMargin, ViewportMargin);
    scrollBarStyle = setUpPageScrollArea(*this, trendViewport);
    trendViewport->prepareForCollection(Settings::uuidOfLastUsedCollection());
    setFont(Theme::normalFont(Theme::FontSizeNormal));
    trendViewport->setFont(font());
}

void ColorTrendoraWidget::doResize(const QRect&)
{
    // Keeps the content at least as large as the visible area when the groups are few.
    trendViewport->setMinimumSize(maximumViewportSize());
    // The viewport widget fills from its own origin, ViewportMargin inside the page.
    QPalette colours = palette();
    // A page at (4, 40) in its parent takes its piece from (14, 50).
    const QRect piece(pos() + QPoint(ViewportMargin, ViewportMargin), size());
    colours.setBrush(QPalette::Window, QBrush(mainBackgroundPiece(piece)));
    setPalette(colours);
    // Called explicitly because the content gets no resize event of its own when its size stays
    // the same.
    trendViewport->recalculateLayout();
}

void ColorTrendoraWidget::prepareForCollection(const QUuid& collection)
{
    trendViewport->prepareForCollection(collection);
}

void ColorTrendoraWidget::selectedCollectionChanged(QUuid collectionId)
{
    trendViewport->prepareForCollection(collectionId);
    trendViewport->recalculateLayout();
}

void ColorTrendoraWidget::mouseMoveEvent(QMouseEvent*) { }

void ColorTrendoraWidget::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so its own resize handling is finished before doResize asks for
    // the viewport size.
    QScrollArea::resizeEvent(event);
    doResize(QRect(0, 0, width(), height()));
}

} // namespace Quarel
