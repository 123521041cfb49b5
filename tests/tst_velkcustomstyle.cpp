/*
 * Checks where VelkCustomStyle places scroll bar and slider parts, what a point hits, which
 * metrics it reports and what it paints. Geometry tests let a small widget subclass fill in its
 * style option and pass that to the style directly; painting tests render the widget and compare
 * single pixels or the bounding box of a colour. Slider images are plain fields of the style and
 * are set before the slider is measured or painted. Since setStyle does not take ownership, tests
 * declare the style before the widgets that use it, so it is destroyed after them.
 */
#include "widgets/VelkCustomStyle.h"

#include "support/PixelChecks.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>

using namespace Quarel;

namespace {

// A length of 200 keeps the sums simple: range 0..100 with page 100 gives a scale of 200 / 200 =
// 1, so values equal pixels.
constexpr QSize VerticalBar(12, 200);
constexpr QSize HorizontalBar(200, 12);

// Three pure colours, none of them the handle's black, so one pixel tells which piece of the
// groove was drawn there.
const QColor GrooveLeft(255, 0, 0);
const QColor GrooveMiddle(0, 255, 0);
const QColor GrooveRight(0, 0, 255);
const QColor Handle(0, 0, 0);
// Leaves the 10 pixel wide handle 110 - 10 = 100 pixels of travel, and its height matches the
// handle's 20.
constexpr QSize SliderSize(110, 20);

// A scroll bar that hands out the option it paints with.
class Bar : public QScrollBar
{
public:
    explicit Bar(Qt::Orientation orientation)
        : QScrollBar(orientation)
    { }
    // initStyleOption is protected in QScrollBar, so a subclass has to make the call.
    QStyleOptionSlider option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return option;
    }
};

// The slider counterpart of Bar, fixed to horizontal because the test images are laid out from
// left to right.
class Slider : public QSlider
{
public:
    Slider()
        : QSlider(Qt::Horizontal)
    { }
    QStyleOptionSlider option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return option;
    }
};

// Takes the base class so that a plain QScrollBar can be set up too.
void setUpBar(QScrollBar& bar, int minimum, int maximum, int pageStep, int value)
{
    bar.resize(bar.orientation() == Qt::Vertical ? VerticalBar : HorizontalBar);
    // The range has to come before the value, because setValue clamps to the current range: with
    // Qt's default of 0..99, a value of 100 would be cut to 99.
    bar.setRange(minimum, maximum);
    bar.setPageStep(pageStep);
    bar.setValue(value);
}

// Groove: three 10 x 10 squares (left cap red, middle green, right cap blue); handle 10 x 20 black.
void setSliderImages(VelkCustomStyle& style)
{
    // A new QImage holds undefined pixels. The three fills below cover all 30 columns, so no
    // separate clear is needed.
    QImage groove(30, 10, QImage::Format_ARGB32);
    QPainter painter(&groove);
    painter.fillRect(0, 0, 10, 10, GrooveLeft);
    painter.fillRect(10, 0, 10, 10, GrooveMiddle);
    painter.fillRect(20, 0, 10, 10, GrooveRight);
    // Ends painting before the image is copied into the style, so the copy is taken from a
    // finished picture.
    painter.end();
    style.sliderGrooveImage = groove;
    QImage handle(10, 20, QImage::Format_ARGB32);
    handle.fill(Handle);
    style.sliderHandleImage = handle;
}

// As with setUpBar, the range goes first: a value of 255 set on the default range would be clamped
// to 99.
void setUpSlider(QSlider& slider, int minimum, int maximum, int value, bool inverted)
{
    slider.resize(SliderSize);
    slider.setRange(minimum, maximum);
    slider.setValue(value);
    slider.setInvertedAppearance(inverted);
}

} // namespace

// Each test function makes its own style, so slider images set in one test cannot show up in
// another and no init step is needed.
class TestVelkCustomStyle : public QObject
{
    Q_OBJECT

private slots:
    void scrollBarGeometry_data();
    void scrollBarGeometry();
    void scrollBarHitTest_data();
    void scrollBarHitTest();
    void clickBelowThumbPagesDown();
    void orientationOnlyFromASlider();
    void scrollBarPainting();
    void scrollBarMetrics();
    void imageSliderGeometry_data();
    void imageSliderGeometry();
    void imageSliderPainting_data();
    void imageSliderPainting();
    void imageSliderHitTest();
    void oneSliderImageLeavesTheApplicationStyle();
    void plainPushButtonFromApplicationStyle();
};

