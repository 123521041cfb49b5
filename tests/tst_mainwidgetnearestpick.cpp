// The main widget's nearest-colour pick on a fixture of its own:
//
//   Near (id 1)  card 1: row 1 grey (100, 100, 100), row 2 red (200, 40, 40),
//                        row 3 "masked": near-black RGB but the Lab of teal (30, 160, 150)
//                card 2: row 1 (101, 101, 101), rows 2..8 blues (0, 0, 120 + 20 (r - 2))
//   Single (id 2) card 1: one chip (50, 50, 50)
//
// Every chip's stored Lab is that of its RGB colour, except the masked one.

#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "palette/SelectNearestColorDialog.h"
#include "picker/MainWidget.h"
#include "picker/SKUPickerData.h"
#include "picker/SKUPluginMainWindow.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/ChipColour.h"
#include "support/DebugLog.h"
#include "support/ModalAnswer.h"
#include "support/PixelChecks.h"
#include "support/TestCards.h"
#include "support/TestInstallation.h"

#include <QTest>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// The file-wide ids match the collections 1 and 2 that initTestCase() builds.
const QUuid Near(QStringLiteral("{d1d1d1d1-0000-4000-8000-000000000001}"));
const QUuid Single(QStringLiteral("{d2d2d2d2-0000-4000-8000-000000000002}"));
const QColor Teal(30, 160, 150);

// Defined for rows 2 to 8, giving blue values from 120 to 240 in steps of 20. Row 9 would give
// 260, beyond the range of a colour channel.
QColor blue(int row)
{
    return QColor(0, 0, 120 + 20 * (row - 2));
}

// Takes the RGB colour and the colour for the Lab values separately, so that a chip can look one
// way and measure another. The row id is page id times 100 plus row, such as 10103 for row 3 of
// card 101, and stays unique while rows are below 100.
void addChip(
    CollectionBuilder& builder, qint64 pageId, int rowIndex, const QColor& colour, const QColor& labOf)
{
    CollectionBuilder::Row row;
    row.id = pageId * 100 + rowIndex;
    row.pageId = pageId;
    row.rowIndex = rowIndex;
    row.code = QStringLiteral("N%1-%2").arg(pageId).arg(rowIndex);
    setChipColour(row, colour, labOf);
    builder.addRow(row);
}

// What the pick did with the chooser: whether it appeared, the swatch colours it
// showed, and then either a click on swatch `choose` or, for -1, Escape.
struct ChooserHand
{
    // The callback captures this, so the object must stay where it was built, and it must exist
    // before the pick opens the chooser.
    explicit ChooserHand(int choose)
        : dialog([this, choose](SelectNearestColorDialog* chooser) { look(chooser, choose); })
    { }

    void look(SelectNearestColorDialog* chooser, int choose)
    {
        // Grabbed before the answer is given, because the click or Escape closes the chooser.
        const QImage image = grabbed(*chooser);
        for (int i = 0; i < SelectNearestColorDialog::MaxCandidates; ++i)
            swatches << image.pixelColor(chooser->swatchRect(i).center());
        if (choose < 0)
            QTest::keyClick(chooser, Qt::Key_Escape);
        else
            QTest::mouseClick(chooser, Qt::LeftButton, Qt::NoModifier, chooser->swatchRect(choose).center());
    }

    QList<QColor> swatches;
    ModalAnswer<SelectNearestColorDialog> dialog;
};

} // namespace

class TestMainWidgetNearestPick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pick_data();
    void pick();
    void pickerDialogPicksHostColourOnce();

private:
    TestInstallation m_installation;
};

void TestMainWidgetNearestPick::initTestCase()
{
    CollectionBuilder builder(m_installation.databasePath(QStringLiteral("near.db")));
    builder.begin();
    TestInstallation::addSystemWide(builder, QColor(10, 20, 30));
    builder.addCollection(1, Near, QStringLiteral("Near"), 1);
    builder.enableCollection(1);
    builder.addCollection(2, Single, QStringLiteral("Single"), 2);
    builder.enableCollection(2);
    addCard(builder, 1, 101, 1);
    addCard(builder, 1, 102, 2);
    addCard(builder, 2, 201, 1);
    const QColor grey(100, 100, 100);
    const QColor red(200, 40, 40);
    const QColor nearBlack(5, 5, 5);
    addChip(builder, 101, 1, grey, grey);
    addChip(builder, 101, 2, red, red);
    // The masked chip: its RGB is almost black while its Lab is that of Teal, so a pick of Teal
    // can find it only by comparing Lab values.
    addChip(builder, 101, 3, nearBlack, Teal);
    addChip(builder, 102, 1, QColor(101, 101, 101), QColor(101, 101, 101));
    for (int row = 2; row <= 8; ++row)
        addChip(builder, 102, row, blue(row), blue(row));
    addChip(builder, 201, 1, QColor(50, 50, 50), QColor(50, 50, 50));
    // The rows must be committed before the globals are initialised from the same data folder.
    builder.commit();
    QVERIFY(builder.isOk());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_installation.dataFolder()), 0);
}

