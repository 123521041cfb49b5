#pragma once

// Pixel checks shared by the widget tests, so that every test compares colours alike.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

// Channel tolerance for antialiased and gradient pixels.
constexpr int PixelTolerance = 3;

// True when red, green and blue each lie within `tolerance` of the expected colour's.
inline bool colourNear(const QColor& actual, const QColor& expected, int tolerance = PixelTolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Bounding box of the pixels near the colour; empty when there are none.
inline QRect boundingBoxOf(const QImage& image, const QColor& colour, int tolerance = PixelTolerance)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (colourNear(image.pixelColor(x, y), colour, tolerance))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The widget as painted, without alpha.
inline QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Message for QVERIFY2: the colour found at a pixel.
inline QByteArray describePixel(const QImage& image, const QPoint& p)
{
    const QColor c = image.pixelColor(p);
    return QStringLiteral("(%1, %2) is (%3, %4, %5)")
        .arg(p.x())
        .arg(p.y())
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .toUtf8();
}

// Fails the test when a pixel is not near the expected colour, naming the colour found.
#define QCOMPARE_PIXEL(image, x, y, expected)                                                                \
    QVERIFY2(colourNear((image).pixelColor((x), (y)), (expected)),                                           \
        describePixel((image), QPoint((x), (y))).constData())
