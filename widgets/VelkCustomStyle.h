#pragma once

#include <QImage>
#include <QStyle>

namespace Quarel {

// The program's own look, set per widget with QWidget::setStyle (never application-wide):
// image buttons painted by the button itself, flat grey scroll bars without arrow buttons,
// and a horizontal slider drawn from a groove image and a handle image once both are set.
// Every other question goes unchanged to the application style.
class VelkCustomStyle : public QStyle
{
    Q_OBJECT

public:
    explicit VelkCustomStyle(QObject* parent = nullptr);

    // A left cap, a stretchable middle and a right cap, each a square as tall as the image.
    QImage sliderGrooveImage;
    // Drawn at its own size.
    QImage sliderHandleImage;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    QRect subElementRect(
        SubElement element, const QStyleOption* option, const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        const QPoint& point, const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
        const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
        const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
    QPixmap generatedIconPixmap(
        QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
        Qt::Orientation orientation, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;

private:
    bool hasSliderImages() const;
    void drawScrollBarPart(
        const QStyleOption* option, QPainter* painter, const QWidget* widget, bool thumb) const;
    void drawImageSlider(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
};

} // namespace Quarel
