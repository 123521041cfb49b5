/*
 * Turns positions on a round wheel into segment numbers and draws a pointer at the current one.
 * prepareForCollection() reads a collection's segment layout, and buildZones() cuts the circle
 * into angle intervals from it. A press, or a move while trackingMouse is set, goes through
 * chooseSegmentAt() to segmentAt(); the result leaves as a signal and is not kept here. Painting
 * and input take the current collection from Settings but the geometry from the last
 * prepareForCollection(), so that call has to follow every switch of collection.
 */
#include "picker/ColorWheelWidget.h"

#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "inc/Angles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace Quarel {

const QSize ColorWheelWidget::s_fixedSize(122, 122);

namespace {

const QPointF WheelCenter(60, 61);
constexpr double DotRadius = 6;
constexpr double HitRadius = 57;
constexpr double PointerRadius = 45;
constexpr double RimRadius = 48;
// The pointer's shaft stops short of its tip; the tip's base lies further in, half as wide as
// a twentieth of a turn on either side.
constexpr double ShaftShortening = 5;
constexpr double TipShortening = 1;
// With a pointer radius of 45 the shaft ends at 40, the tip's point lies at 44 and its base
// corners at 36. The shaft must reach past the base, or a gap would show.
constexpr double TipBaseShortening = 9;
constexpr double TipHalfAngle = Pi / 20;
constexpr int ShaftWidth = 3;
constexpr int ArcWidth = 2;
constexpr int SixteenthsPerDegree = 16;
const QColor PointerColor(255, 255, 255, 255);

// fmod() keeps the sign of its first argument, so a negative remainder needs one more turn: -pi/2
// becomes 3pi/2, while 5pi/2 becomes pi/2.
double normalisedAngle(double angle)
{
    const double wrapped = std::fmod(angle, TwoPi);
    return wrapped < 0 ? wrapped + TwoPi : wrapped;
}

double degrees(double radians)
{
    return radians * 180.0 / Pi;
}

} // namespace

ColorWheelWidget::ColorWheelWidget(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(s_fixedSize);
    setMaximumSize(s_fixedSize);
    setFixedSize(s_fixedSize);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    // Comes after the size is fixed, because the background image is requested in size().
    prepareForCollection(Settings::uuidOfLastUsedCollection());
}

QSize ColorWheelWidget::sizeHint() const
{
    return s_fixedSize;
}

QSize ColorWheelWidget::minimumSizeHint() const
{
    return s_fixedSize;
}

void ColorWheelWidget::prepareForCollection(const QUuid& collectionId)
{
    wheelBackgroundImage
        = Theme::getImageByKey(QLatin1String(Theme::KeyOfColorWheelWidgetBackgroundImage), size());
    // buildZones() only appends, so without this the previous collection's zones would stay and be
    // found first.
    segmentIntervals.clear();
    DBManager::GetValidSegments(collectionId, validSegments);
    wheelCenter = WheelCenter;
    dotRadius = DotRadius;
    hitRadius = HitRadius;
    pointerRadius = PointerRadius;
    rimRadius = RimRadius;
    firstSegmentRadians = CollectionSettings::firstSegmentAngle(collectionId) * Pi / 180.0;
    segmentCount = CollectionSettings::numOfSegments(collectionId);
    orientation = CollectionSettings::segmentIncrementOrientation(collectionId);
    // Without segments the span is 0 instead of a division by zero; buildZones() then adds nothing
    // and paintEvent() stops after the dot.
    segmentSpan = segmentCount > 0 ? TwoPi / segmentCount : 0.0;
    buildZones();
}

void ColorWheelWidget::selectedCollectionChanged(QUuid collectionId)
{
    prepareForCollection(collectionId);
}

// An unknown orientation turns like CCW for both the zones and the pointer, so that a press on
// the pointer always hits the segment it shows.
int ColorWheelWidget::turn() const
{
    return orientation == CW ? -1 : 1;
}

// Segment i is centred at the first angle + (i - 1) spans in the turn direction. Zones start in
// [0, 2pi); a zone reaching past 2pi continues from 0.
void ColorWheelWidget::buildZones()
{
    for (int segment = 1; segment <= segmentCount; ++segment) {
        if (!validSegments.contains(segment))
            continue;
        const double centre = firstSegmentRadians + turn() * (segment - 1) * segmentSpan;
        // With 8 segments and a first angle of 0, segment 1 is centred at 0: start wraps from
        // -pi/8 to 15pi/8 and end is 17pi/8. That is past 2pi, so the zone becomes 15pi/8 to 2pi
        // plus 0 to pi/8.
        const double start = normalisedAngle(centre - segmentSpan / 2);
        const double end = start + segmentSpan;
        if (end <= TwoPi) {
            segmentIntervals.append({ AngleInterval::closed(start, end), segment });
        } else {
            segmentIntervals.append({ AngleInterval::closed(start, TwoPi), segment });
            segmentIntervals.append({ AngleInterval::closed(0.0, end - TwoPi), segment });
        }
    }
}

