// The main widget's navigation slots through the settings store, on the cards of
// CardsFixture (see its header for the table of cards).

#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/ColorEntry.h"
#include "database/DBStructure.h"
#include "extension/Global.h"
#include "pages/ColorSchemerWidget.h"
#include "pages/ProductsWidget.h"
#include "picker/CardRollerWidget.h"
#include "picker/ColorWheelWidget.h"
#include "picker/MainWidget.h"
#include "picker/MoodSelectWidget.h"
#include "picker/SearchWidget.h"
#include "picker/TabBarWidget.h"

#include "support/CardsFixture.h"
#include "support/NavigationStart.h"
#include "support/PaintCounter.h"
#include "support/TestPicker.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace Quarel;

namespace {

// Navigation state of one collection as the store holds it.
struct State
{
    // Stored apart from the page and may differ from the segment of the shown card: after the
    // wheel picks an empty segment 2, the store holds segment 2 with page 3.
    int segment;
    int page;
    int row;
    // Kept as int so that it prints and compares plainly; store() casts it back to Mood.
    int mood;
    bool exterior;

    // Reads the settings store and not the widgets, so the tests compare what was really saved.
    static State of(const QUuid& c)
    {
        return { Settings::segmentIndex(c), Settings::pageIndex(c), Settings::rowIndex(c),
            int(Settings::moodFilter(c)), Settings::exteriorFilter(c) };
    }
    bool operator==(const State& other) const
    {
        return segment == other.segment && page == other.page && row == other.row && mood == other.mood
            && exterior == other.exterior;
    }
};

// QCOMPARE finds this overload by argument type and prints both states on a mismatch. It also
// frees the returned buffer.
char* toString(const State& state)
{
    return QTest::toString(QStringLiteral("segment %1, page %2, row %3, mood %4, exterior %5")
                               .arg(state.segment)
                               .arg(state.page)
                               .arg(state.row)
                               .arg(state.mood)
                               .arg(state.exterior));
}

// Writes the five values directly, past the picker's slots. The tests call it before they build
// the picker, which then starts from this state.
void store(const QUuid& c, const State& state)
{
    Settings::setSegmentIndex(c, state.segment);
    Settings::setPageIndex(c, state.page);
    Settings::setRowIndex(c, state.row);
    Settings::setMoodFilter(c, Mood(state.mood));
    Settings::setExteriorFilter(c, state.exterior);
}

// Shown, with the card roller's first paint behind it.
bool shown(TestPicker& picker)
{
    // Attached before show(), so that the first paint can't slip past the counter.
    PaintCounter rollerPaints(picker.roller());
    picker.show();
    // An exposed window does not prove that the roller has painted. Without the second wait a late
    // first paint would land in the counter that a test attaches afterwards and spoil its exact
    // count.
    return QTest::qWaitForWindowExposed(&picker)
        && QTest::qWaitFor([&rollerPaints] { return rollerPaints.paints > 0; });
}

} // namespace

// Lets State travel through the data columns. It stands outside the unnamed namespace because the
// macro specialises a Qt template.
Q_DECLARE_METATYPE(State)

class TestMainWidgetNavigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sameValueWritesNothing_data();
    void sameValueWritesNothing();
    void choicesFromTheRoller();
    void choicesFromTheLeftColumn();
    void roll_data();
    void roll();
    void wheel_data();
    void wheel();
    void search_data();
    void search();
    void filters_data();
    void filters();
    void schemesAndTabs();
    void deviceChip_data();
    void deviceChip();

private:
    CardsFixture m_fixture;
};

void TestMainWidgetNavigation::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

void TestMainWidgetNavigation::init()
{
    // Settings outlive a single test, and filters() and deviceChip() also write to the other two
    // collections, so all three are reset. The start is segment 1, page 1, row 1, all moods and
    // exterior off, as schemesAndTabs() expects at its end.
    for (const QUuid& c : { CardsFixture::Cards, CardsFixture::Pellund, CardsFixture::Second })
        storeNavigationStart(c);
    CurrentCollection::makeCurrent(CardsFixture::Cards);
}

