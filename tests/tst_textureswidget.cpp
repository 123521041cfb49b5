#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "extension/Global.h"
#include "pages/TexturesViewport.h"
#include "pages/TexturesWidget.h"
#include "picker/CardRollerWidget.h"
#include "picker/MainWidget.h"
#include "widgets/VelkCustomStyle.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/PixelChecks.h"
#include "support/TestInstallation.h"

#include <QBuffer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

const QUuid Tiles(QStringLiteral("{7e000000-0000-0000-0000-0000000000a1}"));
constexpr qint64 TilesId = 1;

// Card 1: four maps of the texture "Grain" (alphas 0.4, 1, 0.25, 0.75); chips (200, 100, 50) and (0, 128,
// 255). Card 2: no maps. Card 3: sixty maps.
constexpr int FourTexturesCard = 1;
constexpr int NoTexturesCard = 2;
constexpr int ManyTexturesCard = 3;
constexpr int ManyTextures = 60;
const QList<double> FourAlphas { 0.4, 1.0, 0.25, 0.75 };
const QColor FirstChip(200, 100, 50);
const QColor SecondChip(0, 128, 255);
constexpr QSize TileSize(148, 96);
constexpr int PageLeft = 235;
constexpr int PageTop = 101;

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Texture pixel (x, y): (x + 100, 2y, x + y), alpha 0 in column 5 and 255 elsewhere.
QColor grainPixel(int x, int y)
{
    return QColor((x + 100) % 256, (2 * y) % 256, (x + y) % 256, x == 5 ? 0 : 255);
}

QImage grainImage()
{
    QImage image(TileSize, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, grainPixel(x, y));
    return image;
}

// Background pixel (x, y) of the main widget: (x % 256, y % 256, 77).
QImage positionalBackground()
{
    QImage image(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, 77));
    return image;
}

// The tint computed apart from the page: per channel, the mix's low byte times the source, over 256.
QColor expectedTint(const QColor& source, const QColor& tint, double alpha)
{
    const auto channel = [alpha](int s, int t) {
        const int mix = int(std::trunc(double(s) * (1.0 - alpha) + double(t) * alpha)) % 256;
        return (s * mix) / 256;
    };
    return QColor(channel(source.red(), tint.red()), channel(source.green(), tint.green()),
        channel(source.blue(), tint.blue()));
}

QList<QRect> sortedTiles(const TexturesViewport* viewport)
{
    QList<QRect> tiles = viewport->tiles().keys();
    std::sort(tiles.begin(), tiles.end(), [](const QRect& a, const QRect& b) {
        return std::make_pair(a.top(), a.left()) < std::make_pair(b.top(), b.left());
    });
    return tiles;
}

// What the window shows: the screen's copy, not a fresh rendering, so a missed repaint shows.
QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}

int titleHeight()
{
    return QFontMetrics(Theme::boldFont(Theme::FontSizeXLarge)).height();
}

int nameHeight()
{
    return QFontMetrics(Theme::italicFont(Theme::FontSizeNormal)).height();
}

} // namespace

class TestTexturesWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void tileLayout_data();
    void tileLayout();
    void tintTable_data();
    void tintTable();
    void tintedPixelsOfAGrabbedTile();
    void tintFollowsTheChip();
    void manyTexturesScroll();
    void cardWithoutTextures();
    void placedInTheMainWidget();
    void backgroundStaysUnderTheVisibleArea_data();
    void backgroundStaysUnderTheVisibleArea();
    void followsRollsAndChipsInTheMainWidget();

private:
    TestInstallation m_installation;
};

void TestTexturesWidget::initTestCase()
{
    CollectionBuilder builder(m_installation.databasePath(QStringLiteral("textures.db")));
    TestInstallation::addSystemWide(builder);
    builder.addTheme(0, QStringLiteral("image.widget.main.background"), png(positionalBackground()));
    builder.addCollection(TilesId, Tiles, QStringLiteral("Tiles"), 1);
    builder.enableCollection(TilesId);
    builder.addText(TilesId, QStringLiteral("textures.select.message"), QStringLiteral("Textures"));
    const qint64 grain = builder.addTexture(TilesId, QStringLiteral("Grain"), png(grainImage()), 1.0);

    for (const int index : { FourTexturesCard, NoTexturesCard, ManyTexturesCard }) {
        CollectionBuilder::Page page;
        page.pageIndex = index;
        const qint64 card = builder.addPage(page);
        builder.mapPage(TilesId, card);
        if (index == FourTexturesCard) {
            for (int i = 0; i < FourAlphas.size(); ++i)
                builder.addTextureMap(grain, card, FourAlphas.at(i), QStringLiteral("Grain %1").arg(i + 1));
            int rowIndex = 1;
            for (const QColor& colour : { FirstChip, SecondChip }) {
                CollectionBuilder::Row chip;
                chip.pageId = card;
                chip.rowIndex = rowIndex++;
                chip.red = colour.red();
                chip.green = colour.green();
                chip.blue = colour.blue();
                builder.addRow(chip);
            }
        }
        if (index == ManyTexturesCard)
            for (int i = 0; i < ManyTextures; ++i)
                builder.addTextureMap(grain, card, 0.5, QStringLiteral("Many %1").arg(i + 1));
    }
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    QCOMPARE(Global::InitializePrerequisites(QString(), m_installation.dataFolder()), 0);
}

