/*
 * Checks ColorSchemerWidget: its row of scheme icons and labels, the partner chips below, and the
 * signals, shortcuts, tooltips and drags they give. store() writes the current collection, card,
 * row and scheme to the shared settings, shownPage() builds a page that reads and paints them, and
 * the tests then inspect rectangles, pixels and signals. Painting fills the chip list, so after a
 * settings change a test must repaint before it looks at chips(). A click only emits a signal and
 * leaves the settings alone, so tests store a new choice themselves where a later step depends on
 * it.
 */
#include "config/CollectionSettings.h"
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "database/DBManager.h"
#include "database/DBStructure.h"
#include "pages/ColorSchemerWidget.h"
#include "palette/core/DragDropHelper.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/DragPayload.h"
#include "support/LookupFolderScope.h"
#include "support/PixelChecks.h"
#include "support/SchemeFixture.h"

#include <QMainWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <algorithm>

using namespace Quarel;

Q_DECLARE_METATYPE(QList<QRect>)
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Most expected coordinates below are worked out for this size; changing it means working them out
// again.
constexpr QSize PageSize(565, 226);
// Page font DejaVu Sans 10: labels 16 + 2 = 18 pixels high, from y 53 to 70 under 44-pixel icons.
constexpr int LabelTop = 53;
constexpr int LabelBottom = 70;

// Sets everything the page's content depends on in one go, so that no value left by an earlier
// test shows through. The sub-kind matters only for the neutral scheme and is tonal unless a test
// asks otherwise.
void store(
    const QUuid& collection, int page, int row, SchemeKind kind, SchemeKind subKind = SchemeTonalNeutral)
{
    CurrentCollection::makeCurrent(collection);
    Settings::setPageIndex(collection, page);
    Settings::setRowIndex(collection, row);
    Settings::setSchemeKind(collection, kind);
    Settings::setSchemeNeutralSubKind(collection, subKind);
}

// Puts the chip rectangles in reading order, by top and then by left edge, because the order of
// keys() is not the order on the page. Chips of one row share the same top, so the left edge
// decides between them.
QList<QRect> sortedRects(const ColorSchemerWidget& page)
{
    QList<QRect> rects = page.chips().keys();
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::make_pair(a.top(), a.left()) < std::make_pair(b.top(), b.left());
    });
    return rects;
}

// Row ids of the chips, top to bottom and left to right.
QList<qint64> sortedRowIds(const ColorSchemerWidget& page)
{
    // Element 0 of a chip's tuple names its collection and row, element 1 is its colour and
    // element 2 its tooltip.
    QList<qint64> ids;
    for (const QRect& rect : sortedRects(page))
        ids << page.chips().value(rect).get<0>().rowId;
    return ids;
}

// `count` chips of the given size in one row from (x, y), 1 pixel apart.
QList<QRect> chipRow(int x, int y, int count, const QSize& size = QSize(85, 32))
{
    // The step is the width plus the 1-pixel gap: with the default width and x = 25 the chips
    // start at 25, 111, 197 and so on, and the sixth ends at 25 + 5 * 86 + 84 = 539.
    QList<QRect> row;
    for (int i = 0; i < count; ++i)
        row << QRect(QPoint(x + i * (size.width() + 1), y), size);
    return row;
}

} // namespace

// Each test with a _data partner runs once per row of it. Tests share only the fixture and the
// stored settings; each builds its own page.
class TestColorSchemerWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void colorToColorChips_data();
    void colorToColorChips();
    void colorToColorPainting();
    void cardToCardChips_data();
    void cardToCardChips();
    void complementaryFallsBackToTonal();
    void schemePicksByClick();
    void neutralToggle();
    void chords();
    void toolTips();
    void nearestChipOfTheSchemesCollection();
    void dragPayloadOfAPartnerChip();
    void ownChipsWhenNoCollectionHasSchemes();

private:
    // A shown page of the picker's size; painted once.
    std::unique_ptr<ColorSchemerWidget> shownPage(const QSize& size = PageSize);

    // Must stay above m_lookup: members are destroyed in reverse order, so the lookup scope ends
    // before the fixture goes.
    SchemeFixture m_fixture;
    LookupFolderScope m_lookup;
};

