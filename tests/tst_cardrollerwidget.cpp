// The card roller's layout and painting on the cards of CardsFixture (see its header).

#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "extension/Global.h"
#include "picker/CardRollerWidget.h"

#include "support/CardsFixture.h"
#include "support/NavigationStart.h"
#include "support/PixelChecks.h"

#include <QPainter>
#include <QTest>

using namespace Quarel;

namespace {

using Pos = CardRollerWidget::ColorPagePos;

// Strictly above 200 on all three channels, so the grey 64 of frames and separators does not
// count, nor do the dim edge pixels of antialiased caption text.
bool nearWhite(const QColor& colour)
{
    return colour.red() > 200 && colour.green() > 200 && colour.blue() > 200;
}

// Bounding box of the near-white pixels inside the area.
QRect whiteBox(const QImage& image, const QRect& area)
{
    // A default QRect is null and uniting with it yields the other rectangle, so the first white
    // pixel sets the box. With no white pixel the result stays null, which callers test with
    // isNull().
    QRect box;
    // Clipping keeps pixelColor() inside the image, so callers may pass an area that runs past the
    // bottom edge, as currentChipFrame() does.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (nearWhite(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The tests derive their vertical positions from this rather than from fixed numbers, because the
// caption's height depends on the font in use. A card's top frame row is this height plus 2.
int captionHeight(const QWidget& widget)
{
    return QFontMetrics(widget.font()).size(Qt::TextSingleLine, QStringLiteral("\u00C1g")).height();
}

} // namespace

// Qt Test runs init() before each test function and again before each row of its _data function. A
// test therefore starts from card 2, row 1 of Cards and changes only what it needs. In the tests
// that read chip rects, every change of settings or collection is followed by a grab before the
// rects are read.
class TestCardRollerWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void geometry_data();
    void geometry();
    void chipRowsAndSeparators();
    void currentChipFrame_data();
    void currentChipFrame();
    void captions_data();
    void captions();
    void madeToOrderMark_data();
    void madeToOrderMark();
    void failedLookupLeavesNothingHittable_data();
    void failedLookupLeavesNothingHittable();
    void cardWithoutChips();
    void moreChipsThanPixels();
    void rollingShowsWhatAFreshLoadShows_data();
    void rollingShowsWhatAFreshLoadShows();
    void anotherCollectionsCardIsNotReused();

private:
    void show(CardRollerWidget& roller, const QSize& size);
    void useCollection(const QUuid& collection, int page, int row);

    CardsFixture m_fixture;
};

void TestCardRollerWidget::initTestCase()
{
    // Checked first, because the next call reads the fixture's data folder. A failure in
    // initTestCase() makes Qt Test skip the test functions.
    QVERIFY(m_fixture.isValid());
    QCOMPARE(Global::InitializePrerequisites(QString(), m_fixture.dataFolder()), 0);
}

void TestCardRollerWidget::init()
{
    useCollection(CardsFixture::Cards, 2, 1);
}

// Either call this before creating a roller, or follow it with selectedCollectionChanged() on an
// existing one, as anotherCollectionsCardIsNotReused() does.
void TestCardRollerWidget::useCollection(const QUuid& collection, int page, int row)
{
    CurrentCollection::makeCurrent(collection);
    storeNavigationStart(collection, page, row);
}

// On the main widget's dark background, so that nothing but the captions and the current chip's frame is
// white.
void TestCardRollerWidget::show(CardRollerWidget& roller, const QSize& size)
{
    // Changes a copy of the widget's palette, so the roles other than Window keep their colours.
    QPalette colours = roller.palette();
    colours.setColor(QPalette::Window, CardsFixture::BackgroundColor);
    roller.setPalette(colours);
    // Sized before it is shown, so the window is exposed at the size the expected pixels are
    // computed for.
    roller.resize(size);
    roller.show();
    // On a timeout this QVERIFY records the failure but leaves only this helper; the calling test
    // carries on.
    QVERIFY(QTest::qWaitForWindowExposed(&roller));
}

