// The card roller's clicks, wheel, hover, chip drags and drops, on a fixture of its own:
//
//   Roll (id 1, card type 2, made-to-order mark)   Other (id 2, card type 1, first interval 0.5)
//     card 1: rows 1 2 3, row 2 made to order         card 1: rows 1 2, row 2 black
//             (row 1 has an empty code)               card 2: rows 1 2 3
//     card 2: rows 1 2 3 4, row 4 black
//     card 3: rows 2 5 9 (gaps in the row indexes)
//     card 4: rows 1 to 300, more chips than the roller has pixel rows
//   System-wide collection: card 3 with row 2 (no switch reaches it; Roll's stored card 2, row 1
//   differs, so a move after a refused switch shows).
//
// Chip r of card p: code "R<p>-<r>" / "O<p>-<r>", colour chipColour(collection, p, r), its
// stored Lab that of its colour; Roll's tooltips show the code alone. Roll has a trend group "Harbour" with
// one colour, that of Roll's card 3 row 9, named "Sea mist" and "". Every card is calm, so every filter
// admits it.

#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"
#include "extension/Global.h"
#include "pages/ColorTrendoraViewport.h"
#include "pages/ColorTrendoraWidget.h"
#include "palette/MyPaletteWidget.h"
#include "palette/core/DragDropHelper.h"
#include "picker/CardRollerWidget.h"
#include "picker/MainWidget.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/ChipColour.h"
#include "support/NavigationStart.h"
#include "support/TestCards.h"
#include "support/TestImages.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;
using Pos = CardRollerWidget::ColorPagePos;

