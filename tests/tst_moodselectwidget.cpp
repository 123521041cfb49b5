/*
 * Checks the size, layout, presses, tooltips and painting of MoodSelectWidget against a database
 * made for the test. initTestCase writes four collections that differ in card type and exterior
 * filter, and init stores a navigation start for them and makes Interior current before every
 * test. A test then changes Settings or the current collection, builds a widget, and compares its
 * rectangles, signals or grabbed pixels. The widget reports presses by signal and leaves storing
 * to its owner, so tests that need a changed setting write it themselves.
 */
#include "config/CurrentCollection.h"
#include "config/Settings.h"
#include "config/Theme.h"
#include "extension/Global.h"
#include "picker/MoodSelectWidget.h"

#include "collectionbuilder/CollectionBuilder.h"
#include "support/NavigationStart.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace Quarel;
using Quarel::Tools::CollectionBuilder;

namespace {

// Interior: card type "normal" with the exterior filter; one card per mood, exterior for
//   fresh, warm and off-white only.
// NoExterior: card type "normal", "has.exterior.filter" 0. Pellund: card type "pellund".
// Plain: no card type.
const QUuid Interior(QStringLiteral("{71000000-0000-0000-0000-000000000071}"));
const QUuid NoExterior(QStringLiteral("{72000000-0000-0000-0000-000000000072}"));
const QUuid Pellund(QStringLiteral("{73000000-0000-0000-0000-000000000073}"));
const QUuid Plain(QStringLiteral("{74000000-0000-0000-0000-000000000074}"));

// The literal coordinates in the layout tests are worked out from these sizes, so a change here
// means working out 137, 101 and the mood rectangles again.
constexpr QSize MoodImage(23, 21);
constexpr QSize TickImage(12, 11);
constexpr QSize DisabledImage(11, 11);
// The tick, the disabled mark and the mood images have clearly different colours, so one sampled
// pixel tells which of them was painted there.
const QColor TickColour(0, 160, 0);
const QColor DisabledColour(160, 0, 160);
const QColor SeparatorColour(159, 159, 159);
const QColor LightSeparatorColour(188, 188, 188);

// Normal and selected image colours of each mood.
QColor normalColour(Mood mood)
{
    // Moods are numbered 1 to 6 here, giving reds from 40 to 240; a seventh image would need
    // another factor, as 280 is no valid colour value.
    return QColor(40 * mood, 20, 20);
}

// The mood number goes into blue instead of red, so the two images of a mood differ: fresh is (40,
// 20, 20) normal and (20, 20, 40) selected.
QColor selectedColour(Mood mood)
{
    return QColor(20, 20, 40 * mood);
}

// Ties a mood to its two image keys and its tooltip. The same entry feeds the database and the
// later checks, so both stay in step.
struct MoodKeys
{
    Mood mood;
    const char* normal;
    const char* selected;
    const char* tooltipKey;
    const char* tooltip;
};

const QList<MoodKeys> Moods {
    { MoodFresh, Theme::KeyOfMoodFreshNormalImage, Theme::KeyOfMoodFreshSelectedImage,
        "tiptext.mood.fresh.button", "Fresh" },
    { MoodWarm, Theme::KeyOfMoodWarmNormalImage, Theme::KeyOfMoodWarmSelectedImage,
        "tiptext.mood.warm.button", "Warm" },
    { MoodCalm, Theme::KeyOfMoodCalmNormalImage, Theme::KeyOfMoodCalmSelectedImage,
        "tiptext.mood.calm.button", "Calm" },
    { MoodRich, Theme::KeyOfMoodRichNormalImage, Theme::KeyOfMoodRichSelectedImage,
        "tiptext.mood.rich.button", "Rich" },
    { MoodOffWhite, Theme::KeyOfMoodOffwhiteNormalImage, Theme::KeyOfMoodOffwhiteSelectedImage,
        "tiptext.mood.offwhite.button", "Off-white" },
    { MoodNeutral, Theme::KeyOfMoodNeutralNormalImage, Theme::KeyOfMoodNeutralSelectedImage,
        "tiptext.mood.neutral.button", "Neutral" },
};

// Where a press lands: a mood, the all-moods line, the exterior line, the made-to-order line,
// or the gap between the fresh and calm images.
enum Spot {
    // The first six values must equal the Mood numbers, because centreOf casts a spot straight to
    // Mood. The remaining spots have their own cases there.
    OnFresh = 1,
    OnWarm,
    OnCalm,
    OnRich,
    OnOffWhite,
    OnNeutral,
    OnAllMoods,
    OnExterior,
    OnMto,
    OnGap
};

QPoint centreOf(const MoodSelectWidget& widget, Spot spot)
{
    switch (spot) {
    case OnAllMoods:
        return widget.allMoodsLineRect().center();
    case OnExterior:
        return widget.exteriorLineRect().center();
    case OnMto:
        return widget.mtoLineRect().center();
    case OnGap:
        // QRect::right() is the last pixel inside, here 4 + 23 - 1 = 26. Adding 2 gives 28, the
        // middle of the gap pixels 27 to 29 before calm starts at 30.
        return QPoint(widget.moodRect(MoodFresh).right() + 2, widget.moodRect(MoodFresh).center().y());
    default:
        return widget.moodRect(Mood(spot)).center();
    }
}

} // namespace

