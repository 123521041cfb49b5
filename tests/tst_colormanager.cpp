/*
 * Tests the CIEDE2000 difference, the conversions between sRGB, XYZ and Lab, and the
 * nearest-colour search of ColorManager. The difference is pinned to published values first,
 * because the matching tests later use that same function to compute their expectations.
 * Conversions are checked against known colours and by going there and back with one reference
 * white. The search is checked on a small hand-made list with ties, then against two slower ways
 * of getting the same answer: a full stable sort and a scan that skips nothing. Random inputs come
 * from fixed seeds, so a failure repeats on the next run.
 */
#include "colour/ColorManager.h"

#include <QColor>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Quarel;

// addColumn and QFETCH store values through Qt's meta-type system, which has to know these
// structs. The macro specialises a Qt template, so it must stand outside any namespace and take
// the qualified names.
Q_DECLARE_METATYPE(Quarel::ColorLAB)
Q_DECLARE_METATYPE(Quarel::ColorRGB)

class TestColorManager : public QObject
{
    Q_OBJECT

private slots:
    // QTest finds the tests by slot name: a slot ending in _data fills the table, and its partner
    // then runs once per row. Renaming one without the other breaks that link.
    void ciede2000_data();
    void ciede2000();
    void fromRgb_data();
    void fromRgb();
    void fromRgbUsesExactChannels();
    void rgbRoundTrip_data();
    void rgbRoundTrip();
    void labRoundTrip_data();
    void labRoundTrip();
    void matchColor_data();
    void matchColor();
    void matchColorEmptyCandidates();
    void matchColorAgreesWithStableSort();
    void matchColorAgreesWithPlainScan_data();
    void matchColorAgreesWithPlainScan();
};

namespace {

ColorLAB lab(double L, double a, double b)
{
    return ColorLAB { L, a, b };
}

// Candidate fixture around (50, 0, 0): row 14 is the query itself, rows 11, 13 and 15
// lie at exactly the same difference (11 and 15 identical, 13 mirrored in L).
const ColorLAB Query = lab(50, 0, 0);
// The list is deliberately not sorted by distance: the far rows 10 and 12 come early and must be
// displaced later. L 52 and 48 tie because CIEDE2000 weights lightness by how far the mean lies
// from 50, and the means 51 and 49 are both 1 away.
const QVector<ColorMatchEntry> Candidates {
    { lab(55, 0, 0), 10 },
    { lab(52, 0, 0), 11 },
    { lab(70, 0, 0), 12 },
    { lab(48, 0, 0), 13 },
    { lab(50, 0, 0), 14 },
    { lab(52, 0, 0), 15 },
};

// The negative differences and the ids 998 and 999 occur in no candidate, so an entry that
// survives a call to MatchColor is noticed.
ColorMatchResult staleResult()
{
    return { { -1.0, 999 }, { -2.0, 998 } };
}

} // namespace

void TestColorManager::ciede2000_data()
{
    QTest::addColumn<ColorLAB>("lab1");
    QTest::addColumn<ColorLAB>("lab2");
    QTest::addColumn<double>("expected");

    // Sharma, Wu and Dalal (2005), table 1: all 34 pairs.
    struct Pair
    {
        double l1, a1, b1, l2, a2, b2, de;
    };
    // Neighbouring rows probe the jump in mean hue when two hues are more than 180 degrees apart.
    // In pairs 10 and 11 only b2 moves, from 0.0010 to 0.0011, yet this carries the second colour
    // past the point opposite the first; the mean hue flips from about 270 to about 90 degrees and
    // the result goes from 7.1792 to 7.2195.
    static const Pair pairs[] = {
        { 50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425 },
        { 50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615 },
        { 50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412 },
        { 50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000 },
        { 50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000 },
        { 50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000 },
        { 50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669 },
        { 50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669 },
        { 50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792 },
        { 50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792 },
        { 50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195 },
        { 50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195 },
        { 50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045 },
        { 50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045 },
        { 50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461 },
        { 50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065 },
        { 50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492 },
        { 50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977 },
        { 50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030 },
        { 50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535 },
        { 50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000 },
        { 50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000 },
        { 50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000 },
        { 50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000 },
        { 60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644 },
        { 63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630 },
        { 61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731 },
        { 35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645 },
        { 22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373 },
        { 36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146 },
        { 90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441 },
        { 90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381 },
        { 6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377 },
        { 2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082 },
    };
    int number = 1;
    for (const Pair& p : pairs) {
        // Numbering starts at 1 so that a failing row name gives the position in the table. The
        // values must be streamed in the order in which the columns were added.
        QTest::addRow("pair %d", number++) << lab(p.l1, p.a1, p.b1) << lab(p.l2, p.a2, p.b2) << p.de;
    }
}

