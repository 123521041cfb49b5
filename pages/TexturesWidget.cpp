#include "pages/TexturesWidget.h"

#include "config/Settings.h"
#include "config/Theme.h"
#include "pages/TexturesViewport.h"
#include "picker/VelkCustomStyle.h"

#include <QScrollBar>

namespace Quarel {

namespace {

constexpr int ViewportMargin = 16;
// Requested size of the main background; only a missing image takes it.
constexpr QSize BackgroundRequestSize(16, 16);

} // namespace

TexturesWidget::TexturesWidget(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("TexturesWidget"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setViewportMargins(ViewportMargin, ViewportMargin, ViewportMargin, ViewportMargin);
    setFrameStyle(QFrame::NoFrame);
    texturesViewport = new TexturesViewport(this);
    setWidget(texturesViewport);
    texturesViewport->setAutoFillBackground(false);
    setAutoFillBackground(true);
    scrollBarStyle = new VelkCustomStyle(this);
    verticalScrollBar()->setStyle(scrollBarStyle);
    texturesViewport->prepareForCollection(Settings::uuidOfLastUsedCollection());
}

void TexturesWidget::doResize(const QRect&)
{
    texturesViewport->setMinimumSize(maximumViewportSize());
    // The page's margins show the main background that lies under the page.
    QPalette colours = palette();
    colours.setBrush(QPalette::Window,
        QBrush(
            Theme::getImageByKey(QLatin1String(Theme::KeyOfWidgetMainBackgroundImage), BackgroundRequestSize)
                .copy(geometry())));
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