void TestColorSchemerWidget::initTestCase()
{
    // If this fails, Qt Test skips the remaining tests.
    QVERIFY(m_fixture.isValid());
    m_lookup.set(m_fixture.dataFolder());
}

// The settings must be stored before the call, as the page is painted once here. Returns null if
// the window is not exposed in time; QVERIFY cannot be used in a function that returns a value, so
// each caller verifies the pointer itself.
std::unique_ptr<ColorSchemerWidget> TestColorSchemerWidget::shownPage(const QSize& size)
{
    auto page = std::make_unique<ColorSchemerWidget>(nullptr);
    page->resize(size);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    // Painting fills chips(), so callers can read it straight away.
    page->grab();
    return page;
}

void TestColorSchemerWidget::layout_data()
{
    // Icons are 44 wide and 84 apart, and the row is centred with the half pixel dropped. Five
    // icons take 4 * 84 + 44 = 380 pixels, so on a page 565 wide they start at (565 - 380) / 2 =
    // 92; three take 212 and start at 94 on a page 400 wide. The chip area keeps 24 pixels free on
    // both sides: x 24 to 540, or 24 to 375.
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("iconLefts");
    QTest::addColumn<QRect>("chipArea");
    // 109 rows under the labels stay; taller areas shrink to 100 about their centre.
    QTest::newRow("five kinds") << SchemeFixture::Tones << PageSize << QList<int> { 92, 176, 260, 344, 428 }
                                << QRect(QPoint(24, 90), QPoint(540, 189));
    QTest::newRow("one kind") << SchemeFixture::Single << PageSize << QList<int> { 260 }
                              << QRect(QPoint(24, 90), QPoint(540, 189));
    QTest::newRow("small page, unknown word keeps its place")
        << SchemeFixture::Plain << QSize(400, 150) << QList<int> { 94, 178, 262 }
        << QRect(QPoint(24, 86), QPoint(375, 116));
    QTest::newRow("tall page") << SchemeFixture::Tones << QSize(565, 400)
                               << QList<int> { 92, 176, 260, 344, 428 }
                               << QRect(QPoint(24, 177), QPoint(540, 276));
}

void TestColorSchemerWidget::layout()
{
    QFETCH(QUuid, collection);
    QFETCH(QSize, size);
    QFETCH(QList<int>, iconLefts);
    QFETCH(QRect, chipArea);
    store(collection, 1, 1, SchemeHarmonic);
    ColorSchemerWidget page(nullptr);
    page.resize(size);
    page.doResize(QRect(QPoint(0, 0), size));
    // The order comes from the collection's own setting. A word it does not know stays in the list
    // as SchemeNone, which is why the expected lefts count it too.
    const QVector<SchemeKind> kinds = CollectionSettings::schemesOrder(collection);
    // Also keeps iconLefts.at(i) in range in the loop below.
    QCOMPARE(kinds.size(), iconLefts.size());
    for (int i = 0; i < kinds.size(); ++i) {
        QCOMPARE(page.iconRect(kinds.at(i)), QRect(iconLefts.at(i), 8, 44, 44));
        // SchemeNone holds a place in the row, but its label is not checked.
        if (kinds.at(i) != SchemeNone) {
            QCOMPARE(page.labelRect(kinds.at(i)).top(), LabelTop);
            QCOMPARE(page.labelRect(kinds.at(i)).bottom(), LabelBottom);
        }
    }
    QCOMPARE(page.chipArea(), chipArea);
}

void TestColorSchemerWidget::colorToColorChips_data()
{
    // Six chips of 85 with five gaps fill x 25 to 539, leaving one pixel of the chip area on
    // either side for the frame. Two rows start at y 107 and 140; a single row is centred at y
    // 124. The sub-kinds 7 and 8 are the tonal and the complementary neutral.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("subKind");
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<QString>("partners");
    // Chip area (24, 90)-(540, 189): chips 85 x 32, rows 33 apart centred in a band of three.
    QTest::newRow("two segments: two rows")
        << int(SchemeHarmonic) << 7 << chipRow(25, 107, 6) + chipRow(25, 140, 6) << "greens, yellows";
    QTest::newRow("one segment: one centred row")
        << int(SchemeContrast) << 7 << chipRow(25, 124, 6) << "yellows";
    QTest::newRow("not whole pages: nothing") << int(SchemeWideContrast) << 7 << QList<QRect>() << "";
    // Twelve chips in one row reach x 25 + 11 * 86 + 84 = 1055, far past the page's 565 pixels.
    // The row also sits at y 107, where the first of two rows would be, and not at the centred
    // 124.
    QTest::newRow("one segment stays on one row past the edge")
        << int(SchemeDynamic) << 7 << chipRow(25, 107, 12) << "greens, magentas";
    QTest::newRow("neutral: tonal") << int(SchemeNeutral) << 7 << chipRow(25, 124, 6) << "greys";
    QTest::newRow("neutral: complementary") << int(SchemeNeutral) << 8 << chipRow(25, 124, 6) << "magentas";
}