// Lets QTest carry a Spot in a data column. The macro has to stand at global scope, outside the
// unnamed namespace, and before the first use of the type in a column.
Q_DECLARE_METATYPE(Spot)

class TestMoodSelectWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sizes_data();
    void sizes();
    void cardTypeNormalLayout();
    void press_data();
    void press();
    void pressMadeToOrder();
    void pressWithoutCardTypeDoesNothing();
    void tooltips_data();
    void tooltips();
    void paintingMoods();
    void paintingUnderTheExteriorFilter();
    void paintingMadeToOrder();
    void collectionSwitchLaysOutAgain();

private:
    int textHeight(const MoodSelectWidget& widget, const QString& text) const;

    // A member, so that the folder handed to InitializePrerequisites lives as long as the test
    // object.
    TestInstallation m_installation;
};

void TestMoodSelectWidget::initTestCase()
{
    CollectionBuilder builder(m_installation.databasePath(QStringLiteral("a.db")));
    builder.begin();
    TestInstallation::addSystemWide(builder);
    for (const MoodKeys& mood : Moods) {
        // The images go in once under id 0, while the texts below are added for each of the four
        // collections.
        builder.addTheme(0, QLatin1String(mood.normal), encodedPng(MoodImage, normalColour(mood.mood)));
        builder.addTheme(0, QLatin1String(mood.selected), encodedPng(MoodImage, selectedColour(mood.mood)));
    }
    builder.addTheme(0, QLatin1String(Theme::KeyOfTickNormalImage), encodedPng(TickImage, TickColour));
    builder.addTheme(
        0, QLatin1String(Theme::KeyOfMoodDisabledImage), encodedPng(DisabledImage, DisabledColour));
    const QList<std::tuple<qint64, QUuid, const char*>> collections {
        { 1, Interior, "normal" },
        { 2, NoExterior, "normal" },
        { 3, Pellund, "pellund" },
        { 4, Plain, nullptr },
    };
    for (const auto& [id, uuid, cardType] : collections) {
        builder.addCollection(id, uuid, QStringLiteral("Moods %1").arg(id), int(id));
        builder.enableCollection(id);
        // Plain passes a null pointer and so gets no card type at all, which is a different case
        // from an empty setting.
        if (cardType)
            builder.addSetting(id, QStringLiteral("card.type"), QLatin1String(cardType));
        builder.addText(id, QStringLiteral("mood.filter.all.moods"), QStringLiteral("All"));
        builder.addText(id, QStringLiteral("mood.filter.exterior.colors"), QStringLiteral("Outside"));
        builder.addText(id, QStringLiteral("do.not.show.mto"), QStringLiteral("Hide made to order"));
        for (const MoodKeys& mood : Moods)
            builder.addText(id, QLatin1String(mood.tooltipKey), QLatin1String(mood.tooltip));
    }
    // Collection 2 is NoExterior. The other collections have no such entry, and Interior shows
    // that the exterior line then appears for card type "normal".
    builder.addSetting(2, QStringLiteral("has.exterior.filter"), 0);
    for (const MoodKeys& mood : Moods) {
        CollectionBuilder::Page page;
        page.pageIndex = mood.mood;
        page.mood = mood.mood;
        // These flags decide which moods are disabled under the exterior filter. The press rows
        // for rich and calm and the list in paintingUnderTheExteriorFilter repeat this choice and
        // must change with it.
        page.exterior = mood.mood == MoodFresh || mood.mood == MoodWarm || mood.mood == MoodOffWhite;
        // The pages are mapped to collection 1 alone, so tests about available moods have to use
        // Interior.
        builder.mapPage(1, builder.addPage(page));
    }
    builder.commit();
    QVERIFY2(builder.isOk(), qPrintable(builder.lastError()));
    // Must follow the commit: from here on the tests work with the collections through the
    // program's own configuration code, which needs a finished database.
    QCOMPARE(Global::InitializePrerequisites(QString(), m_installation.dataFolder()), 0);
}