void TestTexturesWidget::init()
{
    CurrentCollection::makeCurrent(Tiles);
    Settings::setPageIndex(Tiles, FourTexturesCard);
    Settings::setRowIndex(Tiles, 1);
}

void TestTexturesWidget::tileLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("cells");

    // Cells as (column x, row number); row 0 lies titleH + 8 from the top, rows rowStep apart.
    // 499 wide: gap (499 - 444) / 2 = 27, step 175.
    QTest::newRow("three to a row, the fourth below")
        << 499 << QList<QPoint> { { 0, 0 }, { 175, 0 }, { 350, 0 }, { 0, 1 } };
    // Exactly three tiles wide: no gap.
    QTest::newRow("no room to spare") << 444 << QList<QPoint> { { 0, 0 }, { 148, 0 }, { 296, 0 }, { 0, 1 } };
    // A negative gap overlaps the tiles: gap (300 - 444) / 2 = -72, step 76; the fourth would end past 299.
    QTest::newRow("narrower than three")
        << 300 << QList<QPoint> { { 0, 0 }, { 76, 0 }, { 152, 0 }, { 0, 1 } };
    // Narrower than one tile: every tile on its own row and the first row left empty.
    QTest::newRow("narrower than a tile") << 100 << QList<QPoint> { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 4 } };
}

void TestTexturesWidget::tileLayout()
{
    QFETCH(int, width);
    QFETCH(QList<QPoint>, cells);
    TexturesWidget page(nullptr);
    TexturesViewport* viewport = page.viewportContent();
    viewport->resize(width, 10);
    viewport->recalculateLayout();

    const int top = titleHeight() + 8;
    const int rowStep = TileSize.height() + nameHeight() + 16;
    QList<QRect> expected;
    for (const QPoint& cell : cells)
        expected << QRect(QPoint(cell.x(), top + cell.y() * rowStep), TileSize);
    QCOMPARE(sortedTiles(viewport), expected);
    QCOMPARE(viewport->height(), expected.last().bottom() + nameHeight() + 16);
}

void TestTexturesWidget::tintTable_data()
{
    QTest::addColumn<QColor>("source");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QColor>("expected");
    // White tint at full alpha: one step darker, 255 becomes 254.
    QTest::newRow("white, alpha 1") << QColor(255, 128, 0) << QColor(Qt::white) << 1.0 << QColor(254, 127, 0);
    // Alpha 0: the source squared over 256.
    QTest::newRow("alpha 0") << QColor(255, 16, 200) << QColor(Qt::black) << 0.0 << QColor(254, 1, 156);
    // Half and half: mixes 150, 150, 150.
    QTest::newRow("half") << QColor(100, 200, 50) << QColor(200, 100, 250) << 0.5
                          << QColor((100 * 150) >> 8, (200 * 150) >> 8, (50 * 150) >> 8);
    // A fully transparent source pixel still gives an opaque result.
    QTest::newRow("transparent source") << QColor(40, 80, 120, 0) << QColor(Qt::red) << 0.25
                                        << expectedTint(QColor(40, 80, 120), QColor(Qt::red), 0.25);
}

void TestTexturesWidget::tintTable()
{
    QFETCH(QColor, source);
    QFETCH(QColor, tint);
    QFETCH(double, alpha);
    QFETCH(QColor, expected);
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(source);
    const QImage out = TexturesViewport::tintedTile(image, tint, alpha, QSize(148, 96));
    QCOMPARE(out.size(), QSize(2, 2));
    QCOMPARE(out.pixelColor(1, 1), expected);
    QCOMPARE(out.pixelColor(1, 1).alpha(), 255);
}

