#pragma once

// Painting shared by the picker's widgets.

#include <QPainter>
#include <QRect>
#include <QString>

namespace Quarel {

// Draws the text twice over itself: the edge pixels of antialiased text then carry
// twice the coverage, so small text reads darker and crisper on the grey gradients.
inline void drawDarkenedText(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    painter.drawText(rect, flags, text);
    painter.drawText(rect, flags, text);
}

} // namespace Quarel