void TestColorManager::ciede2000()
{
    QFETCH(ColorLAB, lab1);
    QFETCH(ColorLAB, lab2);
    QFETCH(double, expected);

    const double forward = ColorManager::DeltaEpsilonByCIE2000(lab1, lab2);
    const double backward = ColorManager::DeltaEpsilonByCIE2000(lab2, lab1);
    // The published values have four decimals, so half a unit of the last one is the widest error
    // that rounding explains.
    QVERIFY2(std::fabs(forward - expected) < 0.5e-4, qPrintable(QString::number(forward, 'f', 8)));
    // QCOMPARE allows doubles a tiny relative error, which suffices for swapped arguments. Against
    // 0.0 that allowance vanishes, so the two checks below demand an exact zero for identical
    // colours.
    QCOMPARE(backward, forward);
    QCOMPARE(ColorManager::DeltaEpsilonByCIE2000(lab1, lab1), 0.0);
    QCOMPARE(ColorManager::DeltaEpsilonByCIE2000(lab2, lab2), 0.0);
}

// Each row brings a tolerance to suit the digits of its expected values. White's a comes from 500
// * (cbrt(0.9505 / 0.95047) - 1), about 0.00526, and its b from 200 * (1 - cbrt(1.089 / 1.08883)),
// about -0.01041.
void TestColorManager::fromRgb_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<ColorLAB>("expected");
    QTest::addColumn<double>("tolerance");

    // White's a and b are not 0: the matrix rows sum to 0.9505 and 1.089, the white is
    // 0.95047 and 1.08883.
    QTest::newRow("white") << QColor(255, 255, 255) << lab(100.0, 0.00526, -0.01041) << 0.5e-5;
    QTest::newRow("black") << QColor(0, 0, 0) << lab(0.0, 0.0, 0.0) << 1e-12;
    QTest::newRow("red") << QColor(255, 0, 0) << lab(53.2329, 80.1093, 67.2201) << 0.5e-4;
}

void TestColorManager::fromRgb()
{
    QFETCH(QColor, colour);
    QFETCH(ColorLAB, expected);
    QFETCH(double, tolerance);

    const ColorLAB got = ColorManager::fromRgb(colour);
    // Built before the checks so that a failure in one component reports all three.
    const QString text
        = QStringLiteral("(%1, %2, %3)").arg(got.L, 0, 'f', 8).arg(got.a, 0, 'f', 8).arg(got.b, 0, 'f', 8);
    QVERIFY2(std::fabs(got.L - expected.L) < tolerance, qPrintable(text));
    QVERIFY2(std::fabs(got.a - expected.a) < tolerance, qPrintable(text));
    QVERIFY2(std::fabs(got.b - expected.b) < tolerance, qPrintable(text));
}

void TestColorManager::fromRgbUsesExactChannels()
{
    // The channels must enter as exact n / 255 doubles, not as Qt 6's float redF().
    const QColor colour(51, 102, 203);
    ColorXYZ xyz;
    // Does by hand the two steps that fromRgb is expected to take, with the same reference white,
    // so both sides go through the same arithmetic.
    ColorManager::CieMonRGB2CieXYZ(ColorRGB { 51 / 255.0, 102 / 255.0, 203 / 255.0 }, xyz);
    ColorLAB expected;
    ColorManager::GetLabFromXYZ(xyz, expected, ColorManager::_refWhiteD65_10);

    const ColorLAB got = ColorManager::fromRgb(colour);
    // Plain == is intended here: QCOMPARE would let a small relative difference pass.
    QVERIFY(got.L == expected.L);
    QVERIFY(got.a == expected.a);
    QVERIFY(got.b == expected.b);
}