void TestMainWidgetNavigation::sameValueWritesNothing_data()
{
    QTest::addColumn<int>("slot");
    // The order must match the case numbers in sameValueWritesNothing(); a new slot needs a name,
    // a case and a higher loop bound.
    const char* const names[] = { "row", "page", "wheel", "mood", "exterior", "made-to-order", "scheme kind",
        "neutral sub-kind", "tab page" };
    for (int slot = 0; slot < 9; ++slot)
        QTest::newRow(names[slot]) << slot;
}

void TestMainWidgetNavigation::sameValueWritesNothing()
{
    QFETCH(int, slot);
    const QUuid c = CardsFixture::Cards;
    TestPicker picker;
    QVERIFY(shown(picker));
    PaintCounter counter(picker.roller());
    // Taken after the picker is shown, so that writes made while it starts up don't count.
    const QDateTime before = m_fixture.settingsStamp();
    // Two invalid stamps compare equal, so without this check the comparison at the end could pass
    // with no settings file behind it.
    QVERIFY(before.isValid());

    switch (slot) {
    case 0:
        // Each case hands back the value just read from the store, so the slot is asked for a
        // change that is none.
        picker.rowChangedInteractively(Settings::rowIndex(c));
        break;
    case 1:
        picker.pageChangedInteractively(Settings::pageIndex(c));
        break;
    case 2:
        picker.segmentChangedInteractivelyByWheel(Settings::segmentIndex(c));
        break;
    case 3:
        picker.moodFilterChangedInteractively(Settings::moodFilter(c));
        break;
    case 4:
        picker.exteriorFilterChangedInteractively(Settings::exteriorFilter(c));
        break;
    case 5:
        picker.showMtoChangedInteractively(Settings::showMto(c));
        break;
    case 6:
        picker.schemeKindChangedInteractively(Settings::schemeKind(c));
        break;
    case 7:
        picker.schemeNeutralSubKindChangedInteractively(Settings::schemeNeutralSubKind(c));
        break;
    case 8:
        picker.tabPageSelected(Settings::tabPage(c));
        break;
    }
    // A repaint would only be queued by now; the pause lets the event loop deliver it to the
    // counter before zero is claimed.
    QTest::qWait(50);
    // Stricter than comparing values: writing the same value again would go unnoticed by a value
    // check.
    QCOMPARE(m_fixture.settingsStamp(), before);
    QCOMPARE(counter.paints, 0);
}

void TestMainWidgetNavigation::choicesFromTheRoller()
{
    const QUuid c = CardsFixture::Cards;
    TestPicker picker;
    QVERIFY(shown(picker));
    CardRollerWidget* roller = picker.roller();
    QVERIFY(roller->isVisible());
    // Starts at zero because shown() has already waited for the first paint; the expected counts
    // below add up from here.
    PaintCounter counter(roller);

    // Emitted by the roller itself, so the test covers the connection as well as the slot. The
    // value is stored at once, while the paint follows through the event loop and needs a retrying
    // check.
    emit roller->rowChangedInteractively(3);
    QCOMPARE(Settings::rowIndex(c), 3);
    QTRY_COMPARE(counter.paints, 1);
    QCOMPARE(roller->colorPage(CardRollerWidget::ColorPagePosCurrent).pageIndex, 1);

    // A card choice keeps the row and the segment.
    emit roller->pageChangedInteractively(5);
    QCOMPARE(State::of(c), (State { 1, 5, 3, MoodAll, false }));
    QTRY_COMPARE(counter.paints, 2);
    QCOMPARE(roller->colorPage(CardRollerWidget::ColorPagePosCurrent).pageIndex, 5);

    // Rolling, unlike the direct card choice above, does take the segment along: from card 5 to
    // card 6 the segment jumps from 1 to 6.
    emit roller->roll(DirectionForward);
    QCOMPARE(State::of(c), (State { 6, 6, 3, MoodAll, false }));
    QTRY_COMPARE(counter.paints, 3);
}

