// Nearest-colour matching and CIEDE2000 timings, compared with lcms2's cmsCIE2000DeltaE.
// Prints figures; it checks nothing.

#include "colour/ColorManager.h"

#include <lcms2.h>

#include <QColor>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace Quarel;

namespace {

// The pairs are drawn once and then reused in each round, so both formulas see identical input and
// the rounds differ only by timing noise. The matching runs instead draw fresh queries per call
// against one fixed candidate table, and time three scans of it one after another.
constexpr int PairCount = 1000000;
constexpr int PairRounds = 9;
constexpr int CandidateCounts[] = { 30000, 200000 };
// Odd, like PairRounds, so the median is a sample that was really taken: index 100 of 201 sorted
// times.
constexpr int MatchCalls = 201;
constexpr int MatchCount = 6;
constexpr unsigned RandomSeed = 20050101;
constexpr double Unit = 1.0; // kL = kC = kH

using Clock = std::chrono::steady_clock;

struct LabPair
{
    ColorLAB first;
    ColorLAB second;
};

// Uniform random Lab over L 0..100, a and b -128..128: most of it lies outside the sRGB gamut,
// far from any real chip.
class LabSource
{
public:
    // A braced list is evaluated left to right, so L, a and b take their numbers from the engine
    // in that order and a run can be repeated with the same seed.
    ColorLAB next() { return ColorLAB { m_lightness(m_engine), m_chroma(m_engine), m_chroma(m_engine) }; }

private:
    std::mt19937_64 m_engine { RandomSeed };
    std::uniform_real_distribution<double> m_lightness { 0.0, 100.0 };
    std::uniform_real_distribution<double> m_chroma { -128.0, 128.0 };
};

// Colours as real chips have them: a point of an sRGB grid (steps of 8 per channel) moved by up to
// 4 on each channel, converted to Lab as the chips' own colours are.
class SrgbSource
{
public:
    ColorLAB next()
    {
        // The grid step gives 0 to 256 and the jitter moves that to -4 to 260, hence the clamp:
        // step 32 with jitter 3 is 259 and becomes 255.
        const auto channel
            = [this] { return std::clamp(m_gridStep(m_engine) * 8 + m_jitter(m_engine), 0, 255); };
        // Red and green are drawn in statements of their own because the order in which function
        // arguments are evaluated is unspecified; with one draw left in the call, the channels
        // keep a fixed order.
        const int red = channel();
        const int green = channel();
        return ColorManager::fromRgb(QColor(red, green, channel()));
    }

private:
    // A different seed from LabSource's, so the two sources don't walk through the same engine
    // output.
    std::mt19937_64 m_engine { RandomSeed + 1 };
    std::uniform_int_distribution<int> m_gridStep { 0, 32 };
    std::uniform_int_distribution<int> m_jitter { -4, 4 };
};

cmsCIELab toLcms(const ColorLAB& lab)
{
    return cmsCIELab { lab.L, lab.a, lab.b };
}

// Takes the same arguments as ColorManager's formula, so either can be passed as the Difference of
// the templates below. The conversion to lcms2's type is part of the time measured for it.
double lcmsDifference(const ColorLAB& lab1, const ColorLAB& lab2)
{
    const cmsCIELab first = toLcms(lab1);
    const cmsCIELab second = toLcms(lab2);
    return cmsCIE2000DeltaE(&first, &second, Unit, Unit, Unit);
}

// Sorts its own copy, so callers can ask for the median of the same samples twice. The list must
// not be empty; with an even count the upper of the two middle values is returned.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double elapsedNs(Clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Writing to a volatile is an observable effect, so the compiler can't drop the summing loop in
// nsPerPair as unused work.
volatile double g_sink = 0.0;

template <typename Difference> double nsPerPair(const std::vector<LabPair>& pairs, Difference difference)
{
    double sum = 0.0;
    // The clock is read once on each side of the whole loop, so its own cost is spread over all
    // the pairs. The pairs must not be empty, as their number is the divisor.
    const Clock::time_point start = Clock::now();
    for (const LabPair& pair : pairs)
        sum += difference(pair.first, pair.second);
    const double ns = elapsedNs(start);
    g_sink = g_sink + sum;
    return ns / double(pairs.size());
}

// MatchColor's one-pass insertion without its lower-bound skip, with the given difference.
template <typename Difference>
void plainMatch(const ColorLAB& lab, const QVector<ColorMatchEntry>& candidates, ColorMatchResult& result,
    int maxCount, Difference difference)
{
    result.clear();
    for (const ColorMatchEntry& candidate : candidates) {
        const double d = difference(lab, candidate.lab);
        // Once the list is full, a candidate must be strictly nearer than the last one kept, so on
        // a tie the earlier candidate stays. maxCount must be at least 1, because constLast()
        // needs an entry.
        if (result.size() == maxCount && !(d < result.constLast().first))
            continue;
        // upper_bound finds the place after any equal distances, which keeps ties in candidate
        // order: with 1.0, 2.0 and 2.0 kept, a new 2.0 goes to index 3.
        const auto at = std::upper_bound(result.begin(), result.end(), d,
            [](double v, const QPair<double, qint64>& kept) { return v < kept.first; });
        result.insert(at, qMakePair(d, candidate.rowId));
        // The list is one entry too long for a moment, after which the farthest one drops off.
        if (result.size() > maxCount)
            result.removeLast();
    }
}

void benchDifference(LabSource& source)
{
    std::vector<LabPair> pairs(PairCount);
    for (LabPair& pair : pairs)
        pair = LabPair { source.next(), source.next() };

    // The agreement check is a pass of its own, outside the timed rounds, and keeps the worst
    // absolute gap over all pairs.
    double largest = 0.0;
    for (const LabPair& pair : pairs) {
        const double ours = ColorManager::DeltaEpsilonByCIE2000(pair.first, pair.second);
        largest = std::max(largest, std::fabs(ours - lcmsDifference(pair.first, pair.second)));
    }

    std::vector<double> ours;
    std::vector<double> theirs;
    // Both formulas are timed within each round, so a slow change in the machine's speed affects
    // the two medians alike.
    for (int round = 0; round < PairRounds; ++round) {
        ours.push_back(nsPerPair(pairs, ColorManager::DeltaEpsilonByCIE2000));
        theirs.push_back(nsPerPair(pairs, lcmsDifference));
    }
    const double oursNs = median(ours);
    const double theirsNs = median(theirs);

    std::printf("CIEDE2000, %d random Lab pairs, median of %d rounds\n", PairCount, PairRounds);
    std::printf("  ColorManager::DeltaEpsilonByCIE2000  %8.1f ns/pair\n", oursNs);
    std::printf("  lcms2 cmsCIE2000DeltaE               %8.1f ns/pair\n", theirsNs);
    std::printf("  ratio lcms2 / ColorManager           %8.2f\n", theirsNs / oursNs);
    std::printf("  largest |ColorManager - lcms2|       %8.1e\n", largest);
}

template <typename Source> void benchMatch(Source& source, const char* what, int candidateCount)
{
    QVector<ColorMatchEntry> candidates;
    candidates.reserve(candidateCount);
    // Row ids run from 1 without repeats, so comparing ids later is enough to tell whether two
    // scans kept the same candidate.
    for (int i = 0; i < candidateCount; ++i)
        candidates.append(ColorMatchEntry { source.next(), qint64(i + 1) });

    std::vector<double> pruned;
    std::vector<double> plain;
    std::vector<double> theirs;
    int differentResults = 0;
    int lcmsDisagreements = 0;
    ColorMatchResult result;
    ColorMatchResult plainResult;
    ColorMatchResult lcmsResult;
    for (int call = 0; call < MatchCalls; ++call) {
        // Drawn before the clock starts, so making the query isn't timed. It continues the stream
        // the candidates came from.
        const ColorLAB query = source.next();
        Clock::time_point start = Clock::now();
        ColorManager::MatchColor(query, candidates, result, MatchCount);
        pruned.push_back(elapsedNs(start) / 1e6);

        start = Clock::now();
        plainMatch(query, candidates, plainResult, MatchCount, ColorManager::DeltaEpsilonByCIE2000);
        plain.push_back(elapsedNs(start) / 1e6);

        start = Clock::now();
        plainMatch(query, candidates, lcmsResult, MatchCount, lcmsDifference);
        theirs.push_back(elapsedNs(start) / 1e6);

        // Counts calls, not rows, and compares distances as well as row ids exactly. Both scans
        // must use the same formula for this to be meaningful.
        differentResults += result != plainResult ? 1 : 0;
        // Only row ids are compared here, position by position, since two implementations may
        // differ in the last digits of a distance. Two neighbours that swap places count as two
        // rows.
        for (int i = 0; i < result.size() && i < lcmsResult.size(); ++i)
            lcmsDisagreements += result.at(i).second != lcmsResult.at(i).second ? 1 : 0;
    }

    std::printf("Nearest %d of %d candidates and queries of %s, median of %d calls (one core)\n", MatchCount,
        candidateCount, what, MatchCalls);
    std::printf("  ColorManager::MatchColor             %8.3f ms/call\n", median(pruned));
    std::printf("  same scan without the bound skip     %8.3f ms/call   (%.1f x MatchColor)\n", median(plain),
        median(plain) / median(pruned));
    std::printf("  same scan with lcms2                 %8.3f ms/call\n", median(theirs));
    std::printf("  calls whose result differs (plain)   %8d\n", differentResults);
    std::printf("  result rows that differ (lcms2)      %8d\n", lcmsDisagreements);
}

} // namespace

int main()
{
    std::printf("bench_colormatch (%s build)\n", BENCH_BUILD_TYPE);
    LabSource source;
    benchDifference(source);
    // Real chips first: random Lab, mostly out of gamut, flatters the lower-bound skip.
    SrgbSource chips;
    // The source carries on between the two sizes, so the larger table holds new colours and
    // doesn't extend the smaller one.
    for (int candidateCount : CandidateCounts)
        benchMatch(chips, "sRGB-derived Lab (real-world colours)", candidateCount);
    for (int candidateCount : CandidateCounts)
        benchMatch(source, "uniform random Lab (mostly out of gamut)", candidateCount);
    return 0;
}