void TestColorSchemerWidget::colorToColorChips()
{
    QFETCH(int, kind);
    QFETCH(int, subKind);
    QFETCH(QList<QRect>, rects);
    QFETCH(QString, partners);
    store(SchemeFixture::Tones, 1, 1, SchemeKind(kind), SchemeKind(subKind));
    auto page = shownPage();
    QVERIFY(page);
    QCOMPARE(page->schemesCollection(), SchemeFixture::Tones);
    QCOMPARE(sortedRects(*page), rects);

    QList<qint64> expected;
    // Turns the names into row ids. The names are listed in the order in which the chips appear,
    // so the joined lists can be compared with sortedRowIds(). An empty string gives no names and
    // so expects no chips.
    for (const QString& name : partners.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const QHash<QString, QList<qint64>> cards { { "greens", m_fixture.greens },
            { "yellows", m_fixture.yellows }, { "greys", m_fixture.greys },
            { "magentas", m_fixture.magentas } };
        expected += cards.value(name);
    }
    QCOMPARE(sortedRowIds(*page), expected);
    const QImage image = grabbed(*page);
    // In the twelve-chip row the seventh chip's centre lies at x 25 + 6 * 86 + 42 = 583, so only
    // the first six are compared with the image.
    for (auto chip = page->chips().constBegin(); chip != page->chips().constEnd(); ++chip) {
        if (image.rect().contains(chip.key().center())) // a long row runs past the page
            QCOMPARE(image.pixelColor(chip.key().center()), chip.value().get<1>());
    }
    for (const auto& chip : page->chips()) {
        QCOMPARE(chip.get<0>().collection, SchemeFixture::Tones);
        const qint64 id = chip.get<0>().rowId;
        // The tooltip must be the one built from the scheme collection's row, and the next check
        // rules out two empty texts comparing equal.
        QCOMPARE(chip.get<2>(), DBManager::BuildToolTipForColorEntry(SchemeFixture::Tones, id, true));
        QVERIFY(!chip.get<2>().isEmpty());
    }
}

void TestColorSchemerWidget::colorToColorPainting()
{
    store(SchemeFixture::Tones, 1, 1, SchemeHarmonic);
    auto page = shownPage();
    QVERIFY(page);
    const QImage image = grabbed(*page);
    // Chips of the first row are greens, of the second yellows.
    for (int i = 0; i < 6; ++i) {
        // 42 is half of a chip's width, so x runs through the chip centres: 67, 153 and so on up
        // to 497. y 120 lies in the first row, 107 to 138, and y 150 in the second, 140 to 171.
        QCOMPARE(image.pixelColor(25 + 86 * i + 42, 120), SchemeFixture::green(i));
        QCOMPARE(image.pixelColor(25 + 86 * i + 42, 150), SchemeFixture::yellow(i));
    }
    // The frame and the gaps share one colour. The points are the first pixels beside a chip: the
    // first chip ends at x 25 + 84 = 109 and y 107 + 31 = 138, and the first row starts at y 107.
    const QColor line(64, 64, 64);
    QCOMPARE(image.pixelColor(110, 120), line); // gap right of the first chip
    QCOMPARE(image.pixelColor(60, 139), line); // gap under the first row
    QCOMPARE(image.pixelColor(24, 130), line); // left edge of the frame
    QCOMPARE(image.pixelColor(540, 130), line); // right edge of the frame
    QCOMPARE(image.pixelColor(300, 106), line); // top edge of the frame

    // The selected icon (first) and the others; the hint line under the chip area.
    QCOMPARE(image.pixelColor(92 + 22, 30), SchemeFixture::SelectedIcon);
    // Icons span y 8 to 51, so 22 pixels in from the left edge and y 30 hit the middle of each.
    QCOMPARE(image.pixelColor(176 + 22, 30), SchemeFixture::NormalIcon);
    // The copied part starts at y 190, just below the chip area's last row 189. It is enough that
    // some text is found there; its exact place is left open.
    QVERIFY(boundingBoxOf(image.copy(24, 190, 300, 35), QColor(188, 188, 188), 40).isValid());
}