void TestColorManager::rgbRoundTrip_data()
{
    QTest::addColumn<ColorRGB>("rgb");
    QTest::newRow("black") << ColorRGB { 0.0, 0.0, 0.0 };
    QTest::newRow("white") << ColorRGB { 1.0, 1.0, 1.0 };
    QTest::newRow("primaries") << ColorRGB { 1.0, 0.0, 0.5 };
    // The sRGB curve changes from a straight line to a power at 0.04045. Here 0.04 stays just
    // below that, while 0.0405 in the next row lies just above.
    QTest::newRow("linear segment") << ColorRGB { 0.01, 0.04, 0.002 };
    QTest::newRow("just above threshold") << ColorRGB { 0.0405, 0.05, 0.3 };
    QTest::newRow("mid tones") << ColorRGB { 0.2, 0.4, 0.8 };
    // Out of gamut passes through unclamped; negatives take the linear branch.
    QTest::newRow("out of gamut") << ColorRGB { -0.02, 1.2, 0.5 };
}

void TestColorManager::rgbRoundTrip()
{
    QFETCH(ColorRGB, rgb);
    // The tolerance is absolute because channels may be 0, where a relative one would allow
    // nothing.
    constexpr double tolerance = 1e-12;

    ColorXYZ xyz;
    ColorManager::CieMonRGB2CieXYZ(rgb, xyz);
    ColorRGB back;
    ColorManager::CieXYZ2CieMonRGB(xyz, back);
    QVERIFY(std::fabs(back.r - rgb.r) < tolerance);
    QVERIFY(std::fabs(back.g - rgb.g) < tolerance);
    QVERIFY(std::fabs(back.b - rgb.b) < tolerance);

    // Through Lab and back to sRGB.
    ColorLAB lab;
    // Starts again from the same xyz, so a failure below but not above points to the Lab steps.
    // Both calls need the same reference white, or the scaling by it would not cancel.
    ColorManager::GetLabFromXYZ(xyz, lab, ColorManager::_refWhiteD65_10);
    ColorXYZ xyzBack;
    ColorManager::GetXYZFromLab(lab, xyzBack, ColorManager::_refWhiteD65_10);
    ColorManager::CieXYZ2CieMonRGB(xyzBack, back);
    QVERIFY(std::fabs(back.r - rgb.r) < tolerance);
    QVERIFY(std::fabs(back.g - rgb.g) < tolerance);
    QVERIFY(std::fabs(back.b - rgb.b) < tolerance);
}

void TestColorManager::labRoundTrip_data()
{
    QTest::addColumn<ColorLAB>("lab");
    QTest::newRow("chromatic") << lab(53.2329, 80.1093, 67.2201);
    // Lab's cube root gives way to a straight line where f falls to 6/29, about 0.2069. L = 8 sits
    // on that border: (8 + 16) / 116 = 0.2069.
    QTest::newRow("threshold lightness") << lab(8.0, 1.0, -1.0);
    QTest::newRow("dark, linear branch") << lab(5.0, 3.0, -2.0);
    // With L = 20, fy is 36 / 116 = 0.3103, above the border, so only one other axis drops below
    // it: here fz = 0.3103 - 60 / 200 = 0.0103, and in the next row fx = 0.3103 - 60 / 500 =
    // 0.1903.
    QTest::newRow("fz in linear branch") << lab(20.0, 0.0, 60.0);
    QTest::newRow("fx in linear branch") << lab(20.0, -60.0, 0.0);
}

void TestColorManager::labRoundTrip()
{
    QFETCH(ColorLAB, lab);
    // Looser than in rgbRoundTrip, since a is 500 times a difference of two f values and rounding
    // errors grow with it.
    constexpr double tolerance = 1e-10;

    ColorXYZ xyz;
    ColorManager::GetXYZFromLab(lab, xyz, ColorManager::_refWhiteD65_10);
    ColorLAB back;
    ColorManager::GetLabFromXYZ(xyz, back, ColorManager::_refWhiteD65_10);
    QVERIFY(std::fabs(back.L - lab.L) < tolerance);
    QVERIFY(std::fabs(back.a - lab.a) < tolerance);
    QVERIFY(std::fabs(back.b - lab.b) < tolerance);
}

