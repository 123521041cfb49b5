/*
 * Draws scroll bars and an image-based slider for the widgets that carry this style, and forwards
 * what it does not handle to the application style. Scroll bar painting and hit testing share one
 * scale, the pixels per value step, which is derived from the range, the page step and the bar's
 * length. drawComplexControl asks subControlRect for the rectangle of each part and passes it on
 * to drawControl. These calls go through proxy(), so a proxy style wrapped around this one can
 * override single steps. The slider images are public fields, and the slider is drawn from them
 * once both are set.
 */
#include "widgets/VelkCustomStyle.h"

#include "widgets/ImageButton.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionSlider>

#include <cmath>
#include <optional>

namespace Quarel {

namespace {
constexpr int ScrollBarExtent = 12;
constexpr int ScrollBarSliderMin = 32;
// In a bar 12 pixels thick, a margin of 3 on both sides leaves 6 pixels, which matches the cap
// diameter.
constexpr int ThumbMargin = 3;
constexpr int ThumbCapDiameter = 6;
constexpr int FocusInset = 2;
constexpr int FocusShrink = 5;
const QColor TrackLight(152, 152, 152, 255);
const QColor TrackDark(144, 144, 144, 255);
const QColor ThumbDark(192, 192, 192, 255);
const QColor ThumbLight(208, 208, 208, 255);

// Looked up on each call, so a later change of the application style is followed. This style must
// not itself become the application style, or the forwarding calls would recurse without end.
QStyle* applicationStyle()
{
    return QApplication::style();
}

// Rounds halves upwards, for negative numbers too: 2.5 gives 3 and -2.5 gives -2.
int nearest(double x)
{
    return static_cast<int>(std::floor(x + 0.5));
}

// Scroll bars take their orientation from the widget; anything that is not a slider has none.
std::optional<Qt::Orientation> orientationOf(const QWidget* widget)
{
    // The cast also gives null for a null widget, so callers get no orientation in that case
    // either.
    const auto* slider = qobject_cast<const QAbstractSlider*>(widget);
    if (!slider)
        return std::nullopt;
    const Qt::Orientation orientation = slider->orientation();
    if (orientation != Qt::Horizontal && orientation != Qt::Vertical)
        return std::nullopt;
    return orientation;
}

// The widget's size comes first because drawComplexControl overwrites the option's rectangle with
// that of a single part, which would be the wrong length to measure the next part against.
QSize barSize(const QStyleOption* option, const QWidget* widget)
{
    return widget ? widget->size() : option->rect.size();
}

// A rectangle running along the bar from start, over the bar's whole thickness.
QRect alongBar(Qt::Orientation orientation, int start, int length, const QSize& bar)
{
    return orientation == Qt::Vertical ? QRect(0, start, bar.width(), length)
                                       : QRect(start, 0, length, bar.height());
}

// Pixels per value step; empty when the bar has nothing to divide (the thumb then fills it).
std::optional<double> scrollBarScale(
    const QStyleOptionSlider& slider, Qt::Orientation orientation, const QSize& bar)
{
    // The page step is added because the thumb itself covers one page. A range of 0 to 300 with a
    // page of 100 on a 200-pixel bar gives 200 / 400 = 0.5 pixels per step. Summing as doubles
    // avoids integer overflow with extreme ranges.
    const double span = double(slider.maximum) - double(slider.minimum) + double(slider.pageStep);
    if (span <= 0)
        return std::nullopt;
    const int length = orientation == Qt::Vertical ? bar.height() : bar.width();
    return length / span;
}

// Splits the bar into the page area before the thumb, the thumb, and the page area after it. With
// a minimum of 0, a scale of 0.5, a page of 100 and a value of 60 on a 200-pixel bar, the thumb
// starts at 30 and is 50 long, the area before it covers 30 pixels, and the area after it starts
// at 80 and is 120 long.
QRect scrollBarPartRect(const QStyleOptionSlider& slider, QStyle::SubControl part, const QWidget* widget)
{
    const std::optional<Qt::Orientation> orientation = orientationOf(widget);
    if (!orientation)
        return QRect();
    const QSize bar = barSize(&slider, widget);
    const std::optional<double> scale = scrollBarScale(slider, *orientation, bar);
    if (!scale)
        return part == QStyle::SC_ScrollBarSlider ? QRect(QPoint(0, 0), bar) : QRect();

    const int value = slider.sliderValue;
    const int length = *orientation == Qt::Vertical ? bar.height() : bar.width();
    switch (part) {
    case QStyle::SC_ScrollBarSlider:
        return alongBar(*orientation, nearest(value * *scale), nearest(slider.pageStep * *scale), bar);
    case QStyle::SC_ScrollBarSubPage:
        if (value == 0)
            return QRect();
        return alongBar(*orientation, 0, nearest(value * *scale), bar);
    case QStyle::SC_ScrollBarAddPage: {
        // At the end of the range nothing lies beyond the thumb. The empty rectangle is invalid,
        // which makes drawComplexControl skip the part.
        if (value >= slider.maximum)
            return QRect();
        const int start = nearest((double(value) + slider.pageStep) * *scale);
        return alongBar(*orientation, start, length - start, bar);
    }
    default:
        return QRect();
    }
}

// Handle and groove of the image slider, always laid out horizontally.
QRect imageSliderRect(
    const QStyleOptionSlider& slider, QStyle::SubControl part, const QSize& handle, int grooveHeight)
{
    // The groove is inset by half a handle on both sides, so that the centre of the handle can
    // reach either end of it while the handle stays inside the slider.
    const QRect& r = slider.rect;
    if (part == QStyle::SC_SliderGroove)
        return QRect(r.left() + handle.width() / 2, r.top() + (r.height() - grooveHeight) / 2,
            r.width() - handle.width(), grooveHeight);

    const double range = double(slider.maximum) - double(slider.minimum);
    // An empty range keeps the handle at the minimum end.
    double fraction = range > 0 ? (double(slider.sliderPosition) - slider.minimum) / range : 0.0;
    // Mirrors the position, so the minimum lies at the right end.
    if (slider.upsideDown)
        fraction = 1.0 - fraction;
    // The centre travels over the width less one handle. With a left edge of 0, a width of 120, a
    // handle of 20 and a position of 25 in 0 to 100, it lies at 10 + 100 * 0.25 = 35, and the
    // handle starts at 25.
    const int centre
        = static_cast<int>(r.left() + handle.width() / 2 + (r.width() - handle.width()) * fraction);
    return QRect(centre - handle.width() / 2, r.top() + (r.height() - handle.height()) / 2, handle.width(),
        handle.height());
}

// Pairs the identifier that asks for a part's rectangle with the one that draws it.
struct ScrollBarStep
{
    QStyle::SubControl subControl;
    QStyle::ControlElement element;
};

// The thumb has to stay last: it is painted after the page areas, and drawComplexControl reads its
// rectangle from the loop's option afterwards to place the focus frame.
constexpr ScrollBarStep ScrollBarPaintOrder[] = {
    { QStyle::SC_ScrollBarSubLine, QStyle::CE_ScrollBarSubLine },
    { QStyle::SC_ScrollBarAddLine, QStyle::CE_ScrollBarAddLine },
    { QStyle::SC_ScrollBarSubPage, QStyle::CE_ScrollBarSubPage },
    { QStyle::SC_ScrollBarAddPage, QStyle::CE_ScrollBarAddPage },
    { QStyle::SC_ScrollBarFirst, QStyle::CE_ScrollBarFirst },
    { QStyle::SC_ScrollBarLast, QStyle::CE_ScrollBarLast },
    { QStyle::SC_ScrollBarSlider, QStyle::CE_ScrollBarSlider },
};
} // namespace

VelkCustomStyle::VelkCustomStyle(QObject* parent)
{
    // QStyle's constructor takes no parent, so it is set here; a parent then deletes the style
    // along with itself.
    setParent(parent);
}

// Both images are needed together, since the groove's position depends on the handle's width.
bool VelkCustomStyle::hasSliderImages() const
{
    return !sliderGrooveImage.isNull() && !sliderHandleImage.isNull();
}

void VelkCustomStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    applicationStyle()->drawPrimitive(element, option, painter, widget);
}

void VelkCustomStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case CE_PushButton:
        // A push button of another class fails the cast and is drawn by the application style.
        if (const auto* button = qobject_cast<const ImageButton*>(widget)) {
            button->paint(painter);
            return;
        }
        break;
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSubPage:
        drawScrollBarPart(option, painter, widget, false);
        return;
    case CE_ScrollBarSlider:
        drawScrollBarPart(option, painter, widget, true);
        return;
    default:
        break;
    }
    applicationStyle()->drawControl(element, option, painter, widget);
}

// Paints one part of the bar, whose rectangle arrives in the option. Without an orientation
// nothing is drawn.
void VelkCustomStyle::drawScrollBarPart(
    const QStyleOption* option, QPainter* painter, const QWidget* widget, bool thumb) const
{
    const std::optional<Qt::Orientation> orientation = orientationOf(widget);
    if (!orientation)
        return;
    const bool vertical = *orientation == Qt::Vertical;
    const QRect& r = option->rect;
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();

    // The gradient runs across the bar's thickness, not along it, so separately painted parts join
    // without a visible seam.
    QLinearGradient track(x1, y1, vertical ? x2 : x1, vertical ? y1 : y2);
    track.setColorAt(0.0, TrackLight);
    track.setColorAt(1.0, TrackDark);
    // The thumb needs the track beneath it as well, because its margins and rounded ends leave
    // some of the rectangle uncovered.
    painter->fillRect(r, track);
    if (!thumb)
        return;

    QLinearGradient body = vertical ? QLinearGradient(x1 + ThumbMargin, y1, x2 - ThumbMargin, y1)
                                    : QLinearGradient(x1, y1 + ThumbMargin, x1, y2 - ThumbMargin);
    body.setColorAt(0.0, ThumbDark);
    body.setColorAt(1.0, ThumbLight);
    painter->setBrush(body);
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The thumb is made of two round caps and a rectangle between their centres. For a vertical
    // thumb from y 30 to 79, the caps start at 30 and 73 and the rectangle runs from 33 to 76.
    if (vertical) {
        painter->drawEllipse(QRect(x1 + ThumbMargin, y1, ThumbCapDiameter, ThumbCapDiameter));
        painter->drawEllipse(
            QRect(x1 + ThumbMargin, y2 - ThumbCapDiameter, ThumbCapDiameter, ThumbCapDiameter));
    } else {
        painter->drawEllipse(QRect(x1, y1 + ThumbMargin, ThumbCapDiameter, ThumbCapDiameter));
        painter->drawEllipse(
            QRect(x2 - ThumbCapDiameter, y1 + ThumbMargin, ThumbCapDiameter, ThumbCapDiameter));
    }
    // Antialiasing smooths the caps only; the straight edges of the rectangle stay sharp without
    // it.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawRect(
        QRect(QPoint(x1 + ThumbMargin, y1 + ThumbMargin), QPoint(x2 - ThumbMargin, y2 - ThumbMargin)));
}

