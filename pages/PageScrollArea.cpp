/*
 * Gives scrolling pages their common behaviour and cuts the piece of the main background that
 * belongs behind them.
 */
#include "pages/PageScrollArea.h"

#include "config/Theme.h"
#include "extension/Global.h"
#include "picker/MainWidget.h"
#include "widgets/VelkCustomStyle.h"

#include <QScrollBar>
#include <QSize>

namespace Quarel {

VelkCustomStyle* setUpPageScrollArea(QScrollArea& area, QWidget* content)
{
    area.setFocusPolicy(Qt::StrongFocus);
    area.setAttribute(Qt::WA_MouseTracking);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setFrameStyle(QFrame::NoFrame);
    area.setWidget(content);
    // Has to follow setWidget(), which switches the content's background filling on; otherwise the
    // content would cover the background that the area paints.
    content->setAutoFillBackground(false);
    area.setAutoFillBackground(true);
    // QWidget::setStyle() does not take ownership, so the area as parent deletes the style.
    auto* style = new VelkCustomStyle(&area);
    area.verticalScrollBar()->setStyle(style);
    return style;
}

QImage mainBackgroundPiece(const QRect& place)
{
    if (const MainWidget* mainWidget = Global::g_mainWidget)
        return mainWidget->backgroundPiece(place);
    // Requested size of the main background; only a missing image takes it.
    constexpr QSize requestSize(16, 16);
    return Theme::getImageByKey(QLatin1String(Theme::KeyOfWidgetMainBackgroundImage), requestSize)
        .copy(place);
}

} // namespace Quarel