int ColorWheelWidget::segmentAt(double angle) const
{
    for (const SegmentZone& zone : segmentIntervals) {
        if (boost::icl::contains(zone.first, angle))
            return zone.second;
    }
    return 0;
}

void ColorWheelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, wheelBackgroundImage);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    const double cx = wheelCenter.x();
    const double cy = wheelCenter.y();
    painter.setBrush(PointerColor);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(cx - dotRadius, cy - dotRadius, 2 * dotRadius + 1, 2 * dotRadius + 1));
    if (segmentCount <= 0)
        return;

    const int segment = Settings::segmentIndex(Settings::uuidOfLastUsedCollection());
    const double a = firstSegmentRadians + (segment - 1) * segmentSpan * turn();
    // Screen y grows downwards while angles run counter-clockwise, hence the minus: pi/2 at radius
    // 45 gives (60, 16), straight above the centre.
    const auto onRay = [cx, cy](double angle, double radius) {
        return QPointF(cx + std::cos(angle) * radius, cy - std::sin(angle) * radius);
    };

    painter.setPen(QPen(PointerColor, ShaftWidth));
    painter.drawLine(QPointF(cx, cy), onRay(a, pointerRadius - ShaftShortening));

    painter.setPen(QPen(PointerColor, 0));
    const QPointF tip[] = {
        onRay(a, pointerRadius - TipShortening),
        onRay(a + TipHalfAngle, pointerRadius - TipBaseShortening),
        onRay(a - TipHalfAngle, pointerRadius - TipBaseShortening),
    };
    painter.drawPolygon(tip, 3, Qt::OddEvenFill);

    painter.setPen(QPen(PointerColor, ArcWidth));
    // drawArc() takes sixteenths of a degree, positive counter-clockwise like the angles here.
    // Fractions of a degree are dropped before scaling: 7 segments span 51.43 degrees, which
    // becomes 51 and then 816.
    const int startAngle = int(degrees(a - segmentSpan / 2)) * SixteenthsPerDegree;
    const int spanAngle = int(degrees(segmentSpan)) * SixteenthsPerDegree;
    painter.drawArc(
        QRectF(cx - rimRadius, cy - rimRadius, 2 * rimRadius, 2 * rimRadius), startAngle, spanAngle);
}

void ColorWheelWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || trackingMouse)
        return;
    const QPointF offset = event->position() - wheelCenter;
    if (std::hypot(offset.x(), offset.y()) > hitRadius)
        return;
    // Set even when the press finds no segment, so a drag that starts on a gap can still reach a
    // valid one. Moves also arrive with no button held; this flag keeps them from choosing.
    trackingMouse = true;
    chooseSegmentAt(event->position());
}

void ColorWheelWidget::mouseReleaseEvent(QMouseEvent*)
{
    trackingMouse = false;
}

void ColorWheelWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (trackingMouse)
        chooseSegmentAt(event->position());
}

void ColorWheelWidget::chooseSegmentAt(const QPointF& position)
{
    const double dx = position.x() - wheelCenter.x();
    const double up = wheelCenter.y() - position.y();
    const double r = std::hypot(dx, up);
    // A drag may leave the circle and come back, since tracking goes on meanwhile. The exact
    // centre has no direction and is skipped.
    if (r > hitRadius || r == 0.0)
        return;
    const int hit = segmentAt(normalisedAngle(std::atan2(up, dx)));
    if (hit == 0)
        return;
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    int corrected = hit;
    // The lookup may change corrected, which starts as the hit, so the signal can carry another
    // segment than the one under the mouse.
    DBManager::FindFirstCardInSegmentAndCorrectSegmentIfNecessary(
        collection, hit, Settings::moodFilter(collection), Settings::exteriorFilter(collection), corrected);
    emit segmentChangedInteractively(corrected);
}

// One step to the next segment, in the turn's direction, whose own cards pass the filters; a
// full turn without one emits nothing.
void ColorWheelWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int amount = delta.y() != 0 ? delta.y() : delta.x();
    if (amount == 0 || segmentCount <= 0)
        return;
    const int step = amount < 0 ? 1 : -1;
    const QUuid collection = Settings::uuidOfLastUsedCollection();
    const Mood mood = Settings::moodFilter(collection);
    const bool exterior = Settings::exteriorFilter(collection);
    int segment = Settings::segmentIndex(collection);
    // The first try is the neighbour and the last the starting segment itself: with 8 segments,
    // from 3 and a step of 1, the order is 4 to 8, then 1, 2 and 3.
    for (int tries = 0; tries < segmentCount; ++tries) {
        segment += step;
        if (segment <= 0)
            segment = segmentCount;
        else if (segment > segmentCount)
            segment = 1;
        int corrected = segment;
        DBManager::FindFirstCardInSegmentAndCorrectSegmentIfNecessary(
            collection, segment, mood, exterior, corrected);
        // A changed number means the lookup settled on another segment, so this one is passed
        // over; chooseSegmentAt() accepts such a change instead.
        if (corrected == segment) {
            emit segmentChangedInteractively(segment);
            return;
        }
    }
}

} // namespace Quarel
