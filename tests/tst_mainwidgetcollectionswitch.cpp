// The main widget's collection switch on the collections of CardsFixture (see its header).

#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/DBStructure.h"
#include "extension/Global.h"
#include "picker/CardRollerWidget.h"
#include "picker/MainWidget.h"
#include "widgets/TaskButton.h"

#include "support/CardsFixture.h"
#include "support/TestPicker.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace Quarel;

namespace {

// What the collection fan-out finds when it reaches a panel.
struct FanOutView
{
    // Read from the settings while the signal is being delivered, so it shows whether the new
    // collection was stored before the panels were told.
    QUuid current;
    bool enabled;
    bool updatesEnabled;
};

} // namespace

// Tests that a collection switch is either refused without a trace or carried through completely.
// Both tests call collectionChangedInteractively on a TestPicker, then compare signals, stored
// settings and button texts. The fixture's settings are shared by all tests.
class TestMainWidgetCollectionSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refused_data();
    void refused();
    void switchAwayAndBack();

private:
    CardsFixture m_fixture;
};

void TestMainWidgetCollectionSwitch::initTestCase()
{
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

// Runs before each test and each data row. Without it, a test that stopped while Second was
// current would turn the "current" row of refused into a real switch.
void TestMainWidgetCollectionSwitch::init()
{
    CurrentCollection::makeCurrent(CardsFixture::Cards);
}

void TestMainWidgetCollectionSwitch::refused_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::newRow("current") << CardsFixture::Cards;
    QTest::newRow("not installed") << CardsFixture::NotInstalled;
    QTest::newRow("system-wide") << DBStructure::SystemWideCollectionUuid;
    QTest::newRow("null") << QUuid();
}

void TestMainWidgetCollectionSwitch::refused()
{
    QFETCH(QUuid, collection);
    TestPicker picker;
    // The spies start after the picker is built, so they count only what the call below emits.
    QSignalSpy switched(&picker, &MainWidget::selectedCollectionChanged);
    QSignalSpy capsureFile(&picker, &MainWidget::onCapsureFileChanged);
    // Taken once the picker exists, so that anything stored during its construction does not count
    // as a change.
    const QDateTime before = m_fixture.settingsStamp();
    // Two invalid QDateTime values compare equal, so without this check the later comparison could
    // pass without proving anything.
    QVERIFY(before.isValid());
    picker.collectionChangedInteractively(collection);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), CardsFixture::Cards);
    QCOMPARE(m_fixture.settingsStamp(), before);
    QCOMPARE(switched.count(), 0);
    QCOMPARE(capsureFile.count(), 0);
    QCOMPARE(picker.taskButton(MainWidget::SavePaletteButton)->text(), QStringLiteral("Cards save"));
}

void TestMainWidgetCollectionSwitch::switchAwayAndBack()
{
    const QUuid cards = CardsFixture::Cards;
    const QUuid second = CardsFixture::Second;
    // The values are stored before the picker is built, and the page differs between the
    // collections (5 and 1), so a mix-up shows in the card number.
    Settings::setPageIndex(cards, 5);
    Settings::setRowIndex(cards, 4);
    Settings::setSegmentIndex(cards, 5);
    Settings::setMoodFilter(cards, MoodCalm);
    Settings::setExteriorFilter(cards, true);
    Settings::setPageIndex(second, 1);

    TestPicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // The card may settle only after events have run, so the check is repeated until it holds or
    // times out.
    QTRY_COMPARE(picker.currentCard(), 5);
    QList<FanOutView> views;
    // Runs inside the emit, as a direct connection in the same thread, and so catches the state
    // that exists only during the switch. Checks made after the call see just the restored state.
    connect(&picker, &MainWidget::selectedCollectionChanged, &picker, [&] {
        views.append({ Settings::uuidOfLastUsedCollection(), picker.isEnabled(), picker.updatesEnabled() });
    });
    QSignalSpy switched(&picker, &MainWidget::selectedCollectionChanged);
    QSignalSpy capsureFile(&picker, &MainWidget::onCapsureFileChanged);

    picker.collectionChangedInteractively(second);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), second);
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.at(0).at(0).toUuid(), second);
    // Panels hear of the switch with the new collection current, while the picker takes no input and paints
    // nothing.
    QCOMPARE(views.size(), 1);
    QCOMPARE(views.at(0).current, second);
    QVERIFY(!views.at(0).enabled);
    QVERIFY(!views.at(0).updatesEnabled);
    // Input and painting must be back on by the time the call returns.
    QVERIFY(picker.isEnabled());
    QVERIFY(picker.updatesEnabled());
    QCOMPARE(capsureFile.count(), 1);
    QCOMPARE(capsureFile.at(0).at(0).toString(), QString()); // no colour device
    QCOMPARE(picker.taskButton(MainWidget::SavePaletteButton)->text(), QStringLiteral("Second save"));
    QCOMPARE(picker.taskButton(MainWidget::LoadPaletteButton)->text(), QStringLiteral("Second load"));
    QCOMPARE(Settings::tabPage(second), PageOfColorSchemes); // the default stored for the new collection
    QTRY_COMPARE(picker.currentCard(), 1);
    // For an empty list value(0) gives an empty string, so the comparison fails instead of reading
    // out of range.
    QCOMPARE(picker.roller()->colorPage(CardRollerWidget::ColorPagePosCurrent).names.value(0),
        QStringLiteral("Bud"));

    // Navigation now belongs to the second collection.
    picker.rollCards(DirectionForward);
    // One step forward from the stored page 1 gives 2, while the first collection keeps its 5.
    QCOMPARE(Settings::pageIndex(second), 2);
    QCOMPARE(Settings::pageIndex(cards), 5);

    picker.collectionChangedInteractively(cards);
    QCOMPARE(Settings::uuidOfLastUsedCollection(), cards);
    // The spy has counted since before the first switch: one signal for each direction.
    QCOMPARE(switched.count(), 2);
    // Coming back must restore these values, not overwrite them with those of the second
    // collection; its page, 2, would show up here instead of 5.
    QCOMPARE(Settings::pageIndex(cards), 5);
    QCOMPARE(Settings::rowIndex(cards), 4);
    QCOMPARE(Settings::segmentIndex(cards), 5);
    QCOMPARE(Settings::moodFilter(cards), MoodCalm);
    QCOMPARE(Settings::exteriorFilter(cards), true);
    QCOMPARE(picker.taskButton(MainWidget::SavePaletteButton)->text(), QStringLiteral("Cards save"));
    QTRY_COMPARE(picker.currentCard(), 5);
}

QTEST_MAIN(TestMainWidgetCollectionSwitch)
#include "tst_mainwidgetcollectionswitch.moc"