// Bars are 12 x 200 (vertical) or 200 x 12 (horizontal); scale = length / (max - min + page).
void TestVelkCustomStyle::scrollBarGeometry_data()
{
    // In every row the three parts meet without gap or overlap and add up to the bar's 200 pixels;
    // a part without length is expected as a null QRect.
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("subPage");
    QTest::addColumn<QRect>("slider");
    QTest::addColumn<QRect>("addPage");

    const auto V = Qt::Vertical;
    // Scale 1: the thumb covers 0 to 100 and nothing lies before it.
    QTest::newRow("top") << V << 0 << 100 << 100 << 0 << QRect() << QRect(0, 0, 12, 100)
                         << QRect(0, 100, 12, 100);
    QTest::newRow("middle") << V << 0 << 100 << 100 << 50 << QRect(0, 0, 12, 50) << QRect(0, 50, 12, 100)
                            << QRect(0, 150, 12, 50);
    QTest::newRow("maximum") << V << 0 << 100 << 100 << 100 << QRect(0, 0, 12, 100) << QRect(0, 100, 12, 100)
                             << QRect();
    // scale 0.5: 33 * 0.5 = 16.5 and 133 * 0.5 = 66.5 round up.
    QTest::newRow("halves round up") << V << 0 << 300 << 100 << 33 << QRect(0, 0, 12, 17)
                                     << QRect(0, 17, 12, 50) << QRect(0, 67, 12, 133);
    // Scale 200 / 10 = 20, so a page of 10 makes a thumb of 200 pixels, the whole bar.
    QTest::newRow("nothing to scroll")
        << V << 0 << 0 << 10 << 0 << QRect() << QRect(0, 0, 12, 200) << QRect();
    // The value is not reduced by the minimum.
    QTest::newRow("minimum not subtracted") << V << 10 << 110 << 100 << 10 << QRect(0, 0, 12, 10)
                                            << QRect(0, 10, 12, 100) << QRect(0, 110, 12, 90);
    // Range and page are both 0, which would make the divisor 0. The thumb is expected to fill the
    // bar instead.
    QTest::newRow("empty range fills the bar")
        << V << 0 << 0 << 0 << 0 << QRect() << QRect(0, 0, 12, 200) << QRect();
    QTest::newRow("horizontal") << Qt::Horizontal << 0 << 100 << 100 << 50 << QRect(0, 0, 50, 12)
                                << QRect(50, 0, 100, 12) << QRect(150, 0, 50, 12);
    QTest::newRow("horizontal empty range")
        << Qt::Horizontal << 0 << 0 << 0 << 0 << QRect() << QRect(0, 0, 200, 12) << QRect();
}

void TestVelkCustomStyle::scrollBarGeometry()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    QFETCH(int, value);
    VelkCustomStyle style;
    Bar bar(orientation);
    bar.setStyle(&style);
    setUpBar(bar, minimum, maximum, pageStep, value);
    const QStyleOptionSlider option = bar.option();

    // QTEST compares with the data column named in its last argument, so each part is checked
    // against its own column.
    QTEST(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubPage, &bar), "subPage");
    QTEST(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar), "slider");
    QTEST(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, &bar), "addPage");
    // The groove is the whole widget, since no room is set aside for arrow buttons.
    QCOMPARE(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar),
        QRect(QPoint(0, 0), bar.size()));
    // Parts this style does not have must come back as null rects, not as leftovers of the base
    // style's layout.
    for (QStyle::SubControl none : { QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
             QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast })
        QCOMPARE(style.subControlRect(QStyle::CC_ScrollBar, &option, none, &bar), QRect());
}

// Vertical 12 x 200 bar, range 0..100, page 100: the thumb runs from y 50 to 150 at position 50.
void TestVelkCustomStyle::scrollBarHitTest_data()
{
    // The value has no column: the test uses half of the maximum, which is 50 for the first six
    // rows and 0 for the empty range.
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("hit");

    QTest::newRow("top end") << 100 << 100 << 0 << int(QStyle::SC_ScrollBarSubPage);
    QTest::newRow("just above thumb") << 100 << 100 << 49 << int(QStyle::SC_ScrollBarSubPage);
    QTest::newRow("thumb start") << 100 << 100 << 50 << int(QStyle::SC_ScrollBarSlider);
    // The thumb's rect covers y 50 to 149, yet 150 still counts as thumb; the add page begins to
    // hit at 151.
    QTest::newRow("thumb end") << 100 << 100 << 150 << int(QStyle::SC_ScrollBarSlider);
    QTest::newRow("just below thumb") << 100 << 100 << 151 << int(QStyle::SC_ScrollBarAddPage);
    QTest::newRow("bottom end") << 100 << 100 << 199 << int(QStyle::SC_ScrollBarAddPage);
    // With nothing to scroll the thumb fills the bar, so both ends hit it.
    QTest::newRow("empty range top") << 0 << 0 << 0 << int(QStyle::SC_ScrollBarSlider);
    QTest::newRow("empty range bottom") << 0 << 0 << 199 << int(QStyle::SC_ScrollBarSlider);
}