void TestMoodSelectWidget::init()
{
    // QTest calls init before every data row too. Filters written by one test outlast its widget,
    // and paintingMadeToOrder, for one, expects made-to-order hidden although pressMadeToOrder has
    // switched it on earlier.
    for (const QUuid& collection : { Interior, NoExterior, Pellund, Plain })
        storeNavigationStart(collection);
    CurrentCollection::makeCurrent(Interior);
}

int TestMoodSelectWidget::textHeight(const MoodSelectWidget& widget, const QString& text) const
{
    // Measures with the widget's own font, so the expected sizes follow whatever font the platform
    // supplies.
    return QFontMetrics(widget.font()).size(Qt::TextSingleLine, text).height();
}

// Card type 1 with 23 x 21 mood images and a 12 x 11 tick: the row is 4 x 23 + 9 = 101 wide,
// wider than the all-moods line, so the widget is 101 + 23 + 13 = 137 wide; H0 = text + 6 + 21.
void TestMoodSelectWidget::sizes_data()
{
    QTest::addColumn<QUuid>("collection");
    QTest::addColumn<QSize>("expected"); // -1: computed from the text height t
    QTest::newRow("type 0") << Plain << QSize(0, 0);
    QTest::newRow("type 1 with exterior: H0 + t + 14") << Interior << QSize(137, -1);
    QTest::newRow("type 1 without exterior: H0 + 8") << NoExterior << QSize(137, -2);
    QTest::newRow("type 2: tick + text + 11, t + 6") << Pellund << QSize(-3, -3);
}

void TestMoodSelectWidget::sizes()
{
    QFETCH(QUuid, collection);
    QFETCH(QSize, expected);
    // Must come before the widget is built, since the constructor already lays it out for the
    // current collection.
    CurrentCollection::makeCurrent(collection);
    MoodSelectWidget widget(nullptr);
    const int t = textHeight(widget, QStringLiteral("All"));
    const int h0 = t + 6 + 21;
    // Negative heights choose a formula, because the font is known only once the widget exists.
    // With texts 15 high, h0 is 42: -1 gives 42 + 15 + 14 = 71, -2 gives 42 + 8 = 50, and -3 gives
    // 15 + 6 = 21 and replaces the width as well. The height 0 of Plain matches none of them and
    // stays.
    if (expected.height() == -1)
        expected.setHeight(h0 + textHeight(widget, QStringLiteral("Outside")) + 14);
    else if (expected.height() == -2)
        expected.setHeight(h0 + 8);
    else if (expected.height() == -3)
        expected = QSize(12
                + QFontMetrics(widget.font())
                      .size(Qt::TextSingleLine, QStringLiteral("Hide made to order"))
                      .width()
                + 11,
            textHeight(widget, QStringLiteral("Hide made to order")) + 6);
    // Hint, size, minimum and maximum must all agree: the widget has a fixed size that a layout
    // can neither stretch nor squeeze.
    QCOMPARE(widget.sizeHint(), expected);
    QCOMPARE(widget.size(), expected);
    QCOMPARE(widget.minimumSize(), expected);
    QCOMPARE(widget.maximumSize(), expected);
}

