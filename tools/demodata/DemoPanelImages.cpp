/*
 * Paints the small control images of a panel and pairs each with its theme key. A picture is a
 * function that takes a painter; drawn gives it a fresh transparent canvas, runs it and returns
 * the PNG bytes. Pictures that come in variants (arrows, moods, roll buttons) are built by
 * functions that return a closure holding the variant's choices. The drawings use fixed
 * coordinates, so each must be paired with the canvas size it was laid out for.
 */
#include "DemoPanelImages.h"

#include "config/Theme.h"

#include <QBuffer>
#include <QConicalGradient>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

using Quarel::Theme;

namespace {

constexpr QSize WheelSize(122, 122);
// With the outer radius of 57 the wheel spans x 3 to 117 and y 4 to 118, inside the 122 pixel
// canvas. A change to the centre or radius has to keep it within those bounds.
const QPointF WheelCentre(60, 61);
constexpr double WheelOuterRadius = 57;
constexpr double WheelInnerRadius = 24;
constexpr QSize BarSize(234, 30);
constexpr QSize ArrowSize(10, 6);
constexpr QSize MoodSize(23, 21);
constexpr QSize TickSize(12, 11);
constexpr QSize DisabledSize(11, 11);
constexpr QSize IconSize(16, 16);
constexpr QSize MadeToOrderSize(96, 50);
const QColor Light(235, 238, 242);
const QColor Dim(160, 166, 178);

using Drawing = std::function<void(QPainter&)>;

// Each call makes its own painter, so a drawing may leave pen, brush and font changed without
// affecting the next one. Anything drawn outside `size` is clipped.
QByteArray drawn(const QSize& size, const Drawing& draw)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Painting is ended before the image is read for saving, so no drawing is still pending on it.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A hue ring whose hue equals its angle, counter-clockwise from three o'clock, round a dark hub.
void drawWheel(QPainter& painter)
{
    // Start angle 0 is three o'clock and conical gradients run counter-clockwise, which makes
    // angle and hue equal: step 3 lies at 0.25 of the turn, twelve o'clock, with hue 90. Step 12
    // wraps to hue 0 and closes the ring.
    QConicalGradient hues(WheelCentre, 0);
    for (int step = 0; step <= 12; ++step)
        hues.setColorAt(step / 12.0, QColor::fromHsv((step * 30) % 360, 170, 225));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawEllipse(WheelCentre, WheelOuterRadius, WheelOuterRadius);
    // The hub is painted over the full disc, which is what turns the disc into a ring.
    painter.setBrush(QColor(52, 56, 66));
    painter.drawEllipse(WheelCentre, WheelInnerRadius, WheelInnerRadius);
}

void drawBar(QPainter& painter)
{
    QLinearGradient shade(0, 0, 0, BarSize.height());
    shade.setColorAt(0.0, QColor(86, 94, 110));
    shade.setColorAt(1.0, QColor(58, 64, 78));
    painter.fillRect(QRect(QPoint(0, 0), BarSize), shade);
    painter.setPen(QColor(40, 44, 54));
    // The last pixel row is height - 1 = 29; a line at y = 30 would fall outside the canvas.
    painter.drawLine(0, BarSize.height() - 1, BarSize.width(), BarSize.height() - 1);
}

Drawing arrow(bool up)
{
    // The flag is captured by value because the closure runs after this function has returned.
    return [up](QPainter& painter) {
        const double w = ArrowSize.width();
        const double h = ArrowSize.height();
        // Y grows downwards, so the up arrow has its base at y = 6 and its tip at (5, 0); the down
        // arrow swaps the two.
        const QPolygonF shape = up ? QPolygonF { { 0, h }, { w, h }, { w / 2, 0 } }
                                   : QPolygonF { { 0, 0 }, { w, 0 }, { w / 2, h } };
        painter.setPen(Qt::NoPen);
        painter.setBrush(Light);
        painter.drawPolygon(shape);
    };
}

Drawing mood(const QColor& colour, bool selected)
{
    return [colour, selected](QPainter& painter) {
        // The inset leaves room for the outline. The face runs from 1.5 to 21.5 across, and the 2
        // pixel selected pen adds 1 on either side, giving 0.5 to 22.5 within a width of 23.
        const QRectF face(1.5, 1.5, MoodSize.width() - 3, MoodSize.height() - 3);
        painter.setPen(selected ? QPen(Qt::white, 2) : QPen(colour.darker(140), 1));
        painter.setBrush(colour);
        painter.drawRoundedRect(face, 4, 4);
    };
}

void drawTick(QPainter& painter)
{
    painter.setPen(QPen(Light, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The round caps reach 1 pixel past the end points, so the right end at 10.5 comes to 11.5,
    // still inside the 12 pixel width.
    painter.drawPolyline(QPolygonF { { 1.5, 5.5 }, { 4.5, 9 }, { 10.5, 1.5 } });
}

void drawDisabledMark(QPainter& painter)
{
    painter.setPen(QPen(QColor(210, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2, 2), QPointF(9, 9));
    painter.drawLine(QPointF(9, 2), QPointF(2, 9));
}

void drawGlass(QPainter& painter)
{
    painter.setPen(QPen(Light, 2));
    // Without a brush the lens stays transparent and the widget behind shows through it.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    painter.setPen(QPen(Light, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The handle starts just outside the middle of the lens rim, which lies at about 9.7 on the
    // diagonal, and its thick stroke covers the gap.
    painter.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
}

Drawing roll(bool forward, bool down)
{
    return [forward, down](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(down ? QColor(Qt::white) : Dim);
        // The two triangles mirror each other about x = 8, the middle of the icon: 4 becomes 12
        // and 13 becomes 3. Moving a point in one means moving its mirror in the other.
        const QPolygonF shape = forward ? QPolygonF { { 4, 3 }, { 13, 8 }, { 4, 13 } }
                                        : QPolygonF { { 12, 3 }, { 3, 8 }, { 12, 13 } };
        painter.drawPolygon(shape);
    };
}

void drawDeviceButton(QPainter& painter)
{
    painter.setPen(QPen(Light, 1.5));
    painter.setBrush(QColor(90, 170, 220));
    painter.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 3, 3);
    painter.setBrush(Light);
    painter.drawEllipse(QPointF(8, 11), 1.5, 1.5);
}

// Grey hatching with the letters "MTO".
void drawMadeToOrder(QPainter& painter)
{
    painter.fillRect(QRect(QPoint(0, 0), MadeToOrderSize), QColor(70, 74, 84));
    painter.setPen(QPen(QColor(100, 106, 118), 3));
    // Each line climbs from the bottom edge to the top at 45 degrees. Starting at -50 rather than
    // 0 covers the upper left corner, since the line from x = -50 leaves the canvas at (0, 0) and
    // the following ones cross that corner.
    for (int x = -MadeToOrderSize.height(); x < MadeToOrderSize.width(); x += 10)
        painter.drawLine(x, MadeToOrderSize.height(), x + MadeToOrderSize.height(), 0);
    QFont font;
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Light);
    painter.drawText(QRect(QPoint(0, 0), MadeToOrderSize), Qt::AlignCenter, QStringLiteral("MTO"));
}

} // namespace

QByteArray demoMadeToOrderImage()
{
    // Kept out of the list of panel images, so a caller adds it under a key of its own choice.
    return drawn(MadeToOrderSize, drawMadeToOrder);
}

QList<QPair<QString, QByteArray>> demoPanelThemeImages()
{
    const auto key = [](const char* name) { return QLatin1String(name); };
    QList<QPair<QString, QByteArray>> images {
        { key(Theme::KeyOfWidgetBarBackgroundImage), drawn(BarSize, drawBar) },
        { key(Theme::KeyOfDropDownArrowDownImage), drawn(ArrowSize, arrow(false)) },
        { key(Theme::KeyOfDropDownArrowUpImage), drawn(ArrowSize, arrow(true)) },
        { key(Theme::KeyOfCapsureButtonImage), drawn(IconSize, drawDeviceButton) },
        { key(Theme::KeyOfColorWheelWidgetBackgroundImage), drawn(WheelSize, drawWheel) },
        { key(Theme::KeyOfTickNormalImage), drawn(TickSize, drawTick) },
        { key(Theme::KeyOfMoodDisabledImage), drawn(DisabledSize, drawDisabledMark) },
        { key(Theme::KeyOfSearchWidgetMagnifyingGlassImage), drawn(IconSize, drawGlass) },
        { key(Theme::KeyOfRollBackwardNormalImage), drawn(IconSize, roll(false, false)) },
        { key(Theme::KeyOfRollBackwardDownImage), drawn(IconSize, roll(false, true)) },
        { key(Theme::KeyOfRollForwardNormalImage), drawn(IconSize, roll(true, false)) },
        { key(Theme::KeyOfRollForwardDownImage), drawn(IconSize, roll(true, true)) },
    };
    // Each entry holds the normal key, the selected key and the colour both images share.
    const QList<std::tuple<const char*, const char*, QColor>> moods {
        { Theme::KeyOfMoodFreshNormalImage, Theme::KeyOfMoodFreshSelectedImage, QColor(120, 200, 120) },
        { Theme::KeyOfMoodWarmNormalImage, Theme::KeyOfMoodWarmSelectedImage, QColor(230, 150, 80) },
        { Theme::KeyOfMoodCalmNormalImage, Theme::KeyOfMoodCalmSelectedImage, QColor(110, 160, 220) },
        { Theme::KeyOfMoodRichNormalImage, Theme::KeyOfMoodRichSelectedImage, QColor(150, 70, 140) },
        { Theme::KeyOfMoodOffwhiteNormalImage, Theme::KeyOfMoodOffwhiteSelectedImage, QColor(240, 235, 220) },
        { Theme::KeyOfMoodNeutralNormalImage, Theme::KeyOfMoodNeutralSelectedImage, QColor(160, 160, 150) },
    };
    // The two images of a mood differ in their outline alone. Six moods add 12 entries to the 12
    // above, 24 in all.
    for (const auto& [normal, selected, colour] : moods) {
        images.append({ key(normal), drawn(MoodSize, mood(colour, false)) });
        images.append({ key(selected), drawn(MoodSize, mood(colour, true)) });
    }
    return images;
}