// The columns are inclusive pixel positions. The outermost edges are left out because they follow
// from the margins: 2 on the left and width - 3 on the right.
void TestCardRollerWidget::geometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("previousRight");
    QTest::addColumn<int>("currentLeft");
    QTest::addColumn<int>("currentRight");
    QTest::addColumn<int>("nextLeft");

    // Side cards of (W - 14) / 4 pixels, 4-pixel gaps, 2-pixel margins.
    QTest::newRow("main widget's 210") << 210 << 50 << 55 << 154 << 159;
    // (300 - 14) / 4 gives 71, so the previous card covers 2 to 72 and the next one 227 to 297.
    // The current card takes what is left between the gaps, 77 to 222.
    QTest::newRow("300") << 300 << 72 << 77 << 222 << 227;
    // 287 / 4 truncates to 71 again, so the extra pixel goes to the current card, which ends at
    // 223 instead of 222.
    QTest::newRow("301: side width truncates") << 301 << 72 << 77 << 223 << 228;
}

void TestCardRollerWidget::geometry()
{
    QFETCH(int, width);
    QFETCH(int, previousRight);
    QFETCH(int, currentLeft);
    QFETCH(int, currentRight);
    QFETCH(int, nextLeft);

    CardRollerWidget roller(nullptr);
    show(roller, QSize(width, 150));
    // The row of the cards' top frame. Their bottom frame is at 147, the last row above the
    // 2-pixel margin of a 150-pixel widget.
    const int top = captionHeight(roller) + 2;
    QCOMPARE(
        roller.colorPageRect(Pos::ColorPagePosPrevious), QRect(QPoint(2, top), QPoint(previousRight, 147)));
    QCOMPARE(roller.colorPageRect(Pos::ColorPagePosCurrent),
        QRect(QPoint(currentLeft, top), QPoint(currentRight, 147)));
    QCOMPARE(
        roller.colorPageRect(Pos::ColorPagePosNext), QRect(QPoint(nextLeft, top), QPoint(width - 3, 147)));
    // The drop area is one rectangle over all three cards, gaps included.
    QCOMPARE(roller.dropArea(), QRect(QPoint(2, top), QPoint(width - 3, 147)));
    QCOMPARE(roller.captionRect(Pos::ColorPagePosCurrent),
        QRect(QPoint(currentLeft, 0), QPoint(currentRight, top - 1)));

    // The rects above are only what the roller reports; these samples show that the frames are
    // painted on the same pixels.
    const QImage image = grabbed(roller);
    QCOMPARE(image.pixelColor(2, 80), QColor(64, 64, 64)); // previous card's left frame
    QCOMPARE(image.pixelColor(currentRight, 80), QColor(64, 64, 64)); // current card's right frame
    QCOMPARE(image.pixelColor(nextLeft + 5, 147), QColor(64, 64, 64)); // next card's bottom frame
}

void TestCardRollerWidget::chipRowsAndSeparators()
{
    // A card spanning 130 rows, as the card from y 18 to 147 of a 150-pixel roller whose caption is 16 high.
    CardRollerWidget roller(nullptr);
    // The top frame row of the cards. The later positions are offsets from it, so they hold for
    // any font.
    const int y1 = captionHeight(roller) + 2;
    Settings::setRowIndex(CardsFixture::Cards, 9); // no such chip: no white frame anywhere
    // The card's bottom frame lies 3 rows above the widget's height, at y1 + 129. Inside the frame
    // remain 128 rows, y1 + 1 to y1 + 128. Six separators leave 122 rows for seven chips: 17 each,
    // and 122 - 6 * 17 = 20 for the last.
    show(roller, QSize(300, y1 + 129 + 3));
    const QImage image = grabbed(roller);

    // Card 2 of 7 chips: 17 pixels each, the last one takes the remaining 20.
    const QVector<QRect>& chips = roller.chipRects(Pos::ColorPagePosCurrent);
    QCOMPARE(chips.size(), 7);
    for (int i = 0; i < 7; ++i) {
        // The step of 18 is a 17-row chip plus its separator. For i = 1 the chip covers y1 + 19 to
        // y1 + 35, the separator is at y1 + 36 and the next chip starts at y1 + 37.
        const int top = y1 + 1 + i * 18;
        const int bottom = i == 6 ? y1 + 128 : top + 16;
        // Columns 78 to 221 are the current card's 77 to 222 less one frame pixel on each side.
        QCOMPARE(chips.at(i), QRect(QPoint(78, top), QPoint(221, bottom)));
        // chipColor() takes a row index, which starts at 1, while chips are listed from 0.
        QCOMPARE(image.pixelColor(150, (top + bottom) / 2), CardsFixture::chipColor(2, i + 1));
        if (i < 6)
            QCOMPARE(image.pixelColor(150, bottom + 1), QColor(64, 64, 64)); // separator
    }
    // Previous card 1 (3 chips) and next card 3 (1 chip, no separator).
    QCOMPARE(roller.chipRects(Pos::ColorPagePosPrevious).size(), 3);
    QCOMPARE(image.pixelColor(30, y1 + 10), CardsFixture::chipColor(1, 1));
    QCOMPARE(roller.chipRects(Pos::ColorPagePosNext),
        QVector<QRect> { QRect(QPoint(228, y1 + 1), QPoint(296, y1 + 128)) });
    QCOMPARE(image.pixelColor(260, y1 + 64), CardsFixture::chipColor(3, 1));
    // The area starts at the cards' top row, which keeps the white captions out of the search.
    QVERIFY(whiteBox(image, QRect(0, y1, 300, 130)).isNull());
}