void TestMoodSelectWidget::cardTypeNormalLayout()
{
    MoodSelectWidget widget(nullptr);
    // The row runs fresh, calm, warm, rich with gaps of 3; off-white over neutral at the right.
    QCOMPARE(widget.moodRect(MoodFresh), QRect(4, 4, 23, 21));
    // One step in the row is 23 + 3 = 26 pixels, so the left edges are 4, 30, 56 and 82. Calm
    // stands before warm although its Mood number is higher.
    QCOMPARE(widget.moodRect(MoodCalm), QRect(30, 4, 23, 21));
    QCOMPARE(widget.moodRect(MoodWarm), QRect(56, 4, 23, 21));
    QCOMPARE(widget.moodRect(MoodRich), QRect(82, 4, 23, 21));
    // The row ends at 4 + 101 = 105 and this column starts 6 pixels later. It ends at 134, which
    // leaves 3 pixels up to the width of 137.
    QCOMPARE(widget.moodRect(MoodOffWhite), QRect(111, 4, 23, 21));
    // No gap here: 4 + 21 = 25, directly below off-white.
    QCOMPARE(widget.moodRect(MoodNeutral), QRect(111, 25, 23, 21));
    const int t = textHeight(widget, QStringLiteral("All"));
    const int h0 = t + 6 + 21;
    const int allWidth
        = 12 + 5 + QFontMetrics(widget.font()).size(Qt::TextSingleLine, QStringLiteral("All")).width();
    // The line is centred under the 101-pixel row, not in the whole widget. Its top does not
    // depend on the font: h0 + 4 - t is 6 + 21 + 4 = 31. With a text 18 wide, allWidth is 35 and
    // the left edge 4 + 66 / 2 = 37.
    QCOMPARE(widget.allMoodsLineRect(), QRect(4 + (101 - allWidth) / 2, h0 + 4 - t, allWidth, t));
    // The all-moods line ends at 31 + t and this one starts at 37 + t, so 6 pixels stay free for
    // the separator that paintingMoods samples.
    QCOMPARE(widget.exteriorLineRect().top(), h0 + 10);
}

void TestMoodSelectWidget::press_data()
{
    QTest::addColumn<Mood>("mood");
    QTest::addColumn<bool>("exterior");
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<QList<int>>("moods"); // emitted mood filters
    QTest::addColumn<QList<int>>("exteriors"); // emitted exterior states (1 on, 0 off)

    using L = QList<int>;
    // The numbers in the lists are Mood values, with 7 for MoodAll. An empty list means that the
    // press must emit nothing.
    QTest::newRow("fresh") << MoodAll << false << OnFresh << L { 1 } << L {};
    QTest::newRow("calm") << MoodAll << false << OnCalm << L { 3 } << L {};
    QTest::newRow("off-white") << MoodFresh << false << OnOffWhite << L { 5 } << L {};
    QTest::newRow("neutral") << MoodAll << false << OnNeutral << L { 6 } << L {};
    QTest::newRow("the selected mood again") << MoodFresh << false << OnFresh << L {} << L {};
    QTest::newRow("all moods") << MoodRich << false << OnAllMoods << L { 7 } << L {};
    QTest::newRow("all moods again") << MoodAll << false << OnAllMoods << L {} << L {};
    QTest::newRow("between the images") << MoodAll << false << OnGap << L {} << L {};
    QTest::newRow("exterior on") << MoodAll << false << OnExterior << L {} << L { 1 };
    QTest::newRow("exterior on, fresh has exterior cards")
        << MoodFresh << false << OnExterior << L {} << L { 1 };
    // Rich has no exterior card, so the filter would leave nothing to show. The widget therefore
    // goes back to all moods and reports that as well as the exterior change.
    QTest::newRow("rich + exterior on") << MoodRich << false << OnExterior << L { 7 } << L { 1 };
    QTest::newRow("exterior off keeps the mood") << MoodWarm << true << OnExterior << L {} << L { 0 };
    // Calm has no exterior card either, so while the filter is on its image does not react. Warm
    // in the next row has one and still does.
    QTest::newRow("exterior on: calm is disabled") << MoodAll << true << OnCalm << L {} << L {};
    QTest::newRow("exterior on: warm") << MoodAll << true << OnWarm << L { 2 } << L {};
}