QRect VelkCustomStyle::subElementRect(
    SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    // Gives layouts the full rectangle of an image button, in place of the application style's own
    // layout rectangle.
    if (element == SE_PushButtonLayoutItem && qobject_cast<const ImageButton*>(widget))
        return option->rect;
    return applicationStyle()->subElementRect(element, option, widget);
}

void VelkCustomStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (slider && control == CC_ScrollBar) {
        // A copy, because the rectangle and state change for each part while the caller's option
        // must stay as it is.
        QStyleOptionSlider part(*slider);
        for (const ScrollBarStep& step : ScrollBarPaintOrder) {
            if (!(slider->subControls & step.subControl))
                continue;
            // Restored on each pass, since the flags may have been cleared for the part before.
            part.state = slider->state;
            part.rect = proxy()->subControlRect(CC_ScrollBar, &part, step.subControl, widget);
            if (!part.rect.isValid())
                continue;
            // Pressed and hover flags stay only on the part that is being interacted with.
            if (!(slider->activeSubControls & step.subControl))
                part.state &= ~(State_Sunken | State_MouseOver);
            proxy()->drawControl(step.element, &part, painter, widget);
        }
        // The slider step ran last if the thumb was requested, so the option still holds the
        // thumb's rectangle here.
        if (slider->subControls & SC_ScrollBarSlider && slider->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            // The two option types differ, so only their common base part is assigned.
            focus.QStyleOption::operator=(part);
            // The edges move by 2, 2, -3 and -3, which turns a thumb of 12 by 50 into a frame of 7
            // by 45.
            focus.rect = part.rect.adjusted(
                FocusInset, FocusInset, FocusInset - FocusShrink, FocusInset - FocusShrink);
            proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
        return;
    }
    if (slider && control == CC_Slider && hasSliderImages()) {
        drawImageSlider(option, painter, widget);
        return;
    }
    applicationStyle()->drawComplexControl(control, option, painter, widget);
}

void VelkCustomStyle::drawImageSlider(
    const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    // The cast needs no null check as long as the caller has made the same cast successfully, as
    // drawComplexControl does.
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (slider->orientation != Qt::Horizontal)
        return;
    const QRect& r = slider->rect;
    const int gw = sliderGrooveImage.width();
    const int gh = sliderGrooveImage.height();
    const int hw = sliderHandleImage.width();
    // These ends match the groove inset in imageSliderRect; the two must change together or the
    // handle no longer lines up with the groove.
    const int left = r.left() + hw / 2;
    const int right = r.right() - hw / 2;
    const int top = r.top() + (r.height() - gh) / 2;

    // The caps keep their size and only the middle is stretched. With a groove height of 8, left
    // at 10 and right at 109, the caps start at 10 and 101 and the middle fills the 83 pixels from
    // 18 to 100.
    painter->drawImage(QPoint(left, top), sliderGrooveImage, QRect(0, 0, gh, gh));
    painter->drawImage(
        QRect(left + gh, top, right - gh - (left + gh), gh), sliderGrooveImage, QRect(gh, 0, gh, gh));
    painter->drawImage(QPoint(right - gh, top), sliderGrooveImage, QRect(gw - gh, 0, gh, gh));

    const QRect handle = proxy()->subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
    if (handle.isValid())
        painter->drawImage(handle, sliderHandleImage);
}

