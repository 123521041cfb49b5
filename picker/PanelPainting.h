#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

namespace Quarel {

// The grey of dividers, separators and quiet texts of the panels and pages.
inline const QColor DividerGrey(188, 188, 188, 255);

// Captions are drawn twice at the same place with the same pen: the second pass
// darkens the antialiased edges a little, which the panels' look relies on.
template <typename Rect>
void drawTextTwice(QPainter& painter, const Rect& rect, int flags, const QString& text)
{
    painter.drawText(rect, flags, text);
    painter.drawText(rect, flags, text);
}

} // namespace Quarel