void TestCardRollerWidget::currentChipFrame_data()
{
    // On card 2 the chips have rows 1 to 7, so position is row - 1. Only the cards of Second,
    // whose rows have gaps, can tell a frame chosen by row index from one chosen by position.
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row"); // the stored row index
    QTest::addColumn<int>("chip"); // the framed chip's position on the card, from 0

    QTest::newRow("first chip") << CardsFixture::Cards << 2 << 1 << 0;
    QTest::newRow("middle chip") << CardsFixture::Cards << 2 << 4 << 3;
    QTest::newRow("last chip") << CardsFixture::Cards << 2 << 7 << 6;
    // Rows 2, 5 and 9: the frame goes by row index, not by position.
    QTest::newRow("row index 5 on a card with gaps: the second chip") << CardsFixture::Second << 3 << 5 << 1;
    QTest::newRow("row index 2 on a card with gaps: the first chip") << CardsFixture::Second << 3 << 2 << 0;
}

void TestCardRollerWidget::currentChipFrame()
{
    QFETCH(QUuid, collection);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(int, chip);
    useCollection(collection, page, row);
    CardRollerWidget roller(nullptr);
    show(roller, QSize(300, 150));
    const QImage image = grabbed(roller);
    // The search below starts one row above the cards. The first chip begins one row under the
    // card's top edge, so its frame, reaching 2 pixels out, covers that row too. Starting higher
    // would take in caption text, starting lower would cut the frame off.
    const QRect framed = roller.chipRects(Pos::ColorPagePosCurrent).at(chip);
    // A 2-pixel white outline just around the chip, on the current card only.
    QCOMPARE(whiteBox(image, QRect(0, captionHeight(roller) + 1, 300, 150)), framed.adjusted(-2, -2, 2, 2));
    // The bounding box alone would also fit a few stray white pixels at its corners, so the middle
    // of the top and left sides is sampled too.
    QVERIFY(nearWhite(image.pixelColor(framed.center().x(), framed.top() - 1)));
    QVERIFY(nearWhite(image.pixelColor(framed.left() - 1, framed.center().y())));
    // The outline must leave the chip's own colour visible. The colour is looked up by the stored
    // row index, not by the position used for the rect.
    QCOMPARE(image.pixelColor(framed.center()), CardsFixture::chipColor(page, row));
}

void TestCardRollerWidget::captions_data()
{
    QTest::addColumn<int>("page");
    // Listed in the order previous, current, next, which is the order of the positions 0 to 2 that
    // captions() casts to Pos.
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("elided");

    QTest::newRow("names") << 2
                           << QStringList { QStringLiteral("Dawn"), QStringLiteral("Fern"),
                                  QStringLiteral("3") }
                           << false;
    // Beside card 5 stand 3 and 6, because the neutral card 4 is not admitted as a neighbour.
    QTest::newRow("long name elided, page index for no name")
        << 5 << QStringList { QStringLiteral("3"), CardsFixture::LongName, QStringLiteral("Empty") } << true;
}