namespace {

const QUuid Roll(QStringLiteral("{e1e1e1e1-0000-4000-8000-000000000001}"));
const QUuid Other(QStringLiteral("{e2e2e2e2-0000-4000-8000-000000000002}"));
const QUuid NotInstalled(QStringLiteral("{e3e3e3e3-0000-4000-8000-000000000003}"));
// The ids feed cardId(), chipId() and chipColour(), so changing one shifts the fixture's database
// ids and colours together.
constexpr qint64 RollId = 1;
constexpr qint64 OtherId = 2;
constexpr int MoodCalm = 3;
// Fixed here and set on the application in initTestCase(), because the moves in dragStart_data()
// are measured against exactly this distance and must not depend on the platform's default.
constexpr int StartDragDistance = 10;
constexpr int TallCard = 4;
// As many chips as showRoller() gives the whole roller pixels in height, so a card inside it has
// less than one pixel row for each chip.
constexpr int TallCardChips = 300;
const QColor Black(0, 0, 0);
// A typed empty list, because a test data column takes only values of exactly its declared type.
const QList<int> NoRoll;
// Press places that are no chip index.
constexpr int GapRightOfCard = -1;
// Negative like GapRightOfCard, so press() can tell both from a real chip index by testing for
// zero or more.
constexpr int BottomFrameLine = -2;

// Roll's card 3 gets 1 * 100 + 3 = 103. Page numbers must stay below 100, or a card would take the
// id of one in the next collection.
qint64 cardId(qint64 collectionId, int page)
{
    return collectionId * 100 + page;
}

// Roll's card 3, row 9 gets 103 * 100 + 9 = 10309. Rows above 99 run into the range of the
// following card: card 4's 300 rows take 10401 to 10700. That works only because card 4 is Roll's
// last card; a card 5 would start at 10501 and collide.
qint64 chipId(qint64 collectionId, int page, int row)
{
    return cardId(collectionId, page) * 100 + row;
}

// The two black chips are the targets of the nearest-colour drops. The other colours are built as
// HSV and converted through rgb(), because QColor's comparison also looks at the colour model, and
// an HSV colour would not equal the same colour given as RGB.
QColor chipColour(qint64 collectionId, int page, int row)
{
    if ((collectionId == RollId && page == 2 && row == 4)
        || (collectionId == OtherId && page == 1 && row == 2))
        return Black;
    // Row alone sets the hue here. Rows 1 to 300 stay below 360, so each gets a hue of its own,
    // while the brightness formula below would leave the valid range on so many rows.
    if (page == TallCard)
        return QColor(QColor::fromHsv(row % 360, 120, 200).rgb());
    // For Roll's card 3, row 9 the hue is (137 + 159 + 261) % 360 = 197 and the value 110 + 108 =
    // 218. The value must not exceed 255, so row 12 (254) is the highest that this formula can
    // serve.
    return QColor(
        QColor::fromHsv(int(collectionId * 137 + page * 53 + row * 29) % 360, 200, 110 + 12 * row).rgb());
}

// Rows are given as row indexes, which may have gaps. The default mtoRow of 0 marks no chip, as
// row indexes start at 1. A collectionId of 0 stands for the system-wide collection, whose card
// and chip both get the fixed id 1.
void addCardWithChips(
    CollectionBuilder& builder, qint64 collectionId, int page, const QList<int>& rows, int mtoRow = 0)
{
    // The id that addCard() returns is what ties the chips below to this card.
    const qint64 card = addCard(builder, collectionId, collectionId == 0 ? 1 : cardId(collectionId, page),
        page, QString(), 1, MoodCalm);
    // The system-wide collection also falls into the "R" case, so its card 3, row 2 carries the
    // same code as Roll's, R3-2.
    const QString prefix = collectionId == OtherId ? QStringLiteral("O") : QStringLiteral("R");
    for (const int rowIndex : rows) {
        CollectionBuilder::Row row;
        // The fixed id 1 allows one chip only in the system-wide collection; a second row would
        // repeat the id. drop_data() names this chip by the literal 1.
        row.id = collectionId == 0 ? 1 : chipId(collectionId, page, rowIndex);
        row.pageId = card;
        row.rowIndex = rowIndex;
        row.code = QStringLiteral("%1%2-%3").arg(prefix).arg(page).arg(rowIndex);
        if (collectionId == RollId && page == 1 && rowIndex == 1)
            row.code = QLatin1String("");
        setChipColour(row, chipColour(collectionId, page, rowIndex));
        row.mood = MoodCalm;
        row.isMto = rowIndex == mtoRow;
        builder.addRow(row);
    }
}

void addCollection(
    CollectionBuilder& builder, qint64 id, const QUuid& uuid, const QString& name, const char* type)
{
    builder.addCollection(id, uuid, name, int(id));
    builder.enableCollection(id);
    builder.addSetting(id, QStringLiteral("card.type"), QLatin1String(type));
}

// Only the row id is filled in; card, row index and colour keep their defaults. A drop that ends
// at the right place must therefore have looked the chip up by its collection and id.
QByteArray chipPayload(int source, const QUuid& collection, qint64 rowId)
{
    DB::ColorEntry chip;
    chip.id = rowId;
    return DragDropHelper::buildColorChipData(source, collection, chip).toUtf8();
}

// The source is the trend page, the kind of drag that carries a bare colour with up to two names
// instead of a chip id. Names left out are passed as null strings.
QByteArray colourPayload(
    const QColor& colour, const QString& name1 = QString(), const QString& name2 = QString())
{
    return DragDropHelper::buildColorData(DragSourceColorTrendora, colour, name1, name2).toUtf8();
}

// The caller owns the result. The drag and drop events only point to it, so it has to outlive
// every event built on it.
QMimeData* mimeOf(const QByteArray& payload)
{
    auto* data = new QMimeData;
    data->setData(QLatin1String(DragDropHelper::MimeType), payload);
    return data;
}

// Sends the event straight to the widget and returns when it has been handled. Button is the one
// that caused the event, buttons those held afterwards: a press includes its own button, a release
// does not. Having both as parameters makes presses with two buttons held possible.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& position, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, QPointF(position), QPointF(widget->mapToGlobal(position)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Qt passes on a move without buttons only to widgets that have mouse tracking on, so the hover
// test also depends on the roller having it enabled.
void hover(QWidget* widget, const QPoint& position)
{
    sendMouse(widget, QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton);
}

// Keeps the order of the signals, so comparing the result with an expected list checks the number,
// the direction and the order of the rolls at once.
QList<int> rollsOf(const QSignalSpy& spy)
{
    QList<int> rolls;
    for (const QList<QVariant>& arguments : spy)
        rolls << int(arguments.at(0).value<Direction>());
    return rolls;
}

// Drag enter, move and drop at a point, as Qt delivers them; whether the drop was accepted.
bool dropAt(QWidget* widget, const QPoint& position, const QByteArray& payload)
{
    // One data object serves all three events, which do not take ownership, so it is held here
    // until the drop has been handled.
    const std::unique_ptr<QMimeData> data(mimeOf(payload));
    QDragEnterEvent enter(position, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(position, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The answers to enter and move are not looked at: the drop below is sent even after a
    // refusal, where a real drag would end without one. The result speaks for the drop event
    // alone.
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(position), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

// The page is x and the row is y. The values come from the settings, so they show what was saved
// and not what a widget happens to display.
QPoint stored(const QUuid& collection)
{
    return QPoint(Settings::pageIndex(collection), Settings::rowIndex(collection));
}

} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around every data row. The database
// is shared by all tests and only read after it is built, while the stored position and current
// collection are put back before each row.
class TestCardRollerInteraction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void press_data();
    void press();
    void wheel_data();
    void wheel();
    void dragStart_data();
    void dragStart();
    void hoverShowsChipToolTips();
    void dragEnterAndMove_data();
    void dragEnterAndMove();
    void drop_data();
    void drop();
    void invalidDropIsRefused();
    void trendColourDrop();
    void switchInsideDropLeavesPanelsConsistent();

private:
    // Shows the roller at a fixed size and waits until it has chip rectangles to aim at.
    void showRoller(CardRollerWidget& roller);

    TestInstallation m_installation;
    // Set by initTestCase() from the id the builder hands out; trendColourDrop() needs it to find
    // the group's chips.
    qint64 m_trendGroup = -1;
};

// The whole database is written and committed first, and only then is the application initialised
// on the data folder. A failed check here makes Qt Test skip all the tests, as none could run on a
// broken fixture.
void TestCardRollerInteraction::initTestCase()
{
    CollectionBuilder builder(m_installation.databasePath(QStringLiteral("roll.db")));
    builder.begin();
    TestInstallation::addSystemWide(builder, QColor(10, 20, 30));
    addCollection(builder, RollId, Roll, QStringLiteral("Roll"), "pellund");
    builder.addTheme(RollId, QStringLiteral("image.mto"), encodedPng(QSize(96, 50), QColor(0, 160, 0)));
    builder.addSetting(RollId, QStringLiteral("color.tooltip.show.row.code"), 1);
    addCollection(builder, OtherId, Other, QStringLiteral("Other"), "normal");
    // Ten times the default of 0.05, which Roll keeps. The same colour distance of 0.43 is thus
    // accepted in Other and refused in Roll.
    builder.addSetting(OtherId, QStringLiteral("cie2000.delta.intervals"), QStringLiteral("0.5"));
    addCardWithChips(builder, RollId, 1, { 1, 2, 3 }, 2);
    addCardWithChips(builder, RollId, 2, { 1, 2, 3, 4 });
    addCardWithChips(builder, RollId, 3, { 2, 5, 9 });
    QList<int> tallRows;
    for (int row = 1; row <= TallCardChips; ++row)
        tallRows << row;
    addCardWithChips(builder, RollId, TallCard, tallRows);
    addCardWithChips(builder, OtherId, 1, { 1, 2 });
    addCardWithChips(builder, OtherId, 2, { 1, 2, 3 });
    addCardWithChips(builder, 0, 3, { 2 });
    builder.addSetting(RollId, QStringLiteral("widget.color.trendora.chip.width"), 40);
    builder.addSetting(RollId, QStringLiteral("widget.color.trendora.chip.height"), 30);
    m_trendGroup = builder.addTrendGroup(RollId, QStringLiteral("Harbour"), true, 1);
    // The same colour as Roll's card 3, row 9, while the names match no chip's code, so a drop of
    // this trend colour can find its chip only by the colour.
    const QColor trend = chipColour(RollId, 3, 9);
    builder.addTrendEntry(m_trendGroup, QVariant(), QStringLiteral("Sea mist"), QLatin1String(""),
        trend.red(), trend.green(), trend.blue(), 1);
    builder.commit();
    // Errors of all the builder calls above are checked once, after the commit.
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    QCOMPARE(Global::InitializePrerequisites(QString(), m_installation.dataFolder()), 0);
    QApplication::setStartDragDistance(StartDragDistance);
}

// Roll starts at card 2, so that it has a previous and a next card within the fixture, and Other
// at card 1. Both are reset because a drop may have moved either one.
void TestCardRollerInteraction::init()
{
    for (const QUuid& collection : { Roll, Other })
        storeNavigationStart(collection, collection == Roll ? 2 : 1);
    // A drop in the row before may have left Other as the current collection.
    CurrentCollection::makeCurrent(Roll);
}

void TestCardRollerInteraction::cleanup()
{
    // The tooltip belongs to the application and not to a roller, so it could outlast its test. Qt
    // Test calls cleanup() after a failed test too.
    QToolTip::hideText();
}

void TestCardRollerInteraction::showRoller(CardRollerWidget& roller)
{
    // The height matters to the rows with 300 chips: the card must stay lower than its number of
    // chips.
    roller.resize(210, 300);
    roller.show();
    QVERIFY(QTest::qWaitForWindowExposed(&roller));
    // Chip rectangles exist only once the roller has painted, which may come after the window is
    // exposed, hence the retrying check.
    QTRY_VERIFY(!roller.chipRects(CardRollerWidget::ColorPagePosCurrent).isEmpty());
}

void TestCardRollerInteraction::press_data()
{
    QTest::addColumn<QPoint>("start"); // stored (page, row) of Roll
    QTest::addColumn<bool>("showMto");
    QTest::addColumn<int>("card"); // ColorPagePos
    // Index on the card; GapRightOfCard: the gap right of the card; BottomFrameLine: the card's frame
    // line at its bottom (under the last chip).
    QTest::addColumn<int>("chip");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<QList<int>>("rolls");
    QTest::addColumn<int>("row"); // rowChangedInteractively's argument; -1: not emitted

    // Typed as MouseButtons and not as the single MouseButton, to match the column type exactly;
    // the right-button row converts its value for the same reason.
    const Qt::MouseButtons left = Qt::LeftButton;
    const int previous = CardRollerWidget::ColorPagePosPrevious;
    const int current = CardRollerWidget::ColorPagePosCurrent;
    const int next = CardRollerWidget::ColorPagePosNext;
    const QList<int> back { DirectionBackward };
    const QList<int> forward { DirectionForward };
    // Index 0 on card 2 is row 1, which is already the stored row.
    QTest::newRow("current chip: nothing") << QPoint(2, 1) << false << current << 0 << left << NoRoll << -1;
    QTest::newRow("another chip of the middle card")
        << QPoint(2, 1) << false << current << 2 << left << NoRoll << 3;
    // The previous card of card 2 is card 1, and its index 1 is the made-to-order row 2. With such
    // chips shown it can be selected, so the press both rolls back and reports row 2.
    QTest::newRow("2nd chip of the previous card")
        << QPoint(2, 1) << true << previous << 1 << left << back << 2;
    // The same press, but row 2 is already the stored row: the card rolls and no row change is
    // reported.
    QTest::newRow("2nd chip of the previous card, row 2 stored")
        << QPoint(2, 2) << true << previous << 1 << left << back << -1;
    QTest::newRow("blocked chip of a side card rolls, selects nothing")
        << QPoint(2, 1) << false << previous << 1 << left << back << -1;
    // Card 3 has rows 2, 5 and 9, so index 2 must be reported as 9; a position counted from one
    // would give 3.
    QTest::newRow("3rd chip of the next card: its row index 9")
        << QPoint(2, 1) << false << next << 2 << left << forward << 9;
    QTest::newRow("middle card with row gaps: row index 5, not position 2")
        << QPoint(3, 2) << false << current << 1 << left << NoRoll << 5;
    QTest::newRow("right button") << QPoint(2, 1) << false << current << 2
                                  << Qt::MouseButtons(Qt::RightButton) << NoRoll << -1;
    QTest::newRow("left and right buttons")
        << QPoint(2, 1) << false << current << 2 << (Qt::LeftButton | Qt::RightButton) << NoRoll << -1;
    QTest::newRow("between two cards")
        << QPoint(2, 1) << false << previous << GapRightOfCard << left << NoRoll << -1;
    // 300 chips in fewer pixel rows: every chip rectangle but the last is empty, the last inverted
    // (from below the card up to the frame line); none may be hit.
    QTest::newRow("300 chips on the middle card, its bottom frame line")
        << QPoint(TallCard, 1) << false << current << BottomFrameLine << left << NoRoll << -1;
    QTest::newRow("300 chips on the next card, its bottom frame line")
        << QPoint(3, 2) << false << next << BottomFrameLine << left << NoRoll << -1;
}

// Places the roller, works out the point to press and then compares the signals. The settings are
// written before the roller is created, so that it starts from the card and row of the data row.
void TestCardRollerInteraction::press()
{
    QFETCH(QPoint, start);
    QFETCH(bool, showMto);
    QFETCH(int, card);
    QFETCH(int, chip);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(QList<int>, rolls);
    QFETCH(int, row);
    Settings::setPageIndex(Roll, start.x());
    Settings::setRowIndex(Roll, start.y());
    Settings::setShowMto(Roll, showMto);
    CardRollerWidget roller(nullptr);
    showRoller(roller);

    const auto position = Pos(card);
    const QRect cardRect = roller.colorPageRect(position);
    // QRect::right() and bottom() are the last pixels still inside. So right() + 2 lies just
    // beyond the card, and bottom() is on the card's own lowest line.
    const QPoint point = chip >= 0 ? roller.chipRects(position).at(chip).center()
        : chip == GapRightOfCard   ? QPoint(cardRect.right() + 2, cardRect.center().y())
                                   : QPoint(cardRect.center().x(), cardRect.bottom());
    // The spies start after the roller is shown, so signals sent while it was being set up do not
    // count.
    QSignalSpy rolled(&roller, &CardRollerWidget::roll);
    QSignalSpy selected(&roller, &CardRollerWidget::rowChangedInteractively);
    QSignalSpy paged(&roller, &CardRollerWidget::pageChangedInteractively);
    // With both buttons held, the event is sent as a press of the right one while the left is
    // already down.
    const Qt::MouseButton button = buttons.testFlag(Qt::RightButton) ? Qt::RightButton : Qt::LeftButton;
    sendMouse(&roller, QEvent::MouseButtonPress, point, button, buttons);
    sendMouse(&roller, QEvent::MouseButtonRelease, point, button, Qt::NoButton);

    QCOMPARE(rollsOf(rolled), rolls);
    QCOMPARE(selected.count(), row < 0 ? 0 : 1);
    if (row >= 0)
        QCOMPARE(selected.first().at(0).toInt(), row);
    // A press on a side card must be reported as a roll, never as a change of page.
    QCOMPARE(paged.count(), 0);
}

void TestCardRollerInteraction::wheel_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<QList<int>>("rolls");
    // A negative y is a turn towards the user and moves on to the next card.
    QTest::newRow("down") << QPoint(0, -120) << QList<int> { DirectionForward };
    QTest::newRow("up") << QPoint(0, 120) << QList<int> { DirectionBackward };
    QTest::newRow("horizontal only: x counts") << QPoint(-120, 0) << QList<int> { DirectionForward };
    QTest::newRow("horizontal only, right") << QPoint(120, 0) << QList<int> { DirectionBackward };
    // The two axes disagree on purpose: x alone would roll backward, y forward. The y step of 15
    // is an eighth of the usual 120 for one wheel notch and still has to give one roll.
    QTest::newRow("both: y counts") << QPoint(120, -15) << QList<int> { DirectionForward };
    QTest::newRow("no delta (touchpad phase): nothing") << QPoint(0, 0) << NoRoll;
}

void TestCardRollerInteraction::wheel()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(QList<int>, rolls);
    CardRollerWidget roller(nullptr);
    showRoller(roller);
    QSignalSpy rolled(&roller, &CardRollerWidget::roll);
    const QPoint centre = roller.rect().center();
    // The pixel delta is left empty, so the angle delta is the only movement the roller can read.
    QWheelEvent event(QPointF(centre), QPointF(roller.mapToGlobal(centre)), QPoint(), angleDelta,
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&roller, &event);
    QCOMPARE(rollsOf(rolled), rolls);
}