void TestMainWidgetNavigation::choicesFromTheLeftColumn()
{
    const QUuid c = CardsFixture::Cards;
    TestPicker picker;
    // The picker is never shown here, as signals, slots and settings work without a window. Each
    // expected state builds on the one before.
    emit picker.findChild<ColorWheelWidget*>()->segmentChangedInteractively(3);
    QCOMPARE(State::of(c), (State { 3, 3, 1, MoodAll, false }));
    auto* mood = picker.findChild<MoodSelectWidget*>();
    // Segment 3 has no rich card, so the search goes on through the later segments and stops at
    // card 6, whose segment is stored too.
    emit mood->moodFilterChangedInteractively(MoodRich);
    QCOMPARE(State::of(c), (State { 6, 6, 1, MoodRich, false }));
    auto* search = picker.findChild<SearchWidget*>();
    // The code means card 1, row 2. That card is not rich, so the mood filter falls back to all
    // moods instead of hiding the hit.
    emit search->searchForPhrase(QStringLiteral("P1-2"));
    QCOMPARE(State::of(c), (State { 1, 1, 2, MoodAll, false }));
    // The search widget has a roll signal of its own. Cards 1 and 2 share segment 1, so only the
    // page changes.
    emit search->roll(DirectionForward);
    QCOMPARE(State::of(c), (State { 1, 2, 2, MoodAll, false }));
    emit mood->exteriorFilterChangedInteractively(true);
    QCOMPARE(Settings::exteriorFilter(c), true);
    emit mood->showMtoChangedInteractively(true);
    QCOMPARE(Settings::showMto(c), true);
}

void TestMainWidgetNavigation::roll_data()
{
    QTest::addColumn<State>("start");
    // Passed as int and cast back to Direction in roll().
    QTest::addColumn<int>("direction");
    QTest::addColumn<State>("expected");

    // Admitted under all moods: cards 1, 2, 3, 5 and 6 (4 is neutral).
    QTest::newRow("forward, same segment")
        << State { 1, 1, 5, MoodAll, false } << int(DirectionForward) << State { 1, 2, 5, MoodAll, false };
    // From card 3 the neutral card 4 is skipped and card 5 is next; the segment follows the new
    // card from 3 to 5.
    QTest::newRow("forward past a neutral card")
        << State { 3, 3, 1, MoodAll, false } << int(DirectionForward) << State { 5, 5, 1, MoodAll, false };
    // Card 6 is the last admitted one, so the roll goes on with card 1 while row 7 stays as it
    // was.
    QTest::newRow("forward from the highest wraps, row kept")
        << State { 6, 6, 7, MoodAll, false } << int(DirectionForward) << State { 1, 1, 7, MoodAll, false };
    QTest::newRow("backward from the lowest wraps")
        << State { 1, 1, 2, MoodAll, false } << int(DirectionBackward) << State { 6, 6, 2, MoodAll, false };
    // Under the exterior filter card 3 drops out as well, so the roll goes from card 2 straight to
    // card 5.
    QTest::newRow("exterior under all moods")
        << State { 1, 2, 1, MoodAll, true } << int(DirectionForward) << State { 5, 5, 1, MoodAll, true };
    // Card 4 is the sole neutral card; rolling would only come back to it.
    QTest::newRow("one admitted card: nothing") << State { 4, 4, 2, MoodNeutral,
        false } << int(DirectionForward) << State { 4, 4, 2, MoodNeutral, false };
    // The start pairs segment 2 with card 3, which lies in segment 3. A roll that finds no card
    // must leave even this mismatch alone.
    QTest::newRow("no admitted card: nothing") << State { 2, 3, 1, MoodOffWhite,
        false } << int(DirectionBackward) << State { 2, 3, 1, MoodOffWhite, false };
}

void TestMainWidgetNavigation::roll()
{
    QFETCH(State, start);
    QFETCH(int, direction);
    QFETCH(State, expected);
    const QUuid c = CardsFixture::Cards;
    store(c, start);
    TestPicker picker;
    // Taken once the picker is built, so only the roll itself can change it.
    const QDateTime before = m_fixture.settingsStamp();
    picker.rollCards(Direction(direction));
    QCOMPARE(State::of(c), expected);
    // Where nothing should move, equal values are not enough: the settings must not have been
    // written at all.
    if (start == expected)
        QCOMPARE(m_fixture.settingsStamp(), before);
}

