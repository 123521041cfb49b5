/*
 * Paints an elliptical variant of TaskButton, reusing its colour fields but none of its painting.
 * The subclass constructor sets its own text colour and font after the base constructor has set
 * the defaults, so its values win.
 */
#include "widgets/RoundTaskButton.h"

#include "config/Theme.h"
#include "widgets/SharedPainting.h"

#include <QLinearGradient>
#include <QPainter>

namespace Quarel {

namespace {
constexpr int BorderWidth = 2;
const QColor SymbolColor(0, 129, 183, 255);
} // namespace

RoundTaskButton::RoundTaskButton(QWidget* parent, const QString& symbol, int textBottomInset)
    : TaskButton(parent)
    , m_textBottomInset(textBottomInset)
{
    m_textColor = SymbolColor;
    setFont(Theme::boldFont(Theme::FontSizeXLarge));
    setText(symbol);
}

void RoundTaskButton::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient gradient(0, 0, 0, h - 1);
    if (hasFocus())
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(m_borderColor, BorderWidth));
    QColor textColor = m_textColor;
    if (isEnabled()) {
        gradient.setColorAt(0, m_gradientTopColor);
        gradient.setColorAt(1, m_gradientBottomColor);
    } else {
        gradient.setColorAt(0, m_gradientBottomColor);
        gradient.setColorAt(1, m_gradientBottomColor);
        // Inverts the brightness of the text colour: (0, 129, 183) has grey level 93, so disabled
        // text gets 162.
        const int grey = 255 - greyLevel(m_textColor);
        textColor = QColor(grey, grey, grey, 255);
    }
    painter.setBrush(gradient);
    painter.drawEllipse(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)));
    painter.setPen(textColor);
    const int offset = isDown() ? 2 : 0;
    // Only the top left corner moves when pressed, so centred text shifts by half the offset, 1
    // pixel. The bottom inset likewise lifts it by half its value.
    const QRect textRect(QPoint(offset, offset), QPoint(w - 1, h - 1 - m_textBottomInset));
    drawDarkenedText(painter, textRect, Qt::AlignCenter, text());
}

} // namespace Quarel