void TestVelkCustomStyle::scrollBarHitTest()
{
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    QFETCH(int, y);
    VelkCustomStyle style;
    Bar bar(Qt::Vertical);
    bar.setStyle(&style);
    setUpBar(bar, 0, maximum, pageStep, maximum / 2);
    const QStyleOptionSlider option = bar.option();
    // x 6 is in the middle of the 12 pixel width, so only y decides the result.
    QTEST(int(style.hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(6, y), &bar)), "hit");
}

// Goes through real mouse events, so QScrollBar itself has to act on the parts that the style
// reports.
void TestVelkCustomStyle::clickBelowThumbPagesDown()
{
    VelkCustomStyle style;
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    // Scale 200 / 400 = 0.5: at value 0 the thumb covers y 0 to 50, so the click at 190 lands on
    // the page area below it.
    setUpBar(bar, 0, 300, 100, 0);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // One page step of 100 moves the value to 100 and the thumb to y 50..100, which leaves y 2
    // above it for the second click.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(6, 190));
    QCOMPARE(bar.value(), 100);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(6, 2));
    QCOMPARE(bar.value(), 0);
}

// A missing widget, or one that is not a slider, has no orientation: nothing is placed or drawn.
void TestVelkCustomStyle::orientationOnlyFromASlider()
{
    VelkCustomStyle style;
    // Only supplies a well-formed option. The widget argument varies below, so the option alone
    // must not be enough to place a part.
    Bar bar(Qt::Vertical);
    setUpBar(bar, 0, 100, 100, 50);
    QStyleOptionSlider option = bar.option();
    QLabel label;
    // The casts give both list entries the same pointer type, which the braced list needs in order
    // to be deduced.
    for (const QWidget* widget :
        { static_cast<const QWidget*>(nullptr), static_cast<const QWidget*>(&label) }) {
        for (QStyle::SubControl part :
            { QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarAddPage })
            QCOMPARE(style.subControlRect(QStyle::CC_ScrollBar, &option, part, widget), QRect());

        QImage canvas(VerticalBar, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // Gives the draw calls the full canvas as their area, so an empty rect cannot be the
        // reason that they paint nothing.
        option.rect = QRect(QPoint(0, 0), VerticalBar);
        style.drawControl(QStyle::CE_ScrollBarSlider, &option, &painter, widget);
        style.drawControl(QStyle::CE_ScrollBarAddPage, &option, &painter, widget);
        painter.end();
        QCOMPARE(boundingBoxOf(canvas, Qt::white, 0), QRect(QPoint(0, 0), VerticalBar));
    }
}

void TestVelkCustomStyle::scrollBarPainting()
{
    VelkCustomStyle style;
    Bar vertical(Qt::Vertical);
    vertical.setStyle(&style);
    // Value 0 puts the thumb on y 0..99, so the samples at y 150 fall on bare track and those at y
    // 50 on the thumb.
    setUpBar(vertical, 0, 100, 100, 0);
    QImage image = grabbed(vertical);
    // Track: (152, 152, 152) at the left edge darkening to (144, 144, 144) at the right.
    QVERIFY2(
        colourNear(image.pixelColor(0, 150), QColor(152, 152, 152), 1), describePixel(image, { 0, 150 }));
    // The shading runs across the bar's thickness, not along it: same y as the sample before,
    // opposite edge.
    QVERIFY2(
        colourNear(image.pixelColor(11, 150), QColor(144, 144, 144), 1), describePixel(image, { 11, 150 }));
    // Thumb body (x 3..8, y 3..96): between (192, 192, 192) and (208, 208, 208).
    for (const QPoint& p : { QPoint(3, 50), QPoint(8, 50), QPoint(5, 3), QPoint(5, 96) })
        QVERIFY2(colourNear(image.pixelColor(p), QColor(200, 200, 200), 8), describePixel(image, p));
    // Beside the capsule the track shows; no thumb on the add page.
    for (const QPoint& p : { QPoint(1, 50), QPoint(10, 50), QPoint(5, 150) })
        QVERIFY2(image.pixelColor(p).red() < 153, describePixel(image, p));
    // Rounded ends: the thumb's corner pixel is track.
    QVERIFY2(image.pixelColor(3, 0).red() < 185, describePixel(image, { 3, 0 }));

    Bar horizontal(Qt::Horizontal);
    horizontal.setStyle(&style);
    // Value 100 puts the thumb on x 100..199. This time the bare track lies before the thumb, so
    // the sub page is sampled where the vertical bar showed its add page.
    setUpBar(horizontal, 0, 100, 100, 100);
    image = grabbed(horizontal);
    // Thumb at the right half, track darker to the bottom.
    QVERIFY2(
        colourNear(image.pixelColor(150, 5), QColor(200, 200, 200), 8), describePixel(image, { 150, 5 }));
    // On a horizontal bar the same shading runs from top to bottom, so x stays at 50 and y
    // changes.
    QVERIFY2(colourNear(image.pixelColor(50, 0), QColor(152, 152, 152), 1), describePixel(image, { 50, 0 }));
    QVERIFY2(
        colourNear(image.pixelColor(50, 11), QColor(144, 144, 144), 1), describePixel(image, { 50, 11 }));
}

void TestVelkCustomStyle::scrollBarMetrics()
{
    VelkCustomStyle style;
    QCOMPARE(style.pixelMetric(QStyle::PM_ScrollBarExtent), 12);
    QCOMPARE(style.pixelMetric(QStyle::PM_ScrollBarSliderMin), 32);
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    // Shows that the extent reaches the widget's layout and is not just reported when asked.
    QCOMPARE(bar.sizeHint().width(), 12);
}

// Slider 110 x 20 with a 10 x 20 handle: the handle's left runs from 0 (minimum) to 100 (maximum).
void TestVelkCustomStyle::imageSliderGeometry_data()
{
    // The handle's centre is at 5 + 100 * (value - minimum) / (maximum - minimum), and its left
    // edge is 5 less. Inverted rows measure from the right end.
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("handleLeft");

    QTest::newRow("minimum") << 0 << 255 << 0 << false << 0;
    QTest::newRow("middle truncates") << 0 << 255 << 128 << false << 50; // centre 5 + 50.2
    QTest::newRow("maximum") << 0 << 255 << 255 << false << 100;
    QTest::newRow("inverted minimum") << 0 << 255 << 0 << true << 100;
    QTest::newRow("inverted maximum") << 0 << 255 << 255 << true << 0;
    // Here the minimum is subtracted, unlike on the scroll bar: (150 - 100) / 100 is one half, so
    // the left edge is at 50.
    QTest::newRow("offset range") << 100 << 200 << 150 << false << 50;
    // Minimum equals maximum, so there is no fraction to compute; the handle rests at the minimum
    // end, which inversion moves to the right.
    QTest::newRow("empty range at minimum end") << 5 << 5 << 5 << false << 0;
    QTest::newRow("empty range inverted") << 5 << 5 << 5 << true << 100;
}

void TestVelkCustomStyle::imageSliderGeometry()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, inverted);
    QFETCH(int, handleLeft);
    VelkCustomStyle style;
    // Needed before any query: with an image missing, slider geometry comes from the application
    // style.
    setSliderImages(style);
    Slider slider;
    slider.setStyle(&style);
    setUpSlider(slider, minimum, maximum, value, inverted);
    const QStyleOptionSlider option = slider.option();
    // Only the left edge depends on the value; the 20 pixel high handle fills the slider's height.
    QCOMPARE(style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider),
        QRect(handleLeft, 0, 10, 20));
    // From the handle's centre at one end to its centre at the other, groove image height.
    QCOMPARE(style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider),
        QRect(5, 5, 100, 10));
    // Length and thickness are the handle image's width and height.
    QCOMPARE(style.pixelMetric(QStyle::PM_SliderLength), 10);
    QCOMPARE(style.pixelMetric(QStyle::PM_SliderThickness), 20);
    QCOMPARE(style.pixelMetric(QStyle::PM_SliderTickmarkOffset), 0);
}