void TestCardRollerWidget::captions()
{
    QFETCH(int, page);
    QFETCH(QStringList, captions);
    QFETCH(bool, elided);

    // The frames alone, from a card that does not exist, with the expected captions drawn over them.
    Settings::setPageIndex(CardsFixture::Cards, 99);
    Settings::setRowIndex(CardsFixture::Cards, 9); // no current chip's frame reaching into the band
    CardRollerWidget roller(nullptr);
    show(roller, QSize(300, 150));
    // Taken from the same roller that is compared later, so size, font and background agree and
    // only the captions can differ.
    QImage expected = grabbed(roller);
    {
        // The block ends the painter before the image is compared. Hint, font, pen and alignment
        // have to match the roller's own painting, because the comparison is pixel by pixel.
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(roller.font());
        painter.setPen(Qt::white);
        const QFontMetrics metrics(roller.font());
        for (int position = 0; position < 3; ++position) {
            const QRect rect = roller.captionRect(Pos(position));
            const QString text = metrics.elidedText(captions.at(position), Qt::ElideRight, rect.width());
            // Makes sure the long name really is too wide for its caption and the others are not;
            // with a font where it fitted, the row would pass without testing elision.
            QCOMPARE(text != captions.at(position), elided && position == 1);
            painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        }
    }

    // Only the setting changes; the roller gets no call about it, and the next grab has to show
    // the new card.
    Settings::setPageIndex(CardsFixture::Cards, page);
    const QImage image = grabbed(roller);
    // The band covers all three captions and ends just above the cards, whose chips are absent
    // from the expected image.
    const QRect band(QPoint(0, 0), roller.captionRect(Pos::ColorPagePosNext).bottomRight());
    QCOMPARE(image.copy(band), expected.copy(band));
    // Guards against two equally blank bands comparing equal.
    QVERIFY(!whiteBox(image, band).isNull());
}

void TestCardRollerWidget::madeToOrderMark_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<bool>("showMto");
    QTest::addColumn<bool>("marked");

    QTest::newRow("card type 2, made-to-order hidden") << CardsFixture::Pellund << false << true;
    QTest::newRow("card type 2, made-to-order shown") << CardsFixture::Pellund << true << false;
    // Made-to-order is hidden here as in the first row, so the missing mark can only come from the
    // collection's card type.
    QTest::newRow("card type 1") << CardsFixture::Second << false << false;
}

void TestCardRollerWidget::madeToOrderMark()
{
    QFETCH(QUuid, collection);
    QFETCH(bool, showMto);
    QFETCH(bool, marked);

    // Pellund's card 1 and Second's card 2 hold a made-to-order chip at row 2.
    const int page = collection == CardsFixture::Pellund ? 1 : 2;
    // Row 3 is made current so that the made-to-order chip at row 2 is an ordinary, unframed one.
    useCollection(collection, page, 3);
    Settings::setShowMto(collection, showMto);
    CardRollerWidget roller(nullptr);
    show(roller, QSize(300, 150));
    const QImage image = grabbed(roller);
    const QVector<QRect>& chips = roller.chipRects(Pos::ColorPagePosCurrent);
    // A hidden made-to-order chip keeps its place among the three; only its colour is replaced.
    QCOMPARE(chips.size(), 3);
    QCOMPARE(image.pixelColor(chips.at(1).center()),
        marked ? CardsFixture::MtoColor : CardsFixture::chipColor(page, 2));
    QCOMPARE(image.pixelColor(chips.at(0).center()), CardsFixture::chipColor(page, 1));
}

void TestCardRollerWidget::failedLookupLeavesNothingHittable_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("mood");

    QTest::newRow("current card missing") << 99 << int(MoodAll);
    // Card 2 itself exists, but the failed search for side cards empties the current position as
    // well.
    QTest::newRow("no card admitted for the side cards") << 2 << int(MoodOffWhite);
}

