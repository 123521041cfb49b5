#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdlib>

// Colour checks on grabbed widget images, with one tolerance for every widget test
// (antialiased edges and soft outlines differ by a few levels between painters).
constexpr int PixelTolerance = 8;

inline bool nearColour(const QColor& actual, const QColor& expected, int tolerance = PixelTolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

inline QString colourText(const QColor& colour)
{
    return QStringLiteral("(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

inline QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The smallest rectangle holding every pixel near `colour`; empty when there is none.
inline QRect boundingBoxOf(const QImage& image, const QColor& colour, int tolerance = PixelTolerance)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (nearColour(image.pixelColor(x, y), colour, tolerance))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Compares one pixel of a grabbed image, naming both colours when they differ.
#define QCOMPARE_PIXEL(image, x, y, expected)                                                                \
    QVERIFY2(nearColour((image).pixelColor((x), (y)), (expected)),                                           \
        qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")                                       \
                       .arg(x)                                                                               \
                       .arg(y)                                                                               \
                       .arg(colourText((image).pixelColor((x), (y))), colourText(expected))))