void TestMainWidgetNavigation::wheel_data()
{
    QTest::addColumn<State>("start");
    QTest::addColumn<int>("segment");
    QTest::addColumn<State>("expected");

    QTest::newRow("segment with a card")
        << State { 1, 1, 2, MoodAll, false } << 3 << State { 3, 3, 2, MoodAll, false };
    // Segment 2 holds no card, so the next one, card 3, is shown. The stored segment stays at the
    // wheel's choice, giving 2 with page 3.
    QTest::newRow("empty segment: a later segment's card, the chosen segment stored")
        << State { 1, 1, 2, MoodAll, false } << 2 << State { 2, 3, 2, MoodAll, false };
    // Card 4 sits in segment 4 but is neutral and not admitted under all moods, so card 5 is shown
    // while segment 4 is stored.
    QTest::newRow("segment of a card the filter refuses")
        << State { 1, 1, 2, MoodAll, false } << 4 << State { 4, 5, 2, MoodAll, false };
    // Segments 5 and 6 have no fresh card. The search wraps to segment 1, passes card 1 and stops
    // at card 2, still with segment 5 stored.
    QTest::newRow("past the last segment: continues with the first")
        << State { 1, 1, 2, MoodFresh, false } << 5 << State { 5, 2, 2, MoodFresh, false };
    // Unlike a roll without admitted cards, which writes nothing, the wheel's choice is stored
    // even when no card can follow it.
    QTest::newRow("nothing admitted: segment stored, card kept")
        << State { 1, 2, 2, MoodOffWhite, false } << 5 << State { 5, 2, 2, MoodOffWhite, false };
}

void TestMainWidgetNavigation::wheel()
{
    QFETCH(State, start);
    QFETCH(int, segment);
    QFETCH(State, expected);
    const QUuid c = CardsFixture::Cards;
    store(c, start);
    TestPicker picker;
    QVERIFY(shown(picker));
    PaintCounter counter(picker.roller());
    picker.segmentChangedInteractivelyByWheel(segment);
    QCOMPARE(State::of(c), expected);
    QTRY_COMPARE(counter.paints, 1); // repainted in every case
}

void TestMainWidgetNavigation::search_data()
{
    QTest::addColumn<State>("start");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<State>("expected");

    // A hit must stay visible. The neutral card 4 would be refused under calm, so the mood filter
    // changes to neutral, the one mood that admits it.
    QTest::newRow("neutral chip under calm") << State { 1, 1, 1, MoodCalm, false } << QStringLiteral("P4-2")
                                             << State { 4, 4, 2, MoodNeutral, false };
    // In the other direction the filter opens to all moods and not to the hit's own mood, calm.
    QTest::newRow("calm chip under neutral") << State { 4, 4, 1, MoodNeutral, false }
                                             << QStringLiteral("P1-3") << State { 1, 1, 3, MoodAll, false };
    // Card 5 passes both filters, so both are kept. The lower-case phrase also shows that case
    // does not matter.
    QTest::newRow("calm chip under calm, exterior hit under exterior")
        << State { 1, 2, 1, MoodCalm, true } << QStringLiteral("p5-6") << State { 5, 5, 6, MoodCalm, true };
    // The hit brings its own segment along: card 2 belongs to segment 1, so segment 6 is replaced.
    QTest::newRow("fresh chip under all moods")
        << State { 6, 6, 1, MoodAll, false } << QStringLiteral("P2-7") << State { 1, 2, 7, MoodAll, false };
    // Card 1 does not pass the exterior filter, which is therefore switched off; the mood filter
    // is left as it was.
    QTest::newRow("interior chip under exterior")
        << State { 1, 2, 1, MoodAll, true } << QStringLiteral("P1-1") << State { 1, 1, 1, MoodAll, false };
    QTest::newRow("chip name") << State { 1, 1, 1, MoodAll, false } << QStringLiteral("Chip 4 of 5")
                               << State { 5, 5, 4, MoodAll, false };
    // A card name says nothing about a chip, so the page moves to card 2 and the row stays at 2.
    QTest::newRow("card name: card, not chip")
        << State { 6, 6, 2, MoodAll, false } << QStringLiteral("Fern") << State { 1, 2, 2, MoodAll, false };
    QTest::newRow("no hit") << State { 1, 1, 2, MoodCalm, true } << QStringLiteral("NOTHING")
                            << State { 1, 1, 2, MoodCalm, true };
    QTest::newRow("empty phrase") << State { 1, 1, 2, MoodCalm, true } << QString()
                                  << State { 1, 1, 2, MoodCalm, true };
    // Blanks alone count as an empty phrase: no movement, no filter reset and, as search() checks,
    // no write.
    QTest::newRow("blank phrase") << State { 1, 1, 2, MoodCalm, true } << QStringLiteral("   ")
                                  << State { 1, 1, 2, MoodCalm, true };
}