void TestTexturesWidget::tintedPixelsOfAGrabbedTile()
{
    TexturesWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    TexturesViewport* viewport = page.viewportContent();
    const QList<QRect> tiles = sortedTiles(viewport);
    QCOMPARE(tiles.size(), 4);
    const QImage grab = grabbed(*viewport);
    // Pixels of the first two tiles (alphas 0.4 and 1), column 5 transparent in the texture.
    for (int i = 0; i < 2; ++i) {
        const double alpha = viewport->tiles().value(tiles.at(i)).alpha;
        QCOMPARE(alpha, FourAlphas.at(i));
        for (const QPoint& p : { QPoint(2, 2), QPoint(5, 40), QPoint(60, 10), QPoint(145, 93) }) {
            const QColor expected = expectedTint(grainPixel(p.x(), p.y()), FirstChip, alpha);
            const QPoint at = tiles.at(i).topLeft() + p;
            QVERIFY2(colourNear(grab.pixelColor(at), expected, 0), describePixel(grab, at).constData());
        }
    }
}

void TestTexturesWidget::tintFollowsTheChip()
{
    TexturesWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    TexturesViewport* viewport = page.viewportContent();
    const QRect first = sortedTiles(viewport).first();
    const QPoint probe = first.topLeft() + QPoint(60, 10);
    const QColor source = grainPixel(60, 10);

    Settings::setRowIndex(Tiles, 2);
    page.selectedRowChanged();
    QCOMPARE(sortedTiles(viewport).first(), first); // no new layout needed
    QCOMPARE(grabbed(*viewport).pixelColor(probe), expectedTint(source, SecondChip, FourAlphas.first()));

    Settings::setRowIndex(Tiles, 0); // no current chip: red
    page.selectedRowChanged();
    QCOMPARE(grabbed(*viewport).pixelColor(probe), expectedTint(source, Qt::red, FourAlphas.first()));
}

void TestTexturesWidget::manyTexturesScroll()
{
    Settings::setPageIndex(Tiles, ManyTexturesCard);
    TexturesWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    TexturesViewport* viewport = page.viewportContent();
    QCOMPARE(viewport->tiles().size(), ManyTextures);
    const int rowStep = TileSize.height() + nameHeight() + 16;
    const int lastBottom = titleHeight() + 8 + (ManyTextures / 3 - 1) * rowStep + TileSize.height() - 1;
    QCOMPARE(viewport->height(), lastBottom + nameHeight() + 16);
    QCOMPARE(page.verticalScrollBar()->maximum(), viewport->height() - page.viewport()->height());
    QVERIFY(qobject_cast<VelkCustomStyle*>(page.verticalScrollBar()->style()));

    // Back to a card of four: two rows, and the range shrinks with the content.
    Settings::setPageIndex(Tiles, FourTexturesCard);
    page.selectedPageChanged();
    QCOMPARE(viewport->tiles().size(), 4);
    QCOMPARE(viewport->height(), titleHeight() + 8 + rowStep + TileSize.height() - 1 + nameHeight() + 16);
    QCOMPARE(page.verticalScrollBar()->maximum(), viewport->height() - page.viewport()->height());
}

void TestTexturesWidget::cardWithoutTextures()
{
    Settings::setPageIndex(Tiles, NoTexturesCard);
    TexturesWidget page(nullptr);
    page.resize(565, 226);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    TexturesViewport* viewport = page.viewportContent();
    QVERIFY(viewport->tiles().isEmpty());
    QCOMPARE(viewport->size(), page.maximumViewportSize());
    // The title is painted in white somewhere in its line; nothing framed below it.
    const QImage grab = grabbed(*viewport);
    QVERIFY(!boundingBoxOf(grab.copy(0, 0, grab.width(), titleHeight()), Qt::white).isEmpty());
    QVERIFY(boundingBoxOf(
        grab.copy(0, titleHeight(), grab.width(), grab.height() - titleHeight()), QColor(96, 96, 96), 0)
                .isEmpty());
}

void TestTexturesWidget::placedInTheMainWidget()
{
    Settings::setTabPage(Tiles, PageOfTextures);
    MainWidget mainWidget(Global::g_mainWidget, nullptr);
    mainWidget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWidget));
    auto* page = mainWidget.findChild<TexturesWidget*>();
    QVERIFY(page->isVisible());
    QCOMPARE(page->geometry(), QRect(PageLeft, PageTop, 565, 226));
    TexturesViewport* viewport = page->viewportContent();
    QCOMPARE(viewport->mapTo(&mainWidget, QPoint(0, 0)), QPoint(PageLeft + 16, PageTop + 16));

    // A partial repaint below the title and right of the tiles shows the background that lies there.
    const QRect part(500, 150, 20, 10);
    const QImage piece = viewport->grab(part).toImage();
    const QPoint inMain = viewport->mapTo(&mainWidget, part.topLeft());
    QCOMPARE_PIXEL(piece, 0, 0, QColor(inMain.x() % 256, inMain.y() % 256, 77));
    QCOMPARE_PIXEL(piece, 19, 9, QColor((inMain.x() + 19) % 256, (inMain.y() + 9) % 256, 77));
    // The page's margin shows the background under the page.
    const QImage margin = grabbed(*page);
    QCOMPARE_PIXEL(margin, 4, 4, QColor((PageLeft + 4) % 256, (PageTop + 4) % 256, 77));

    mainWidget.displayTabPageFor(PageOfProducts);
    QVERIFY(page->isHidden());
}