void TestMoodSelectWidget::press()
{
    QFETCH(Mood, mood);
    QFETCH(bool, exterior);
    QFETCH(Spot, spot);
    Settings::setMoodFilter(Interior, mood);
    Settings::setExteriorFilter(Interior, exterior);
    MoodSelectWidget widget(nullptr);
    // Two separate lists can't show which signal came first, so both handlers also write to this
    // shared one.
    QList<int> order; // 1: a mood signal, 2: an exterior signal
    QList<int> moods;
    QList<int> exteriors;
    connect(&widget, &MoodSelectWidget::moodFilterChangedInteractively, this, [&](Mood m) {
        order << 1;
        moods << int(m);
    });
    connect(&widget, &MoodSelectWidget::exteriorFilterChangedInteractively, this, [&](bool e) {
        order << 2;
        exteriors << int(e);
    });
    QTest::mouseClick(&widget, Qt::LeftButton, {}, centreOf(widget, spot));
    QTEST(moods, "moods");
    QTEST(exteriors, "exteriors");
    // Applies to the rich row, where one press emits both signals. A receiver then has the new
    // mood before it handles the exterior change.
    if (order.size() == 2)
        QCOMPARE(order, (QList<int> { 1, 2 })); // the mood first
    // The widget reports; it stores nothing.
    QCOMPARE(Settings::moodFilter(Interior), mood);
    QCOMPARE(Settings::exteriorFilter(Interior), exterior);
}

void TestMoodSelectWidget::pressMadeToOrder()
{
    CurrentCollection::makeCurrent(Pellund);
    MoodSelectWidget widget(nullptr);
    QSignalSpy toggled(&widget, &MoodSelectWidget::showMtoChangedInteractively);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.mtoLineRect().center());
    // The signal carries the opposite of the stored value and the widget stores nothing. Without
    // this line the second press would report true again.
    Settings::setShowMto(Pellund, true);
    QTest::mouseClick(&widget, Qt::RightButton, {}, widget.mtoLineRect().center()); // any button
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(1, 1)); // outside the line
    // Three clicks, two signals: the one at (1, 1) misses the line.
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
}

void TestMoodSelectWidget::pressWithoutCardTypeDoesNothing()
{
    MoodSelectWidget widget(nullptr);
    // Taken while the widget is still laid out for Interior, as the switch to Plain leaves it
    // without any size. The point is (15, 14), where fresh used to be.
    const QPoint fresh = widget.moodRect(MoodFresh).center();
    CurrentCollection::makeCurrent(Plain);
    // Follows makeCurrent, so that the widget finds the new collection already current when it
    // lays itself out again.
    widget.selectedCollectionChanged(Plain);
    QCOMPARE(widget.size(), QSize(0, 0));
    QSignalSpy moods(&widget, &MoodSelectWidget::moodFilterChangedInteractively);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, fresh);
    QCOMPARE(moods.count(), 0);
}