void TestCardRollerInteraction::dragStart_data()
{
    QTest::addColumn<int>("page"); // stored page of Roll
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("chip");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<qint64>("dragged"); // row id carried by the drag; -1: no drag

    const int current = CardRollerWidget::ColorPagePosCurrent;
    // Distances add both axes: 3 + 2 = 5 is below the limit of 10.
    QTest::newRow("3 right, 2 down: within the distance")
        << 2 << current << 1 << QPoint(3, 2) << Qt::LeftButton << qint64(-1);
    // 10 + 0 = 10 only equals the limit; a drag needs more than that.
    QTest::newRow("exactly the distance")
        << 2 << current << 1 << QPoint(10, 0) << Qt::LeftButton << qint64(-1);
    // 6 + 5 = 11 exceeds the limit, although the straight line is only about 7.8 long. This row
    // fails if the distance is measured that way. The chip at index 1 of card 2 has the id 10202.
    QTest::newRow("6 right, 5 down: a drag of the chip")
        << 2 << current << 1 << QPoint(6, 5) << Qt::LeftButton << chipId(RollId, 2, 2);
    QTest::newRow("made-to-order chip under the mark")
        << 1 << current << 1 << QPoint(6, 5) << Qt::LeftButton << chipId(RollId, 1, 2);
    // Same movement as in the row that drags; only the chips of the middle card can be dragged.
    QTest::newRow("over a side card")
        << 2 << int(CardRollerWidget::ColorPagePosNext) << 1 << QPoint(6, 5) << Qt::LeftButton << qint64(-1);
    QTest::newRow("right button") << 2 << current << 1 << QPoint(6, 5) << Qt::RightButton << qint64(-1);
}