QStyle::SubControl VelkCustomStyle::hitTestComplexControl(ComplexControl control,
    const QStyleOptionComplex* option, const QPoint& point, const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (slider && control == CC_Slider) {
        // The handle is tested before the groove because it lies over it, and a point in both must
        // grab the handle.
        const QRect handle = proxy()->subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
        if (handle.isValid() && handle.contains(point))
            return SC_SliderHandle;
        const QRect groove = proxy()->subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
        if (groove.isValid() && groove.contains(point))
            return SC_SliderGroove;
        return SC_None;
    }
    const std::optional<Qt::Orientation> orientation = orientationOf(widget);
    if (slider && control == CC_ScrollBar && orientation) {
        const std::optional<double> scale = scrollBarScale(*slider, *orientation, barSize(slider, widget));
        // Without a scale the thumb fills the bar, as in scrollBarPartRect, so each point belongs
        // to it.
        if (!scale)
            return SC_ScrollBarSlider;
        const int p = *orientation == Qt::Vertical ? point.y() : point.x();
        // With a scale of 0.5, a position of 60 and a page of 100, coordinates 30 to 80 hit the
        // thumb, smaller ones the page area before it and larger ones the area after it.
        const int start = nearest(slider->sliderPosition * *scale);
        const int end = nearest((double(slider->sliderPosition) + slider->pageStep) * *scale);
        if (p < start)
            return SC_ScrollBarSubPage;
        if (p <= end)
            return SC_ScrollBarSlider;
        return SC_ScrollBarAddPage;
    }
    return applicationStyle()->hitTestComplexControl(control, option, point, widget);
}

QRect VelkCustomStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
    SubControl subControl, const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (slider && control == CC_ScrollBar) {
        switch (subControl) {
        // The bar has no arrow buttons or first and last parts; their invalid rectangles keep them
        // from being drawn.
        case SC_ScrollBarAddLine:
        case SC_ScrollBarSubLine:
        case SC_ScrollBarFirst:
        case SC_ScrollBarLast:
            return QRect();
        case SC_ScrollBarGroove:
            return QRect(QPoint(0, 0), barSize(slider, widget));
        case SC_ScrollBarSlider:
        case SC_ScrollBarSubPage:
        case SC_ScrollBarAddPage:
            return scrollBarPartRect(*slider, subControl, widget);
        default:
            break;
        }
    }
    // Other slider parts, such as the tick marks, and sliders lacking an image are left to the
    // application style.
    if (slider && control == CC_Slider && hasSliderImages()
        && (subControl == SC_SliderGroove || subControl == SC_SliderHandle))
        return imageSliderRect(*slider, subControl, sliderHandleImage.size(), sliderGrooveImage.height());
    return applicationStyle()->subControlRect(control, option, subControl, widget);
}

int VelkCustomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return ScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return ScrollBarSliderMin;
    case PM_SliderTickmarkOffset:
        return 0;
    case PM_SliderThickness:
    case PM_SliderControlThickness:
        // These metrics depend on the handle image alone, so they apply even while the groove
        // image is still unset.
        if (!sliderHandleImage.isNull())
            return sliderHandleImage.height();
        break;
    case PM_SliderLength:
        if (!sliderHandleImage.isNull())
            return sliderHandleImage.width();
        break;
    default:
        break;
    }
    return applicationStyle()->pixelMetric(metric, option, widget);
}

// QStyle declares this function and those below as pure virtual, so they need a body here even
// though they just forward.
QSize VelkCustomStyle::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& contentsSize, const QWidget* widget) const
{
    return applicationStyle()->sizeFromContents(type, option, contentsSize, widget);
}

int VelkCustomStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    return applicationStyle()->styleHint(hint, option, widget, returnData);
}

QPixmap VelkCustomStyle::standardPixmap(
    StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const
{
    return applicationStyle()->standardPixmap(pixmap, option, widget);
}

QIcon VelkCustomStyle::standardIcon(
    StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    return applicationStyle()->standardIcon(icon, option, widget);
}

QPixmap VelkCustomStyle::generatedIconPixmap(
    QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const
{
    return applicationStyle()->generatedIconPixmap(mode, pixmap, option);
}

int VelkCustomStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
    Qt::Orientation orientation, const QStyleOption* option, const QWidget* widget) const
{
    return applicationStyle()->layoutSpacing(control1, control2, orientation, option, widget);
}

} // namespace Quarel
