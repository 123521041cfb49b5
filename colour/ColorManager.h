#pragma once

#include "colour/ColorLAB.h"
#include "colour/ColorMatchEntry.h"
#include "colour/ColorRGB.h"
#include "colour/ColorXYZ.h"

#include <QPair>
#include <QVector>

class QColor;

namespace Quarel {

// Nearest-colour result: (CIEDE2000 difference, chip row id), nearest first.
using ColorMatchResult = QVector<QPair<double, qint64>>;

// Colour arithmetic: sRGB, CIE XYZ and CIE L*a*b* conversions, the CIEDE2000
// difference and the nearest-colour search. Pure functions, safe on any thread.
class ColorManager
{
public:
    ColorManager() = delete;

    // Reference white of fromRgb (these exact values; stored chip Lab values depend on them).
    static const ColorXYZ _refWhiteD65_10;

    static void GetXYZFromLab(const ColorLAB& lab, ColorXYZ& xyz, const ColorXYZ& white);
    static void GetLabFromXYZ(const ColorXYZ& xyz, ColorLAB& lab, const ColorXYZ& white);
    static void CieMonRGB2CieXYZ(const ColorRGB& rgb, ColorXYZ& xyz);
    static void CieXYZ2CieMonRGB(const ColorXYZ& xyz, ColorRGB& rgb);

    // The colour's 8-bit channels as sRGB, converted to Lab against _refWhiteD65_10.
    static ColorLAB fromRgb(const QColor& colour);

    // CIEDE2000 colour difference with kL = kC = kH = 1.
    static double DeltaEpsilonByCIE2000(const ColorLAB& lab1, const ColorLAB& lab2);

    // The at most maxCount candidates nearest to lab, ascending by difference; equal
    // differences keep the candidates' order. Result is cleared first.
    static void MatchColor(const ColorLAB& lab, const QVector<ColorMatchEntry>& candidates,
        ColorMatchResult& result, int maxCount);
};

} // namespace Quarel