// Under the offscreen platform the drag loop returns at once; the drag object stays a child of
// the roller until deferred deletions run.
void TestCardRollerInteraction::dragStart()
{
    QFETCH(int, page);
    QFETCH(int, card);
    QFETCH(int, chip);
    QFETCH(QPoint, move);
    QFETCH(Qt::MouseButton, button);
    QFETCH(qint64, dragged);
    Settings::setPageIndex(Roll, page);
    CardRollerWidget roller(nullptr);
    showRoller(roller);
    // Has to run before the press. Between the move and findChildren() it would delete the very
    // drag object the test looks for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QPoint point = roller.chipRects(Pos(card)).at(chip).center();
    sendMouse(&roller, QEvent::MouseButtonPress, point, button, button);
    // A move is caused by no button, but the pressed one is still held and must be in the buttons,
    // or it would be a mere hover.
    sendMouse(&roller, QEvent::MouseMove, point + move, Qt::NoButton, button);
    const QList<QDrag*> drags = roller.findChildren<QDrag*>();
    QCOMPARE(drags.size(), dragged < 0 ? 0 : 1);
    if (dragged >= 0) {
        const QMimeData* data = drags.first()->mimeData();
        QCOMPARE(DragDropHelper::extractDragSource(data), int(DragSourceCardRoller));
        QUuid collection;
        DB::ColorEntry entry;
        // The return value 0 means the payload was read; collection and entry are filled in by the
        // call.
        QCOMPARE(DragDropHelper::extractColorEntry(data, collection, entry), 0);
        QCOMPARE(collection, Roll);
        QCOMPARE(entry.id, dragged);
    }
    sendMouse(&roller, QEvent::MouseButtonRelease, point + move, button, Qt::NoButton);
}