void TestMoodSelectWidget::tooltips_data()
{
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<QString>("text"); // empty: no tooltip, the event is ignored
    QTest::newRow("fresh") << OnFresh << QStringLiteral("Fresh");
    QTest::newRow("warm") << OnWarm << QStringLiteral("Warm");
    QTest::newRow("calm") << OnCalm << QStringLiteral("Calm");
    QTest::newRow("rich") << OnRich << QStringLiteral("Rich");
    QTest::newRow("off-white") << OnOffWhite << QStringLiteral("Off-white");
    QTest::newRow("neutral") << OnNeutral << QStringLiteral("Neutral");
    QTest::newRow("all moods line") << OnAllMoods << QString();
    QTest::newRow("exterior line") << OnExterior << QString();
}

void TestMoodSelectWidget::tooltips()
{
    QFETCH(Spot, spot);
    QFETCH(QString, text);
    MoodSelectWidget widget(nullptr);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // QToolTip is shared by the whole application, so a text left by an earlier row could be
    // mistaken for the result of this one.
    QToolTip::hideText();
    const QPoint position = centreOf(widget, spot);
    // Sent by hand, so the test need not wait for the hover delay. The event wants the position
    // both in widget and in screen coordinates.
    QHelpEvent event(QEvent::ToolTip, position, widget.mapToGlobal(position));
    QVERIFY(QApplication::sendEvent(&widget, &event));
    if (text.isEmpty()) {
        // Handled and accepted are two things: sendEvent returned true above, yet the event stays
        // ignored where there is no tooltip.
        QVERIFY(!event.isAccepted());
        QVERIFY(QToolTip::text().isEmpty());
        // The two text lines can be pressed, so they get the hand cursor even without a tooltip.
        QCOMPARE(widget.cursor().shape(), spot == OnGap ? Qt::ArrowCursor : Qt::PointingHandCursor);
        return;
    }
    // The widget wraps the translated text in markup that sets its size, so the comparison needs
    // the whole string.
    QCOMPARE(QToolTip::text(), QStringLiteral("<span style=\"font-size: 12px;\">%1</span>").arg(text));
    QCOMPARE(widget.cursor().shape(), Qt::PointingHandCursor);
    QToolTip::hideText();
}

void TestMoodSelectWidget::paintingMoods()
{
    Settings::setMoodFilter(Interior, MoodCalm);
    MoodSelectWidget widget(nullptr);
    QImage image = grabbed(widget);
    for (const MoodKeys& mood : Moods) {
        const QPoint centre = widget.moodRect(mood.mood).center();
        const QColor expected = mood.mood == MoodCalm ? selectedColour(mood.mood) : normalColour(mood.mood);
        QCOMPARE_PIXEL(image, centre.x(), centre.y(), expected);
    }
    const QRect all = widget.allMoodsLineRect();
    // The tick is 12 pixels wide at the left end of the line, so an offset of 5 falls inside it.
    QVERIFY(!colourNear(image.pixelColor(all.left() + 5, all.center().y()), TickColour)); // no tick
    // Fresh ends at y = 24, so this samples y = 28, between the images and the all-moods line at
    // 31. The x of 41 is the centre of calm.
    const QPoint rowLine(widget.moodRect(MoodCalm).center().x(), widget.moodRect(MoodFresh).bottom() + 4);
    QCOMPARE_PIXEL(image, rowLine.x(), rowLine.y(), SeparatorColour); // line under the row
    // Samples x = 110, in the gap between the end of the row at 104 and off-white at 111.
    const QPoint column(widget.moodRect(MoodOffWhite).left() - 1, 20);
    QCOMPARE_PIXEL(image, column.x(), column.y(), SeparatorColour); // line left of the column
    const int exteriorLineY = widget.exteriorLineRect().top() - 4;
    QCOMPARE_PIXEL(image, 60, exteriorLineY, LightSeparatorColour); // lighter line over the exterior line
    const QColor frame = image.pixelColor(0, widget.height() / 2);
    QVERIFY2(frame.red() >= 60 && frame.red() <= 100 && frame.red() == frame.blue(), "dark grey frame");

    // The widget is not told about this change. The next grab must show it all the same, so
    // painting has to read the stored filter afresh.
    Settings::setMoodFilter(Interior, MoodAll);
    image = grabbed(widget);
    QCOMPARE_PIXEL(image, all.left() + 5, all.center().y(), TickColour); // tick before all moods
    for (const MoodKeys& mood : Moods) {
        const QPoint centre = widget.moodRect(mood.mood).center();
        QCOMPARE_PIXEL(image, centre.x(), centre.y(), normalColour(mood.mood));
    }
}