// Groove drawn from x 5: left cap 5..14, stretched middle 15..93, right cap 94..103.
void TestVelkCustomStyle::imageSliderPainting_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("handleLeft");

    // Only end positions are used: a handle at 0..9 or 100..109 covers none of the groove pixels
    // sampled at x 12, 50 and 97.
    QTest::newRow("minimum") << 0 << false << 0;
    QTest::newRow("maximum") << 255 << false << 100;
    QTest::newRow("inverted minimum") << 0 << true << 100;
}

void TestVelkCustomStyle::imageSliderPainting()
{
    QFETCH(int, value);
    QFETCH(bool, inverted);
    QFETCH(int, handleLeft);
    VelkCustomStyle style;
    setSliderImages(style);
    Slider slider;
    slider.setStyle(&style);
    setUpSlider(slider, 0, 255, value, inverted);
    const QImage image = grabbed(slider);

    // Black appears in no groove piece, so the box around exactly black pixels is the handle as
    // drawn.
    QCOMPARE(boundingBoxOf(image, Handle, 0), QRect(handleLeft, 0, 10, 20));
    // The three samples stay the same for the inverted row: inversion moves the handle but does
    // not mirror the groove.
    QVERIFY2(colourNear(image.pixelColor(12, 10), GrooveLeft, 0), describePixel(image, { 12, 10 }));
    QVERIFY2(colourNear(image.pixelColor(50, 10), GrooveMiddle, 0), describePixel(image, { 50, 10 }));
    QVERIFY2(colourNear(image.pixelColor(97, 10), GrooveRight, 0), describePixel(image, { 97, 10 }));
    // Above and below the groove: the background.
    QVERIFY2(!colourNear(image.pixelColor(50, 2), GrooveMiddle, 60), describePixel(image, { 50, 2 }));
    // The groove covers y 5 to 14, so y 17 is below it. The wide tolerance of 60 also rules out a
    // faint trace of green.
    QVERIFY2(!colourNear(image.pixelColor(50, 17), GrooveMiddle, 60), describePixel(image, { 50, 17 }));
}