// Walks one roller through a chip with a tooltip, the covered chip, the gap beside the card and
// the chip without a code. The order matters: the tooltip is brought up again before the gap is
// tried, so that each hiding is a real change.
void TestCardRollerInteraction::hoverShowsChipToolTips()
{
    Settings::setPageIndex(Roll, 1);
    CardRollerWidget roller(nullptr);
    showRoller(roller);
    const Pos current = CardRollerWidget::ColorPagePosCurrent;
    const QRect third = roller.chipRects(current).at(2);

    hover(&roller, third.center());
    const QString text = DBManager::BuildToolTipForColorEntry(Roll, chipId(RollId, 1, 3), true);
    // Makes sure that the expected text is the one for this chip; without it, two equal but wrong
    // texts would pass the comparison below.
    QVERIFY(text.contains(QStringLiteral("R1-3")));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);
    // Placed from the chip's top-right corner (Qt puts the label 2 right and 16 down of it).
    QWidget* label = nullptr;
    // QTipLabel is private to Qt, so the label can be found only by class name among the top-level
    // widgets. A hidden one may still exist, hence the check for visibility.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            label = widget;
    QVERIFY(label);
    QVERIFY((label->pos() - (roller.mapToGlobal(third.topRight()) + QPoint(2, 16))).manhattanLength() <= 2);

    // The made-to-order chip under the mark hides it.
    hover(&roller, roller.chipRects(current).at(1).center());
    QTRY_VERIFY(!QToolTip::isVisible());

    hover(&roller, third.center());
    QTRY_VERIFY(QToolTip::isVisible());
    // Two pixels left of the card, at the height of the chip, so only the horizontal position
    // differs from a hit.
    hover(&roller, QPoint(roller.colorPageRect(current).left() - 2, third.center().y()));
    QTRY_VERIFY(!QToolTip::isVisible());

    // The first chip has an empty code, the only part Roll's tooltips show: no box at all.
    QCOMPARE(DBManager::BuildToolTipForColorEntry(Roll, chipId(RollId, 1, 1), true), QString());
    hover(&roller, roller.chipRects(current).at(0).center());
    // The tooltip is already hidden from the step before, so this checks that the move has not
    // brought one up.
    QVERIFY(!QToolTip::isVisible());
}