void TestColorSchemerWidget::cardToCardChips_data()
{
    // Each partner card fills one row, and the longest card sets the chip width for all. The 515
    // usable pixels are shared as 516 / n - 1, rounded down: 85 for six chips, 102 for five and
    // 171 for three. A shorter card leaves the rest of its row empty, as the four chips above the
    // six do.
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("subKind");
    QTest::addColumn<QList<QRect>>("rects");
    // Two partner cards of 4 and 6 chips: 6 columns of 85, rows from y 107 and 140.
    QTest::newRow("harmonic: two cards")
        << 1 << int(SchemeHarmonic) << 7 << chipRow(25, 107, 4) + chipRow(25, 140, 6);
    QTest::newRow("tonal card") << 1 << int(SchemeNeutral) << 7 << chipRow(25, 124, 3, QSize(171, 32));
    QTest::newRow("complementary card")
        << 1 << int(SchemeNeutral) << 8 << chipRow(25, 124, 5, QSize(102, 32));
    QTest::newRow("empty partner card: nothing") << 11 << int(SchemeHarmonic) << 7 << QList<QRect>();
    QTest::newRow("no partner cards") << 10 << int(SchemeHarmonic) << 7 << QList<QRect>();
}

void TestColorSchemerWidget::cardToCardChips()
{
    QFETCH(int, card);
    QFETCH(int, kind);
    QFETCH(int, subKind);
    QFETCH(QList<QRect>, rects);
    store(SchemeFixture::Cards, card, 1, SchemeKind(kind), SchemeKind(subKind));
    auto page = shownPage();
    QVERIFY(page);
    QCOMPARE(sortedRects(*page), rects);
    // Painting must leave the stored sub-kind as it was: card 1 has both neutral partners, and the
    // other cards are shown with a different scheme.
    QCOMPARE(Settings::schemeNeutralSubKind(SchemeFixture::Cards), SchemeKind(subKind));
}

void TestColorSchemerWidget::complementaryFallsBackToTonal()
{
    // Card 10 has no complementary partner: its tonal card is shown and 7 is stored.
    store(SchemeFixture::Cards, 10, 1, SchemeNeutral, SchemeComplementaryNeutral);
    auto page = shownPage();
    QVERIFY(page);
    // Three chips of 171 are the layout of the tonal card, although the complementary kind was
    // stored.
    QCOMPARE(sortedRects(*page), chipRow(25, 124, 3, QSize(171, 32)));
    // The fallback is written back to the settings while the page is prepared or painted, so a
    // test that needs 8 stored for such a card must store it after painting.
    QCOMPARE(Settings::schemeNeutralSubKind(SchemeFixture::Cards), SchemeTonalNeutral);
    const QImage image = grabbed(*page);
    // Widened by 20 pixels on both sides, so that a marker next to the text would be found as
    // well.
    const QRect neutralLabel = page->labelRect(SchemeNeutral);
    // No marker beside the label without a complementary partner.
    QVERIFY(!boundingBoxOf(image.copy(neutralLabel.adjusted(-20, 0, 20, 0)), SchemeFixture::SelectedMarker)
                 .isValid());

    // Card 1 has one: the marker is drawn at the label's right end.
    store(SchemeFixture::Cards, 1, 1, SchemeNeutral, SchemeComplementaryNeutral);
    // The same page is used again: the repaint makes it read the new card, and only then does the
    // marker show.
    page->update();
    const QImage withMarker = grabbed(*page);
    const QRect marker = boundingBoxOf(withMarker, SchemeFixture::SelectedMarker);
    QCOMPARE(marker.size(), QSize(9, 9));
    // The marker starts 9 pixels left of the label's right edge and is 9 pixels wide, so its last
    // column is 8 further on, one pixel short of that edge.
    QCOMPARE(marker.right(), page->labelRect(SchemeComplementaryNeutral).right() - 9 + 8);
}