void TestColorManager::matchColor_data()
{
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<QVector<qint64>>("expected");

    // Ties keep list order, so 11, 13 and 15 follow the exact match 14, then come 10 at 5
    // lightness units and 12 at 20. A cut at three must therefore drop 15, not 11 or 13.
    QTest::newRow("six of six") << 6 << QVector<qint64> { 14, 11, 13, 15, 10, 12 };
    QTest::newRow("more asked than there are") << 10 << QVector<qint64> { 14, 11, 13, 15, 10, 12 };
    QTest::newRow("cut inside a tie") << 3 << QVector<qint64> { 14, 11, 13 };
    QTest::newRow("one") << 1 << QVector<qint64> { 14 };
    QTest::newRow("zero") << 0 << QVector<qint64> {};
    QTest::newRow("negative") << -1 << QVector<qint64> {};
}

void TestColorManager::matchColor()
{
    QFETCH(int, maxCount);
    QFETCH(QVector<qint64>, expected);

    ColorMatchResult result = staleResult();
    ColorManager::MatchColor(Query, Candidates, result, maxCount);

    QVector<qint64> ids;
    for (const auto& [difference, rowId] : result) {
        ids << rowId;
        // The id is copied by an init-capture because C++17 lambdas cannot capture a structured
        // binding by name.
        const auto candidate = std::find_if(Candidates.cbegin(), Candidates.cend(),
            [id = rowId](const ColorMatchEntry& c) { return c.rowId == id; });
        // Recomputing the difference from the row's own colour shows that the id and the
        // difference in a result belong together.
        QCOMPARE(difference, ColorManager::DeltaEpsilonByCIE2000(Query, candidate->lab));
    }
    QCOMPARE(ids, expected);
    // Only the rows that return all six candidates get here; shorter results lack the three tied
    // entries.
    if (result.size() >= 4) {
        QCOMPARE(result.at(0).first, 0.0);
        QVERIFY(result.at(1).first > 0.0);
        QCOMPARE(result.at(2).first, result.at(1).first);
        QCOMPARE(result.at(3).first, result.at(1).first);
    }
}

void TestColorManager::matchColorEmptyCandidates()
{
    ColorMatchResult result = staleResult();
    ColorManager::MatchColor(Query, {}, result, 6);
    QVERIFY(result.isEmpty());
}

