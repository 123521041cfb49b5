/*
 * Converts colours between sRGB, XYZ and L*a*b*, measures how different two L*a*b* colours look
 * (CIEDE2000), and ranks candidates by that difference. A QColor passes through linear light and
 * XYZ to reach L*a*b*; two other methods lead back the opposite way. The matching loop keeps a
 * short sorted list and, once it is full, tries a cheap lower bound before the costly full
 * formula. Nothing is remembered between calls: the helpers and methods share only constants.
 */
#include "colour/ColorManager.h"

#include "inc/Angles.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Quarel {

namespace {

// CIE L*a*b* constants, as exact fractions.
constexpr double Epsilon = 216.0 / 24389.0;
constexpr double Kappa = 24389.0 / 27.0;
// Kappa * Epsilon = 216 / 27: the L at which the cubic and the linear branch meet.
constexpr double KappaEpsilon = 8.0;
constexpr double CubeRootExponent = 0.3333333333333333;

// sRGB companding.
constexpr double DecodeThreshold = 0.04045;
constexpr double EncodeThreshold = 0.0031308;
constexpr double LinearSlope = 12.92;
constexpr double GammaOffset = 0.055;
constexpr double GammaScale = 1.055;
constexpr double GammaExponent = 2.4;
constexpr double InverseGammaExponent = 0.4166666666666667;

constexpr double ChannelMax = 255.0;

// CIEDE2000; angles in radians.
constexpr double TwentyFivePow7 = 6103515625.0;
constexpr double Deg6 = 0.10471975511965977;
constexpr double Deg25 = 0.4363323129985824;
constexpr double Deg30 = 0.5235987755982988;
constexpr double Deg63 = 1.0995574287564276;
constexpr double Deg275 = 4.799655442984406;

// Lower bound of the CIEDE2000 difference, used to skip candidates that cannot enter a full
// result. With SL <= 1 + 0.015 |L' mean - 50|, SC and SH <= 1 + 0.045 * 1.5 * (C1 + C2) / 2
// (G <= 0.5, T <= 1.93), dC'^2 + dH'^2 = |(a1', b1) - (a2', b2)|^2 >= da^2 + db^2 and
// |RT| <= 2 sin(60 deg), the squared difference is at least
// (dL / SL)^2 + (1 - sin(60 deg)) (da^2 + db^2) / SC^2.
constexpr double LightnessWeightSlope = 0.015;
constexpr double ChromaWeightSlope = 0.045 * 1.5 / 2.0;
constexpr double CrossTermFloor = 0.1339; // just below 1 - sin(60 deg) = 0.13397...
// A candidate is skipped only when its bound exceeds the worst kept square by more than rounding
// could explain.
constexpr double BoundMargin = 1.0 + 1e-9; // rounding of the full formula

// Returns a squared value, so compare it with a squared difference. chroma1Bound must be at least
// the chroma of lab1: too large only weakens the bound, too small could drop a true match. For
// greys of L 50 and 60, sl is 1.075 and the bound 86.5, against 89.7 from the full formula.
double squaredDifferenceLowerBound(const ColorLAB& lab1, double chroma1Bound, const ColorLAB& lab2)
{
    const double dL = lab2.L - lab1.L;
    const double da = lab2.a - lab1.a;
    const double db = lab2.b - lab1.b;
    const double sl = 1.0 + LightnessWeightSlope * std::abs((lab1.L + lab2.L) / 2.0 - 50.0);
    const double sc = 1.0 + ChromaWeightSlope * (chroma1Bound + std::abs(lab2.a) + std::abs(lab2.b));
    return (dL * dL) / (sl * sl) + CrossTermFloor * (da * da + db * db) / (sc * sc);
}

double pow7(double x)
{
    const double x2 = x * x;
    const double x3 = x2 * x;
    return x3 * x3 * x;
}

double cube(double x)
{
    return x * x * x;
}

double labF(double t)
{
    // Both branches give 24 / 116 at Epsilon, so the curve has no jump. Zero and negative ratios
    // take the linear branch and never reach pow.
    return t > Epsilon ? std::pow(t, CubeRootExponent) : (Kappa * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    const double f3 = cube(f);
    return f3 > Epsilon ? f3 : (116.0 * f - 16.0) / Kappa;
}

double decodeSrgb(double s)
{
    return s <= DecodeThreshold ? s / LinearSlope : std::pow((s + GammaOffset) / GammaScale, GammaExponent);
}

double encodeSrgb(double v)
{
    // Nothing is clamped: negative light stays negative, and light above 1 encodes above 1.
    return v <= EncodeThreshold ? v * LinearSlope
                                : GammaScale * std::pow(v, InverseGammaExponent) - GammaOffset;
}

// Hue angle in [0, 2pi).
double hueAngle(double b, double aPrime)
{
    const double h = std::atan2(b, aPrime);
    return h < 0.0 ? h + TwoPi : h;
}

// Takes the middle of the shorter arc. In degrees, 350 and 20 differ by 330 and sum to 370, giving
// (370 - 360) / 2 = 5; 10 and 200 sum to 210, giving (210 + 360) / 2 = 285.
double meanHue(double h1, double h2)
{
    const double sum = h1 + h2;
    if (std::fabs(h1 - h2) <= Pi)
        return sum / 2.0;
    return sum < TwoPi ? (sum + TwoPi) / 2.0 : (sum - TwoPi) / 2.0;
}

// Signed turn from h1 to h2 the short way round: from 350 to 20 degrees, -330 becomes +30.
double hueDifference(double h1, double h2)
{
    const double dh = h2 - h1;
    if (dh > Pi)
        return dh - TwoPi;
    if (dh < -Pi)
        return dh + TwoPi;
    return dh;
}

} // namespace

// Agrees closely with the row sums of the matrix in CieMonRGB2CieXYZ (0.9505, 1, 1.089), which
// keeps a and b near zero for greys. Change the two together.
const ColorXYZ ColorManager::_refWhiteD65_10 { 0.95047, 1.0, 1.08883 };

void ColorManager::GetXYZFromLab(const ColorLAB& lab, ColorXYZ& xyz, const ColorXYZ& white)
{
    const double fy = (lab.L + 16.0) / 116.0;
    const double fx = lab.a / 500.0 + fy;
    const double fz = fy - lab.b / 200.0;
    // Y depends on L alone, so the branch is chosen on L itself; at L = 8 both sides give 216 /
    // 24389.
    const double yr = lab.L > KappaEpsilon ? cube(fy) : lab.L / Kappa;
    xyz.X = labFInverse(fx) * white.X;
    xyz.Y = yr * white.Y;
    xyz.Z = labFInverse(fz) * white.Z;
}

// Each component of white must be non-zero, as it is a divisor. A colour equal to white gives L =
// 100, a = b = 0.
void ColorManager::GetLabFromXYZ(const ColorXYZ& xyz, ColorLAB& lab, const ColorXYZ& white)
{
    const double fx = labF(xyz.X / white.X);
    const double fy = labF(xyz.Y / white.Y);
    const double fz = labF(xyz.Z / white.Z);
    lab.L = 116.0 * fy - 16.0;
    lab.a = 500.0 * (fx - fy);
    lab.b = 200.0 * (fy - fz);
}

void ColorManager::CieMonRGB2CieXYZ(const ColorRGB& rgb, ColorXYZ& xyz)
{
    const double r = decodeSrgb(rgb.r);
    const double g = decodeSrgb(rgb.g);
    const double b = decodeSrgb(rgb.b);
    xyz.X = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    xyz.Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    xyz.Z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
}

// The matrix is the inverse of the one in CieMonRGB2CieXYZ, so a change to either needs the other
// recomputed. Colours outside sRGB come out below 0 or above 1.
void ColorManager::CieXYZ2CieMonRGB(const ColorXYZ& xyz, ColorRGB& rgb)
{
    const double r = 3.2406254773200533 * xyz.X - 1.5372079722103185 * xyz.Y - 0.4986285986982479 * xyz.Z;
    const double g = -0.9689307147293194 * xyz.X + 1.8757560608852413 * xyz.Y + 0.04151752384295394 * xyz.Z;
    const double b = 0.05571012044551061 * xyz.X - 0.2040210505984867 * xyz.Y + 1.0569959422543882 * xyz.Z;
    rgb.r = encodeSrgb(r);
    rgb.g = encodeSrgb(g);
    rgb.b = encodeSrgb(b);
}

ColorLAB ColorManager::fromRgb(const QColor& colour)
{
    // QColor::redF() is a float in Qt 6; the 8-bit channel gives an exact double.
    const ColorRGB rgb { colour.red() / ChannelMax, colour.green() / ChannelMax, colour.blue() / ChannelMax };
    ColorXYZ xyz;
    CieMonRGB2CieXYZ(rgb, xyz);
    ColorLAB lab;
    GetLabFromXYZ(xyz, lab, _refWhiteD65_10);
    return lab;
}

double ColorManager::DeltaEpsilonByCIE2000(const ColorLAB& lab1, const ColorLAB& lab2)
{
    const double c1 = std::sqrt(lab1.a * lab1.a + lab1.b * lab1.b);
    const double c2 = std::sqrt(lab2.a * lab2.a + lab2.b * lab2.b);
    const double cMean7 = pow7((c1 + c2) / 2.0);
    // Stretches a for weak colours: g is 0.5 for two greys, about 0.15 at a mean chroma of 25, and
    // nears 0 for vivid ones.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + TwentyFivePow7)));
    const double a1p = (1.0 + g) * lab1.a;
    const double a2p = (1.0 + g) * lab2.a;

    const double c1p = std::sqrt(a1p * a1p + lab1.b * lab1.b);
    const double c2p = std::sqrt(a2p * a2p + lab2.b * lab2.b);
    const double h1p = hueAngle(lab1.b, a1p);
    const double h2p = hueAngle(lab2.b, a2p);

    const double dLp = lab2.L - lab1.L;
    const double dCp = c2p - c1p;
    // A chord length rather than an angle, so that dCp and dHp squared add up to the squared
    // distance in the (a', b) plane. If either colour is grey this is 0, and its arbitrary hue of
    // 0 cannot affect the result, because the mean hue acts only through terms multiplied by dHp.
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(hueDifference(h1p, h2p) / 2.0);

    const double lpMean = (lab1.L + lab2.L) / 2.0;
    const double cpMean = (c1p + c2p) / 2.0;
    const double hpMean = meanHue(h1p, h2p);

    const double t = 1.0 - 0.17 * std::cos(hpMean - Deg30) + 0.24 * std::cos(2.0 * hpMean)
        + 0.32 * std::cos(3.0 * hpMean + Deg6) - 0.20 * std::cos(4.0 * hpMean - Deg63);
    const double hueOffset = (hpMean - Deg275) / Deg25;
    // The rotation peaks at 30 degrees for a mean hue of 275 degrees and fades quickly on both
    // sides, so rt matters mainly among blues.
    const double dTheta = Deg30 * std::exp(-hueOffset * hueOffset);
    const double cpMean7 = pow7(cpMean);
    const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + TwentyFivePow7));
    const double rt = -std::sin(2.0 * dTheta) * rc;

    const double lOffset2 = (lpMean - 50.0) * (lpMean - 50.0);
    const double sl = 1.0 + 0.015 * lOffset2 / std::sqrt(20.0 + lOffset2);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;

    const double lTerm = dLp / sl;
    const double cTerm = dCp / sc;
    const double hTerm = dHp / sh;
    // The cross term may be negative, but |rt| stays below 2, so the sum under the root cannot
    // drop below zero.
    return std::sqrt(lTerm * lTerm + cTerm * cTerm + hTerm * hTerm + rt * cTerm * hTerm);
}