void TestColorSchemerWidget::schemePicksByClick()
{
    store(SchemeFixture::Tones, 1, 1, SchemeHarmonic);
    auto page = shownPage();
    QVERIFY(page);
    // The two signals are watched apart: picking another scheme must not report a change of the
    // neutral sub-kind as well.
    QSignalSpy kinds(page.get(), &ColorSchemerWidget::schemeKindChangedInteractively);
    QSignalSpy subKinds(page.get(), &ColorSchemerWidget::schemeNeutralSubKindChangedInteractively);
    const QRect harmonic = page->iconRect(SchemeHarmonic);
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, harmonic.center()); // already selected
    QTest::mouseClick(
        page.get(), Qt::LeftButton, {}, harmonic.topLeft() + QPoint(2, 2)); // outside the ellipse
    // Another scheme's icon, so only the button can be the reason that nothing is emitted.
    QTest::mouseClick(page.get(), Qt::RightButton, {}, page->iconRect(SchemeContrast).center());
    QCOMPARE(kinds.count(), 0);
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, page->iconRect(SchemeContrast).center());
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, page->labelRect(SchemeDynamic).center()); // the label
    // One signal from the icon and one from the label: both pick a scheme.
    QCOMPARE(kinds.count(), 2);
    QCOMPARE(kinds.at(0).at(0).value<SchemeKind>(), SchemeContrast);
    QCOMPARE(kinds.at(1).at(0).value<SchemeKind>(), SchemeDynamic);
    QCOMPARE(subKinds.count(), 0);
    // Since nothing was stored, harmonic counted as selected throughout and both clicks above were
    // changes.
    QCOMPARE(Settings::schemeKind(SchemeFixture::Tones), SchemeHarmonic); // the page stores nothing
}

void TestColorSchemerWidget::neutralToggle()
{
    // Card 1 of Cards has a complementary partner: clicks toggle 7 and 8.
    store(SchemeFixture::Cards, 1, 1, SchemeNeutral, SchemeTonalNeutral);
    auto page = shownPage();
    QVERIFY(page);
    QSignalSpy subKinds(page.get(), &ColorSchemerWidget::schemeNeutralSubKindChangedInteractively);
    const QPoint neutral = page->iconRect(SchemeNeutral).center();
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, neutral);
    // Stands in for the listener that would store the emitted kind. Without it the page would
    // still find 7 and the second click would emit 8 again.
    Settings::setSchemeNeutralSubKind(SchemeFixture::Cards, SchemeComplementaryNeutral);
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, neutral);
    QCOMPARE(subKinds.count(), 2);
    QCOMPARE(subKinds.at(0).at(0).value<SchemeKind>(), SchemeComplementaryNeutral);
    QCOMPARE(subKinds.at(1).at(0).value<SchemeKind>(), SchemeTonalNeutral);

    // Without one a click does nothing, and the chord sets the tonal sub-kind even over 8.
    store(SchemeFixture::Cards, 10, 1, SchemeNeutral, SchemeTonalNeutral);
    page->update();
    // The page has to be painted with card 10 before 8 is stored in the next line; painting
    // afterwards would put 7 back, as complementaryFallsBackToTonal() shows.
    grabbed(*page);
    Settings::setSchemeNeutralSubKind(SchemeFixture::Cards, SchemeComplementaryNeutral);
    subKinds.clear();
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, neutral);
    QCOMPARE(subKinds.count(), 0);
    // The position counts from 1, so this is the second icon of the row, the neutral one. Unlike
    // the click, it emits although the neutral scheme is already selected.
    page->switchToNthScheme(2);
    QCOMPARE(subKinds.count(), 1);
    QCOMPARE(subKinds.at(0).at(0).value<SchemeKind>(), SchemeTonalNeutral);
}