void TestMainWidgetNearestPick::pick_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QPoint>("start"); // (page, row) stored before the pick
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("choose"); // swatch position clicked in the chooser; -1 Escape
    QTest::addColumn<QList<QColor>>("offered"); // the chooser's swatches; empty: no chooser
    QTest::addColumn<QPoint>("end");

    const QList<QColor> none;
    // Against blue 255 the nearest is row 8 with 240, then 220 and so on down to 140 for row 3.
    // Row 2 with 120 is the seventh and no longer fits. The list needs an entry for each swatch,
    // as pick() compares them by index.
    const QList<QColor> sixBlues { blue(8), blue(7), blue(6), blue(5), blue(4), blue(3) };
    // Card 2 row 1 matches exactly, but grey (100, 100, 100) on card 1 is off by just 1 in each
    // channel and comes first, so it wins.
    QTest::newRow("within 2 in RGB beats an exact later chip")
        << Near << QPoint(2, 5) << QColor(101, 101, 101) << 0 << none << QPoint(1, 1);
    // No chip is near Teal in RGB. The masked chip has the same Lab, a difference of 0, and is
    // taken without asking.
    QTest::newRow("difference below 0.01, no chooser")
        << Near << QPoint(2, 5) << Teal << 0 << none << QPoint(1, 3);
    // Even a distant colour ends at the sole chip, and the start at (9, 9), where the collection
    // has no chip, does not matter.
    QTest::newRow("one chip in the collection, no chooser")
        << Single << QPoint(9, 9) << QColor(250, 250, 250) << 0 << none << QPoint(1, 1);
    // Position 2 counts from zero and is the third swatch, blue(6), which lies on card 2, row 6.
    QTest::newRow("seven near chips: six offered nearest first, third chosen")
        << Near << QPoint(1, 1) << QColor(0, 0, 255) << 2 << sixBlues << QPoint(2, 6);
    QTest::newRow("cancelled chooser moves nothing")
        << Near << QPoint(1, 2) << QColor(0, 0, 255) << -1 << sixBlues << QPoint(1, 2);
    // Row 8 has blue 240, off by 1 and so within 2. It is on the card already shown, so the page
    // stays at 2 and the row goes from 1 to 8.
    QTest::newRow("chip on the current card: only the row")
        << Near << QPoint(2, 1) << QColor(0, 0, 239) << 0 << none << QPoint(2, 8);
    QTest::newRow("transparent does nothing")
        << Near << QPoint(2, 5) << QColor(Qt::transparent) << 0 << none << QPoint(2, 5);
}

void TestMainWidgetNearestPick::pick()
{
    QFETCH(QUuid, collection);
    QFETCH(QPoint, start);
    QFETCH(QColor, colour);
    QFETCH(int, choose);
    QFETCH(QList<QColor>, offered);
    QFETCH(QPoint, end);

    CurrentCollection::makeCurrent(collection);
    Settings::setPageIndex(collection, start.x());
    Settings::setRowIndex(collection, start.y());
    MainWidget picker(Global::g_mainWidget, nullptr);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));

    // Created after the picker is shown, so that it collects only what the pick itself logs.
    DebugLog log;
    // Has to be in place before the call below, which does not return until an opened chooser is
    // answered.
    ChooserHand hand(choose);
    picker.pickNearestColor(colour);

    QCOMPARE(hand.dialog.answered(), !offered.isEmpty());
    // Without a chooser there are no swatches, and the loop below then has nothing to compare.
    QCOMPARE(hand.swatches.size(), hand.dialog.answered() ? SelectNearestColorDialog::MaxCandidates : 0);
    for (int i = 0; i < hand.swatches.size(); ++i)
        QVERIFY2(colourNear(hand.swatches.at(i), offered.at(i), 0), qPrintable(QString::number(i)));
    QCOMPARE(QPoint(Settings::pageIndex(collection), Settings::rowIndex(collection)), end);
    // The comparison includes alpha, so only the transparent row goes to the other branch. There
    // the empty log shows that the pick stopped before its first message.
    if (colour != QColor(Qt::transparent)) {
        QVERIFY(log.messages().contains(
            QStringLiteral("RGB(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue())));
    } else {
        QVERIFY(log.messages().isEmpty());
    }
}

// The picker window runs the pick with the host's colour shortly after its first show, and only once.
void TestMainWidgetNearestPick::pickerDialogPicksHostColourOnce()
{
    CurrentCollection::makeCurrent(Near);
    // Starts away from the expected (2, 8), so that the arrival there proves that a pick took
    // place.
    Settings::setPageIndex(Near, 1);
    Settings::setRowIndex(Near, 1);
    SKUPickerData data {};
    data.hasInitialColor = 1;
    data.initialColor = 0x00EF0000; // 0x00BBGGRR: (0, 0, 239), within 2 of card 2's row 8
    SKUPluginMainWindow dialog(&data, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The pick runs some time after the show, so the position is polled.
    QTRY_COMPARE(QPoint(Settings::pageIndex(Near), Settings::rowIndex(Near)), QPoint(2, 8));

    // Moves the row away from 8: a second pick would bring it back and be noticed.
    Settings::setRowIndex(Near, 3);
    dialog.hide();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Nothing signals that a pick did not happen, so the test waits. The pause must stay longer
    // than the delay between show and pick, or the check would pass too early.
    QTest::qWait(300);
    QCOMPARE(Settings::rowIndex(Near), 3);
}

QTEST_MAIN(TestMainWidgetNearestPick)
#include "tst_mainwidgetnearestpick.moc"
