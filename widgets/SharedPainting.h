#pragma once

// Painting shared by the picker's widgets.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>

namespace Quarel {

// The grey of dividers, separators and quiet texts of the panels and pages.
inline const QColor DividerGrey(188, 188, 188, 255);

// The colours of a soft frame, from the outside in.
struct SoftFrameColours
{
    QColor outer;
    QColor middle;
    QColor frame;
};

// The dark soft frame of cards and chip blocks.
inline const SoftFrameColours DarkSoftFrame { QColor(64, 64, 64, 24), QColor(64, 64, 64, 48),
    QColor(64, 64, 64, 255) };

// A soft frame: the outline of `rect`'s first width - 1 columns and height - 1 rows, inside two
// translucent rounded outlines 1 and 2 pixels further out that fade like a shadow. Draws with
// the painter's render hints and no brush.
inline void drawSoftFrame(
    QPainter& painter, const QRect& rect, const SoftFrameColours& colours = DarkSoftFrame)
{
    constexpr qreal OuterRadius = 3.0;
    constexpr qreal MiddleRadius = 2.0;
    constexpr int ClipMargin = 3;
    painter.setBrush(Qt::NoBrush);
    // A clip around the outlines leaves their pixels as they are, but lets the raster engine
    // stroke them directly: without one each rounded outline costs about a millisecond.
    painter.save();
    painter.setClipRect(rect.adjusted(-ClipMargin, -ClipMargin, ClipMargin, ClipMargin), Qt::IntersectClip);
    painter.setPen(colours.outer);
    painter.drawRoundedRect(QRectF(rect.left() - 2, rect.top() - 2, rect.width() + 3, rect.height() + 3),
        OuterRadius, OuterRadius, Qt::AbsoluteSize);
    painter.setPen(colours.middle);
    painter.drawRoundedRect(QRectF(rect.left() - 1, rect.top() - 1, rect.width() + 1, rect.height() + 1),
        MiddleRadius, MiddleRadius, Qt::AbsoluteSize);
    painter.restore();
    painter.setPen(colours.frame);
    painter.drawRect(QRect(rect.topLeft(), rect.bottomRight() - QPoint(1, 1)));
}

// Draws the text twice over itself: the edge pixels of antialiased text then carry
// twice the coverage, so small text reads darker and crisper on the grey gradients.
inline void drawDarkenedText(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    painter.drawText(rect, flags, text);
    painter.drawText(rect, flags, text);
}

} // namespace Quarel