// Calm, rich and neutral have no exterior card: their normal image with the disabled mark at
// (right - 11, bottom - 11); the others as without the filter.
void TestMoodSelectWidget::paintingUnderTheExteriorFilter()
{
    Settings::setExteriorFilter(Interior, true);
    Settings::setMoodFilter(Interior, MoodWarm);
    MoodSelectWidget widget(nullptr);
    const QImage image = grabbed(widget);
    for (const MoodKeys& mood : Moods) {
        const QRect rect = widget.moodRect(mood.mood);
        const bool disabled = mood.mood == MoodCalm || mood.mood == MoodRich || mood.mood == MoodNeutral;
        // The 11 x 11 mark covers right - 11 to right - 1, and likewise downwards, so an offset of
        // 6 hits its centre. For calm that is (46, 18) in a mark from (41, 13) to (51, 23).
        const QPoint mark(rect.right() - 6, rect.bottom() - 6);
        QCOMPARE_PIXEL(image, mark.x(), mark.y(),
            disabled ? DisabledColour
                     : (mood.mood == MoodWarm ? selectedColour(mood.mood) : normalColour(mood.mood)));
        // The opposite corner lies outside the mark and shows that the mood image is still painted
        // beneath it.
        QCOMPARE_PIXEL(image, rect.left() + 2, rect.top() + 2,
            mood.mood == MoodWarm ? selectedColour(mood.mood) : normalColour(mood.mood));
    }
    const QRect exterior = widget.exteriorLineRect();
    QCOMPARE_PIXEL(image, exterior.left() + 5, exterior.center().y(), TickColour);
}

void TestMoodSelectWidget::paintingMadeToOrder()
{
    CurrentCollection::makeCurrent(Pellund);
    MoodSelectWidget widget(nullptr);
    const QRect line = widget.mtoLineRect();
    QImage image = grabbed(widget);
    // The line offers to hide these cards, so the tick stands for showMto being false.
    QCOMPARE_PIXEL(image, line.left() + 5, line.center().y(), TickColour); // made-to-order hidden
    Settings::setShowMto(Pellund, true);
    image = grabbed(widget);
    QVERIFY(!colourNear(image.pixelColor(line.left() + 5, line.center().y()), TickColour));
    // An empty rectangle means that no pixel comes within 2 of this grey.
    QCOMPARE(boundingBoxOf(image, QColor(64, 64, 64), 2), QRect()); // no frame
}

void TestMoodSelectWidget::collectionSwitchLaysOutAgain()
{
    MoodSelectWidget widget(nullptr);
    QCOMPARE(widget.width(), 137);
    // The same widget goes through both switches, from two lines to one and back to the mood
    // images, so nothing of the previous layout may remain. With texts 15 high, its height is
    // first 21 and then 50.
    CurrentCollection::makeCurrent(Pellund);
    widget.selectedCollectionChanged(Pellund);
    QCOMPARE(widget.height(), textHeight(widget, QStringLiteral("Hide made to order")) + 6);
    CurrentCollection::makeCurrent(NoExterior);
    widget.selectedCollectionChanged(NoExterior);
    QCOMPARE(widget.height(), textHeight(widget, QStringLiteral("All")) + 6 + 21 + 8);
}

QTEST_MAIN(TestMoodSelectWidget)
#include "tst_moodselectwidget.moc"
