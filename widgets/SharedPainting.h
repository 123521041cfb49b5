#pragma once

// Painting shared by the picker's widgets.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

namespace Quarel {

// The grey of dividers, separators and quiet texts of the panels and pages.
inline const QColor DividerGrey(188, 188, 188, 255);

// Draws the text twice over itself: the edge pixels of antialiased text then carry
// twice the coverage, so small text reads darker and crisper on the grey gradients.
inline void drawDarkenedText(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    painter.drawText(rect, flags, text);
    painter.drawText(rect, flags, text);
}

} // namespace Quarel