void TestColorManager::matchColorAgreesWithStableSort()
{
    QRandomGenerator random(20050101);
    const auto coordinate
        = [&random](double low, double high) { return low + (high - low) * random.generateDouble(); };
    QVector<ColorMatchEntry> candidates;
    for (qint64 id = 1; id <= 400; ++id)
        candidates.append({ lab(coordinate(0, 100), coordinate(-100, 100), coordinate(-100, 100)), id });
    // Duplicates further along must follow their originals.
    for (qint64 id = 401; id <= 440; ++id)
        candidates.append({ candidates.at(int(id) % 37).lab, id });
    // The query equals the candidate with id 6, and id 412 copies it because 412 % 37 is 5. Two
    // zeros thus lead the order, and with maxCount 1 the earlier id 6 has to win.
    const ColorLAB query = candidates.at(5).lab;

    QVector<QPair<double, qint64>> all;
    for (const ColorMatchEntry& candidate : candidates)
        all.append({ ColorManager::DeltaEpsilonByCIE2000(query, candidate.lab), candidate.rowId });
    // Comparing the difference alone leaves ties in list order, which is the order MatchColor has
    // to reproduce.
    std::stable_sort(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

    // The counts run from a single match to all 440 candidates, where nothing is cut off.
    for (int maxCount : { 1, 6, 50, 440 }) {
        ColorMatchResult result;
        ColorManager::MatchColor(query, candidates, result, maxCount);
        QCOMPARE(result, all.mid(0, maxCount));
    }
}

// The one-pass insertion of MatchColor without any skipping, as the reference.
ColorMatchResult plainScan(const ColorLAB& query, const QVector<ColorMatchEntry>& candidates, int maxCount)
{
    // Stays sorted by rising difference and holds at most maxCount entries between candidates.
    // maxCount must be at least 1, because the check for a full list reads its last entry.
    ColorMatchResult result;
    for (const ColorMatchEntry& candidate : candidates) {
        const double d = ColorManager::DeltaEpsilonByCIE2000(query, candidate.lab);
        // Once the list is full, a candidate that merely equals the worst entry is turned away, so
        // the earlier one stays. With the fixture above and maxCount 3, the list is 14, 11, 13
        // when 15 arrives with the same difference as 13, and 15 is dropped.
        if (result.size() == maxCount && !(d < result.constLast().first))
            continue;
        // upper_bound lands behind entries of equal difference, which keeps ties in list order;
        // lower_bound would reverse them.
        const auto at = std::upper_bound(result.begin(), result.end(), d,
            [](double v, const QPair<double, qint64>& kept) { return v < kept.first; });
        result.insert(at, qMakePair(d, candidate.rowId));
        if (result.size() > maxCount)
            result.removeLast();
    }
    return result;
}

// The numeric value also goes into the random seed, so reordering these changes the generated
// data.
enum class CandidateKind { RandomLab, EightBitSrgb, IntegerLab, ManyTies };

void TestColorManager::matchColorAgreesWithPlainScan_data()
{
    QTest::addColumn<CandidateKind>("kind");
    QTest::newRow("random Lab") << CandidateKind::RandomLab;
    QTest::newRow("8-bit sRGB chips") << CandidateKind::EightBitSrgb;
    QTest::newRow("integer Lab") << CandidateKind::IntegerLab;
    QTest::newRow("many exact ties") << CandidateKind::ManyTies;
}

// Skipping candidates by a lower bound must give the very same chips, order and differences.
void TestColorManager::matchColorAgreesWithPlainScan()
{
    QFETCH(CandidateKind, kind);
    QRandomGenerator random(19760704 + int(kind));
    const auto real
        = [&random](double low, double high) { return low + (high - low) * random.generateDouble(); };
    // The upper limit of bounded is exclusive, hence high + 1: whole(-3, 3) can return 3.
    const auto whole = [&random](int low, int high) { return double(random.bounded(low, high + 1)); };
    const auto srgb = [&random]() {
        return ColorManager::fromRgb(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
    };
    const auto next = [&]() {
        switch (kind) {
        case CandidateKind::RandomLab:
            return lab(real(-5, 105), real(-130, 130), real(-130, 130));
        case CandidateKind::EightBitSrgb:
            return srgb();
        case CandidateKind::IntegerLab:
            return lab(whole(0, 100), whole(-100, 100), whole(-100, 100));
        // Only 11 * 7 * 7 = 539 different colours exist here, so 3000 candidates must contain many
        // duplicates.
        case CandidateKind::ManyTies:
            return lab(whole(45, 55), whole(-3, 3), whole(-3, 3));
        }
        // Reached only by a value outside the enum; it gives the lambda a return on every path.
        return ColorLAB {};
    };

    QVector<ColorMatchEntry> candidates;
    // At most 24 matches are kept out of 3000 candidates, so nearly the whole scan runs with a
    // full list, where a lower bound can rule candidates out.
    for (qint64 id = 1; id <= 3000; ++id)
        candidates.append({ next(), id });
    for (int round = 0; round < 40; ++round) {
        // Half of the queries sit on a candidate, so exact zeros and ties are met too.
        const ColorLAB query = round % 2 ? candidates.at(random.bounded(candidates.size())).lab : next();
        for (int maxCount : { 1, 6, 24 }) {
            ColorMatchResult result;
            ColorManager::MatchColor(query, candidates, result, maxCount);
            // Compares ids, order and differences together, so a wrongly skipped candidate shows
            // even if its replacement is almost as close.
            QCOMPARE(result, plainScan(query, candidates, maxCount));
        }
    }
}

// The tests need no application object, so none is created. The .moc include has to stay because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestColorManager)
#include "tst_colormanager.moc"
