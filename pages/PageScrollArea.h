#pragma once

// Set-up shared by the tab pages that scroll their content vertically.

#include <QImage>
#include <QRect>
#include <QScrollArea>

namespace Quarel {

class VelkCustomStyle;

// Makes `area` a frameless page that scrolls `content` vertically, with the themed scroll bar;
// answers that scroll bar's style (owned by `area`). The margins are the page's own.
VelkCustomStyle* setUpPageScrollArea(QScrollArea& area, QWidget* content);

// The part of the main background that lies at `place` in the main widget: cut from the main
// widget's background, read once per collection; read from the theme only without a main widget.
QImage mainBackgroundPiece(const QRect& place);

} // namespace Quarel
