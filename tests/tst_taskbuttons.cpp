/*
 * Draws task, help and about buttons and checks text and sampled pixels rather than widget
 * properties alone. Each slot builds its own buttons at a fixed size, grabs them into an image and
 * compares chosen points, or the bounding box of a text colour, with expected values. Qt Test runs
 * initTestCase first, so the font family provider is in place before a button exists. The focus
 * and hover slots also show a window, since both depend on window events.
 */
#include "config/Theme.h"
#include "picker/AboutButton.h"
#include "picker/HelpButton.h"
#include "widgets/TaskButton.h"

#include "support/PixelChecks.h"

#include <QTest>

using namespace Quarel;

namespace {

constexpr QSize ButtonSize(120, 30);
constexpr QSize RoundSize(24, 24);

} // namespace

class TestTaskButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enabledGradient();
    void disabledTaskButton();
    void pressedTextMoves();
    void focusRing();
    void disabledHelpButton();
    void arrowCursorOnHover();
};

void TestTaskButtons::initTestCase()
{
    Theme::setInstalledFamiliesProvider([] { return QStringList { QStringLiteral("DejaVu Sans") }; });
}

void TestTaskButtons::enabledGradient()
{
    TaskButton button(nullptr);
    button.resize(ButtonSize);
    const QImage image = grabbed(button);
    // Top towards (238, 238, 238), bottom towards (204, 204, 204), away from the outline.
    QVERIFY(colourNear(image.pixelColor(20, 3), QColor(236, 236, 236), 4));
    QVERIFY(colourNear(image.pixelColor(20, 26), QColor(207, 207, 207), 4));
}

void TestTaskButtons::disabledTaskButton()
{
    TaskButton button(nullptr);
    button.resize(ButtonSize);
    button.setText(QStringLiteral("Save"));
    button.setEnabled(false);
    const QImage image = grabbed(button);
    QVERIFY(colourNear(image.pixelColor(10, 15), QColor(170, 170, 170), 1));
    // Rows 4 and 15 must show the same grey, which a gradient like the enabled one (236 near the
    // top, 207 near the bottom) would fail.
    QVERIFY(colourNear(image.pixelColor(10, 4), QColor(170, 170, 170), 1));
    QVERIFY(!boundingBoxOf(image, QColor(238, 238, 238), 2).isEmpty()); // the text
}

void TestTaskButtons::pressedTextMoves()
{
    TaskButton button(nullptr);
    button.resize(ButtonSize);
    button.setText(QStringLiteral("Load"));
    const QRect normal = boundingBoxOf(grabbed(button), QColor(49, 49, 49), 12);
    button.setDown(true);
    const QRect pressed = boundingBoxOf(grabbed(button), QColor(49, 49, 49), 12);
    QVERIFY(!normal.isEmpty());
    // Equal sizes show that the text moved as a whole; a box starting at (40, 10) must then start
    // at (41, 11).
    QCOMPARE(pressed.size(), normal.size());
    QCOMPARE(pressed.topLeft(), normal.topLeft() + QPoint(1, 1));
}

void TestTaskButtons::focusRing()
{
    QWidget window;
    auto* button = new TaskButton(&window);
    button->resize(ButtonSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->setFocus();
    // Focus may arrive after the window is exposed, so this polls instead of checking once.
    QTRY_VERIFY(button->hasFocus());
    const QImage image = grabbed(*button);
    const QColor ring = image.pixelColor(3, 15);
    QVERIFY2(ring.blue() > ring.red() + 20, qPrintable(ring.name()));
    button->clearFocus();
    const QColor plain = grabbed(*button).pixelColor(3, 15);
    // The same pixel must turn nearly neutral without focus, which ties the blue to the ring.
    QVERIFY2(qAbs(plain.blue() - plain.red()) < 5, qPrintable(plain.name()));
}

void TestTaskButtons::disabledHelpButton()
{
    HelpButton button(nullptr);
    button.resize(RoundSize);
    QCOMPARE(button.text(), QStringLiteral("?"));
    button.setEnabled(false);
    const QImage image = grabbed(button);
    QVERIFY(colourNear(image.pixelColor(5, 12), QColor(204, 204, 204), 1));
    QVERIFY(!boundingBoxOf(image, QColor(162, 162, 162), 3).isEmpty());

    AboutButton about(nullptr);
    // U+2026 is the single ellipsis character, not three full stops.
    QCOMPARE(about.text(), QString(QChar(0x2026)));
}

void TestTaskButtons::arrowCursorOnHover()
{
    QWidget parent;
    // A child without a cursor of its own inherits its parent's, so the hand would show up here if
    // the button set none.
    parent.setCursor(Qt::PointingHandCursor);
    auto* button = new TaskButton(&parent);
    button->resize(ButtonSize);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseMove(button, QPoint(10, 10));
    QTRY_COMPARE(button->cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestTaskButtons)
#include "tst_taskbuttons.moc"