void TestCardRollerInteraction::dragEnterAndMove_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("card"); // over this card; -1: over the caption band
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("moved");

    const QByteArray paletteChip = chipPayload(DragSourceMyPalette, Roll, chipId(RollId, 1, 3));
    QTest::newRow("palette chip over the previous card")
        << paletteChip << int(CardRollerWidget::ColorPagePosPrevious) << true << true;
    QTest::newRow("scheme chip over the next card")
        << chipPayload(DragSourceColorSchemer, Roll, chipId(RollId, 1, 3))
        << int(CardRollerWidget::ColorPagePosNext) << true << true;
    QTest::newRow("trend colour over the middle card")
        << colourPayload(Qt::red) << int(CardRollerWidget::ColorPagePosCurrent) << true << true;
    // The enter is judged by the payload alone and accepted; the move also depends on the place,
    // and the captions are no drop target.
    QTest::newRow("palette chip over the captions") << paletteChip << -1 << true << false;
    // A chip dragged from the roller is refused by its source, although the same chip from the
    // palette is accepted at the same place.
    QTest::newRow("the roller's own chip") << chipPayload(DragSourceCardRoller, Roll, chipId(RollId, 1, 3))
                                           << int(CardRollerWidget::ColorPagePosPrevious) << false << false;
    QTest::newRow("not a payload") << QByteArray("{}") << int(CardRollerWidget::ColorPagePosPrevious) << false
                                   << false;
}

void TestCardRollerInteraction::dragEnterAndMove()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, card);
    QFETCH(bool, entered);
    QFETCH(bool, moved);
    CardRollerWidget roller(nullptr);
    showRoller(roller);
    const QPoint point = card >= 0 ? roller.colorPageRect(Pos(card)).center()
                                   : roller.captionRect(CardRollerWidget::ColorPagePosCurrent).center();
    const std::unique_ptr<QMimeData> data(mimeOf(payload));
    QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&roller, &enter);
    QCOMPARE(enter.isAccepted(), entered);
    QDragMoveEvent move(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Sent even when the enter was refused, so the roller has to judge each move by itself.
    QApplication::sendEvent(&roller, &move);
    QCOMPARE(move.isAccepted(), moved);
    // Only a copy is offered, so a refused move must carry IgnoreAction as well as being
    // unaccepted.
    QCOMPARE(move.dropAction(), moved ? Qt::CopyAction : Qt::IgnoreAction);
}