void TestCardRollerWidget::failedLookupLeavesNothingHittable()
{
    QFETCH(int, page);
    QFETCH(int, mood);

    CardRollerWidget roller(nullptr);
    show(roller, QSize(300, 150));
    QCOMPARE(grabbed(roller).size(), QSize(300, 150));
    // The roller first loads successfully, so that the failed lookup afterwards has old chips to
    // clear. On a new roller the checks below would pass without any clearing.
    QCOMPARE(roller.chipRects(Pos::ColorPagePosCurrent).size(), 7);
    QVERIFY(roller.paintedChip(Pos::ColorPagePosCurrent, 6));

    Settings::setPageIndex(CardsFixture::Cards, page);
    Settings::setMoodFilter(CardsFixture::Cards, Mood(mood));
    const QImage image = grabbed(roller);
    for (int position = 0; position < 3; ++position) {
        QVERIFY(roller.chipRects(Pos(position)).isEmpty());
        QVERIFY(!roller.paintedChip(Pos(position), 0));
    }
    // Frames only: no caption, no chip.
    QCOMPARE(image.pixelColor(77, 80), QColor(64, 64, 64));
    // Column 77 is the current card's left frame, still painted, while 150 lies inside the card
    // and shows bare background.
    QCOMPARE(image.pixelColor(150, 80), CardsFixture::BackgroundColor);
    QVERIFY(whiteBox(image, QRect(0, 0, 300, 150)).isNull());
}

void TestCardRollerWidget::cardWithoutChips()
{
    // Unlike a failed lookup, a card that exists but holds no chips keeps its caption and its
    // neighbours.
    Settings::setPageIndex(CardsFixture::Cards, 6);
    CardRollerWidget roller(nullptr);
    show(roller, QSize(300, 150));
    const QImage image = grabbed(roller);
    QVERIFY(roller.chipRects(Pos::ColorPagePosCurrent).isEmpty());
    QVERIFY(!roller.paintedChip(Pos::ColorPagePosCurrent, 0));
    QCOMPARE(image.pixelColor(150, 80), CardsFixture::BackgroundColor); // nothing inside the frame
    QCOMPARE(image.pixelColor(77, 80), QColor(64, 64, 64)); // frame
    QVERIFY(!whiteBox(image, roller.captionRect(Pos::ColorPagePosCurrent)).isNull()); // caption
    QCOMPARE(roller.chipRects(Pos::ColorPagePosPrevious).size(), 8); // card 5 beside it
}

void TestCardRollerWidget::moreChipsThanPixels()
{
    // Card 5's eight chips in a card 10 rows high: chip height 0, the last chip one row.
    Settings::setPageIndex(CardsFixture::Cards, 5);
    Settings::setRowIndex(CardsFixture::Cards, 3);
    CardRollerWidget roller(nullptr);
    const int y1 = captionHeight(roller) + 2;
    // The card covers y1 to y1 + 9, with 8 rows inside the frame. Seven separators leave one row
    // for eight chips: 1 / 8 truncates to 0, and the last chip takes the remaining row at y1 + 8.
    show(roller, QSize(300, y1 + 9 + 3));
    const QImage image = grabbed(roller);
    const QVector<QRect>& chips = roller.chipRects(Pos::ColorPagePosCurrent);
    // Chips without height still have an entry, so an index into the rects remains the chip's
    // position on the card.
    QCOMPARE(chips.size(), 8);
    for (int i = 0; i < 7; ++i)
        QVERIFY(chips.at(i).isEmpty());
    QCOMPARE(chips.at(7), QRect(QPoint(78, y1 + 8), QPoint(221, y1 + 8)));
    QVERIFY(whiteBox(image, QRect(0, y1, 300, 9)).isNull()); // the empty current chip has no frame
}

// Steps: 0 rolls forward (to the painted next card), -1 rolls back, any other number jumps to that card.
constexpr int RollForward = 0;
constexpr int RollBack = -1;

