/*
 * Paints a palette grid below a tiled top bar, or one enlarged colour in its place. Which of the
 * two appears depends on swatchColor alone: mouse presses and the back button change it, and
 * paintEvent reads it. resizeEvent computes the rectangles that both painting and hit testing use,
 * so changing the geometry there moves the two together. The grey level lives in the slider, which
 * is loaded from the settings at construction and writes each change back.
 */
#include "palette/MyPaletteFullWidget.h"

#include "config/Settings.h"
#include "config/Theme.h"
#include "database/ColorEntry.h"
#include "database/DBManager.h"
#include "palette/PaletteGrid.h"
#include "widgets/ImageButton.h"
#include "widgets/SharedPainting.h"
#include "widgets/VelkCustomStyle.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSlider>

namespace Quarel {

namespace {
constexpr QSize BarImagePlaceholder(30, 30);
constexpr QSize BackImagePlaceholder(16, 16);
constexpr QSize SliderImagePlaceholder(21, 7);
constexpr QSize BackButtonPadding(2, 2);
constexpr int GrayMaximum = 255;
constexpr int DefaultGray = 176;
constexpr int SliderPageStep = 10;
constexpr int SliderWidth = 128;
constexpr int MarkSize = 12;
constexpr int GridLeft = 64;
constexpr int GridHorizontalMargins = 128;
constexpr double CellAspect = 1.8;
const QColor OutlineGrey(176, 176, 176, 255);
// A light soft frame around the grid.
const SoftFrameColours GridFrame { QColor(176, 176, 176, 24), QColor(176, 176, 176, 64),
    QColor(176, 176, 176, 192) };
// The frame's inner outline runs one pixel outside the grid on its right and bottom.
constexpr int GridFrameGrowth = 2;

// Transparent stands for no swatch. Colours from chipColorAt have alpha 255, so even a black chip
// differs from Qt::transparent, which is black with alpha 0.
bool isSwatchShown(const QColor& swatch)
{
    return swatch != QColor(Qt::transparent);
}
} // namespace

MyPaletteFullWidget::MyPaletteFullWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFont(Theme::normalFont(Theme::FontSizeLarge));
    barBackgroundImage
        = Theme::getImageByKey(QLatin1String(Theme::KeyOfWidgetBarBackgroundImage), BarImagePlaceholder);

    const QImage back
        = Theme::getImageByKey(QLatin1String(Theme::KeyOfMyPaletteFullBackButtonImage), BackImagePlaceholder);
    backButton = new ImageButton(back, back, this);
    backButton->setFixedSize(back.size() + BackButtonPadding);

    backgroundSlider = new QSlider(Qt::Horizontal, this);
    backgroundSlider->setRange(0, GrayMaximum);
    // The values still run from 0 to 255, but the high end now lies on the left, next to the white
    // mark, and the low end next to the black one.
    backgroundSlider->setInvertedAppearance(true);
    backgroundSlider->setPageStep(SliderPageStep);
    const int gray = Settings::myPaletteFullBackgroundGray();
    // A stored level outside the range falls back to the default, so -1 gives 176. The slider is
    // not connected yet, so this does not write the setting.
    backgroundSlider->setValue(gray >= 0 && gray <= GrayMaximum ? gray : DefaultGray);
    auto* style = new VelkCustomStyle(this);
    style->sliderGrooveImage = Theme::getImageByKey(
        QLatin1String(Theme::KeyOfMyPaletteFullSliderBackgroundImage), SliderImagePlaceholder);
    style->sliderHandleImage = Theme::getImageByKey(
        QLatin1String(Theme::KeyOfMyPaletteFullSliderThumbImage), SliderImagePlaceholder);
    // setStyle() does not take ownership, so the style has to live as long as the slider uses it.
    backgroundSlider->setStyle(style);
    update();

    connect(backgroundSlider, &QSlider::valueChanged, this,
        &MyPaletteFullWidget::backgroundColorSliderValueChanged);
    connect(backButton, &QPushButton::clicked, this, &MyPaletteFullWidget::backClicked);
}

void MyPaletteFullWidget::prepareForCollection(const QUuid&) { }

// A repaint is enough, as no cell data is kept in this widget.
void MyPaletteFullWidget::selectedCollectionChanged(QUuid)
{
    update();
}

QPoint MyPaletteFullWidget::pointToCoord(const QPoint& p) const
{
    // A narrow widget can have cells of no width: at 130 pixels, (130 - 128) / 6 is 0. The test
    // keeps the divisions below from dividing by zero.
    if (!gridRect.contains(p) || cellSize.width() <= 0 || cellSize.height() <= 0)
        return QPoint(-1, -1);
    // With the grid's left at 64 and cells 112 wide, x = 300 gives (300 - 64) / 112 = 2, the third
    // column.
    return QPoint((p.x() - gridRect.left()) / cellSize.width(), (p.y() - gridRect.top()) / cellSize.height());
}

void MyPaletteFullWidget::backClicked()
{
    // Reset before the signal goes out, so that the next paint shows the grid again.
    swatchColor = Qt::transparent;
    emit backButtonClicked();
}