void TestMainWidgetNavigation::search()
{
    QFETCH(State, start);
    QFETCH(QString, phrase);
    QFETCH(State, expected);
    const QUuid c = CardsFixture::Cards;
    store(c, start);
    TestPicker picker;
    QVERIFY(shown(picker));
    PaintCounter counter(picker.roller());
    const QDateTime before = m_fixture.settingsStamp();
    picker.searchForPhrase(phrase);
    QCOMPARE(State::of(c), expected);
    // A repaint is due only when the card or the row changes; a search without a hit must leave
    // the roller untouched.
    const bool moved = expected.page != start.page || expected.row != start.row;
    if (moved) {
        QTRY_COMPARE(counter.paints, 1);
    } else {
        QTest::qWait(50);
        QCOMPARE(counter.paints, 0);
    }
    if (start == expected)
        QCOMPARE(m_fixture.settingsStamp(), before);
}

void TestMainWidgetNavigation::filters_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<State>("start");
    QTest::addColumn<int>("change"); // 0 mood, 1 exterior, 2 made-to-order
    QTest::addColumn<int>("value");
    QTest::addColumn<State>("expected");

    const QUuid cards = CardsFixture::Cards;
    QTest::newRow("card still first of its segment: only the filter")
        << cards << State { 1, 1, 2, MoodAll, false } << 0 << int(MoodCalm)
        << State { 1, 1, 2, MoodCalm, false };
    // Segment 1 holds cards 1 and 2. Fresh refuses the first, and the second is found without
    // leaving the segment.
    QTest::newRow("another card of the segment") << cards << State { 1, 1, 2, MoodAll, false } << 0
                                                 << int(MoodFresh) << State { 1, 2, 2, MoodFresh, false };
    QTest::newRow("a later segment") << cards << State { 1, 1, 2, MoodAll, false } << 0 << int(MoodRich)
                                     << State { 6, 6, 2, MoodRich, false };
    // From segment 6 the search wraps around and finds card 3. Here the found card's segment, 3,
    // is stored, whereas the wheel keeps the segment that was chosen.
    QTest::newRow("continues with the first segments") << cards << State { 6, 6, 2, MoodAll, false } << 0
                                                       << int(MoodWarm) << State { 3, 3, 2, MoodWarm, false };
    QTest::newRow("no card qualifies: only the filter")
        << cards << State { 1, 1, 2, MoodAll, false } << 0 << int(MoodOffWhite)
        << State { 1, 1, 2, MoodOffWhite, false };
    QTest::newRow("exterior on") << cards << State { 1, 1, 2, MoodAll, false } << 1 << 1
                                 << State { 1, 2, 2, MoodAll, true };
    // Starts with card 5 shown for segment 3. The change makes the picker search again from the
    // stored segment, whose first admitted card is 3, so the page goes back from 5 to 3.
    QTest::newRow("made-to-order shown")
        << cards << State { 3, 5, 2, MoodAll, false } << 2 << 1 << State { 3, 3, 2, MoodAll, false };
    const QUuid pellund = CardsFixture::Pellund;
    // For this collection the filter is stored, but card 1 stays in place whatever the mood or the
    // exterior switch says.
    QTest::newRow("card type 2: mood never moves the card")
        << pellund << State { 1, 1, 2, MoodAll, false } << 0 << int(MoodCalm)
        << State { 1, 1, 2, MoodCalm, false };
    QTest::newRow("card type 2: exterior never moves the card")
        << pellund << State { 1, 1, 2, MoodAll, false } << 1 << 1 << State { 1, 1, 2, MoodAll, true };
}

