#include "pages/ColorTrendoraWidget.h"

#include "config/Settings.h"
#include "config/Theme.h"
#include "pages/ColorTrendoraViewport.h"
#include "picker/VelkCustomStyle.h"

#include <QScrollBar>

namespace Quarel {

namespace {

constexpr int ViewportMargin = 10;
// Requested size of the main background; only a missing image takes it.
constexpr QSize BackgroundRequestSize(16, 16);

} // namespace

ColorTrendoraWidget::ColorTrendoraWidget(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ColorTrendoraWidget"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setViewportMargins(ViewportMargin, ViewportMargin, ViewportMargin, ViewportMargin);
    setFrameStyle(QFrame::NoFrame);
    trendViewport = new ColorTrendoraViewport(this);
    setWidget(trendViewport);
    trendViewport->setAutoFillBackground(false);
    setAutoFillBackground(true);
    scrollBarStyle = new VelkCustomStyle(this);
    verticalScrollBar()->setStyle(scrollBarStyle);
    trendViewport->prepareForCollection(Settings::uuidOfLastUsedCollection());
    setFont(Theme::normalFont(Theme::FontSizeNormal));
    trendViewport->setFont(font());
}

void ColorTrendoraWidget::doResize(const QRect&)
{
    trendViewport->setMinimumSize(maximumViewportSize());
    // The viewport widget fills from its own origin, ViewportMargin inside the page.
    QPalette colours = palette();
    const QRect piece(pos() + QPoint(ViewportMargin, ViewportMargin), size());
    colours.setBrush(QPalette::Window,
        QBrush(
            Theme::getImageByKey(QLatin1String(Theme::KeyOfWidgetMainBackgroundImage), BackgroundRequestSize)
                .copy(piece)));
    setPalette(colours);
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
    QScrollArea::resizeEvent(event);
    doResize(QRect(0, 0, width(), height()));
}

} // namespace Quarel