void MyPaletteFullWidget::backgroundColorSliderValueChanged(int value)
{
    // Runs for each step while the handle is dragged, too. paintEvent takes the level from the
    // slider, not from the settings.
    Settings::setMyPaletteFullBackgroundGray(value);
    update();
}

// On false, color is left untouched. That covers cells isPaletteCell rejects, unfilled entries and
// chips the database cannot deliver; paintGrid then draws white and a press has no effect.
bool MyPaletteFullWidget::chipColorAt(const QPoint& cell, QColor& color) const
{
    if (!isPaletteCell(cell))
        return false;
    const DB::ItemIndex item = Settings::myPaletteEntry(cell);
    DB::ColorEntry chip;
    if (!item.isFilled()
        || DBManager::GetColorEntryById(item.collection, item.rowId, chip) != DBManager::Success)
        return false;
    color = QColor(chip.red, chip.green, chip.blue, 255);
    return true;
}

void MyPaletteFullWidget::mousePressEvent(QMouseEvent* event)
{
    // While a swatch is shown, a press only removes it and is not also taken as a press on the
    // cell underneath.
    if (isSwatchShown(swatchColor)) {
        swatchColor = Qt::transparent;
        update();
        return;
    }
    QColor color;
    if (chipColorAt(pointToCoord(event->position().toPoint()), color)) {
        swatchColor = color;
        update();
    }
}

// Both end here, so that they never reach the main widget.
void MyPaletteFullWidget::mouseReleaseEvent(QMouseEvent*) { }
void MyPaletteFullWidget::mouseMoveEvent(QMouseEvent*) { }

void MyPaletteFullWidget::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    const int barH = barBackgroundImage.height();
    barRect = QRect(0, 0, w, barH);

    // One margin serves both directions: a bar 30 high and a button 18 high give (30 - 18) / 2 =
    // 6.
    const int buttonMargin = (barH - backButton->height()) / 2;
    backButton->move(buttonMargin, buttonMargin);

    // t centres the marks in the bar and is also the spacing unit. With barH = 30 and w = 800, t
    // is 9: the white mark starts at 800 - 72 - 128 = 600, the slider covers 620 to 747, and the
    // black mark starts at 800 - 45 = 755.
    const int t = (barH - MarkSize) / 2;
    whiteMarkRect = QRect(w - 8 * t - SliderWidth, t, MarkSize, MarkSize);
    blackMarkRect = QRect(w - 5 * t, t, MarkSize, MarkSize);
    const int sliderHeight = backgroundSlider->minimumSizeHint().height();
    backgroundSlider->setGeometry(
        QRect(whiteMarkRect.right() + t, (barH - sliderHeight) / 2, SliderWidth, sliderHeight));

    // For w = 800 a cell is 672 / 6 = 112 wide and 112 / 1.8, cut to 62, high.
    const int cw = (w - GridHorizontalMargins) / 6;
    const int ch = static_cast<int>(cw / CellAspect);
    cellSize = QSize(cw, ch);
    // The height left below the bar, counted from the bar's last pixel row, is split evenly above
    // and below the grid.
    gridRect = QRect(GridLeft, (barH - 1) + ((h - barH + 1) - PaletteRows * ch) / 2, PaletteColumns * cw,
        PaletteRows * ch);
}

void MyPaletteFullWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int gray = backgroundSlider->value();
    painter.fillRect(rect(), QColor(gray, gray, gray, 255));

    const QRect exposed = event->region().isEmpty() ? rect() : event->region().boundingRect();
    paintBar(painter, exposed);

    painter.fillRect(whiteMarkRect, Qt::white);
    painter.fillRect(blackMarkRect, Qt::black);
    painter.setPen(OutlineGrey);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(whiteMarkRect);
    painter.drawRect(blackMarkRect);

    // Returning here also spares the settings and database lookups that paintGrid makes for its
    // cells.
    if (isSwatchShown(swatchColor)) {
        painter.setBrush(swatchColor);
        painter.setPen(Qt::NoPen);
        painter.drawRect(gridRect);
        return;
    }
    paintGrid(painter);
}

void MyPaletteFullWidget::paintBar(QPainter& painter, const QRect& exposed)
{
    const int tileWidth = barBackgroundImage.width();
    // A tile of no width would never advance.
    if (!barRect.intersects(exposed) || tileWidth <= 0)
        return;
    // The last tile may run past the right edge, where the painter clips it.
    for (int x = 0; x < width(); x += tileWidth)
        painter.drawImage(QPoint(x, 0), barBackgroundImage);
}

void MyPaletteFullWidget::paintGrid(QPainter& painter)
{
    const QRect& g = gridRect;
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawSoftFrame(painter, g.adjusted(0, 0, GridFrameGrowth, GridFrameGrowth), GridFrame);

    // Smoothing serves the soft frame only; without it the cell outlines stay sharp, one pixel
    // wide.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(OutlineGrey, 0));
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            QColor color;
            painter.setBrush(chipColorAt(QPoint(column, row), color) ? color : QColor(Qt::white));
            // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and
            // height, so neighbouring cells share an outline instead of doubling it.
            painter.drawRect(QRect(g.left() + column * cellSize.width(), g.top() + row * cellSize.height(),
                cellSize.width(), cellSize.height()));
        }
    }
}

} // namespace Quarel