void TestColorSchemerWidget::chords()
{
    store(SchemeFixture::Plain, 1, 1, SchemeHarmonic); // row: harmonic, unknown, contrast
    QMainWindow window;
    // The main window becomes the owner and deletes the page, so there is no smart pointer here.
    auto* page = new ColorSchemerWidget(&window);
    window.setCentralWidget(page);
    QSignalSpy kinds(page, &ColorSchemerWidget::schemeKindChangedInteractively);
    // Position 3 would be a valid choice, so only the page being hidden can stop it.
    page->switchToNthScheme(3);
    QCOMPARE(kinds.count(), 0); // hidden

    window.show();
    QApplication::setActiveWindow(&window);
    // Shortcuts are delivered only in an active window, so the key presses have to wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The two-step shortcut Ctrl+S, Ctrl+digit is sent to the window and not to the page, so it
    // must work without the page having the focus.
    const auto chord = [&](Qt::Key digit) {
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&window, digit, Qt::ControlModifier);
    };
    chord(Qt::Key_4); // only three icons
    chord(Qt::Key_1); // the selected one
    QCOMPARE(kinds.count(), 0);
    chord(Qt::Key_3); // the third icon, whatever its kind
    QCOMPARE(kinds.count(), 1);
    // The unknown word at position 2 still counts; if it were skipped, contrast would be number 2.
    QCOMPARE(kinds.at(0).at(0).value<SchemeKind>(), SchemeContrast);
}

void TestColorSchemerWidget::toolTips()
{
    store(SchemeFixture::Tones, 1, 1, SchemeHarmonic, SchemeComplementaryNeutral);
    auto page = shownPage();
    QVERIFY(page);
    const auto hover = [&](const QPoint& position) {
        QTest::mouseMove(page.get(), position);
        return QToolTip::text();
    };
    QCOMPARE(hover(page->iconRect(SchemeHarmonic).center()),
        QStringLiteral("<span style=\"font-size: 12px;\">Side by side<br/>on the wheel</span>"));
    QCOMPARE(page->cursor().shape(), Qt::PointingHandCursor);
    // The neutral label's tooltip follows the stored sub-kind, here the complementary one.
    QCOMPARE(hover(page->labelRect(SchemeNeutral).center()),
        QStringLiteral("<span style=\"font-size: 12px;\">Complementary tip</span>"));
    const QRect chip = sortedRects(*page).first();
    QCOMPARE(hover(chip.center()), page->chips().value(chip).get<2>());
    QCOMPARE(page->cursor().shape(), Qt::ArrowCursor);
    // A point left of and above the icons, which start at x 92 and y 8. Qt hides the tooltip with
    // a delay, so the check polls.
    QTest::mouseMove(page.get(), QPoint(5, 5));
    QTRY_VERIFY(QToolTip::text().isEmpty());

    // A text stored empty in the current collection comes from the schemes collection.
    store(SchemeFixture::Plain, 1, 1, SchemeHarmonic);
    // When a test moves an existing page to another collection, it calls this before the repaint;
    // a change of card or row gets by with update() alone.
    page->prepareForCollection(SchemeFixture::Plain);
    page->update();
    grabbed(*page);
    QCOMPARE(hover(page->iconRect(SchemeContrast).center()),
        QStringLiteral("<span style=\"font-size: 12px;\">Contrast tip</span>"));
}

void TestColorSchemerWidget::nearestChipOfTheSchemesCollection()
{
    // Plain's pure red chip: Tones' nearest chip is its rich red source chip.
    store(SchemeFixture::Plain, 1, 1, SchemeHarmonic);
    auto page = shownPage();
    QVERIFY(page);
    QCOMPARE(page->schemesCollection(), SchemeFixture::Tones);
    // The partners are those of the matched chip in Tones, in the order of its two segments.
    QCOMPARE(sortedRowIds(*page), m_fixture.greens + m_fixture.yellows);
    for (const auto& chip : page->chips())
        QCOMPARE(chip.get<0>().collection, SchemeFixture::Tones);
    // Icons and labels are Plain's.
    QCOMPARE(page->iconRect(SchemeContrast).left(), 344); // third of three
    // The label must have room for Plain's own text, which shows that the text is not taken from
    // Tones.
    QVERIFY(page->labelRect(SchemeHarmonic).width()
        >= QFontMetrics(page->font()).horizontalAdvance("P-Harmonic"));

    // Its blue chip matches Tones' blue chip, which has no partners.
    Settings::setRowIndex(SchemeFixture::Plain, 2);
    page->update();
    grabbed(*page);
    QVERIFY(page->chips().isEmpty());

    // Zero has partners but no "max.chips.on.a.page": an empty chip area.
    store(SchemeFixture::Zero, 1, 1, SchemeHarmonic);
    page->prepareForCollection(SchemeFixture::Zero);
    page->update();
    grabbed(*page);
    // Zero counts as its own schemes collection because it has partners, even though no chips can
    // be laid out.
    QCOMPARE(page->schemesCollection(), SchemeFixture::Zero);
    QVERIFY(page->chips().isEmpty());
}