void TestVelkCustomStyle::imageSliderHitTest()
{
    VelkCustomStyle style;
    setSliderImages(style);
    Slider slider;
    slider.setStyle(&style);
    // At the minimum the handle covers x 0..9 and the groove x 5..104, y 5..14; the points below
    // sit on those borders.
    setUpSlider(slider, 0, 255, 0, false);
    const QStyleOptionSlider option = slider.option();
    const auto hit = [&](int x, int y) {
        return style.hitTestComplexControl(QStyle::CC_Slider, &option, { x, y }, &slider);
    };
    QCOMPARE(hit(9, 0), QStyle::SC_SliderHandle);
    // One column past the handle, inside the groove.
    QCOMPARE(hit(10, 10), QStyle::SC_SliderGroove);
    // The groove's last pixel, at its lower right corner.
    QCOMPARE(hit(104, 14), QStyle::SC_SliderGroove);
    QCOMPARE(hit(105, 10), QStyle::SC_None);
    // One row above the groove and away from the handle, so nothing is hit although the point is
    // inside the widget.
    QCOMPARE(hit(50, 4), QStyle::SC_None);
}

void TestVelkCustomStyle::oneSliderImageLeavesTheApplicationStyle()
{
    VelkCustomStyle style;
    setSliderImages(style);
    // Takes away just one of the two images. The style needs both before it places or draws the
    // slider itself.
    style.sliderGrooveImage = QImage();
    Slider slider;
    slider.setStyle(&style);
    setUpSlider(slider, 0, 255, 128, false);
    const QStyleOptionSlider option = slider.option();
    // The reference is asked with the same option and widget, so the rects can differ only through
    // the style.
    QStyle* application = QApplication::style();
    for (QStyle::SubControl part : { QStyle::SC_SliderHandle, QStyle::SC_SliderGroove })
        QCOMPARE(style.subControlRect(QStyle::CC_Slider, &option, part, &slider),
            application->subControlRect(QStyle::CC_Slider, &option, part, &slider));
    // The handle's metrics follow the handle image already.
    QCOMPARE(style.pixelMetric(QStyle::PM_SliderLength), 10);
    // Metrics are tied to the handle image alone, so they stay at its size while the placement has
    // already gone back to the application style.
    QCOMPARE(style.pixelMetric(QStyle::PM_SliderControlThickness), 20);
    // Nothing of the images is drawn.
    QVERIFY(boundingBoxOf(grabbed(slider), Handle, 0).isEmpty());
}

// Controls that the style does not customise must look and measure the same as without it.
void TestVelkCustomStyle::plainPushButtonFromApplicationStyle()
{
    VelkCustomStyle style;
    QPushButton styled(QStringLiteral("OK"));
    styled.setStyle(&style);
    QPushButton plain(QStringLiteral("OK"));
    // An equal size is needed for the image comparison, since images of different sizes are never
    // equal.
    for (QPushButton* button : { &styled, &plain })
        button->resize(80, 30);
    QCOMPARE(grabbed(styled), grabbed(plain));
    QCOMPARE(styled.sizeHint(), plain.sizeHint());
}

QTEST_MAIN(TestVelkCustomStyle)
#include "tst_velkcustomstyle.moc"