void TestMainWidgetNavigation::filters()
{
    QFETCH(QUuid, collection);
    QFETCH(State, start);
    QFETCH(int, change);
    QFETCH(int, value);
    QFETCH(State, expected);
    CurrentCollection::makeCurrent(collection);
    // Must come before the picker is built, and for the collection of the data row, which may be
    // Pellund.
    store(collection, start);
    TestPicker picker;
    QVERIFY(shown(picker));
    PaintCounter counter(picker.roller());
    if (change == 0)
        picker.moodFilterChangedInteractively(Mood(value));
    else if (change == 1)
        picker.exteriorFilterChangedInteractively(value != 0);
    else
        picker.showMtoChangedInteractively(value != 0);
    QCOMPARE(State::of(collection), expected);
    // Made-to-order is not part of State and is checked apart. It starts switched off, so it may
    // be on only in rows that change it.
    QCOMPARE(Settings::showMto(collection), change == 2);
    // The roller repaints for a new card, and under card type 2 for every change (its look may change).
    if (expected.page != start.page || collection == CardsFixture::Pellund) {
        QTRY_COMPARE(counter.paints, 1);
    } else {
        // Give a wrongly queued repaint the time to arrive before the count of zero is trusted.
        QTest::qWait(50);
        QCOMPARE(counter.paints, 0);
    }
}

void TestMainWidgetNavigation::schemesAndTabs()
{
    const QUuid c = CardsFixture::Cards;
    TestPicker picker;
    QVERIFY(shown(picker));
    PaintCounter counter(picker.roller());
    auto* schemes = picker.findChild<ColorSchemerWidget*>();
    emit schemes->schemeKindChangedInteractively(SchemeDynamic);
    QCOMPARE(Settings::schemeKind(c), SchemeDynamic);
    emit schemes->schemeNeutralSubKindChangedInteractively(SchemeComplementaryNeutral);
    QCOMPARE(Settings::schemeNeutralSubKind(c), SchemeComplementaryNeutral);
    auto* tabBar = picker.findChild<TabBarWidget*>();
    auto* products = picker.findChild<ProductsWidget*>();
    // Without this the visibility check after the tab signal would prove nothing, as the page
    // could have been visible from the start.
    QVERIFY(!products->isVisible());
    emit tabBar->tabPageSelected(PageOfProducts);
    QCOMPARE(Settings::tabPage(c), PageOfProducts);
    QVERIFY(products->isVisible());
    // One pause covers all three changes above, since their repaints would all have reached the
    // counter by now.
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0); // none of them shows on the roller
    QCOMPARE(State::of(c), (State { 1, 1, 1, MoodAll, false }));
}

void TestMainWidgetNavigation::deviceChip_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    // The collection in use afterwards, which is the chip's own only when the switch succeeds; the
    // expected state is read from this one.
    QTest::addColumn<QUuid>("current");
    QTest::addColumn<State>("expected");

    // The filters stay, even when they refuse the card.
    QTest::newRow("chip of the current collection")
        << CardsFixture::Cards << 4 << 2 << CardsFixture::Cards << State { 4, 4, 2, MoodCalm, true };
    // The filters expected here are those that init() gave to Second; calm and exterior from Cards
    // must not be carried over.
    QTest::newRow("chip of another collection")
        << CardsFixture::Second << 2 << 3 << CardsFixture::Second << State { 2, 2, 3, MoodAll, false };
    QTest::newRow("chip of the system-wide collection: switch refused, nothing moves")
        << DBStructure::SystemWideCollectionUuid << 1 << 2 << CardsFixture::Cards
        << State { 1, 1, 1, MoodCalm, true };
    // An unknown collection leaves both the current collection and its position alone.
    QTest::newRow("collection not installed")
        << CardsFixture::NotInstalled << 2 << 3 << CardsFixture::Cards << State { 1, 1, 1, MoodCalm, true };
}

void TestMainWidgetNavigation::deviceChip()
{
    QFETCH(QUuid, collection);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QUuid, current);
    QFETCH(State, expected);
    // Only Cards gets calm and exterior, which tells its state apart from that of a collection
    // switched to.
    store(CardsFixture::Cards, { 1, 1, 1, MoodCalm, true });
    TestPicker picker;

    DB::ColorEntry chip;
    // The entry refers to its card by id, while the data rows give page numbers, so the fixture
    // translates. Only card and row are filled in.
    chip.pageId = CardsFixture::cardId(collection, page);
    chip.rowIndex = row;
    picker.capsureItemSelectedInteractively(collection, chip);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), current);
    QCOMPARE(State::of(current), expected);
    // After a switch the collection left behind must keep its own position and filters.
    if (current != CardsFixture::Cards)
        QCOMPARE(State::of(CardsFixture::Cards), (State { 1, 1, 1, MoodCalm, true }));
}

QTEST_MAIN(TestMainWidgetNavigation)
#include "tst_mainwidgetnavigation.moc"