void TestColorSchemerWidget::dragPayloadOfAPartnerChip()
{
    store(SchemeFixture::Plain, 1, 1, SchemeHarmonic);
    auto page = shownPage();
    QVERIFY(page);
    // The second chip of the first row, so that a payload which always named the first partner
    // would fail.
    const QRect chip = sortedRects(*page).at(1);
    QMimeData data;
    data.setData(QLatin1String(DragDropHelper::MimeType),
        dragPayload(*page, chip.center(), chip.center() + QPoint(QApplication::startDragDistance() + 1, 0)));
    QCOMPARE(DragDropHelper::extractDragSource(&data), int(DragSourceColorSchemer));
    QUuid collection;
    DB::ColorEntry entry;
    QCOMPARE(DragDropHelper::extractColorEntry(&data, collection, entry), 0);
    // The drag names the collection the chip comes from, Tones, and not the current collection
    // Plain.
    QCOMPARE(collection, SchemeFixture::Tones);
    QCOMPARE(entry.id, m_fixture.greens.at(1));
}

// Runs in its own process: an installation in which no collection has a schemes page.
void TestColorSchemerWidget::ownChipsWhenNoCollectionHasSchemes()
{
    // Declared before the lookup scope and the page, so it is destroyed after both of them.
    TestFolder folder;
    const QUuid quiet(QStringLiteral("{5c4e0000-0000-4000-8000-0000000000aa}"));
    {
        // The inner block destroys the builder before the lookup scope and the page start to use
        // the folder.
        Quarel::Tools::CollectionBuilder builder(folder.databasePath(QStringLiteral("quiet.db")));
        builder.addSystemWideCollection();
        builder.addCollection(1, quiet, QStringLiteral("Quiet"), 1);
        builder.enableCollection(1);
        builder.addSetting(1, QStringLiteral("mode.card"), QStringLiteral("ModeColorToColor"));
        // The two partners added below fill exactly one page of 2. With a number that does not
        // give whole pages there would be no chips, as a row of colorToColorChips_data() shows.
        builder.addSetting(1, QStringLiteral("max.chips.on.a.page"), 2);
        Quarel::Tools::CollectionBuilder::Page card;
        const qint64 cardId = builder.addPage(card);
        builder.mapPage(1, cardId);
        QList<qint64> rows;
        for (int i = 1; i <= 3; ++i) {
            Quarel::Tools::CollectionBuilder::Row row;
            row.pageId = cardId;
            row.rowIndex = i;
            // Gives 80, 160 and 240, three different colours within the range of a channel.
            row.red = 80 * i;
            rows << builder.addRow(row);
        }
        // The first row gets the other two as its partners; it is the row that store() selects
        // below.
        builder.addRowScheme(1, rows.at(0), 1, rows.at(1), 0, 1);
        builder.addRowScheme(1, rows.at(0), 1, rows.at(2), 0, 2);
        QVERIFY(builder.isOk());
    }
    const LookupFolderScope lookup(folder.root());
    store(quiet, 1, 1, SchemeHarmonic);

    ColorSchemerWidget page(nullptr);
    page.resize(PageSize);
    // With no collection to supply schemes, the page reports the system-wide one, although the
    // chips checked below are the current collection's.
    QCOMPARE(page.schemesCollection(), DBStructure::SystemWideCollectionUuid);
    QTest::ignoreMessage(QtDebugMsg, "fake");
    page.grab();
    // The current collection's own partners, and their drags name it.
    QCOMPARE(page.chips().size(), 2);
    for (const auto& chip : page.chips())
        QCOMPARE(chip.get<0>().collection, quiet);
}

// Supplies main() with an application object, which must exist before a test creates a widget.
QTEST_MAIN(TestColorSchemerWidget)
#include "tst_colorschemerwidget.moc"