void TestCardRollerInteraction::drop_data()
{
    QTest::addColumn<QUuid>("start");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QUuid>("collection"); // current afterwards
    QTest::addColumn<QPoint>("position"); // its stored (page, row) afterwards

    // Roll is stored at card 2, row 1; Other at card 1, row 1.
    const QPoint unmoved(2, 1);
    // Row index 5 is the second chip of card 3; storing its position instead would not give (3,
    // 5).
    QTest::newRow("palette chip, rows with gaps")
        << Roll << chipPayload(DragSourceMyPalette, Roll, chipId(RollId, 3, 5)) << Roll << QPoint(3, 5);
    QTest::newRow("scheme chip of the current card: only the row")
        << Roll << chipPayload(DragSourceColorSchemer, Roll, chipId(RollId, 2, 3)) << Roll << QPoint(2, 3);
    QTest::newRow("palette chip of another collection")
        << Roll << chipPayload(DragSourceMyPalette, Other, chipId(OtherId, 2, 3)) << Other << QPoint(2, 3);
    // Were the chip followed in spite of the refused switch, Roll would end at (3, 2) instead of
    // its stored place.
    QTest::newRow("chip of the system-wide collection: switch refused")
        << Roll << chipPayload(DragSourceMyPalette, DBStructure::SystemWideCollectionUuid, 1) << Roll
        << unmoved;
    // The row id is that of a real chip of Roll. A lookup that ignored the collection would move
    // Roll to (3, 5).
    QTest::newRow("chip of a collection not installed")
        << Roll << chipPayload(DragSourceMyPalette, NotInstalled, chipId(RollId, 3, 5)) << Roll << unmoved;
    // The code in the database is R1-3, in capitals. The colour plays no part once a name matches.
    QTest::newRow("colour named by its first name, any case")
        << Roll << colourPayload(QColor(9, 9, 200), QStringLiteral("r1-3")) << Roll << QPoint(1, 3);
    // "Sea" is no chip's code, so the second name must be tried, and it must be looked for beyond
    // the current collection.
    QTest::newRow("colour named by its second name, another collection")
        << Roll << colourPayload(QColor(9, 9, 200), QStringLiteral("Sea"), QStringLiteral("O1-2")) << Other
        << QPoint(1, 2);
    // Empty names must not find Roll's chip with the empty code.
    QTest::newRow("exact colour of another collection's chip, no names")
        << Roll << colourPayload(chipColour(OtherId, 2, 1), QLatin1String(""), QLatin1String("")) << Other
        << QPoint(2, 1);
    // (0, 0, 1) lies 0.43 from black.
    QTest::newRow("nearest chip below the collection's first interval")
        << Other << colourPayload(QColor(0, 0, 1)) << Other << QPoint(1, 2);
    // Roll has a black chip too, on card 2, row 4, at the same distance of 0.43. Only its smaller
    // interval of 0.05 keeps the colour from matching.
    QTest::newRow("nearest chip beyond the default first interval 0.05")
        << Roll << colourPayload(QColor(0, 0, 1)) << Roll << unmoved;
}

// Takes the roller out of a whole MainWidget, because the outcome is read from the current
// collection and the stored positions and not from the roller's signals.
void TestCardRollerInteraction::drop()
{
    QFETCH(QUuid, start);
    QFETCH(QByteArray, payload);
    QFETCH(QUuid, collection);
    QFETCH(QPoint, position);
    CurrentCollection::makeCurrent(start);
    MainWidget picker(Global::g_mainWidget, nullptr);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    auto* roller = picker.findChild<CardRollerWidget*>();
    QVERIFY(roller);

    // The drop must be accepted in every row, also where the position stays unmoved: acceptance
    // says that the payload was understood, not that a chip was found.
    QVERIFY(dropAt(roller, roller->colorPageRect(CardRollerWidget::ColorPagePosPrevious).center(), payload));
    QCOMPARE(Settings::uuidOfLastUsedCollection(), collection);
    QCOMPARE(stored(collection), position);
    // After a switch, the collection left behind must keep the position that init() gave it.
    if (collection != start)
        QCOMPARE(stored(start), start == Roll ? QPoint(2, 1) : QPoint(1, 1));
}