// Fills result with at most maxCount pairs of difference and rowId, nearest first. Earlier
// contents are discarded even when maxCount is zero or negative.
void ColorManager::MatchColor(
    const ColorLAB& lab, const QVector<ColorMatchEntry>& candidates, ColorMatchResult& result, int maxCount)
{
    result.clear();
    if (maxCount <= 0)
        return;
    const auto byDifference = [](double d, const QPair<double, qint64>& kept) { return d < kept.first; };
    const double chromaBound = std::abs(lab.a) + std::abs(lab.b);
    for (const ColorMatchEntry& candidate : candidates) {
        // A bound that is NaN compares false and never skips.
        if (result.size() == maxCount) {
            const double worst = result.constLast().first;
            if (squaredDifferenceLowerBound(lab, chromaBound, candidate.lab) > worst * worst * BoundMargin)
                continue;
        }
        const double d = DeltaEpsilonByCIE2000(lab, candidate.lab);
        // A full result whose last difference is <= d would place d at maxCount.
        if (result.size() == maxCount && !(d < result.constLast().first))
            continue;
        // upper_bound places an equal difference after those already kept, so ties stay in
        // candidate order. With maxCount 2 and 1.0 and 3.0 kept, a new 2.0 goes between them and
        // the 3.0 is then removed.
        const auto at = std::upper_bound(result.begin(), result.end(), d, byDifference);
        result.insert(at, qMakePair(d, candidate.rowId));
        if (result.size() > maxCount)
            result.removeLast();
    }
}

} // namespace Quarel
