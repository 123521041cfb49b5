/*
 * Renders ImageButton widgets off screen and compares their pixels with expected colours and
 * positions. Most tests build a button from solid red and blue images, set a state, grab the
 * picture and check both the box the image fills and that the rest is background. Colours count as
 * equal within a tolerance, which is 0 where nothing is blended. The last test checks the button's
 * style object and its lifetime instead of pixels.
 */
#include "widgets/ImageButton.h"
#include "widgets/VelkCustomStyle.h"

#include "support/PixelChecks.h"

#include <QPointer>
#include <QStyleOptionButton>
#include <QTest>

using namespace Quarel;

namespace {

constexpr QSize ButtonSize(40, 30);
constexpr QSize ImageSize(10, 10);
const QColor Normal(255, 0, 0);
const QColor Pressed(0, 0, 255);

QImage filled(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Integer division rounds down: 255 and 0 give 127. Callers need a small tolerance for a painter
// that rounds otherwise.
QColor halfway(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QColor backgroundOf(const QWidget& widget)
{
    return widget.palette().color(widget.backgroundRole());
}

// Every pixel outside box has the background colour.
bool onlyBackgroundOutside(const QImage& image, const QRect& box, const QColor& background)
{
    // An empty box contains no point, so passing QRect() checks the whole image, as
    // nullFirstImage() does.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!box.contains(x, y) && !colourNear(image.pixelColor(x, y), background, 0))
                return false;
    return true;
}

} // namespace

class TestImageButton : public QObject
{
    Q_OBJECT

private slots:
    void showsOnlyItsImage_data();
    void showsOnlyItsImage();
    void checkedBackdrop();
    void nullFirstImage();
    void smallerThanItsImage();
    void pulsatingChangesNothing();
    void ownStyleWithoutLayoutMargins();
};

// 40 x 30 button, 10 x 10 images: centred at (15, 10), one pixel further while pressed.
void TestImageButton::showsOnlyItsImage_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QRect>("imageBox");
    QTest::addColumn<QString>("shown"); // "normal", "pressed" or "disabled"

    QTest::newRow("normal") << true << false << QRect(15, 10, 10, 10) << "normal";
    QTest::newRow("pressed") << true << true << QRect(16, 11, 10, 10) << "pressed";
    QTest::newRow("disabled") << false << false << QRect(15, 10, 10, 10) << "disabled";
}

void TestImageButton::showsOnlyItsImage()
{
    QFETCH(bool, enabled);
    QFETCH(bool, down);
    QFETCH(QRect, imageBox);
    QFETCH(QString, shown);
    ImageButton button(filled(ImageSize, Normal), filled(ImageSize, Pressed), nullptr);
    button.resize(ButtonSize);
    button.setEnabled(enabled);
    button.setDown(down);
    const QImage image = grabbed(button);
    // Read after setEnabled(), because a widget's palette answers for its current state and a
    // disabled widget may have another background.
    const QColor background = backgroundOf(button);

    // A disabled button shows the normal image at half strength; over white, red becomes about
    // (255, 127, 127).
    const QColor expected = shown == "normal" ? Normal
        : shown == "pressed"                  ? Pressed
                                              : halfway(background, Normal);
    QCOMPARE(boundingBoxOf(image, expected, 2), imageBox);
    QVERIFY(onlyBackgroundOutside(image, imageBox, background));
}

void TestImageButton::checkedBackdrop()
{
    ImageButton button(filled(ImageSize, Normal), filled(ImageSize, Pressed), nullptr);
    button.resize(ButtonSize);
    button.setCheckable(true);
    const QColor background = backgroundOf(button);
    // Being checkable must not change the look; the backdrop belongs to the checked state alone.
    QVERIFY(onlyBackgroundOutside(grabbed(button), QRect(15, 10, 10, 10), background));

    button.setChecked(true);
    const QImage image = grabbed(button);
    // White at alpha 224 (top left) to 192 (bottom right) over the background, image on top.
    const QColor topLeft = image.pixelColor(3, 3);
    const QColor bottomRight = image.pixelColor(36, 26);
    // These comparisons need a background a little darker than white. With a red value of 239,
    // alpha 224 gives about 253 and alpha 192 about 251.
    QVERIFY2(topLeft.red() > background.red() && topLeft.red() >= 250, describePixel(image, { 3, 3 }));
    QVERIFY2(bottomRight.red() > background.red() && bottomRight.red() < topLeft.red(),
        describePixel(image, { 36, 26 }));
    QVERIFY(colourNear(image.pixelColor(20, 15), Normal, 0));
    // Rounded corner and the last row and column stay background.
    QVERIFY(colourNear(image.pixelColor(0, 0), background, 2));
    QVERIFY(colourNear(image.pixelColor(20, 29), background, 2));
    QVERIFY(colourNear(image.pixelColor(39, 15), background, 2));
}

// A null first image is not replaced by the pressed one: the button stays blank, enabled or
// disabled, until it is held down.
void TestImageButton::nullFirstImage()
{
    ImageButton button(QImage(), filled(ImageSize, Pressed), nullptr);
    button.resize(ButtonSize);
    const QColor background = backgroundOf(button);
    QVERIFY(onlyBackgroundOutside(grabbed(button), QRect(), background));
    button.setEnabled(false);
    QVERIFY(onlyBackgroundOutside(grabbed(button), QRect(), background));
    button.setEnabled(true);
    button.setDown(true);
    // The place follows from the pressed image's own size, so the null image does not disturb the
    // centring.
    QCOMPARE(boundingBoxOf(grabbed(button), Pressed, 0), QRect(16, 11, 10, 10));
}

// A 6 x 6 button with a 10 x 10 image: offset -2, the image centred and cut at the edges.
void TestImageButton::smallerThanItsImage()
{
    QImage image(ImageSize, QImage::Format_ARGB32);
    image.fill(Normal);
    image.setPixelColor(1, 1, Pressed); // lies outside the button
    image.setPixelColor(2, 2, Pressed); // the button's top-left pixel
    ImageButton button(image, image, nullptr);
    button.resize(6, 6);
    const QImage shown = grabbed(button);
    // Image pixel (2, 2) lands on (0, 0) and (1, 1) is cut off. An image aligned to the corner
    // instead would give a box from (1, 1) to (2, 2).
    QCOMPARE(boundingBoxOf(shown, Pressed, 0), QRect(0, 0, 1, 1));
    QCOMPARE(boundingBoxOf(shown, Normal, 0), QRect(0, 0, 6, 6));
}

void TestImageButton::pulsatingChangesNothing()
{
    ImageButton button(filled(ImageSize, Normal), filled(ImageSize, Pressed), nullptr);
    button.resize(ButtonSize);
    const QImage before = grabbed(button);
    button.startPulsating();
    // Runs the event loop, so that a timer or animation started by the call gets its chance to
    // alter the button.
    QTest::qWait(50);
    QCOMPARE(grabbed(button), before);
    button.stopPulsating();
    QCOMPARE(grabbed(button), before);
    QVERIFY(button.graphicsEffect() == nullptr);
}

void TestImageButton::ownStyleWithoutLayoutMargins()
{
    // Declared outside the block so that it outlives the button; a QPointer turns null when its
    // object is deleted.
    QPointer<VelkCustomStyle> style;
    {
        ImageButton button(filled(ImageSize, Normal), QImage(), nullptr);
        style = qobject_cast<VelkCustomStyle*>(button.style());
        QVERIFY(style);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        ImageButton other(filled(ImageSize, Normal), QImage(), nullptr);
        QVERIFY(other.style() != button.style());

        QStyleOptionButton option;
        option.initFrom(&button);
        // Set after initFrom(), which fills in the widget's own rectangle. The offset (3, 4) shows
        // whether the style returns the option's rectangle unchanged, origin included.
        option.rect = QRect(3, 4, 40, 30);
        QCOMPARE(style->subElementRect(QStyle::SE_PushButtonLayoutItem, &option, &button), option.rect);
    }
    QVERIFY(style.isNull()); // gone with its button
}

QTEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
