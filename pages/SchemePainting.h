#pragma once

// Painting and texts shared by the two colour-schemes pages.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>

#include <algorithm>

namespace Quarel {

// Text flags of the pages' hint line: left, vertically centred, one line.
inline constexpr int HintFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// The soft frame drawn around a block of chips; `block` is the chips' bounding box grown by 1.
inline void drawChipBlockFrame(QPainter& painter, const QRect& block)
{
    // A clip around the frame leaves its pixels as they are, but lets the raster engine stroke
    // the rounded outlines directly: without one they cost about a millisecond each.
    constexpr int ClipMargin = 3;
    painter.save();
    painter.setClipRect(block.adjusted(-ClipMargin, -ClipMargin, ClipMargin, ClipMargin), Qt::IntersectClip);
    painter.setPen(QColor(64, 64, 64, 24));
    painter.drawRoundedRect(QRectF(block.left() - 2, block.top() - 2, block.width() + 3, block.height() + 3),
        3.0, 3.0, Qt::AbsoluteSize);
    painter.setPen(QColor(64, 64, 64, 48));
    painter.drawRoundedRect(QRectF(block.left() - 1, block.top() - 1, block.width() + 1, block.height() + 1),
        2.0, 2.0, Qt::AbsoluteSize);
    painter.setPen(QColor(64, 64, 64, 255));
    painter.drawRect(QRect(block.topLeft(), QPoint(block.right() - 1, block.bottom() - 1)));
    painter.restore();
}

// The widest chip such that `columns` chips with 1-pixel gaps and a 1-pixel margin on
// each side fit into `area`: the largest w with (w + 1) * columns + 1 <= area's width.
// 0 when none fits or there are no columns.
inline int fittedChipWidth(const QRect& area, int columns)
{
    if (columns <= 0)
        return 0;
    return std::max((area.width() - 1) / columns - 1, 0);
}

// A tooltip text as the pages show it: a 12-pixel font, line breaks kept.
inline QString schemeToolTipHtml(QString text)
{
    if (text.isEmpty())
        return text;
    return QStringLiteral("<span style=\"font-size: 12px;\">%1</span>")
        .arg(text.replace(QLatin1Char('\n'), QLatin1String("<br/>")));
}

} // namespace Quarel
