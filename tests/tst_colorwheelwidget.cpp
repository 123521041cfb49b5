/*
 * Checks a round segment picker of 122 x 122 pixels: which angle hits which segment, what is
 * painted, and which segments mouse and wheel input announce through segmentChangedInteractively.
 * initTestCase() stores five wheels that differ in segment count, start angle, direction and
 * cards, and init() resets their navigation before each test. The tests make a collection current
 * and store segment and mood first, then build the widget and feed it events. Angles are in
 * degrees counter-clockwise from three o'clock and become radians only when handed to the widget.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "database/DBManager.h"
#include "extension/Global.h"
#include "picker/ColorWheelWidget.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/NavigationStart.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// The wheels (one card per listed segment, page index = segment):
//   Clockwise      12 segments, first at 90 deg, CW;  cards in 1-4, 6-12 (none in 5);
//                  segment 2's card is rich, every other card fresh.
//   Anticlockwise  12 segments, first at 0 deg, CCW;  cards in 1-12, all fresh.
//   Unknown         8 segments, first at 45 deg, orientation missing; cards in 1-8, all fresh.
//   NoSegments      "num.of.segments" 0; cards in 1-3.
//   OutOfRange      4 segments; its only card carries segment 9.
const QUuid Clockwise(QStringLiteral("{61000000-0000-0000-0000-000000000061}"));
const QUuid Anticlockwise(QStringLiteral("{62000000-0000-0000-0000-000000000062}"));
const QUuid Unknown(QStringLiteral("{63000000-0000-0000-0000-000000000063}"));
const QUuid NoSegments(QStringLiteral("{64000000-0000-0000-0000-000000000064}"));
const QUuid OutOfRange(QStringLiteral("{65000000-0000-0000-0000-000000000065}"));

// One wheel as written to the database. id also serves as the collection's sort position and as
// the number in its name, so it has to be unique.
struct WheelSpec
{
    qint64 id;
    QUuid uuid;
    int segments;
    int firstAngle;
    // nullptr means that no orientation setting is written, which is a different case from writing
    // an unknown value.
    const char* orientation;
    // Each entry becomes one card. The numbers are not checked against segments, which is what
    // lets OutOfRange hold a card for segment 9 of 4.
    QList<int> cardSegments;
};

const QList<WheelSpec> Wheels {
    { 1, Clockwise, 12, 90, "CW", { 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12 } },
    { 2, Anticlockwise, 12, 0, "CCW", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } },
    { 3, Unknown, 8, 45, nullptr, { 1, 2, 3, 4, 5, 6, 7, 8 } },
    { 4, NoSegments, 0, 0, "CW", { 1, 2, 3 } },
    { 5, OutOfRange, 4, 0, "CW", { 9 } },
};

// One dark colour for the whole background, far from white, so every white pixel in a grab belongs
// to the dot, shaft, triangle or arc.
const QColor WheelColour(30, 30, 30);
const QColor White(255, 255, 255);
// The point angles and radii are measured from. Sampled pixels such as (60, 41), radius 20, are
// counted from it.
const QPointF Centre(60, 61);

// y is subtracted because widget coordinates grow downwards: pointAt(90, 40) is (60, 21) and
// pointAt(0, 40) is (100, 61). Rounding to whole pixels shifts the angle a little, so callers
// choose angles well away from a segment's border.
QPoint pointAt(double degrees, double radius)
{
    const double a = degrees * M_PI / 180.0;
    return QPointF(Centre.x() + std::cos(a) * radius, Centre.y() - std::sin(a) * radius).toPoint();
}

} // namespace

// The widget is built anew in each test, while the database and the settings are shared; that is
// why init() matters to tests that set nothing themselves.
class TestColorWheelWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fixedSize();
    void zones_data();
    void zones();
    void zonesCoverTheWholeTurn_data();
    void zonesCoverTheWholeTurn();
    void pointerStandsOnTheSegmentItHits_data();
    void pointerStandsOnTheSegmentItHits();
    void painting();
    void noSegmentsPaintsOnlyTheDot();
    void pressDragRelease();
    void pressOutsideStartsNothing();
    void pressOnTheCentreTracksWithoutChoosing();
    void pressCorrectsUnderTheMoodFilter();
    void mouseWheel_data();
    void mouseWheel();
    void mouseWheelWithoutAPassingSegmentEmitsNothing_data();
    void mouseWheelWithoutAPassingSegmentEmitsNothing();

private:
    void sendWheel(ColorWheelWidget& widget, const QPoint& angleDelta);

    TestInstallation m_installation;
};

// The inserts run between begin() and commit(), and the commit comes before Global is pointed at
// the folder, so it finds the finished collections.
void TestColorWheelWidget::initTestCase()
{
    CollectionBuilder builder(m_installation.databasePath(QStringLiteral("a.db")));
    builder.begin();
    TestInstallation::addSystemWide(builder);
    builder.addTheme(0, QLatin1String(Theme::KeyOfColorWheelWidgetBackgroundImage),
        encodedPng(QSize(122, 122), WheelColour));
    for (const WheelSpec& wheel : Wheels) {
        builder.addCollection(wheel.id, wheel.uuid, QStringLiteral("Wheel %1").arg(wheel.id), int(wheel.id));
        builder.enableCollection(wheel.id);
        builder.addSetting(wheel.id, QStringLiteral("num.of.segments"), wheel.segments);
        builder.addSetting(wheel.id, QStringLiteral("first.segment.angle"), wheel.firstAngle);
        // Skipped for Unknown, so that the widget has to cope with the setting being absent.
        if (wheel.orientation)
            builder.addSetting(
                wheel.id, QStringLiteral("segment.increment.orientation"), QLatin1String(wheel.orientation));
        for (const int segment : wheel.cardSegments) {
            CollectionBuilder::Page page;
            // Page index and segment are the same number, so every listed segment gets exactly one
            // card of its own.
            page.pageIndex = segment;
            page.segment = segment;
            // The one rich card is what the mood filter tests turn on: under MoodFresh segment 2
            // is empty, under MoodRich it is the only one left.
            page.mood = wheel.uuid == Clockwise && segment == 2 ? MoodRich : MoodFresh;
            builder.mapPage(wheel.id, builder.addPage(page));
        }
    }
    builder.commit();
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    QCOMPARE(Global::InitializePrerequisites(QString(), m_installation.dataFolder()), 0);
}

// Every wheel is reset, not just the current one, because tests store segments and mood filters
// for several of them. painting() sets no segment and relies on starting at 1.
void TestColorWheelWidget::init()
{
    for (const WheelSpec& wheel : Wheels)
        storeNavigationStart(wheel.uuid);
    CurrentCollection::makeCurrent(Clockwise);
}

// Sends a single wheel step over the centre with an empty pixel delta, leaving angleDelta as the
// only movement. sendEvent() returns after the event is handled, so callers can count signals at
// once.
void TestColorWheelWidget::sendWheel(ColorWheelWidget& widget, const QPoint& angleDelta)
{
    QWheelEvent event(QPointF(60, 61), widget.mapToGlobal(QPointF(60, 61)), QPoint(), angleDelta,
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Minimum, maximum and hint are equal, so no layout can stretch the widget; the fixed pixel
// positions in the other tests depend on that.
void TestColorWheelWidget::fixedSize()
{
    ColorWheelWidget widget(nullptr);
    QCOMPARE(widget.sizeHint(), QSize(122, 122));
    QCOMPARE(widget.minimumSize(), QSize(122, 122));
    QCOMPARE(widget.maximumSize(), QSize(122, 122));
}

// Angles in degrees, counter-clockwise from three o'clock; 0: no segment is hit.
void TestColorWheelWidget::zones_data()
{
    // A segment reaches half its width to each side of its centre. Clockwise has 30 degrees per
    // segment, with segment n centred at 90 - 30 * (n - 1): segment 4 sits at 0 and covers 345 to
    // 15, so it crosses the point where angles start again.
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("segment");
    QTest::newRow("CW: 1 at twelve o'clock") << Clockwise << 90.0 << 1;
    QTest::newRow("CW: 2 right of it") << Clockwise << 60.0 << 2;
    QTest::newRow("CW: 4 at three o'clock") << Clockwise << 0.0 << 4;
    QTest::newRow("CW: 4 just below three") << Clockwise << 350.0 << 4;
    QTest::newRow("CW: 4 just above three") << Clockwise << 10.0 << 4;
    // Segment 5 is centred at 90 - 120 = -30, that is 330. It keeps its place on the wheel but
    // answers 0.
    QTest::newRow("CW: 5 has no cards") << Clockwise << 330.0 << 0;
    QTest::newRow("CW: 7 at six o'clock") << Clockwise << 270.0 << 7;
    QTest::newRow("CW: 10 at nine o'clock") << Clockwise << 180.0 << 10;
    QTest::newRow("CW: 12 left of 1") << Clockwise << 120.0 << 12;
    // Segment 1 is centred at 0 and reaches 15 degrees each way, so 14 and 346 lie one degree
    // inside its two borders.
    QTest::newRow("CCW: 1 around three o'clock, above") << Anticlockwise << 14.0 << 1;
    QTest::newRow("CCW: 1 around three o'clock, below") << Anticlockwise << 346.0 << 1;
    QTest::newRow("CCW: 2") << Anticlockwise << 30.0 << 2;
    QTest::newRow("CCW: 4 at twelve o'clock") << Anticlockwise << 90.0 << 4;
    QTest::newRow("CCW: 12 below three") << Anticlockwise << 330.0 << 12;
    // Eight segments are 45 degrees wide and start at 45. Segment 8 is centred at 45 + 7 * 45 =
    // 360, which is 0 again.
    QTest::newRow("unknown: 1 at 45") << Unknown << 45.0 << 1;
    QTest::newRow("unknown: 2 turns like CCW") << Unknown << 90.0 << 2;
    QTest::newRow("unknown: 8 at 0") << Unknown << 0.0 << 8;
    QTest::newRow("no segments") << NoSegments << 90.0 << 0;
}

// The collection is made current before the widget is built, as nothing afterwards tells the
// widget about a switch.
void TestColorWheelWidget::zones()
{
    QFETCH(QUuid, collection);
    QFETCH(double, degrees);
    CurrentCollection::makeCurrent(collection);
    ColorWheelWidget widget(nullptr);
    QTEST(widget.segmentAt(degrees * M_PI / 180.0), "segment");
}

// Every angle hits a segment when every segment has cards: no dead part of the wheel.
void TestColorWheelWidget::zonesCoverTheWholeTurn_data()
{
    // Clockwise is left out because its segment 5 has no cards and so leaves a gap of 30 degrees.
    QTest::addColumn<QUuid>("collection");
    QTest::newRow("CCW from 0") << Anticlockwise;
    QTest::newRow("unknown from 45") << Unknown;
}

void TestColorWheelWidget::zonesCoverTheWholeTurn()
{
    QFETCH(QUuid, collection);
    CurrentCollection::makeCurrent(collection);
    ColorWheelWidget widget(nullptr);
    // Zones stay within 0 and a full turn. A segment that crosses 0, such as 345 to 15, therefore
    // cannot be one interval and needs a zone at each end.
    for (const auto& zone : widget.segmentZones()) {
        QVERIFY(zone.first.lower() >= 0.0);
        QVERIFY(zone.first.upper() <= 2 * M_PI);
    }
    // Whole tenths are counted and divided, so no rounding error builds up over 3600 steps. The
    // steps also land on borders such as 15.0 and 22.5 degrees, where a gap between neighbours
    // would show.
    for (int tenth = 0; tenth < 3600; ++tenth)
        QVERIFY2(
            widget.segmentAt(tenth / 10.0 * M_PI / 180.0) > 0, qPrintable(QString::number(tenth / 10.0)));
}

// The pointer painted for each segment points into that segment's hit zone: a press on the
// pointer chooses what it shows, whatever the orientation.
void TestColorWheelWidget::pointerStandsOnTheSegmentItHits_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::newRow("CW") << Clockwise;
    QTest::newRow("CCW") << Anticlockwise;
    QTest::newRow("unknown") << Unknown;
}

// For each segment the pointer is painted, found again in the picture and pressed, which compares
// the painting with the hit test without repeating the angle formula of either.
void TestColorWheelWidget::pointerStandsOnTheSegmentItHits()
{
    QFETCH(QUuid, collection);
    CurrentCollection::makeCurrent(collection);
    ColorWheelWidget widget(nullptr);
    QVector<int> segments;
    QCOMPARE(DBManager::GetValidSegments(collection, segments), 0);
    for (const int segment : segments) {
        // The widget already exists, so the following grab has to paint from the newly stored
        // segment.
        Settings::setSegmentIndex(collection, segment);
        const QImage image = grabbed(widget);
        // The white pixels of the shaft between radius 20 and 30 give its direction.
        QPointF sum;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The ring from 20 to 30 lies outside the centre dot and inside the triangle and
                // the arc, so only the shaft has white pixels there.
                const double r = std::hypot(x - Centre.x(), y - Centre.y());
                if (r >= 20 && r <= 30 && colourNear(image.pixelColor(x, y), White, 40)) {
                    sum += QPointF(x, y);
                    ++count;
                }
            }
        // Guards the division below: without any white pixel the average would have no meaning.
        QVERIFY(count > 0);
        // The average lies on the shaft at a radius of about 25. For a pointer straight up that is
        // near (60, 36), where rounding to a pixel moves the angle by far less than half a
        // segment.
        const QPointF shaft = sum / count;
        // A new spy for every segment, so the count starts at 0 each time.
        QSignalSpy chosen(&widget, &ColorWheelWidget::segmentChangedInteractively);
        QTest::mousePress(&widget, Qt::LeftButton, {}, shaft.toPoint());
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, shaft.toPoint());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), segment);
    }
}

// Clockwise wheel, segment 1: pointer straight up, arc from 75 to 105 degrees at radius 48.
void TestColorWheelWidget::painting()
{
    ColorWheelWidget widget(nullptr);
    // The samples go up the column x = 60, where the radius is 61 - y: 20 on the shaft at y 41, 42
    // in the triangle at y 19 and 48 on the arc at y 13.
    const QImage image = grabbed(widget);
    QCOMPARE_PIXEL(image, 2, 2, WheelColour); // wheel image
    QCOMPARE_PIXEL(image, 60, 61, White); // centre dot
    QCOMPARE_PIXEL(image, 64, 61, White); // centre dot, radius 6
    QCOMPARE_PIXEL(image, 60, 41, White); // shaft
    QCOMPARE_PIXEL(image, 60, 19, White); // triangle, near its tip at radius 44
    QCOMPARE_PIXEL(image, 63, 24, White); // triangle, towards its base corner
    QCOMPARE_PIXEL(image, 57, 24, White); // triangle, the other base corner
    QCOMPARE_PIXEL(image, 60, 13, White); // arc over the segment's centre
    // 78 degrees is 12 from the centre at 90 and so within the 15 on each side. The 65 used next
    // is 25 away and must show the background.
    const QPoint arcEnd = pointAt(78, 48);
    QCOMPARE_PIXEL(image, arcEnd.x(), arcEnd.y(), White); // arc near its end
    const QPoint beyondArc = pointAt(65, 48);
    QCOMPARE_PIXEL(image, beyondArc.x(), beyondArc.y(), WheelColour); // beyond the segment
    const QPoint aside = pointAt(180, 30);
    QCOMPARE_PIXEL(image, aside.x(), aside.y(), WheelColour); // no pointer to the left

    // Three o'clock is the centre of segment 4, so the same radii now run along y = 61: x 90, 100
    // and 108 are at 30, 40 and 48. The last check makes sure that the old shaft is gone.
    Settings::setSegmentIndex(Clockwise, 4); // three o'clock
    const QImage turned = grabbed(widget);
    QCOMPARE_PIXEL(turned, 90, 61, White);
    QCOMPARE_PIXEL(turned, 100, 61, White); // triangle
    QVERIFY2(
        colourNear(turned.pixelColor(108, 61), White, 10), describePixel(turned, QPoint(108, 61))); // arc
    QCOMPARE_PIXEL(turned, 60, 41, WheelColour);
}

// This wheel does have cards in 1 to 3, so the missing zones follow from the segment count of 0
// and not from a lack of cards.
void TestColorWheelWidget::noSegmentsPaintsOnlyTheDot()
{
    CurrentCollection::makeCurrent(NoSegments);
    ColorWheelWidget widget(nullptr);
    QVERIFY(widget.segmentZones().isEmpty());
    const QImage image = grabbed(widget);
    QCOMPARE_PIXEL(image, 60, 61, White);
    const QRect white = boundingBoxOf(image, White, 40);
    // A dot of radius 6 is about 13 pixels across; the limit of 14 leaves room for its soft edge
    // but none for a shaft.
    QVERIFY2(white.width() <= 14 && white.height() <= 14, "only the centre dot is white");

    QSignalSpy chosen(&widget, &ColorWheelWidget::segmentChangedInteractively);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, pointAt(90, 40));
    sendWheel(widget, QPoint(0, -120));
    QCOMPARE(chosen.count(), 0);
}

// Tracking starts with the press, outlasts a card-less segment and a trip outside the circle, and
// ends with the release. Repeats are not filtered out, so the list must read 1, 1, 4, 2.
void TestColorWheelWidget::pressDragRelease()
{
    ColorWheelWidget widget(nullptr);
    QSignalSpy chosen(&widget, &ColorWheelWidget::segmentChangedInteractively);
    QTest::mousePress(&widget, Qt::LeftButton, {}, pointAt(90, 40)); // 1
    QTest::mouseMove(&widget, pointAt(92, 30)); // 1 again: sent on every step
    QTest::mouseMove(&widget, pointAt(0, 40)); // 4
    QTest::mouseMove(&widget, pointAt(330, 40)); // 5: no cards, nothing
    QTest::mouseMove(&widget, QPoint(2, 2)); // outside the hit circle
    QTest::mouseMove(&widget, pointAt(60, 50)); // back inside: 2
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, pointAt(60, 50));
    QTest::mouseMove(&widget, pointAt(180, 40)); // after the release: nothing
    QList<int> segments;
    for (const auto& arguments : chosen)
        segments << arguments.at(0).toInt();
    QCOMPARE(segments, (QList<int> { 1, 1, 4, 2 }));
}

// Where the press lands decides: (2, 2) is about 83 from the centre, so moving to a valid spot
// afterwards still selects nothing. The right button starts nothing even on a segment.
void TestColorWheelWidget::pressOutsideStartsNothing()
{
    ColorWheelWidget widget(nullptr);
    QSignalSpy chosen(&widget, &ColorWheelWidget::segmentChangedInteractively);
    QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(2, 2)); // corner, radius > 57
    QTest::mouseMove(&widget, pointAt(90, 40));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, pointAt(90, 40));
    QTest::mousePress(&widget, Qt::RightButton, {}, pointAt(90, 40)); // right button
    QTest::mouseMove(&widget, pointAt(0, 40));
    QTest::mouseRelease(&widget, Qt::RightButton, {}, pointAt(0, 40));
    QCOMPARE(chosen.count(), 0);
}

// The exact centre has no direction and so names no segment, yet the press still begins a drag,
// and the first move away from it selects.
void TestColorWheelWidget::pressOnTheCentreTracksWithoutChoosing()
{
    ColorWheelWidget widget(nullptr);
    QSignalSpy chosen(&widget, &ColorWheelWidget::segmentChangedInteractively);
    QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(60, 61));
    QCOMPARE(chosen.count(), 0);
    QTest::mouseMove(&widget, pointAt(270, 40));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 7);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, pointAt(270, 40));
}

// Under the fresh filter segment 2 (a rich card only) is corrected to 3.
void TestColorWheelWidget::pressCorrectsUnderTheMoodFilter()
{
    Settings::setMoodFilter(Clockwise, MoodFresh);
    ColorWheelWidget widget(nullptr);
    QSignalSpy chosen(&widget, &ColorWheelWidget::segmentChangedInteractively);
    // The click at 60 degrees hits segment 2. One signal for press and release together shows that
    // only the corrected segment is sent, not the one that was hit first.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, pointAt(60, 40));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 3);
}

void TestColorWheelWidget::mouseWheel_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("current");
    QTest::addColumn<Mood>("mood");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("expected");
    const QPoint down(0, -120);
    const QPoint up(0, 120);
    // A negative delta goes to the next higher number and a positive one to the next lower,
    // wrapping at both ends, whichever way the wheel turns on screen.
    QTest::newRow("down steps forward") << Anticlockwise << 3 << MoodAll << down << 4;
    QTest::newRow("up steps backward") << Anticlockwise << 3 << MoodAll << up << 2;
    QTest::newRow("down from the last wraps to 1") << Anticlockwise << 12 << MoodAll << down << 1;
    QTest::newRow("up from 1 wraps to the last") << Anticlockwise << 1 << MoodAll << up << 12;
    QTest::newRow("horizontal delta when y is 0") << Anticlockwise << 3 << MoodAll << QPoint(-120, 0) << 4;
    QTest::newRow("skips a segment without cards") << Clockwise << 4 << MoodAll << down << 6;
    QTest::newRow("skips a segment the filter empties") << Clockwise << 1 << MoodFresh << down << 3;
    // Going back from 6, segment 5 has no card, so the step ends on 4, whose card is fresh.
    QTest::newRow("back over both") << Clockwise << 6 << MoodFresh << up << 4;
    // No card on this wheel is calm, so the search finds nothing; the plain step from 1 to 2 is
    // then sent instead of no signal.
    QTest::newRow("no admitted card at all: first step") << Clockwise << 1 << MoodCalm << down << 2;
    // Only segment 2 has a rich card: twelve steps, the wrap from 1 to 12 among them, come back to it.
    QTest::newRow("a whole turn up, over the wrap at 0") << Clockwise << 2 << MoodRich << up << 2;
}

// Segment and filter are stored before the widget is built. One wheel step must give exactly one
// signal, however many segments it skips.
void TestColorWheelWidget::mouseWheel()
{
    QFETCH(QUuid, collection);
    QFETCH(int, current);
    QFETCH(Mood, mood);
    QFETCH(QPoint, delta);
    CurrentCollection::makeCurrent(collection);
    Settings::setSegmentIndex(collection, current);
    Settings::setMoodFilter(collection, mood);
    ColorWheelWidget widget(nullptr);
    QSignalSpy chosen(&widget, &ColorWheelWidget::segmentChangedInteractively);
    sendWheel(widget, delta);
    QCOMPARE(chosen.count(), 1);
    QTEST(chosen.at(0).at(0).toInt(), "expected");
}

void TestColorWheelWidget::mouseWheelWithoutAPassingSegmentEmitsNothing_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QPoint>("delta");
    QTest::newRow("no delta") << Anticlockwise << QPoint(0, 0);
    // Segments 1 to 4 hold no card, as the only one sits in 9, so the search has to give up after
    // its turn. Unlike the calm row above, there is no plain step to fall back on.
    QTest::newRow("cards outside the segment range") << OutOfRange << QPoint(0, -120);
    QTest::newRow("no segments") << NoSegments << QPoint(0, 120);
}

void TestColorWheelWidget::mouseWheelWithoutAPassingSegmentEmitsNothing()
{
    QFETCH(QUuid, collection);
    QFETCH(QPoint, delta);
    CurrentCollection::makeCurrent(collection);
    ColorWheelWidget widget(nullptr);
    QSignalSpy chosen(&widget, &ColorWheelWidget::segmentChangedInteractively);
    sendWheel(widget, delta);
    QCOMPARE(chosen.count(), 0);
}

// Supplies a main() that creates a QApplication first, which widgets need before they can be
// constructed.
QTEST_MAIN(TestColorWheelWidget)
#include "tst_colorwheelwidget.moc"
