#pragma once

// Painting and texts shared by the two colour-schemes pages.

#include <QRect>
#include <QString>

#include <algorithm>

namespace Quarel {

// Text flags of the pages' hint line: left, vertically centred, one line.
inline constexpr int HintFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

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