// In the first row the rolls forward visit 2, 3, 5, 6, then wrap to 1 and 2, and the rolls back
// visit 1, 6, 5 and 3. In the exterior row the cards are 3, 5, 2, 5, 2, 4 and 2. No step rolls
// away from a card without side cards.
void TestCardRollerWidget::rollingShowsWhatAFreshLoadShows_data()
{
    QTest::addColumn<int>("mood");
    QTest::addColumn<bool>("exterior");
    QTest::addColumn<QList<int>>("steps");

    // Admitted: 1, 2, 3, 5, 6 (neutral card 4 left out); both wraps.
    QTest::newRow("all moods, round and back")
        << int(MoodAll) << false
        << QList<int> { 1, RollForward, RollForward, RollForward, RollForward, RollForward, RollForward,
               RollBack, RollBack, RollBack, RollBack };
    // Admitted: 1 and 5, each the other's both neighbours.
    QTest::newRow("calm, two cards") << int(MoodCalm) << false
                                     << QList<int> { 1, RollForward, RollForward, RollBack, RollBack };
    // Card 2 is not calm: rolling away from it, the card left behind is no neighbour.
    QTest::newRow("calm, from a card the filter leaves out")
        << int(MoodCalm) << false << QList<int> { 2, RollForward, RollBack, 2, RollBack, RollForward };
    // Admitted: 2 and 5.
    QTest::newRow("exterior") << int(MoodAll) << true
                              << QList<int> { 3, RollForward, RollBack, RollBack, RollForward, 4, RollBack };
    // Admitted: 6 only; on card 6 itself no side card qualifies.
    QTest::newRow("one card") << int(MoodRich) << false << QList<int> { 1, RollForward, 2, RollBack, 6, 1 };
}

void TestCardRollerWidget::rollingShowsWhatAFreshLoadShows()
{
    QFETCH(int, mood);
    QFETCH(bool, exterior);
    QFETCH(QList<int>, steps);
    const QUuid c = CardsFixture::Cards;
    Settings::setMoodFilter(c, Mood(mood));
    Settings::setExteriorFilter(c, exterior);

    // This roller lives through all steps and may reuse cards it already holds. Each step's fresh
    // roller has none to reuse, so its result is the reference.
    CardRollerWidget rolling(nullptr);
    show(rolling, QSize(300, 150));
    for (int step = 0; step < steps.size(); ++step) {
        const int target = steps.at(step);
        const Pos side = target == RollBack ? Pos::ColorPagePosPrevious : Pos::ColorPagePosNext;
        // A roll goes to the neighbour the roller itself last painted, so an error in one step
        // would also lead the following steps astray.
        Settings::setPageIndex(c, target > 0 ? target : rolling.colorPage(side).pageIndex);
        const QImage image = grabbed(rolling);

        CardRollerWidget fresh(nullptr);
        show(fresh, QSize(300, 150));
        const QImage expected = grabbed(fresh);
        const QString where = QStringLiteral("step %1, card %2").arg(step).arg(Settings::pageIndex(c));
        QVERIFY2(image == expected, qPrintable(where));
        for (int position = 0; position < 3; ++position) {
            QVERIFY2(rolling.chipRects(Pos(position)) == fresh.chipRects(Pos(position)), qPrintable(where));
            // The current chips are empty on card 6 and after a failed lookup. The test then asks
            // only for equal images and rects, not for equal page indexes.
            if (!fresh.chipRects(Pos::ColorPagePosCurrent).isEmpty())
                QCOMPARE(
                    rolling.colorPage(Pos(position)).pageIndex, fresh.colorPage(Pos(position)).pageIndex);
        }
    }
}

void TestCardRollerWidget::anotherCollectionsCardIsNotReused()
{
    // Card 1 of Second has two chips, card 1 of Cards three.
    Settings::setPageIndex(CardsFixture::Cards, 1);
    CardRollerWidget roller(nullptr);
    show(roller, QSize(300, 150));
    // Grabbed only to make the roller paint, and so load, card 1 of Cards.
    grabbed(roller);
    QCOMPARE(roller.chipRects(Pos::ColorPagePosCurrent).size(), 3);
    // The page index stays 1 across the switch. A roller that recognised its cards by page index
    // alone would keep the three chips of Cards.
    useCollection(CardsFixture::Second, 1, 1);
    roller.selectedCollectionChanged(CardsFixture::Second);
    grabbed(roller);
    QCOMPARE(roller.colorPage(Pos::ColorPagePosCurrent).chips.size(), 2);
    QCOMPARE(roller.chipRects(Pos::ColorPagePosCurrent).size(), 2);
}

// The roller is a widget and needs the application object this macro creates. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCardRollerWidget)
#include "tst_cardrollerwidget.moc"