void TestTexturesWidget::backgroundStaysUnderTheVisibleArea_data()
{
    QTest::addColumn<int>("scroll"); // -1: to the end
    QTest::newRow("not scrolled") << 0;
    QTest::newRow("scrolled part of the way") << 100;
    // The content is far taller than the main background: a piece cut as tall as the content
    // would paint black below the image's bottom edge.
    QTest::newRow("scrolled to the end") << -1;
}

// The background shown between the tiles is the main background that lies there in the main
// widget, at every scroll position: in a fresh rendering and on the screen once the scroll's
// repaint is done.
void TestTexturesWidget::backgroundStaysUnderTheVisibleArea()
{
    QFETCH(int, scroll);
    Settings::setTabPage(Tiles, PageOfTextures);
    Settings::setPageIndex(Tiles, ManyTexturesCard);
    MainWidget mainWidget(Global::g_mainWidget, nullptr);
    mainWidget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWidget));
    auto* page = mainWidget.findChild<TexturesWidget*>();
    QScrollBar* bar = page->verticalScrollBar();
    QVERIFY(bar->maximum() > 600);
    bar->setValue(scroll < 0 ? bar->maximum() : scroll);
    QCoreApplication::processEvents();
    const QImage rendered = mainWidget.grab().toImage();
    const QImage shown = onScreen(mainWidget);

    // Between the first and second tile column, in the middle and the last row of the visible area.
    const QList<QRect> tiles = sortedTiles(page->viewportContent());
    const int x = (tiles.at(0).right() + tiles.at(1).left()) / 2;
    QWidget* visibleArea = page->viewport();
    for (const int y : { visibleArea->height() / 2, visibleArea->height() - 1 }) {
        const QPoint inMain = visibleArea->mapTo(&mainWidget, QPoint(x, y));
        const QColor background(inMain.x() % 256, inMain.y() % 256, 77);
        QCOMPARE(rendered.pixelColor(inMain), background);
        QCOMPARE(shown.pixelColor(inMain), background);
    }
}

void TestTexturesWidget::followsRollsAndChipsInTheMainWidget()
{
    Settings::setTabPage(Tiles, PageOfTextures);
    MainWidget mainWidget(Global::g_mainWidget, nullptr);
    mainWidget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWidget));
    auto* roller = mainWidget.findChild<CardRollerWidget*>();
    TexturesViewport* viewport = mainWidget.findChild<TexturesWidget*>()->viewportContent();
    QCOMPARE(viewport->tiles().size(), 4);
    const QPoint probe
        = viewport->mapTo(&mainWidget, sortedTiles(viewport).first().topLeft() + QPoint(60, 10));
    const QColor source = grainPixel(60, 10);
    QTRY_COMPARE(onScreen(mainWidget).pixelColor(probe), expectedTint(source, FirstChip, FourAlphas.first()));

    // A new chip of the same card: the same tiles, repainted in the new chip's tint.
    emit roller->rowChangedInteractively(2);
    QCOMPARE(viewport->tiles().size(), 4);
    QTRY_COMPARE(
        onScreen(mainWidget).pixelColor(probe), expectedTint(source, SecondChip, FourAlphas.first()));

    // Rolling forward: card 2 offers no textures, card 3 sixty; a card chosen on the roller: four again.
    emit roller->roll(DirectionForward);
    QCOMPARE(Settings::pageIndex(Tiles), NoTexturesCard);
    QVERIFY(viewport->tiles().isEmpty());
    emit roller->roll(DirectionForward);
    QCOMPARE(Settings::pageIndex(Tiles), ManyTexturesCard);
    QCOMPARE(viewport->tiles().size(), ManyTextures);
    emit roller->pageChangedInteractively(FourTexturesCard);
    QCOMPARE(viewport->tiles().size(), 4);
}

QTEST_MAIN(TestTexturesWidget)
#include "tst_textureswidget.moc"
