#pragma once

// Set-up shared by the tab pages that scroll their content vertically.

#include "config/Theme.h"
#include "extension/Global.h"
#include "picker/MainWidget.h"
#include "widgets/VelkCustomStyle.h"

#include <QImage>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>

namespace Quarel {

// Makes `area` a frameless page that scrolls `content` vertically, with the themed scroll bar;
// answers that scroll bar's style (owned by `area`). The margins are the page's own.
inline VelkCustomStyle* setUpPageScrollArea(QScrollArea& area, QWidget* content)
{
    area.setFocusPolicy(Qt::StrongFocus);
    area.setAttribute(Qt::WA_MouseTracking);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setFrameStyle(QFrame::NoFrame);
    area.setWidget(content);
    content->setAutoFillBackground(false);
    area.setAutoFillBackground(true);
    auto* style = new VelkCustomStyle(&area);
    area.verticalScrollBar()->setStyle(style);
    return style;
}

// The part of the main background that lies at `place` in the main widget: cut from the main
// widget's background, read once per collection; read from the theme only without a main widget.
inline QImage mainBackgroundPiece(const QRect& place)
{
    if (const MainWidget* mainWidget = Global::g_mainWidget)
        return mainWidget->backgroundPiece(place);
    // Requested size of the main background; only a missing image takes it.
    constexpr QSize requestSize(16, 16);
    return Theme::getImageByKey(QLatin1String(Theme::KeyOfWidgetMainBackgroundImage), requestSize)
        .copy(place);
}

} // namespace Quarel