void TestCardRollerInteraction::invalidDropIsRefused()
{
    CardRollerWidget roller(nullptr);
    showRoller(roller);
    QSignalSpy rolled(&roller, &CardRollerWidget::roll);
    QSignalSpy paged(&roller, &CardRollerWidget::pageChangedInteractively);
    QSignalSpy selected(&roller, &CardRollerWidget::rowChangedInteractively);
    QSignalSpy switched(&roller, &CardRollerWidget::collectionSelectedInteractively);
    // The first payload cannot be parsed; the second is valid JSON but lacks the rest of a chip or
    // colour payload.
    for (const QByteArray& payload : { QByteArray("not json"), QByteArray("{\"colorRgb\": 255}") }) {
        const std::unique_ptr<QMimeData> data(mimeOf(payload));
        QDropEvent drop(
            QPointF(roller.rect().center()), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // Starts the event as refused, so an accepted state afterwards can only come from the
        // roller.
        drop.ignore();
        QApplication::sendEvent(&roller, &drop);
        QVERIFY2(!drop.isAccepted(), payload.constData());
    }
    // Counts are never negative, so a sum of 0 means that none of the four signals was sent.
    QCOMPARE(rolled.count() + paged.count() + selected.count() + switched.count(), 0);
}

// A colour dragged from the trend page, with the payload that page builds.
void TestCardRollerInteraction::trendColourDrop()
{
    MainWidget picker(Global::g_mainWidget, nullptr);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    ColorTrendoraWidget page(nullptr);
    page.resize(565, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ColorTrendoraViewport* viewport = page.viewportContent();
    const QList<QRect> chips = viewport->chipAreas(m_trendGroup).keys();
    // The group was built with one colour, so exactly one chip area is expected.
    QCOMPARE(chips.size(), 1);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, chips.first().center());
    // Read while the button is still down, since the payload is that of the pressed chip. No move
    // is sent, so no drag starts by itself.
    const QByteArray payload = viewport->dragPayload().toUtf8();
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, chips.first().center());
    QVERIFY(!payload.isEmpty());

    auto* roller = picker.findChild<CardRollerWidget*>();
    QVERIFY(dropAt(roller, roller->colorPageRect(CardRollerWidget::ColorPagePosNext).center(), payload));
    // The trend chip's colour is that of card 3, row 9, and the stored row 9 shows that the chip
    // was found by it.
    QCOMPARE(stored(Roll), QPoint(3, 9));
}

// A palette chip of another collection dropped on the roller switches the collection inside the
// palette's drag: the palette shows its stored cells again, and nothing the roller painted for the
// old collection can be hit until it has painted the new one.
void TestCardRollerInteraction::switchInsideDropLeavesPanelsConsistent()
{
    // Cell (0, 0) of the palette gets Roll's card 2, row 2, written before the picker is created.
    // After the switch to Other, the cell must still show this chip's colour.
    DB::ItemIndex rollChip;
    rollChip.collection = Roll;
    rollChip.pageId = cardId(RollId, 2);
    rollChip.rowId = chipId(RollId, 2, 2);
    Settings::setMyPaletteEntry(QPoint(0, 0), rollChip);
    // Differs from the row of the chip dropped below, so a row that the switch left as it was
    // would show.
    Settings::setRowIndex(Other, 3);
    MainWidget picker(Global::g_mainWidget, nullptr);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    auto* roller = picker.findChild<CardRollerWidget*>();
    QTRY_VERIFY(!roller->chipRects(CardRollerWidget::ColorPagePosCurrent).isEmpty());
    // Kept as a plain point, because the rectangle it comes from belongs to the painting of the
    // old collection.
    const QPoint oldChip = roller->chipRects(CardRollerWidget::ColorPagePosCurrent).at(0).center();

    QVERIFY(dropAt(roller, roller->colorPageRect(CardRollerWidget::ColorPagePosPrevious).center(),
        chipPayload(DragSourceMyPalette, Other, chipId(OtherId, 2, 2))));
    QCOMPARE(Settings::uuidOfLastUsedCollection(), Other);
    QCOMPARE(stored(Other), QPoint(2, 2));
    QCOMPARE(picker.myPalette()->myPaletteColorAtCoord(QPoint(0, 0)), chipColour(RollId, 2, 2));

    // Before the roller paints again: Roll's first chip, where it was, selects nothing in Other.
    QSignalSpy selected(roller, &CardRollerWidget::rowChangedInteractively);
    // No event loop has run since the drop, so the roller has had no chance to repaint in between.
    sendMouse(roller, QEvent::MouseButtonPress, oldChip, Qt::LeftButton, Qt::LeftButton);
    sendMouse(roller, QEvent::MouseButtonRelease, oldChip, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(stored(Other), QPoint(2, 2));

    // Roll's card 2 has four chips and Other's card 2 has three, so the count alone tells when the
    // new card has been painted.
    QTRY_COMPARE(roller->chipRects(CardRollerWidget::ColorPagePosCurrent).size(), 3);
    QCOMPARE(roller->colorPage(CardRollerWidget::ColorPagePosCurrent).id, cardId(OtherId, 2));
    // Palette cells are kept in the settings and outlast the picker, so the cell is emptied again.
    Settings::setMyPaletteEntry(QPoint(0, 0), DB::ItemIndex());
}

// The include below is needed because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestCardRollerInteraction)
#include "tst_cardrollerinteraction.moc"
