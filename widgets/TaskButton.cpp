/*
 * Paints a rounded gradient button whose colours are protected fields that subclasses can change.
 * Each paint lays down the background, then the text, and last the focus rings that replace the
 * translucent border.
 */
#include "widgets/TaskButton.h"

#include "config/Theme.h"
#include "widgets/SharedPainting.h"

#include <QLinearGradient>
#include <QPainter>

namespace Quarel {

namespace {
constexpr qreal CornerRadius = 5.0;
constexpr int BorderWidth = 2;
constexpr int DisabledDarkerFactor = 120;
const QColor InnerFocusRing(119, 173, 216, 192);
const QColor OuterFocusRing(198, 216, 230, 192);
} // namespace

TaskButton::TaskButton(QWidget* parent)
    : QPushButton(parent)
    , m_borderColor(255, 255, 255, 64)
    , m_textColor(49, 49, 49, 255)
    , m_gradientTopColor(238, 238, 238, 255)
    , m_gradientBottomColor(204, 204, 204, 255)
{
    setFont(Theme::normalFont(Theme::FontSizeLarge));
    // Tracking delivers move events with no button held, so mouseMoveEvent can set the arrow
    // cursor on plain hovering.
    setAttribute(Qt::WA_MouseTracking);
}

// The weights add up to 32, so the result stays within 0 to 255 and a pure grey keeps its value.
int TaskButton::greyLevel(const QColor& color)
{
    return (color.red() * 11 + color.green() * 16 + color.blue() * 5) / 32;
}

void TaskButton::mouseMoveEvent(QMouseEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void TaskButton::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient gradient(0, 0, 0, h - 1);
    QColor textColor = m_textColor;
    if (isEnabled()) {
        gradient.setColorAt(0, m_gradientTopColor);
        gradient.setColorAt(1, m_gradientBottomColor);
    } else {
        // A factor of 120 divides the brightness by 1.2, so the default 204 becomes 170.
        const QColor flat = m_gradientBottomColor.darker(DisabledDarkerFactor);
        gradient.setColorAt(0, flat);
        gradient.setColorAt(1, flat);
        const int grey = greyLevel(m_gradientTopColor);
        textColor = QColor(grey, grey, grey, 255);
    }
    if (hasFocus())
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(m_borderColor, BorderWidth));
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, w, h), CornerRadius, CornerRadius);

    painter.setPen(textColor);
    // Moving the top left corner from 1 to 3 shifts the centred text by about 1 pixel when
    // pressed.
    const int offset = isDown() ? 3 : 1;
    const QRect textRect(QPoint(offset, offset), QPoint(w - 1, h - 1));
    drawDarkenedText(painter, textRect, Qt::AlignCenter, text());

    // The 2-pixel pens are centred on outlines 1 pixel apart, so the outer ring, drawn second,
    // partly covers the inner one.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(InnerFocusRing, BorderWidth));
        painter.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), CornerRadius, CornerRadius);
        painter.setPen(QPen(OuterFocusRing, BorderWidth));
        painter.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), CornerRadius, CornerRadius);
    }
}

} // namespace Quarel
